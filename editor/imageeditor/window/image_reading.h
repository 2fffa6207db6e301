#pragma once

#include "editor/imageeditor/grey_image.h"

#include <cstdint>
#include <filesystem>

// Images of any kind Qt's image readers know (PNG, JPEG, GIF's first frame,
// SVG, BMP of any depth), read as grey levels for bringing down to 8 rows.
namespace lum::imageeditor {

// Files larger than this are no image anybody wants on an 8-row sign.
inline constexpr std::int64_t kMaxImageFileBytes = 64 * 1024 * 1024;
// Decoded images are held to this many pixels, and to this many bytes in the
// form their reader decodes them into (16 bits a channel takes twice 4
// bytes a pixel); a drawing without pixels of its own (SVG) is drawn no
// higher than kVectorHeight.
inline constexpr std::int64_t kMaxImagePixels = 25'000'000;
inline constexpr std::int64_t kMaxImageBytes = 100 * 1024 * 1024;
inline constexpr int kVectorHeight = 256;

struct ImageRead {
    GreyImage image;
    // The size the file declares: a drawing's own size, which it is not
    // drawn at.
    int declaredWidth = 0;
    int declaredHeight = 0;
    // Other files a drawing names, which were not read (safeSvg).
    int droppedReferences = 0;
};

// Reads the file's own bytes only: a drawing that names other files is drawn
// without them. Throws image::ImageError with the kind of fault (its words
// are picture_messages.h's), without the file's name. The image's declared
// size is checked before any pixel is decoded, so a small file claiming a
// huge size costs nothing.
ImageRead readImageFile(const std::filesystem::path& path);

} // namespace lum::imageeditor
