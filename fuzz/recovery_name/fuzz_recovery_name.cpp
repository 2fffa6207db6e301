#include "editor/recovery/recovery_copy.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes of a recovery copy's name file read as a document's file or as
// unnamed; a file read back from its own name is the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::recovery;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = parseNameFile(text);
    if (!file.empty() && (!file.is_absolute() || parseNameFile(file.string()) != file))
        __builtin_trap();
    return 0;
}
