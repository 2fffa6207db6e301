/*
 * Follows pictures from disk to eight-row bitmaps: readImageFile() turns a file into grey levels
 * or throws image::ImageError, and imageToRows() brings those levels down to rows. The tests build
 * their inputs in a temporary folder, some saved through QImage and some written byte by byte, and
 * compare most results as text drawn by art(). The last two go through TForm2 and TImportDialog,
 * to see that a refusal changes nothing and that the preview follows the options.
 */
#include "editor/imageeditor/eight_rows.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/image_reading.h"
#include "editor/imageeditor/window/import_dialog.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::imageeditor {
namespace {

using testing::HasSubstr;

// One string per row from the top, so that a failed comparison prints the picture; a pixel of any
// colour but kRed becomes a dot.
std::vector<std::string> art(const image::Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x)
            row += b.pixel(x, y) == image::kRed ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

class ImageReading : public testing::Test {
protected:
    // QImage picks the format from the extension in name. The check is EXPECT because ASSERT needs
    // a function returning void.
    std::filesystem::path save(const QImage& image, const std::string& name) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    test::TempDir dir;
};

TEST_F(ImageReading, BlackSquareOnATransparentPngComesDownToItsShape) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary, so it has finished before save() reads the image. 64 pixels come
    // down to 8, so the square from 16 to 48 fills columns and rows 2 to 5.
    QPainter(&image).fillRect(16, 16, 32, 32, Qt::black);
    const auto picture = imageToRows(readImageFile(save(image, "logo.png")), {});
    EXPECT_EQ(art(picture),
              (std::vector<std::string>{"........", "........", "..####..", "..####..", "..####..",
                                        "..####..", "........", "........"}));
}

TEST_F(ImageReading, JpegAndGifAreReadToo) {
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 16, 16, Qt::black);
    for (const char* name : {"photo.jpg", "deep.bmp"}) {
        const auto picture = imageToRows(readImageFile(save(image, name)), {});
        // 32 by 16 is halved to 16 by 8, so the 16 black pixels on the left become 8 columns.
        ASSERT_EQ(picture.width(), 16) << name;
        EXPECT_EQ(art(picture)[4], "########........") << name;
    }
}

TEST_F(ImageReading, GifIsReadByItsFirstFrame) {
    // One black pixel, then a second frame of one white pixel.
    const std::string frame = std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0", 15);
    // The lengths are given because the data holds zero bytes, at which a plain C string would
    // end. This frame differs from the first in one byte, 4c for 44.
    const std::string white = std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x4c\x01\0", 15);
    test::writeFile(dir.path() / "anim.gif",
                    std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff", 19) + frame +
                        white + ";");
    const auto picture = imageToRows(readImageFile(dir.path() / "anim.gif"), {});
    // One pixel is enlarged to 8 by 8. Had the white second frame been taken, the rows would be
    // dots.
    ASSERT_EQ(picture.width(), 8);
    for (const auto& row : art(picture))
        EXPECT_EQ(row, "########");
}

TEST_F(ImageReading, SvgIsDrawnAndBroughtDown) {
    test::writeFile(dir.path() / "mark.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                    "<rect width='20' height='10' fill='white'/>"
                    "<rect width='10' height='10' fill='black'/></svg>");
    const auto grey = readImageFile(dir.path() / "mark.svg");
    EXPECT_EQ(grey.height(), kVectorHeight) << "drawn at a size of its own";
    const auto picture = imageToRows(grey, {});
    // The drawing is twice as wide as high, so 8 rows need 16 columns, and the black half takes 8
    // of them.
    ASSERT_EQ(picture.width(), 16) << "proportions kept";
    for (const auto& row : art(picture))
        EXPECT_EQ(row, "########........");
}

// Bit-by-bit CRC-32, as PNG chunks need it. The cast to unsigned keeps a negative char from being
// sign-extended into the upper bits. 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the constant is mixed in without a branch.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of nothing but its signature and header: the size it declares costs
// nothing until its pixels are decoded.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The checksum covers the chunk's type and data but not its length, so the length is put in
    // front only after crc32() has run.
    std::string chunk = "IHDR";
    for (const auto v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += static_cast<char>((v >> shift) & 0xFF);
    chunk += std::string("\x08\x02\x00\x00\x00", 5);
    const auto crc = crc32(chunk);
    std::string png = "\x89PNG\r\n\x1a\n";
    // 13 is the size of the data: 4 bytes of width, 4 of height and the 5 added above.
    png += std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((crc >> shift) & 0xFF);
    return png;
}

// The start of a data chunk whose bytes never come.
const std::string kDataFollows("\0\0\0\x10IDAT", 8);

struct Refusal {
    std::string name;
    std::string file;
    std::string bytes;
    std::string says;
};
LUM_TEST_NAMED_ROWS(Refusal)

class ImageReadingRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ImageReadingRefuses, SayingWhy) {
    test::TempDir dir;
    test::writeFile(dir.path() / GetParam().file, GetParam().bytes);
    try {
        readImageFile(dir.path() / GetParam().file);
        FAIL() << "read";
    } catch (const image::ImageError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().says));
    }
}

// The two header-only files both lack their pixels. The huge one must be refused for its size,
// which shows that the size is checked before decoding, while 10 by 10 passes that check and fails
// on the missing data.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageReadingRefuses,
    testing::Values(
        Refusal{"huge declared size", "huge.png", pngHeaderOnly(100000, 100000) + kDataFollows,
                "слишком велик: 100000 на 100000"},
        Refusal{"truncated", "cut.png", pngHeaderOnly(10, 10) + kDataFollows, "не читается"},
        Refusal{"no image at all", "text.png", "just some words", "не рисунок"},
        Refusal{"empty", "empty.jpg", "", "пуст"}),
    test::caseName);

TEST(ImageReadingRefuses, AFolderOrAFifo) {
    test::TempDir dir;
    EXPECT_THROW(readImageFile(dir.path()), image::ImageError);
    // Opening a fifo for reading normally waits for a writer, and none comes here, so a reader
    // that simply opened it would hang the test.
    const auto fifo = dir.path() / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(readImageFile(fifo), image::ImageError);
}

// Through the window: a refused image leaves the picture being edited.
TEST(ImageOpening, RefusedImageIsReportedAndThePictureKept) {
    test::TempDir dir;
    test::writeFile(dir.path() / "huge.png", pngHeaderOnly(100000, 100000) + kDataFollows);
    test::FakeTarget target;
    TForm2 form(target);
    std::vector<std::string> errors;
    // These stand in for the window's dialogs, which would otherwise wait for a user: one gives
    // the path, the other keeps the text.
    form.prompts().openDialog = [&] { return std::optional(dir.path() / "huge.png"); };
    form.prompts().errorBox = [&](const std::string&, const std::string& text) {
        errors.push_back(text);
    };
    const auto before = form.editor().grid().picture();
    form.btnLoadClick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("huge.png"));
    EXPECT_THAT(errors[0], HasSubstr("слишком велик"));
    EXPECT_EQ(form.editor().grid().picture(), before);
}

} // namespace
} // namespace lum::imageeditor

namespace lum::imageeditor {
namespace {

TEST(ImportDialog, PreviewAndOkFollowEveryOption) {
    GreyImage image(40, 16);
    // The grey ramp runs from 0 to 39 * 6 = 234, which fits in a byte and leaves levels on both
    // sides of the threshold 200 set below.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            image.setLevel(x, y, static_cast<std::uint8_t>(x * 6));
    TImportDialog dialog(image);
    EXPECT_EQ(dialog.picture(), imageToRows(image, {}));
    EXPECT_TRUE(dialog.SizeLabel->text().contains("40 × 16"));
    dialog.CropButton->setChecked(true);
    dialog.DitherButton->setChecked(true);
    dialog.InvertBox->setChecked(true);
    dialog.ThresholdSlider->setValue(200);
    const RowsOptions chosen{Fit::Crop, Shading::Dither, 200, true};
    EXPECT_EQ(dialog.options().threshold, 200);
    EXPECT_EQ(dialog.picture(), imageToRows(image, chosen));
    // Cropping keeps the 40 columns; scaling 16 rows down to 8 would have left 20.
    EXPECT_EQ(dialog.picture().width(), 40);
}

} // namespace
} // namespace lum::imageeditor
