/*
 * Checks that a picture packed by pictureDragData comes back from droppedPicture pixel for pixel
 * with a display size of twice its own, 30 by 8 giving 60 by 16, and that other bytes throw.
 */
#include "editor/imageeditor/picture_drag.h"

#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

TEST(PictureDrag, ADropShowsThePictureTwiceItsSizeAndStoresItAsItIs) {
    image::Bitmap picture(30, 8, image::kBlack);
    picture.setPixel(29, 7, image::kRed);
    const auto dropped = droppedPicture(pictureDragData(picture));
    EXPECT_EQ(dropped.picture, picture);
    EXPECT_EQ(dropped.displayWidth, 60);
    EXPECT_EQ(dropped.displayHeight, 16);
}

TEST(PictureDrag, DataThatIsNoPictureIsRefused) {
    const std::uint8_t junk[] = {'B', 'M', 1, 2, 3};
    EXPECT_THROW(droppedPicture(junk), image::ImageError);
}

} // namespace
} // namespace lum::imageeditor
