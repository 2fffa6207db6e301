#pragma once

#include "common/qtui/error_box.h"
#include "editor/compiler/check_session.h"
#include "editor/compiler/checked_editor.h"

#include <QWidget>
#include <filesystem>
#include <memory>

class QProgressBar;
class QPushButton;
class QTextEdit;

namespace lum::calibration {
class TForm6;
}

// The check window: a start button, a progress bar and the log in which a
// check reports. A tool window that stays above the editor; closing it only
// hides it. The check runs on the user-interface thread and lets the events
// run between items, so Esc and the hidden stop button reach it.
namespace lum::compiler {

class TForm3 : public QWidget, private CheckView {
    Q_OBJECT

public:
    // Client heights of the two forms: the whole log, or only the row of the
    // start button and the progress bar.
    static constexpr int kTallHeight = 119;
    static constexpr int kShortHeight = 33;
    static constexpr int kDesignWidth = 553;

    TForm3(CheckedEditor& editor, calibration::TForm6& calibration,
           std::filesystem::path outputFolder, QWidget* parent = nullptr);
    ~TForm3() override;

    // Shows the window if hidden (progress to 0), leaves the keyboard with
    // the editor and runs a check to its end, like btnStart. Returns when
    // the check has ended. Does nothing while a check runs.
    void startCheck();
    bool checkRunning() const;
    // True only when the last check wrote its files with no document error
    // and the user did not stop it.
    bool lastCheckSucceeded() const;
    // True while the window still stands at its designed position, that is
    // before the editor placed it the first time.
    bool atDesignPosition() const;

    const CheckSession& session() const { return *session_; }
    void setErrorPrompt(qtui::ErrorPrompt prompt) { prompt_ = std::move(prompt); }

    QPushButton* btnStart = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTextEdit* RichView1 = nullptr;
    QPushButton* Button2 = nullptr;

    void btnStartClick();
    void Button2Click();

signals:
    void checkFinished(bool succeeded);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void createControls();
    void layoutControls();
    void runCheck();

    // CheckView
    void stateChanged(const CheckWindowState& state, StateChange change) override;
    void letUserInterfaceRun() override;
    void showErrorMessage(std::string_view caption, std::string_view text) override;

    CheckedEditor& editor_;
    std::unique_ptr<CheckSession> session_;
    qtui::ErrorPrompt prompt_;
};

} // namespace lum::compiler
