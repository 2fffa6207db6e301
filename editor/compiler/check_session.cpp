#include "editor/compiler/check_session.h"

#include "editor/compiler/check_texts.h"

#include <algorithm>

namespace lum::compiler {

CheckResult CheckSession::start() {
    // A second start while a check runs (the button is disabled, but the
    // editor's command and the link window's upload call this too) is refused
    // before the document is touched.
    if (running_ || !state_.startEnabled)
        return {};
    running_ = true;
    stopRequested_ = false;
    lastOutcome_.reset();

    struct Running {
        CheckSession& session;
        bool documentHeld = false;
        // However the check ends, also by an exception, the editor gets its
        // document back and the start button works again.
        ~Running() {
            session.running_ = false;
            if (documentHeld)
                session.editor_.endCheck();
            if (!session.state_.startEnabled)
                session.setStartEnabled(true);
        }
    } running{*this};

    const document::ItemSource& items = editor_.beginCheck();
    running.documentHeld = true;
    CheckResult result = compiler_.start(items);
    lastOutcome_ = result.outcome;
    return result;
}

void CheckSession::stop() {
    if (running_)
        stopRequested_ = true;
}

void CheckSession::windowShown() {
    setProgressPosition(0);
}

void CheckSession::clearLog() {
    state_.log.clear();
    state_.lastLineSelected = false;
    changed(StateChange::LogCleared);
}

void CheckSession::appendLogLine(std::string_view utf8) {
    state_.log.emplace_back(utf8);
    if (state_.lastLineSelected) {
        state_.lastLineSelected = false;
        changed(StateChange::Selection);
    }
    changed(StateChange::LineAppended);
}

void CheckSession::selectLastLogLine() {
    if (state_.log.empty())
        return;
    state_.lastLineSelected = true;
    changed(StateChange::Selection);
}

void CheckSession::setProgressMaximum(std::size_t maximum) {
    state_.progressMaximum = maximum;
    state_.progressPosition = std::min(state_.progressPosition, maximum);
    changed(StateChange::Progress);
}

void CheckSession::setProgressPosition(std::size_t position) {
    state_.progressPosition = std::min(position, state_.progressMaximum);
    changed(StateChange::Progress);
}

void CheckSession::setStartEnabled(bool enabled) {
    state_.startEnabled = enabled;
    changed(StateChange::StartButton);
}

void CheckSession::setWindowForm(WindowForm form) {
    state_.form = form;
    changed(StateChange::Form);
}

void CheckSession::showErrorMessage(std::string_view caption, std::string_view text) {
    view_.showErrorMessage(caption, text);
}

void CheckSession::reportFailure(std::string_view message) {
    view_.showErrorMessage(checkText(kCheckCaption), message);
}

bool CheckSession::processPendingInput() {
    view_.letUserInterfaceRun();
    return stopRequested_;
}

} // namespace lum::compiler
