#include "editor/imageeditor/eight_rows.h"
#include "editor/imageeditor/picture_messages.h"
#include "editor/imageeditor/svg_references.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/frame_view.h"
#include "editor/imageeditor/window/image_reading.h"
#include "editor/imageeditor/window/import_dialog.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <array>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lum::imageeditor {
namespace {

using testing::HasSubstr;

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
    QPainter(&image).fillRect(16, 16, 32, 32, Qt::black);
    const auto picture = imageToRows(readImageFile(save(image, "logo.png")).image, {});
    EXPECT_EQ(art(picture),
              (std::vector<std::string>{"........", "........", "..####..", "..####..", "..####..",
                                        "..####..", "........", "........"}));
}

TEST_F(ImageReading, JpegAndGifAreReadToo) {
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 16, 16, Qt::black);
    for (const char* name : {"photo.jpg", "deep.bmp"}) {
        const auto picture = imageToRows(readImageFile(save(image, name)).image, {});
        ASSERT_EQ(picture.width(), 16) << name;
        EXPECT_EQ(art(picture)[4], "########........") << name;
    }
}

TEST_F(ImageReading, GifIsReadByItsFirstFrame) {
    // One black pixel, then a second frame of one white pixel.
    const std::string frame = std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0", 15);
    const std::string white = std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x4c\x01\0", 15);
    test::writeFile(dir.path() / "anim.gif",
                    std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff", 19) + frame +
                        white + ";");
    const auto picture = imageToRows(readImageFile(dir.path() / "anim.gif").image, {});
    ASSERT_EQ(picture.width(), 8);
    for (const auto& row : art(picture))
        EXPECT_EQ(row, "########");
}

TEST_F(ImageReading, SvgIsDrawnAndBroughtDown) {
    test::writeFile(dir.path() / "mark.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                    "<rect width='20' height='10' fill='white'/>"
                    "<rect width='10' height='10' fill='black'/></svg>");
    const ImageRead read = readImageFile(dir.path() / "mark.svg");
    const GreyImage& grey = read.image;
    EXPECT_EQ(grey.height(), kVectorHeight) << "drawn at a size of its own";
    EXPECT_EQ(read.declaredWidth, 20) << "its size is told as it declares it";
    EXPECT_EQ(read.declaredHeight, 10);
    const auto picture = imageToRows(grey, {});
    ASSERT_EQ(picture.width(), 16) << "proportions kept";
    for (const auto& row : art(picture))
        EXPECT_EQ(row, "########........");
}

std::string svgNaming(const std::filesystem::path& file) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='16' height='16'><rect width='16' height='16' fill='white'/>"
           "<image x='0' y='0' width='16' height='16' xlink:href='" +
           file.string() + "'/></svg>";
}

TEST_F(ImageReading, DrawingIsDrawnWithoutTheFilesItNames) {
    QImage black(16, 16, QImage::Format_RGB32);
    black.fill(Qt::black);
    const auto png = save(black, "black.png");
    test::writeFile(dir.path() / "naming.svg", svgNaming(png));
    const ImageRead read = readImageFile(dir.path() / "naming.svg");
    EXPECT_EQ(read.droppedReferences, 1);
    for (const auto& row : art(imageToRows(read.image, {})))
        EXPECT_EQ(row, "........") << "the black picture it names is not drawn";
}

// A drawing naming a FIFO: a reader that opened it would wait for a writer
// for good. A writer stands ready here and notes whether anybody opened the
// FIFO before the test itself does, after reading.
TEST_F(ImageReading, DrawingNamingAFifoNeverOpensIt) {
    const auto fifo = dir.path() / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::writeFile(dir.path() / "fifo.svg", svgNaming(fifo));
    std::atomic<bool> released = false;
    std::atomic<bool> openedBeforeRelease = false;
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for a reader
        openedBeforeRelease = !released;
        if (fd >= 0)
            ::close(fd); // the reader sees the end at once
    });
    const ImageRead read = readImageFile(dir.path() / "fifo.svg");
    released = true;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (reader >= 0)
        ::close(reader);
    EXPECT_FALSE(openedBeforeRelease);
    EXPECT_EQ(read.droppedReferences, 1);
}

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
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height, char depth = 8,
                          char colourType = 2) {
    std::string chunk = "IHDR";
    for (const auto v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += static_cast<char>((v >> shift) & 0xFF);
    chunk += std::string{depth, colourType, 0, 0, 0};
    const auto crc = crc32(chunk);
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((crc >> shift) & 0xFF);
    return png;
}

std::string manyRectangles(std::size_t count) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (std::size_t i = 0; i < count; ++i)
        svg += "<rect width='1' height='1'/>";
    return svg + "</svg>";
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
        EXPECT_THAT(pictureProblemCause(e), HasSubstr(GetParam().says));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImageReadingRefuses,
    testing::Values(
        Refusal{"huge declared size", "huge.png", pngHeaderOnly(100000, 100000) + kDataFollows,
                "слишком велик: 100000 на 100000"},
        Refusal{"16 bits a channel within the pixels but not the bytes", "deep.png",
                pngHeaderOnly(5000, 5000, 16, 6) + kDataFollows, "слишком велик: 5000 на 5000"},
        Refusal{"truncated", "cut.png", pngHeaderOnly(10, 10) + kDataFollows, "не читается"},
        Refusal{"drawing of more elements than the sign has LEDs", "many.svg",
                manyRectangles(kMaxSvgElements), "больше 8192 элементов"},
        Refusal{"no image at all", "text.png", "just some words", "не рисунок"},
        Refusal{"empty", "empty.jpg", "", "пуст"}),
    test::caseName);

TEST(ImageReadingRefuses, AFolderOrAFifo) {
    test::TempDir dir;
    EXPECT_THROW(readImageFile(dir.path()), image::ImageError);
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
    form.prompts().openDialog = [&] { return std::optional(dir.path() / "huge.png"); };
    form.prompts().errorPrompt = [&](QWidget*, const qtui::ErrorMessage& m) {
        errors.push_back(m.text.toStdString());
    };
    const auto before = form.editor().grid().picture();
    form.btnLoadClick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("huge.png"));
    EXPECT_THAT(errors[0], HasSubstr("слишком велик"));
    EXPECT_EQ(form.editor().grid().picture(), before);
}

// The reader's own words (Qt's, in English) never stand in the sentence: the
// kind's words do, and Qt's follow on a line of their own.
TEST(ImageOpening, AnImageTheReaderFailsOnIsToldInTheKindsWords) {
    test::TempDir dir;
    test::writeFile(dir.path() / "cut.png", pngHeaderOnly(10, 10) + kDataFollows);
    test::FakeTarget target;
    TForm2 form(target);
    std::vector<std::string> errors;
    form.prompts().openDialog = [&] { return std::optional(dir.path() / "cut.png"); };
    form.prompts().errorPrompt = [&](QWidget*, const qtui::ErrorMessage& m) {
        errors.push_back(m.text.toStdString());
    };
    form.btnLoadClick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("cut.png»: рисунок не читается.\n"));
}

} // namespace
} // namespace lum::imageeditor

namespace lum::imageeditor {
namespace {

TEST(ImportDialog, PreviewAndOkFollowEveryOption) {
    GreyImage image(40, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            image.setLevel(x, y, static_cast<std::uint8_t>(x * 6));
    TImportDialog dialog(ImageRead{image, 40, 16, 0});
    EXPECT_EQ(dialog.picture(), imageToRows(image, {}));
    EXPECT_TRUE(dialog.SizeLabel->text().contains("40 × 16"));
    dialog.CropButton->setChecked(true);
    dialog.DitherButton->setChecked(true);
    dialog.InvertBox->setChecked(true);
    dialog.ThresholdSlider->setValue(200);
    const RowsOptions chosen{Fit::Crop, Shading::Dither, 200, true};
    EXPECT_EQ(dialog.options().threshold, 200);
    EXPECT_EQ(dialog.picture(), imageToRows(image, chosen));
    EXPECT_EQ(dialog.picture().width(), 40);
    EXPECT_EQ(dialog.ThresholdValue->text(), "200") << "the threshold's value is shown";
}

// A 300 by 120 logo, white with black bars: the word to keep lies in the
// middle, from (50, 40) to (250, 80).
GreyImage logo() {
    GreyImage image(300, 120);
    for (int y = 40; y < 80; ++y)
        for (int x = 50; x < 250; x += 10)
            for (int dx = 0; dx < 5; ++dx)
                image.setLevel(x + dx, y, 0);
    return image;
}

TEST(ImportDialog, FrameDraggedOnTheViewTakesThatPartAtItsProportions) {
    TImportDialog dialog(ImageRead{logo(), 300, 120, 0});
    EXPECT_EQ(dialog.picture().width(), 20) << "the whole logo, proportions kept";
    ASSERT_TRUE(dialog.Source->isVisibleTo(&dialog));
    EXPECT_LE(dialog.Source->width(), FrameView::kMaxSize.width()) << "shown whole, scaled";
    const double s = dialog.Source->scale();
    // Points inside the pixels at the frame's corners.
    const QPoint from(static_cast<int>(std::ceil(50 * s)), static_cast<int>(std::ceil(40 * s)));
    const QPoint to(static_cast<int>(std::floor(250 * s)), static_cast<int>(std::floor(80 * s)));
    QTest::mousePress(dialog.Source, Qt::LeftButton, {}, from);
    QTest::mouseMove(dialog.Source, to);
    QTest::mouseRelease(dialog.Source, Qt::LeftButton, {}, to);
    EXPECT_EQ(dialog.frame().width, 200);
    EXPECT_EQ(dialog.frame().height, 40);
    EXPECT_EQ(dialog.ColumnsBox->value(), 40);
    EXPECT_EQ(dialog.picture(), shade(frameRows(logo(), dialog.frame(), Fit::Scale, 40),
                                      Shading::Threshold, kDefaultThreshold, false));
    EXPECT_TRUE(dialog.SizeLabel->text().contains("200 × 40"))
        << dialog.SizeLabel->text().toStdString();
    QTest::mouseClick(dialog.Source, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.frame().width, 200) << "a click frames nothing";
    dialog.ColumnsBox->setValue(60);
    EXPECT_EQ(dialog.picture().width(), 60) << "the width asked for";
    dialog.WholeButton->click();
    EXPECT_EQ(dialog.frame().width, 300);
    EXPECT_EQ(dialog.picture().width(), 20);
}

TEST(ImportDialog, CroppedPartKeepsItsOwnWidth) {
    TImportDialog dialog(ImageRead{logo(), 300, 120, 0});
    dialog.chooseFrame({50, 40, 200, 40});
    dialog.CropButton->setChecked(true);
    EXPECT_FALSE(dialog.ColumnsBox->isEnabled());
    EXPECT_EQ(dialog.picture().width(), 200);
}

TEST(ImportDialog, DrawingToldAtItsDeclaredSizeAndItsLeftOutFiles) {
    TImportDialog plain(ImageRead{GreyImage(512, 256), 20, 10, 0});
    EXPECT_TRUE(plain.SizeLabel->text().contains("20 × 10"))
        << plain.SizeLabel->text().toStdString();
    EXPECT_FALSE(plain.ReferencesNote->isVisibleTo(&plain));
    TImportDialog naming(ImageRead{GreyImage(512, 256), 20, 10, 2});
    EXPECT_TRUE(naming.ReferencesNote->isVisibleTo(&naming));
    EXPECT_TRUE(naming.ReferencesNote->text().contains("(2)"));
}

} // namespace
} // namespace lum::imageeditor
