#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An SVG drawing made safe to draw from its own bytes only: a drawing may
// name other files (`<image href="/some/file.png"/>`), and a drawing library
// that follows such a name reads whatever lies there, a FIFO that blocks the
// window for good included.
namespace lum::imageeditor {

// More elements than 8 rows of 1024 columns have LEDs cannot all be seen on
// the sign; a drawing of hundreds of thousands of them would only keep the
// window busy drawing it.
inline constexpr std::size_t kMaxSvgElements = 8 * 1024;

struct SafeSvg {
    std::string xml;
    int droppedReferences = 0; // names of other files taken out
};

// The drawing without what could make a reader fetch anything: every `href`
// (`xlink:href`, any prefix) that is not a reference inside the drawing
// ("#id") or an embedded raster picture (a `data:` URI in base64 whose bytes
// begin as PNG, JPEG, GIF or BMP do; an embedded SVG could itself name
// files) is taken out, and so are the document type declaration (which can
// define entities standing for names) and processing instructions other than
// the XML declaration. Everything else is kept byte for byte. Throws
// image::ImageError (DrawingTooComplex, DrawingUnfinished, DrawingDamaged)
// for a drawing of more than kMaxSvgElements elements, one that ends inside
// a tag, comment or declaration, or one with a broken tag.
SafeSvg safeSvg(std::string_view xml);

} // namespace lum::imageeditor
