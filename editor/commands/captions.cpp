#include "editor/commands/captions.h"

namespace lum::editor {

std::string documentCaption(const std::filesystem::path& fileName) {
    const std::string name = fileName.empty() ? "Unnamed" : fileName.filename().string();
    return name + std::string(kCaptionSuffix);
}

} // namespace lum::editor
