#pragma once

#include "editor/commands/file_commands.h"
#include "editor/commands/recent_documents.h"
#include "editor/recovery/recovery_keeper.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

class QAction;

namespace lum::editor {

class RecoveryPrompts;
class TForm1;

// What the main window keeps beyond one document and one run: the recovery
// copy of unsaved changes, the recent documents in the "&Файл" menu, the
// window's place and the live preview strip's choices. The rules live in lum_recovery and
// lum_editor_commands; this class only connects them to the window's signals, its timer and menu.
class EditorSession final : public QObject, public FileHistory, public recovery::RecoveredDocument {
    Q_OBJECT
public:
    // Settings and recovery copies live in `dataFolder`. Throws
    // recovery::RecoveryError when no recovery place can be made there.
    EditorSession(TForm1& form, const std::filesystem::path& dataFolder, RecoveryPrompts& prompts,
                  recovery::RecoveryKeeper::Now now = recovery::Clock::now);
    // Leaves the recovery copy in place: the next start offers it. A normal
    // close removes it first (windowClosed()).
    ~EditorSession() override;

    // Puts the window where it was left the last time.
    void restorePlace();
    // Asks once about the copies left by editors that are gone, in a list:
    // the first copy chosen for restoring comes into this window, each
    // further one into an editor of its own; those chosen for deleting go;
    // the rest stay for the next start.
    void offerRecoveredDocuments();
    // Restores the copy `id` without asking (`lumcraft8 --restore ID`);
    // false when it is not there or another editor has it.
    bool restoreCopy(const std::string& id);
    // The window closed normally: no copy is left, its place is kept.
    void windowClosed();

    // The recovery timer's work: takes the copy when it is due.
    void tick();
    recovery::RecoveryKeeper& keeper() { return keeper_; }
    const RecentDocuments& recent() const { return recent_; }
    const std::vector<QAction*>& recentActions() const { return recentActions_; }

    // FileHistory
    void used(const std::filesystem::path& file) override;
    void vanished(const std::filesystem::path& file) override;
    void saved(const std::filesystem::path& file) override;

    // RecoveredDocument
    bool hasUnsavedChanges() const override;
    document::Document snapshot() const override;
    std::filesystem::path documentFile() const override;

private:
    // Loads the copy into the window and takes it over; false when it
    // cannot be read (it is kept).
    bool restore(recovery::RecoveryCopy& copy);
    void documentChanged();
    // The recovery writer stopped writing copies (`failure`: the text to
    // tell) or writes them again (empty).
    void copiesFailing(const QString& failure);
    void arm();
    void rebuildRecentMenu();
    void storeRecent();
    // The live preview strip shown or hidden, with its width and pixel size,
    // as the last run left them; kept again whenever the user changes them.
    void restorePreview();
    void storePreview();

    TForm1& form_;
    RecoveryPrompts& prompts_;
    std::filesystem::path settingsFile_;
    std::filesystem::path recoveryFolder_;
    recovery::RecoveryKeeper::Now now_;
    recovery::RecoveryKeeper keeper_;
    RecentDocuments recent_;
    std::vector<QAction*> recentActions_;
    QAction* recentSeparator_ = nullptr;
    QTimer timer_;
    // A failure of the recovery copies shown in the status bar and not yet
    // told at a save.
    QString untoldFailure_;
};

} // namespace lum::editor
