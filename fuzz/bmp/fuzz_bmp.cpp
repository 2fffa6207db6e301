#include "editor/bmp/bmp_codec.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes either decode to a bitmap of the size their header declares,
// which the 4-bit writer can store and read back, or fail with ImageError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::image;
    Bitmap b;
    try {
        b = decodeBmp(std::span(data, size));
    } catch (const ImageError&) {
        return 0;
    }
    if (b.width() <= 0 || b.height() <= 0)
        __builtin_trap();
    // What the header declares is what a decoded file holds.
    if (declaredBmpSize(std::span(data, size)) != DeclaredSize{b.width(), b.height()})
        __builtin_trap();
    if (static_cast<std::uint64_t>(b.width()) * static_cast<std::uint64_t>(b.height()) <= 4096) {
        const Bitmap back = decodeBmp(encodeBmp4(b));
        if (back.width() != b.width() || back.height() != b.height())
            __builtin_trap();
    }
    return 0;
}
