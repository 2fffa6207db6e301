#include "editor/commands/editor_settings.h"
#include "editor/commands/recent_documents.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes read as settings; what was read writes out and reads back the
// same, and the recent list built from it keeps its limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::editor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const EditorSettings settings = parseSettings(text);
    if (parseSettings(formatSettings(settings)) != settings)
        __builtin_trap();
    if (RecentDocuments(settings.recent).files().size() > kMaxRecentDocuments)
        __builtin_trap();
    return 0;
}
