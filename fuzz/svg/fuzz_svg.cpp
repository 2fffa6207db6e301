#include "editor/bmp/bitmap.h"
#include "editor/imageeditor/svg_references.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes as an SVG drawing: it is refused with an ImageError or made
// safe, and what was made safe holds no reference that would be taken out
// again, so nothing taken out could have joined the pieces around it into a
// new one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::imageeditor;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    SafeSvg safe;
    try {
        safe = safeSvg(xml);
    } catch (const lum::image::ImageError&) {
        return 0;
    }
    try {
        const SafeSvg again = safeSvg(safe.xml);
        if (again.droppedReferences != 0 || again.xml != safe.xml)
            __builtin_trap();
    } catch (const lum::image::ImageError&) {
        __builtin_trap();
    }
    return 0;
}
