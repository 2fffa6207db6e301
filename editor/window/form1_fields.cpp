// Field items in the main window: inserting one, and the values window
// whose values the fields show, the check compiles and the live preview
// plays.
#include "editor/area/rich_view_edit.h"
#include "editor/commands/field_values_file.h"
#include "editor/preview/window/preview_strip.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/form1.h"

#include <QCoreApplication>

namespace lum::editor {

namespace {
// QT_TRANSLATE_NOOP only marks the text for the translation tools. The lookup happens at each use,
// through translate with the same "EditorWindow" context.
constexpr const char* kFieldCaption = QT_TRANSLATE_NOOP("EditorWindow", "Поле данных");
constexpr const char* kValuesCaption = QT_TRANSLATE_NOOP("EditorWindow", "Значения полей");
} // namespace

// A read problem is reported but does not end the call: the values that came with it are put to
// use, and later edits are written to this folder.
void TForm1::setFieldValuesFolder(const std::filesystem::path& folder) {
    fieldValuesFolder_ = folder;
    FieldValuesRead read = readFieldValuesFile(folder);
    if (!read.problem.empty())
        prompts_.showError(
            QCoreApplication::translate("EditorWindow", kValuesCaption).toStdString(),
            read.problem);
    useFieldValues(std::move(read.values));
}

// The known names are passed to the prompt, but the answer need not be one of them. No answer
// means nothing is inserted, and a name reported as a problem is shown and dropped.
void TForm1::insertFieldClick() {
    std::vector<std::string> known;
    for (const auto& [name, value] : fieldValues_)
        known.push_back(name);
    const std::optional<std::string> name = prompts_.askFieldName(known);
    if (!name)
        return;
    if (const std::string problem = fieldNameProblem(*name); !problem.empty()) {
        prompts_.showError(QCoreApplication::translate("EditorWindow", kFieldCaption).toStdString(),
                           problem);
        return;
    }
    rve->insertField(*name);
}

void TForm1::fieldValuesClick() {
    std::optional<document::FieldValues> edited = prompts_.editFieldValues(fieldValues_);
    if (!edited || *edited == fieldValues_)
        return;
    // Writing comes before use, so a failed write leaves the window on its former values, in step
    // with the fields on screen. With no folder set, the values go straight into use.
    if (!fieldValuesFolder_.empty()) {
        if (const std::string problem = writeFieldValuesFile(fieldValuesFolder_, *edited);
            !problem.empty()) {
            prompts_.showError(
                QCoreApplication::translate("EditorWindow", kValuesCaption).toStdString(), problem);
            return;
        }
    }
    useFieldValues(std::move(*edited));
}

// Needs rve and livePreview to exist, so it can run only once the window is built. The member is
// replaced first because the editing area is given its contents.
void TForm1::useFieldValues(document::FieldValues values) {
    fieldValues_ = std::move(values);
    rve->setFieldValues(fieldValues_);
    // The strip plays what the fields now hold.
    livePreview->documentEdited();
}

} // namespace lum::editor
