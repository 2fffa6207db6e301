/*
 * Exercises the ways a finished picture reaches the image editor: taken over with usePicture,
 * opened from a file, inserted at once with insertMade, or only read with pictureFromFile. Each
 * test scripts the answers in prompts, calls the editor, then checks what was asked, what the
 * target received and the state of the grid. An eight-row bitmap goes straight in, while the
 * taller bitmaps and the JPEG pass through importImage, whose result the test has put in outcome.
 */
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/image_editor.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

using image::kBlack;
using image::kRed;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The window's conversion dialog, answered by the test.
class ImportingPrompts : public test::ScriptedPrompts {
public:
    // Logs only the file name, so expectations do not depend on where the temporary folder lies.
    // The file itself is not read here: its content matters only to the editor's choice whether to
    // call this at all.
    std::optional<ImportOutcome> importImage(const std::filesystem::path& path) override {
        shown.push_back("import " + path.filename().string());
        return outcome;
    }
    // Left as constructed it holds neither a picture nor a refusal, which the editor must treat as
    // a cancelled conversion. The same value answers each call until the test changes it.
    ImportOutcome outcome;
};

class ImageImportTest : public testing::Test {
protected:
    // One complete stroke, press and release on the same cell. It leaves the drawing modified,
    // which is what makes the editor ask before replacing it.
    void draw() { editor.grid().mouseDown(MouseButton::Left, 1, 1), editor.grid().mouseUp(); }
    std::filesystem::path bmpFile(const std::string& name, int width, int height) const {
        // Whatever extension the name has, the bytes are a 4-bit BMP; the ".png" files below are
        // bitmaps too. The copy into a string is binary, zero bytes included.
        const auto bytes = image::encodeBmp4(image::Bitmap(width, height, kRed));
        test::writeFile(dir.path() / name, std::string(bytes.begin(), bytes.end()));
        return dir.path() / name;
    }

    // Declaration order matters: editor is constructed from target and prompts, so both must come
    // before it and, as members are destroyed in reverse, they also outlive it.
    test::TempDir dir;
    test::FakeTarget target;
    ImportingPrompts prompts;
    ImageEditor editor{target, prompts};
};

TEST_F(ImageImportTest, UsePictureAsksAboutUnsavedDrawingAndMakesItNewUnnamedDrawing) {
    // Saving first gives the drawing a file name, without which the later check for an empty name
    // would prove nothing.
    prompts.saveChoices = {dir.path() / "old.bmp"};
    ASSERT_TRUE(editor.saveAs());
    draw();
    prompts.answers = {SaveAnswer::No};
    ASSERT_TRUE(editor.usePicture(image::Bitmap(12, 8, kRed)));
    // The save dialog comes from saveAs above; usePicture adds only the question.
    EXPECT_THAT(prompts.shown, ElementsAre("save dialog", test::kPictureQuestion));
    EXPECT_EQ(editor.grid().picture(), image::Bitmap(12, 8, kRed));
    EXPECT_EQ(editor.grid().widthBox(), 12);
    EXPECT_TRUE(editor.fileName().empty()) << "Save must not write over old.bmp";
    EXPECT_EQ(editor.statusText(), "Modified");
}

TEST_F(ImageImportTest, UsePictureCancelledKeepsTheDrawing) {
    draw();
    const auto before = editor.grid().picture();
    prompts.answers = {SaveAnswer::Cancel};
    // The offered picture is 12 by 8 and black, so it can't be mistaken for the drawing if it
    // slips in despite the cancel.
    EXPECT_FALSE(editor.usePicture(image::Bitmap(12, 8, kBlack)));
    EXPECT_EQ(editor.grid().picture(), before);
}

TEST_F(ImageImportTest, EightRowBitmapOpensDirectlyWithoutTheConversion) {
    prompts.openChoices = {bmpFile("eight.bmp", 5, 8)};
    ASSERT_TRUE(editor.open());
    EXPECT_THAT(prompts.shown, ElementsAre("open dialog"));
    EXPECT_EQ(editor.fileName(), dir.path() / "eight.bmp");
    EXPECT_FALSE(editor.grid().modified());
}

TEST_F(ImageImportTest, TallerImageGoesThroughTheConversionAndBecomesUnnamed) {
    prompts.openChoices = {bmpFile("logo.bmp", 16, 16)};
    // Deliberately smaller than the 16 by 16 file, so the check on the grid shows that the
    // converted picture was taken and not the file's own.
    prompts.outcome.picture = image::Bitmap(8, 8, kRed);
    ASSERT_TRUE(editor.open());
    EXPECT_THAT(prompts.shown, ElementsAre("open dialog", "import logo.bmp"));
    EXPECT_EQ(editor.grid().picture(), image::Bitmap(8, 8, kRed));
    EXPECT_TRUE(editor.fileName().empty());
    EXPECT_TRUE(editor.grid().modified());
}

TEST_F(ImageImportTest, FileOnlyQtReadsGoesThroughTheConversion) {
    // These bytes begin like a JPEG and hold no image. That is enough, because the scripted
    // importImage supplies the picture. The space after \xE0 also ends the hex escape.
    test::writeFile(dir.path() / "photo.jpg", "\xFF\xD8\xFF\xE0 not ours");
    prompts.openChoices = {dir.path() / "photo.jpg"};
    prompts.outcome.picture = image::Bitmap(3, 8, kRed);
    ASSERT_TRUE(editor.open());
    EXPECT_EQ(editor.grid().pictureWidth(), 3);
}

TEST_F(ImageImportTest, RefusedImageIsReportedAndTheCurrentPictureKept) {
    draw();
    const auto before = editor.grid().picture();
    // The user agrees to lose the drawing, yet it must survive: a refusal that comes after the
    // question still may not touch the grid.
    prompts.answers = {SaveAnswer::No};
    prompts.openChoices = {bmpFile("huge.bmp", 16, 16)};
    // The file is really 16 by 16. The 9000 in the expected message can therefore come only from
    // the size carried by the refusal.
    prompts.outcome.refusal = image::ImageError("image too large", image::DeclaredSize{9000, 9000});
    EXPECT_FALSE(editor.open());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_THAT(prompts.errors[0],
                HasSubstr("huge.bmp»: рисунок слишком велик: 9000 на 9000 точек."));
    EXPECT_EQ(editor.grid().picture(), before);
}

// The refusal is said in the windows' words; the reader's English goes only
// where the details go, for a fault whose cause leaves it out.
TEST_F(ImageImportTest, RefusalShowsTheMappedWordsNotTheReadersMessage) {
    prompts.openChoices = {bmpFile("cut.png", 16, 16)};
    prompts.outcome.refusal =
        image::ImageError("Unable to read image data", image::ImageProblem::Unreadable);
    EXPECT_FALSE(editor.open());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_THAT(prompts.errors[0], HasSubstr("cut.png»: рисунок не читается."));
    // Each half looks at errors[0] and expects a single entry, so the first error has to go before
    // the second open.
    prompts.errors.clear();
    prompts.openChoices = {bmpFile("nothing.png", 16, 16)};
    prompts.outcome.refusal = image::ImageError("no such file", image::ImageProblem::NotFound);
    EXPECT_FALSE(editor.open());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_THAT(prompts.errors[0], HasSubstr("nothing.png»: нет такого файла."));
    EXPECT_THAT(prompts.errors[0], Not(HasSubstr("no such file")));
}

TEST_F(ImageImportTest, CancelledConversionChangesNothingAndSaysNothing) {
    const auto before = editor.grid().picture();
    // Twenty rows send the file to the conversion, and the untouched outcome plays the cancel.
    prompts.openChoices = {bmpFile("tall.bmp", 4, 20)};
    EXPECT_FALSE(editor.open());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(editor.grid().picture(), before);
}

TEST_F(ImageImportTest, MadePictureInsertedFromTheMainWindowGoesInAndCountsAsSaved) {
    ASSERT_TRUE(editor.insertMade(image::Bitmap(5, 8, kRed)));
    ASSERT_EQ(target.inserted.size(), 1u);
    EXPECT_EQ(target.inserted[0].picture, image::Bitmap(5, 8, kRed));
    // The display size is three times the picture's: 5 × 3 = 15 wide and 8 × 3 = 24 high.
    EXPECT_EQ(target.inserted[0].displayWidth, 15);
    EXPECT_EQ(target.inserted[0].displayHeight, 24);
    EXPECT_FALSE(editor.grid().modified()) << "it is in the message: nothing to lose";
    ASSERT_TRUE(editor.insertMade(image::Bitmap(7, 8, kBlack)));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(target.inserted.size(), 2u);
}

TEST_F(ImageImportTest, PickAfterTheLastOneWentIntoTheMessageAsksNothing) {
    ASSERT_TRUE(editor.usePicture(image::Bitmap(5, 8, kRed)));
    editor.insert();
    ASSERT_TRUE(editor.usePicture(image::Bitmap(6, 8, kRed)));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(editor.grid().pictureWidth(), 6);
}

TEST_F(ImageImportTest, DrawingOnAPictureInTheMessageIsAskedAboutAgain) {
    ASSERT_TRUE(editor.usePicture(image::Bitmap(5, 8, kBlack)));
    editor.insert();
    draw();
    prompts.answers = {SaveAnswer::Cancel};
    // The question comes before the insertion, so after a cancel the target still holds just the
    // picture from insert above.
    EXPECT_FALSE(editor.insertMade(image::Bitmap(6, 8, kRed)));
    EXPECT_THAT(prompts.shown, ElementsAre(test::kPictureQuestion));
    EXPECT_EQ(target.inserted.size(), 1u) << "nothing more inserted";
}

TEST_F(ImageImportTest, PictureFromAFileOfEightRowsIsTakenAsItStands) {
    EXPECT_EQ(editor.pictureFromFile(bmpFile("eight.bmp", 5, 8)), image::Bitmap(5, 8, kRed));
    EXPECT_TRUE(prompts.shown.empty());
    prompts.outcome.picture = image::Bitmap(3, 8, kRed);
    EXPECT_EQ(editor.pictureFromFile(bmpFile("tall.bmp", 4, 20)), image::Bitmap(3, 8, kRed));
    EXPECT_THAT(prompts.shown, ElementsAre("import tall.bmp"));
    // Reading a picture this way hands it back to the caller and does not name the drawing after
    // the file.
    EXPECT_TRUE(editor.fileName().empty());
}

} // namespace
} // namespace lum::imageeditor
