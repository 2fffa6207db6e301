/*
 * Runs pictures through real files in a temporary folder: what writePictureFile stores is read
 * back by readPictureFile, as raw bytes and by ImageMagick, and compared with the picture in
 * memory. drawnGrid supplies a test picture by mouse clicks on a PictureGrid, so its red pixels
 * can be worked out by hand. Further tests give readPictureFile paths that hold no picture and
 * expect an ImageError whose cause names the trouble. The last test follows a drawn picture
 * through a document and the compiler into the bytes of the effect program.
 */
#include "editor/bmp/bmp_codec.h"
#include "editor/compiler/compiler.h"
#include "editor/document/document_items.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_messages.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::imageeditor {
namespace {

using image::kBlack;
using image::kRed;
using testing::HasSubstr;

// A picture drawn with the mouse: a diagonal and a full first column.
PictureGrid drawnGrid(int width) {
    PictureGrid grid;
    grid.setWidthBox(width);
    grid.makeNew();
    // Cells are 8 points wide, so 8 * i + 3 falls inside cell i. With width 3 the work bitmap is
    // only 25 points wide and the diagonal clicks from x = 27 on paint nothing, which leaves a
    // diagonal of three pixels.
    for (int i = 0; i < 8; ++i) {
        grid.mouseDown(MouseButton::Left, 8 * i + 3, 8 * i + 3);
        grid.mouseDown(MouseButton::Left, 3, 8 * i + 3);
    }
    grid.mouseUp();
    return grid;
}

TEST(PictureFiles, SavedPictureReadsBackWithTheSamePixels) {
    test::TempDir dir;
    const auto grid = drawnGrid(13);
    writePictureFile(dir.path() / "p.bmp", grid.picture());
    EXPECT_EQ(readPictureFile(dir.path() / "p.bmp"), grid.picture());
}

TEST(PictureFiles, WritesAFourBitBitmapEightRowsHigh) {
    test::TempDir dir;
    writePictureFile(dir.path() / "p.bmp", drawnGrid(13).picture());
    const auto bytes = test::readFile(dir.path() / "p.bmp");
    // The checks below index up to byte 28, so a shorter file has to end the test here.
    ASSERT_GE(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Width and height are little-endian numbers of several bytes; a size under 256 shows in the
    // first byte alone. The cast keeps a byte above 127 from being read as negative where char is
    // signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 13); // width
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 8);  // height
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 4);  // bits per pixel
}

// A 1 by 1 red PNG.
constexpr unsigned char png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
    0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D,
    0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(PictureFiles, ReadsPngFilesToo) {
    test::TempDir dir;
    // Built from a pair of iterators because the data holds zero bytes, which must not end the
    // string early.
    test::writeFile(dir.path() / "red.png", std::string(std::begin(png), std::end(png)));
    const auto bitmap = readPictureFile(dir.path() / "red.png");
    ASSERT_EQ(bitmap.width(), 1);
    EXPECT_EQ(bitmap.pixel(0, 0), kRed);
}

TEST(PictureFiles, DeclaredSizeIsReadFromTheHeaderAlone) {
    EXPECT_EQ(declaredPictureSize(png), (image::DeclaredSize{1, 1}));
    const auto bmp = image::encodeBmp4(image::Bitmap(13, 8));
    // A BMP keeps its width in bytes 18 to 21 and its height in 22 to 25, so 26 bytes are just
    // enough and 25 cut the height short. In a PNG the height starts at byte 20, so the first 20
    // bytes lack it.
    EXPECT_EQ(declaredPictureSize(std::span(bmp).first(26)), (image::DeclaredSize{13, 8}));
    EXPECT_FALSE(declaredPictureSize(std::span(bmp).first(25)));
    EXPECT_FALSE(declaredPictureSize(std::span(png).first(20)));
}

// What `command` prints, or nothing when it cannot be run or fails.
std::optional<std::string> output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // pclose gives the command's exit status. A command that fails halfway yields nothing, even if
    // it has already printed something.
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

// ImageMagick, a reader that shares no code with ours, sees the same pixels.
TEST(PictureFiles, ImageMagickReadsTheSamePixels) {
    // The shell looks the command up and its output is discarded, so the exit status alone
    // decides.
    if (!output("command -v identify >/dev/null 2>&1"))
        GTEST_SKIP() << "ImageMagick's identify is not installed (scripts/install-deps.sh)";
    test::TempDir dir;
    const auto grid = drawnGrid(3);
    const auto path = dir.path() / "p.bmp";
    writePictureFile(path, grid.picture());
    // One call prints the size and then all 24 pixels row by row, so the expected text below has
    // to be built in the same order with the same spaces.
    std::string format = "%w %h";
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 3; ++x)
            format += " %[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
    // The single quotes keep the shell from interpreting the brackets and braces of the format.
    const auto printed = output("identify -format '" + format + "' '" + path.string() + "'");
    ASSERT_TRUE(printed);
    std::string expected = "3 8";
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 3; ++x)
            expected += grid.picture().pixel(x, y) == kRed ? " FF0000" : " 000000";
    EXPECT_EQ(*printed, expected);
}

// One path that readPictureFile must refuse. The name also selects how the test makes the path:
// three names get a folder, a FIFO or a link, "missing" gets nothing, and the others get a file
// with the content.
struct BadFile {
    std::string name;
    std::string content; // none: the path is made by its name
    std::string reason;
};
LUM_TEST_NAMED_ROWS(BadFile)

class PictureFilesBad : public testing::TestWithParam<BadFile> {};

TEST_P(PictureFilesBad, SayWhy) {
    const auto& c = GetParam();
    test::TempDir dir;
    std::filesystem::path path = dir.path() / "f";
    if (c.name == "folder")
        std::filesystem::create_directory(path);
    else if (c.name == "fifo_nobody_writes")
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else if (c.name == "link_to_an_endless_device")
        std::filesystem::create_symlink("/dev/zero", path);
    else if (c.name != "missing")
        test::writeFile(path, c.content);
    try {
        // Opening a FIFO without a writer normally blocks and /dev/zero never ends, so a reader
        // that did not check the kind of file first could hang here instead of failing.
        readPictureFile(path);
        FAIL() << "read";
    } catch (const image::ImageError& e) {
        EXPECT_THAT(pictureProblemCause(e), HasSubstr(c.reason));
    }
}

// The names go to gtest unchanged and so may hold only letters, digits and underscores. The broken
// PNG carries a PNG signature before its junk, so it is reported as damaged, while plain text gets
// the words about BMP.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFilesBad,
    testing::Values(BadFile{"missing", "", "нет такого файла"}, BadFile{"folder", "", "папка"},
                    BadFile{"fifo_nobody_writes", "", "не обычный файл"},
                    BadFile{"link_to_an_endless_device", "", "не обычный файл"},
                    BadFile{"empty", "", "пуст"}, BadFile{"text", "hello", "BMP"},
                    BadFile{"broken_png", "\x89PNG\r\n\x1a\nxx", "повреждён"}),
    [](const auto& info) { return info.param.name; });

TEST(PictureFiles, WritingIntoAMissingFolderSaysWhy) {
    test::TempDir dir;
    // The write does not create folders on the way; it throws.
    EXPECT_THROW(writePictureFile(dir.path() / "none" / "p.bmp", image::Bitmap(1, 8)),
                 image::ImageError);
}

// Also as root, who may write any file: a file nobody may write is read-only.
TEST(PictureFiles, AReadOnlyFileIsNotWrittenAndSaysSo) {
    test::TempDir dir;
    const auto path = dir.path() / "p.bmp";
    test::writeFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    try {
        writePictureFile(path, image::Bitmap(1, 8));
        FAIL() << "written";
    } catch (const image::ImageError& e) {
        EXPECT_THAT(pictureProblemCause(e), HasSubstr("только для чтения"));
    }
    // The refusal has to come before the file is opened for overwriting, since truncating it would
    // already have lost the old content.
    EXPECT_EQ(test::readFile(path), "old");
}

// The columns of a picture drawn here are what a check of a document
// holding it writes to the effect program.
TEST(PictureFiles, ADrawnPictureCompilesItsColumns) {
    test::TempDir dir;
    const auto grid = drawnGrid(9);
    document::Document doc;
    doc.append(document::MarkerItem::standard(effectprogram::MarkerKind::Effect, 0));
    doc.append(document::PictureItem::fromBitmap(grid.picture()));
    test::RecordingHost host(dir.path());
    compiler::Compiler compiler(host);
    const document::DocumentItems items(doc);
    const auto result = compiler.start(items);
    ASSERT_EQ(result.outcome, compiler::CheckOutcome::Completed);
    const auto program = test::readFile(dir.path() / "cmpres8.dat");
    // Column 0 is lit whole, column i (1..7) has row i lit, column 8 is dark.
    std::string columns = "\xFF";
    // The top row is the highest bit: row 1 gives 0x80 >> 1 = 0x40 and row 7 gives 0x01.
    for (int i = 1; i < 8; ++i)
        columns += static_cast<char>(0x80 >> i);
    // The dark column is a zero byte, appended as a char so that it counts towards the nine bytes
    // searched for.
    columns += '\0';
    EXPECT_NE(program.find(columns), std::string::npos) << test::hex(program);
}

} // namespace
} // namespace lum::imageeditor
