/*
 * Checks the real gallery in LUM_PICTOGRAM_DIR, not files made by the test. SetUp reads the index
 * anew for each test, and the tests walk its entries: against the files in the folder, for size
 * and colours, against ImageMagick's decoding, and through the compiler as one document.
 */
#include "editor/bmp/bmp_codec.h"
#include "editor/compiler/compiler.h"
#include "editor/document/document_items.h"
#include "editor/imageeditor/pictogram_index.h"
#include "editor/imageeditor/picture_files.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/test_files.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <set>

// The gallery as the build draws it: every pictogram a picture the sign
// shows as it is, every file in the index once.
namespace lum::imageeditor {
namespace {

const std::filesystem::path kFolder = LUM_PICTOGRAM_DIR;

class Pictograms : public testing::Test {
protected:
    // A faulty or missing index throws here, which fails the test before its body runs.
    void SetUp() override { index = readPictogramIndex(kFolder); }
    std::vector<Pictogram> index;
};

TEST_F(Pictograms, AtLeastEightyAndTheIndexNamesEachFileOnce) {
    EXPECT_GE(index.size(), 80u);
    std::set<std::string> named;
    for (const auto& p : index)
        EXPECT_TRUE(named.insert(p.file).second) << p.file;
    // Comparing the two sets works both ways: an indexed file that is missing and a bitmap that
    // the index does not name both fail. Files with other extensions, such as the index itself,
    // are passed over.
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder))
        if (entry.path().extension() == ".bmp")
            present.insert(entry.path().filename().string());
    EXPECT_EQ(present, named) << "no missing or extra files";
}

TEST_F(Pictograms, TheAskedForSymbolsAndWordsAreThere) {
    std::set<std::string> english;
    for (const auto& p : index)
        english.insert(p.englishName);
    // Names are compared exactly, case included, so "Open" would not do for "OPEN".
    for (const char* name :
         {"Coffee cup", "Heart", "Clock", "Phone",   "Envelope",       "Rouble",       "Dollar",
          "Euro",       "Pound", "Yen",   "Percent", "Wi-Fi",          "Wheelchair",   "No smoking",
          "Exit",       "OPEN",  "SALE",  "NEW",     "ОТКРЫТО (open)", "СКИДКА (sale)"})
        EXPECT_TRUE(english.count(name)) << name;
}

TEST_F(Pictograms, EachIsEightRowsOfLitAndUnlitAtMost64Wide) {
    for (const auto& p : index) {
        const auto picture = readPictureFile(kFolder / p.file);
        EXPECT_EQ(picture.height(), 8) << p.file;
        EXPECT_LE(picture.width(), 64) << p.file;
        // Counts red pixels, since an all-black picture would pass the size and colour checks.
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const auto c = picture.pixel(x, y);
                EXPECT_TRUE(c == image::kRed || c == image::kBlack) << p.file;
                lit += c == image::kRed;
            }
        EXPECT_GT(lit, 0) << p.file << " is blank";
        // The decoded picture no longer tells its depth, so the raw header is read: a BMP keeps
        // its bits per pixel at offset 28 as two little-endian bytes. The explicit length 2 keeps
        // the zero byte in the expected string.
        const auto bytes = test::readFile(kFolder / p.file);
        EXPECT_EQ(bytes.substr(28, 2), std::string("\x04\x00", 2)) << p.file << ": 4 bits a pixel";
    }
}

// What `command` prints, or nothing when it cannot be run or fails.
std::optional<std::string> output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    std::size_t got = 0;
    // Appends by count and not as a C string, because raw pixel data is full of zero bytes. fread
    // returns 0 at the end of the output.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    // pclose waits for the command and returns its status; on failure the output gathered so far
    // is dropped, so callers never compare a partial result.
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

// ImageMagick, a reader that shares no code with ours, sees the same pixels.
TEST_F(Pictograms, ImageMagickReadsTheSamePixelsAsOurReader) {
    // Both tools must be found, otherwise the test is skipped and not failed.
    if (!output("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1"))
        GTEST_SKIP() << "ImageMagick is not installed (scripts/install-deps.sh)";
    // One run of each for the whole gallery: the frames come out in turn.
    std::string files;
    for (const auto& p : index)
        files += " '" + (kFolder / p.file).string() + "'";
    // The doubled backslash leaves \n for identify to expand, giving one "width height" line for
    // each file in index order.
    const auto sizes = output("identify -format '%w %h\\n'" + files);
    // Raw RGB has no header and no row padding: three bytes a pixel, picture after picture.
    const auto rgb = output("convert" + files + " -depth 8 rgb:-");
    ASSERT_TRUE(sizes && rgb);
    std::string expectedSizes;
    std::size_t at = 0;
    for (const auto& p : index) {
        const auto ours = readPictureFile(kFolder / p.file);
        expectedSizes += std::to_string(ours.width()) + " 8\n";
        // Stops before reading past the end of the output. A picture 10 wide needs 10 × 8 × 3 =
        // 240 bytes from the current position.
        ASSERT_LE(at + static_cast<std::size_t>(ours.width()) * 8 * 3, rgb->size()) << p.file;
        // The position moves on with x and is not reset between rows or pictures, so one wrong
        // width would shift all that follows.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < ours.width(); ++x, at += 3) {
                const auto theirs = image::rgb(static_cast<std::uint8_t>((*rgb)[at]),
                                               static_cast<std::uint8_t>((*rgb)[at + 1]),
                                               static_cast<std::uint8_t>((*rgb)[at + 2]));
                ASSERT_EQ(theirs, ours.pixel(x, y)) << p.file << " at " << x << "," << y;
            }
    }
    // Bytes left over would mean that ImageMagick saw more pixels than our reader.
    EXPECT_EQ(at, rgb->size());
    EXPECT_EQ(*sizes, expectedSizes);
}

TEST_F(Pictograms, AllCompileInOneDocument) {
    test::DocBuilder b;
    for (const auto& p : index)
        b.effect(0).picture(readPictureFile(kFolder / p.file));
    test::TempDir dir;
    test::RecordingHost host(dir.path());
    const document::DocumentItems items(b.doc);
    compiler::Compiler c(host);
    const auto result = c.start(items);
    EXPECT_EQ(result.outcome, compiler::CheckOutcome::Completed);
    // A loose lower bound of more than 8 bytes a pictogram on average: 80 entries need over 640
    // bytes. It catches a compile that completes but writes next to nothing.
    EXPECT_TRUE(std::filesystem::file_size(dir.path() / "cmpres8.dat") > index.size() * 8);
}

} // namespace
} // namespace lum::imageeditor
