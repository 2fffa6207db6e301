#include "common/encoding/cp1251.h"
#include "common/messages/shown_name.h"
#include "editor/recovery/recovery_copy.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes of a recovery copy's name file read as a document's file or as
// unnamed; a file read back from its own name is the same file. Shown, they
// are well-formed UTF-8 no longer than asked, with no character that turns
// the text around or breaks its line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::recovery;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = parseNameFile(text);
    if (!file.empty() && (!file.is_absolute() || parseNameFile(file.string()) != file))
        __builtin_trap();
    constexpr std::size_t kLength = 40;
    const std::string shown = lum::messages::shownName(text, kLength);
    const std::u32string characters = lum::encoding::utf8ToCodePoints(shown);
    if (characters.size() > kLength)
        __builtin_trap();
    std::string again;
    for (char32_t c : characters) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x200E && c <= 0x200F) ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C ||
            c == 0x2028 || c == 0x2029)
            __builtin_trap();
        lum::encoding::appendUtf8(again, c);
    }
    if (again != shown)
        __builtin_trap();
    return 0;
}
