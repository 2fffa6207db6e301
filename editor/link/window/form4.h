#pragma once

#include "editor/link/link_controller.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimeEdit;
class QTimer;

// The link window: sends the checked effect program to the sign and sets the
// sign's clock. Created hidden with the editor; closing it only hides it, and
// a transfer goes on meanwhile. Its state and commands live in
// LinkController; this class wires the controls to them.
namespace lum::link {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    // runCheck: runs the editor's check to its end and says whether it
    // succeeded (files written, no document error, not stopped).
    // dataFolder: where cmpres8.dat is read from.
    TForm4(std::function<bool()> runCheck, std::filesystem::path dataFolder,
           QWidget* parent = nullptr);
    ~TForm4() override;

    bool transferRunning() const;
    // Asked by the editor before it closes: when a transfer runs, asks the
    // user whether to stop it; Yes cancels it cleanly (waits for the worker,
    // port closed) and returns true; No returns false. Returns true at once
    // when nothing runs.
    bool confirmClose();
    // Its two halves, for the editor, which asks all its questions before it
    // stops anything: askToClose only asks, stopForClose stops the transfer.
    bool askToClose();
    void stopForClose();
    // Says whether the editor's check runs: no upload starts meanwhile.
    void setCheckRunning(std::function<bool()> running);
    // Still at the designed (-100,-100): not placed yet.
    bool atDesignPosition() const;

    // Tests answer the window's questions and see its messages here instead
    // of in message boxes; null restores the message boxes.
    void setPrompts(LinkPrompts* prompts);

    LinkController& controller() { return *controller_; }

    // The controls, named as the window's design names them.
    QComboBox* ComboBox1 = nullptr;
    QPushButton* CloseCommButton = nullptr;
    QCheckBox* ConnectOKBit = nullptr;
    QLabel* ConnectOKString = nullptr;
    QPushButton* btnUpload = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* btnSetupTime = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QTimeEdit* DateTimePicker1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;

private:
    class Prompts;

    void createControls();
    void connectControls();
    // Shows the controller's state in the controls.
    void refresh();
    void poll();
    void fieldsEdited();
    // The port box as wide as its longest entry needs, at least as designed.
    void fitPortBox();

    std::unique_ptr<Prompts> prompts_;
    std::unique_ptr<LinkController> controller_;
    QTimer* pollTimer_ = nullptr;
    bool refreshing_ = false;
    int portBoxWider_ = 0; // pixels beyond the designed width
};

} // namespace lum::link
