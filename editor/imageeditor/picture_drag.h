#pragma once

#include "editor/bmp/bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

// A picture dragged from the image editor's preview into the document. The
// drag carries the picture as a BMP file under kPictureMimeType; the editing
// area inserts it shown at twice its size.
namespace lum::imageeditor {

std::vector<std::uint8_t> pictureDragData(const image::Bitmap& picture);

struct DroppedPicture {
    image::Bitmap picture; // stored at its own size
    int displayWidth = 0;  // shown at twice that
    int displayHeight = 0;
};

// What a drop of `data` inserts. Throws image::ImageError when the data is
// not a picture (a drag may come from another program).
DroppedPicture droppedPicture(std::span<const std::uint8_t> data);

} // namespace lum::imageeditor
