/*
 * Packs a picture as BMP bytes for a drag, and decodes dropped bytes into a picture with a display
 * size of twice its own.
 */
#include "editor/imageeditor/picture_drag.h"

#include "editor/bmp/bmp_codec.h"

namespace lum::imageeditor {

std::vector<std::uint8_t> pictureDragData(const image::Bitmap& picture) {
    return image::encodeBmp4(picture);
}

DroppedPicture droppedPicture(std::span<const std::uint8_t> data) {
    DroppedPicture dropped{image::decodeBmp(data)};
    dropped.displayWidth = 2 * dropped.picture.width();
    dropped.displayHeight = 2 * dropped.picture.height();
    return dropped;
}

} // namespace lum::imageeditor
