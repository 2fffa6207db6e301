#pragma once

#include <string>
#include <string_view>

class QWidget;

// The start-up question about a recovery copy, behind an interface so tests
// answer without a message box blocking.
namespace lum::editor {

// `lumcraft8 --restore ID`: the editor restores the copy ID without asking.
inline constexpr char kRestoreOption[] = "--restore";

class RecoveryPrompts {
public:
    virtual ~RecoveryPrompts() = default;
    // Да: true; Нет: false.
    virtual bool askRestore(std::string_view question) = 0;
    // A copy that cannot be read back; it is kept for another try.
    virtual void showUnreadableCopy(std::string_view text) = 0;
    // A second copy to restore: it goes to an editor of its own
    // (`lumcraft8 --restore ID`), one document a window.
    virtual void restoreInAnotherEditor(const std::string& id) = 0;
};

class QtRecoveryPrompts final : public RecoveryPrompts {
public:
    explicit QtRecoveryPrompts(QWidget* parent) : parent_(parent) {}
    bool askRestore(std::string_view question) override;
    void showUnreadableCopy(std::string_view text) override;
    void restoreInAnotherEditor(const std::string& id) override;

private:
    QWidget* parent_;
};

} // namespace lum::editor
