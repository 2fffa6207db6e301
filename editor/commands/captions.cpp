/*
 * Builds a window caption and a read-only notice from a file path.
 */
#include "editor/commands/captions.h"

#include "common/language/translation.h"
#include "common/messages/shown_name.h"

namespace lum::editor {

std::string documentCaption(const std::filesystem::path& fileName) {
    // filename() keeps the extension: docs/a.abc gives a.abc, then the suffix.
    const std::string name =
        fileName.empty() ? std::string(messages::kUnnamed) : fileName.filename().string();
    return name + std::string(kCaptionSuffix);
}

std::string readOnlyFileText(const std::filesystem::path& path) {
    // The message shows the whole path, unlike the caption.
    return language::filled(LUM_TR("Captions",
                                   "Файл \"%1\" только для чтения, документ в него не сохранён. "
                                   "Сохраните документ под другим именем: \"Сохранить как\"."),
                            {path.string()});
}

} // namespace lum::editor
