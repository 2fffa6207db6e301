#include "editor/bmp/qt/bitmap_qt.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::image {
namespace {

// Three columns and two rows, no two pixels alike.
Bitmap sample() {
    Bitmap picture(3, 2);
    picture.setPixel(0, 0, rgb(255, 0, 0));
    picture.setPixel(1, 0, rgb(0, 255, 0));
    picture.setPixel(2, 0, rgb(0, 0, 255));
    picture.setPixel(0, 1, rgb(1, 2, 3));
    picture.setPixel(1, 1, rgb(255, 255, 255));
    picture.setPixel(2, 1, kBlack);
    return picture;
}

struct Shown {
    QRect part;
    int scale;
};
using Row = test::Named<Shown>;

class ToQImage : public testing::TestWithParam<Row> {};

// Every image pixel is the picture's pixel it stands for, opaque.
TEST_P(ToQImage, EveryPixelIsThePicturesOwn) {
    const Bitmap picture = sample();
    const auto [part, scale] = GetParam().value;
    const QRect kept = part & QRect(0, 0, picture.width(), picture.height());
    const QImage image = toQImage(picture, part, scale);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), kept.size() * scale);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = picture.pixel(kept.left() + x / scale, kept.top() + y / scale);
            EXPECT_EQ(image.pixel(x, y), qRgb(redOf(c), greenOf(c), blueOf(c))) << x << "," << y;
        }
}

const Row kShown[] = {
    {"WholePicture", {QRect(0, 0, 3, 2), 1}},
    {"ScaledThreeTimes", {QRect(0, 0, 3, 2), 3}},
    {"RightColumnsOfTheLowerRow", {QRect(1, 1, 2, 1), 2}},
    {"PartLargerThanThePictureIsClipped", {QRect(0, 0, 160, 120), 1}},
};
INSTANTIATE_TEST_SUITE_P(Parts, ToQImage, testing::ValuesIn(kShown), test::caseName);

TEST(BitmapQt, PictureGoesToQtAndBackUnchanged) {
    const Bitmap picture = sample();
    EXPECT_EQ(bitmapOf(toQImage(picture)), picture);
    for (int x = 0; x < picture.width(); ++x)
        EXPECT_EQ(colourOf(toQColor(picture.pixel(x, 1))), picture.pixel(x, 1));
}

// A pasted image with transparency keeps the colour of each pixel and
// drops its alpha, as Qt's conversion to RGB32 does.
TEST(BitmapQt, TransparencyIsDropped) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    EXPECT_EQ(bitmapOf(image).pixel(0, 0), rgb(10, 20, 30));
    EXPECT_EQ(colourOf(QColor(10, 20, 30, 0)), rgb(10, 20, 30));
}

} // namespace
} // namespace lum::image
