/*
 * Connects the main window to the recovery keeper, the settings file and the recent-files menu. An
 * edit reaches documentChanged(), which informs the keeper and arms a single-shot timer; the
 * timer's tick lets the keeper work and arms the next wait. When the document stops being
 * modified, the keeper is told and the timer stops. Settings are written by reading the file
 * afresh, replacing one part and writing it back, so the place, the recent list and the preview
 * choice do not overwrite each other.
 */
#include "editor/window/editor_session.h"

#include "common/messages/shown_name.h"
#include "common/qtui/qstring.h"
#include "editor/area/rich_view_edit.h"
#include "editor/commands/document_messages.h"
#include "editor/commands/editor_settings.h"
#include "editor/commands/remembered_place.h"
#include "editor/document/abc_file.h"
#include "editor/preview/window/preview_strip.h"
#include "editor/recovery/orphan_copies.h"
#include "editor/recovery/recovery_texts.h"
#include "editor/window/form1.h"
#include "editor/window/recovery_prompts.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace lum::editor {

namespace {

Rect toRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

// The initializers depend on the members' declaration order: keeper_ needs recoveryFolder_, and
// recent_ needs settingsFile_. The session and the keeper get the same clock, so the keeper's due
// times can be compared with now_() in arm().
EditorSession::EditorSession(TForm1& form, const std::filesystem::path& dataFolder,
                             RecoveryPrompts& prompts, recovery::RecoveryKeeper::Now now)
    : form_(form), prompts_(prompts), settingsFile_(settingsFile(dataFolder)),
      recoveryFolder_(recovery::recoveryFolder(dataFolder)), now_(now),
      keeper_(*this, recovery::RecoveryCopy::create(recoveryFolder_), now),
      recent_(readSettings(settingsFile_).recent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    QTextDocument* doc = form_.rve->document();
    connect(doc, &QTextDocument::contentsChanged, this, [this] { documentChanged(); });
    // Saved, new, opened: nothing unsaved, so no copy.
    connect(doc, &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified) {
            keeper_.settled();
            timer_.stop();
        }
    });
    // On the writer's thread: the window hears of it in its own, and words
    // it there, in the windows' language.
    keeper_.writer().setFailureListener(
        [this](const std::optional<recovery::RecoveryError>& failure) {
            // The failure is captured by value because the listener's reference may be gone when
            // the queued call runs. With `this` as context, Qt drops the call if the session has
            // been destroyed by then.
            QMetaObject::invokeMethod(
                this,
                [this, failure] {
                    copiesFailing(failure ? qtui::toQString(recovery::copyFailedText(*failure))
                                          : QString());
                },
                Qt::QueuedConnection);
        });
    form_.fileCommands().setHistory(this);
    rebuildRecentMenu();
    restorePreview();
}

EditorSession::~EditorSession() {
    // The file commands hold a plain pointer to this session, so it is withdrawn here; the form
    // must therefore outlive the session.
    form_.fileCommands().setHistory(nullptr);
}

void EditorSession::restorePlace() {
    const std::optional<Rect> remembered = readSettings(settingsFile_).place;
    // The screen the window was left on, when it is still there.
    const QScreen* screen = nullptr;
    // The centre decides which screen counts. A window at left 1920, top 0, sized 800 x 600 has
    // its centre at (2319, 299), so it returns to a second screen starting at x = 1920; with that
    // screen unplugged, screenAt() gives null and the primary one is used.
    if (remembered)
        screen = QGuiApplication::screenAt(
            QRect(remembered->left, remembered->top, remembered->width, remembered->height)
                .center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const Rect place = startPlace(remembered, {form_.width(), form_.height()},
                                  {form_.minimumWidth(), form_.minimumHeight()},
                                  toRect(screen->availableGeometry()));
    form_.setGeometry(place.left, place.top, place.width, place.height);
}

void EditorSession::offerRecoveredDocuments() {
    std::vector<recovery::OrphanCopy> orphans = recovery::findOrphans(recoveryFolder_);
    if (orphans.empty())
        return;
    const recovery::OrphanDecision decision = prompts_.chooseOrphans(std::move(orphans));
    // Each copy is held only while its answer is carried out.
    for (const std::string& id : decision.remove)
        if (std::optional<recovery::RecoveryCopy> copy =
                recovery::RecoveryCopy::take(recoveryFolder_, id))
            copy->removeAll();
    bool restored = false;
    // With a, b and c chosen and a unreadable, restoreCopy(a) returns false, b comes into this
    // window and c goes to another editor. A failed copy therefore does not use up this window.
    for (const std::string& id : decision.restore) {
        // One document a window: the first that can be read comes here,
        // the others go to editors of their own, which take them.
        if (restored)
            prompts_.restoreInAnotherEditor(id);
        else
            restored = restoreCopy(id);
    }
}

bool EditorSession::restoreCopy(const std::string& id) {
    std::optional<recovery::RecoveryCopy> copy = recovery::RecoveryCopy::take(recoveryFolder_, id);
    return copy && restore(*copy);
}

// The document is loaded into a local first, so a failed load leaves the window's own document
// untouched. On success `copy` has been moved from and must not be used by the caller.
bool EditorSession::restore(recovery::RecoveryCopy& copy) {
    document::Document doc;
    try {
        doc = document::loadDocument(copy.copyFile());
    } catch (const document::DocumentError& e) {
        // Kept: the copy may still be worth more to the user than the
        // message.
        const DocumentMessage message = openFailedMessage(copy.copyFile(), e);
        prompts_.showUnreadableCopy(message.text, message.details);
        return false;
    }
    // Has to precede adopt(), which moves the copy away: the restored name is still read from it
    // here.
    form_.restoreDocument(doc, recovery::restoredName(copy.documentFile()));
    keeper_.adopt(std::move(copy));
    return true;
}

void EditorSession::windowClosed() {
    keeper_.close();
    // A wait armed by the last edit must not fire a tick after the keeper has closed.
    timer_.stop();
    EditorSettings settings = readSettings(settingsFile_);
    // The normal geometry is the one outside the maximized or full-screen state, so a maximized
    // window does not store the screen's size as its own.
    settings.place = toRect(form_.normalGeometry());
    writeSettings(settingsFile_, settings);
}

void EditorSession::documentChanged() {
    keeper_.changed();
    arm();
}

void EditorSession::arm() {
    const auto due = keeper_.due();
    if (!due)
        return;
    // Rounded up so that the timer does not aim before the due time: 1500.4 ms left gives a wait
    // of 1501. A time 20 ms past gives -20, raised to 0, which fires as soon as the event loop
    // runs. Starting a running timer replaces its old wait.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now_());
    timer_.start(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
}

void EditorSession::tick() {
    keeper_.tick();
    arm();
}

void EditorSession::used(const std::filesystem::path& file) {
    recent_.used(file);
    storeRecent();
}

void EditorSession::saved(const std::filesystem::path&) {
    if (untoldFailure_.isEmpty())
        return;
    // Emptied before the prompt opens: a modal prompt runs the event loop, where copiesFailing()
    // may store a newer failure, and clearing afterwards would lose it. It also makes each failure
    // told at one save only.
    const QString text = std::exchange(untoldFailure_, QString());
    prompts_.showCopyFailure(text.toStdString());
}

void EditorSession::copiesFailing(const QString& failure) {
    // An empty text also withdraws a failure not yet told, so once copies work again the next save
    // stays silent.
    untoldFailure_ = failure;
    // QMainWindow::statusBar() creates a bar when there is none, so the clearing branch first
    // looks for an existing one instead of adding an empty bar to the window.
    if (!failure.isEmpty())
        form_.statusBar()->showMessage(failure);
    else if (form_.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        form_.statusBar()->clearMessage();
}

void EditorSession::vanished(const std::filesystem::path& file) {
    recent_.remove(file);
    storeRecent();
}

bool EditorSession::hasUnsavedChanges() const {
    return form_.rve->document()->isModified();
}

document::Document EditorSession::snapshot() const {
    return form_.rve->toDocument();
}

std::filesystem::path EditorSession::documentFile() const {
    return form_.fileCommands().fileName();
}

void EditorSession::storeRecent() {
    // Another editor may have changed the file since this one read it: only
    // the list is ours to write.
    EditorSettings settings = readSettings(settingsFile_);
    settings.recent = recent_.files();
    writeSettings(settingsFile_, settings);
    rebuildRecentMenu();
}

void EditorSession::restorePreview() {
    TPreviewStrip* strip = form_.livePreview;
    if (const std::optional<PreviewChoice> choice = readSettings(settingsFile_).preview) {
        // Values the lists do not offer are passed over: the defaults stay.
        strip->setDisplayWidth(choice->columns);
        strip->setPixelSize(choice->pixelSize);
        form_.mitLivePreview->setChecked(choice->shown);
    }
    // Connected after the restore: putting back what was kept writes nothing.
    connect(strip, &TPreviewStrip::settingsChanged, this, [this] { storePreview(); });
}

void EditorSession::storePreview() {
    const TPreviewStrip& strip = *form_.livePreview;
    EditorSettings settings = readSettings(settingsFile_);
    // Read back from the strip, not from what was asked of it, so a value it passed over is not
    // stored.
    settings.preview = PreviewChoice{strip.stripShown(), strip.model().width(), strip.pixelSize()};
    writeSettings(settingsFile_, settings);
}

void EditorSession::rebuildRecentMenu() {
    QMenu* menu = form_.fileMenu();
    // The old items go once control is back in the event loop: one of them
    // may be the item whose command is running.
    for (QAction* a : recentActions_) {
        menu->removeAction(a);
        a->deleteLater();
    }
    // The actions are deleted later, so the list must let go of them now; recentActions() would
    // otherwise hand out dying pointers.
    recentActions_.clear();
    if (recentSeparator_) {
        menu->removeAction(recentSeparator_);
        recentSeparator_->deleteLater();
        recentSeparator_ = nullptr;
    }
    const auto& files = recent_.files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each action keeps its own copy of the path: opening a file can change the recent list
        // and rebuild this menu while the command still runs.
        const std::filesystem::path file = files[i];
        auto* action = new QAction(qtui::toQString(recentMenuText(i, file)), menu);
        action->setToolTip(
            qtui::toQString(messages::shownName(file.string(), messages::kQuestionNameLength)));
        connect(action, &QAction::triggered, &form_, [this, file] { form_.openFile(file); });
        // Inserting each item directly before Exit keeps the list's order, since a later item
        // lands below the earlier ones. The separator, added last the same way, ends up between
        // the list and Exit.
        menu->insertAction(form_.mitExit, action);
        recentActions_.push_back(action);
    }
    if (!files.empty())
        recentSeparator_ = menu->insertSeparator(form_.mitExit);
}

} // namespace lum::editor
