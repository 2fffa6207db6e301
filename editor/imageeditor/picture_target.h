#pragma once

#include "editor/bmp/bitmap.h"

#include <optional>
#include <string_view>

// Where the image editor's pictures go: the editor's document. The editor
// window implements it; tests use a fake.
namespace lum::imageeditor {

class PictureTarget {
public:
    virtual ~PictureTarget() = default;

    // The bitmap of the picture the document's caret stands on, if it stands
    // on a picture that is a bitmap.
    virtual std::optional<image::Bitmap> pictureAtCaret() const = 0;
    // Inserts a copy of `picture` at the caret, shown at the display size
    // given (the stored picture keeps its own size).
    virtual void insertPicture(const image::Bitmap& picture, int displayWidth,
                               int displayHeight) = 0;
};

// A picture dragged from the image editor's preview carries this MIME type,
// holding the picture as a BMP file. The editing area accepts drags that carry
// it and no others from the image editor.
inline constexpr std::string_view kPictureMimeType = "application/x-lumcraft8-picture";

} // namespace lum::imageeditor
