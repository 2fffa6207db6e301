#pragma once

#include "common/qtui/error_box.h"
#include "editor/commands/file_commands.h"
#include "editor/document/field_values.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// Every question and notice the main window shows. The window talks to this
// interface only, so tests answer without a message box ever blocking.
namespace lum::editor {

class EditorPrompts : public FileDialogs {
public:
    // The find dialog's notice when the text is not found.
    virtual void showNotFound() = 0;
    // A paste or an insertion the document could not have been opened with.
    virtual void showInsertionRefused(std::string_view text) = 0;
    // The name of a field to insert, chosen from `known` or typed; nullopt
    // when the user cancels.
    virtual std::optional<std::string> askFieldName(const std::vector<std::string>& known) = 0;
    // The values window: the values edited, or nullopt when the user cancels.
    virtual std::optional<document::FieldValues>
    editFieldValues(const document::FieldValues& values) = 0;
};

// The real dialogs: Qt's file dialogs and message boxes, owned by `parent`.
class QtPrompts final : public EditorPrompts {
public:
    explicit QtPrompts(QWidget* parent) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    SaveAnswer askSaveChanges(const SaveQuestion& question) override;
    std::optional<std::filesystem::path> chooseFileToOpen() override;
    std::optional<std::filesystem::path> chooseFileToSave() override;
    void showError(std::string_view caption, std::string_view text,
                   std::string_view details = {}) override;
    void showNotFound() override;
    void showInsertionRefused(std::string_view text) override;
    std::optional<std::string> askFieldName(const std::vector<std::string>& known) override;
    std::optional<document::FieldValues>
    editFieldValues(const document::FieldValues& values) override;

    // Where the window's failures go: the error box.
    qtui::ErrorPrompt errorPrompt = qtui::showErrorBox;

private:
    QWidget* parent_;
};

} // namespace lum::editor
