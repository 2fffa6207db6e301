#pragma once

#include "common/qtui/error_box.h"
#include "editor/recovery/orphan_choice.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

// The editor's questions and messages about recovery copies, behind an
// interface so tests answer without a dialog blocking.
namespace lum::editor {

// `lumcraft8 --restore ID`: the editor restores the copy ID without asking.
inline constexpr char kRestoreOption[] = "--restore";

class RecoveryPrompts {
public:
    virtual ~RecoveryPrompts() = default;
    // The copies left behind, newest first, asked about once in a list
    // (OrphanChoice): which to restore and which to delete.
    virtual recovery::OrphanDecision chooseOrphans(std::vector<recovery::OrphanCopy> copies) = 0;
    // A copy that cannot be read back; it is kept for another try. `details`:
    // the reader's technical words, behind the box's details button.
    virtual void showUnreadableCopy(std::string_view text, std::string_view details) = 0;
    // A second copy to restore: it goes to an editor of its own
    // (`lumcraft8 --restore ID`), one document a window.
    virtual void restoreInAnotherEditor(const std::string& id) = 0;
    // Recovery copies could not be written: said at the save after the
    // failure, besides the notice in the status bar.
    virtual void showCopyFailure(std::string_view text) = 0;
};

class QtRecoveryPrompts final : public RecoveryPrompts {
public:
    explicit QtRecoveryPrompts(QWidget* parent) : parent_(parent) {}
    recovery::OrphanDecision chooseOrphans(std::vector<recovery::OrphanCopy> copies) override;
    void showUnreadableCopy(std::string_view text, std::string_view details) override;
    void restoreInAnotherEditor(const std::string& id) override;
    void showCopyFailure(std::string_view text) override;

    // Where the failures go: the error box.
    qtui::ErrorPrompt errorPrompt = qtui::showErrorBox;

private:
    QWidget* parent_;
};

} // namespace lum::editor
