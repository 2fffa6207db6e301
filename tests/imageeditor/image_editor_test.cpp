/*
 * Drives the image editor without a window: mouse strokes go to its grid, files go through a
 * temporary folder, and the answers to dialogs are queued in prompts before the call that will
 * need them. Each command is then judged by the picture, the caption, the modified mark and the
 * list of prompts shown. Several tests save first, only to give the picture a file name whose fate
 * they then follow.
 */
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/image_editor.h"
#include "editor/imageeditor/picture_files.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

using image::kBlack;
using image::kRed;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kSuffix =
    " - Графический редактор - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";

class ImageEditorTest : public testing::Test {
protected:
    // One click that lights the top left pixel red and so makes the picture modified.
    void draw() { editor.grid().mouseDown(MouseButton::Left, 1, 1), editor.grid().mouseUp(); }
    std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

    // The editor is built from target and prompts, so it has to be declared after them: members
    // are made in this order and destroyed in reverse.
    test::TempDir dir;
    test::FakeTarget target;
    test::ScriptedPrompts prompts;
    ImageEditor editor{target, prompts};
};

TEST_F(ImageEditorTest, StartsUnnamedWithAnEightWideBlackPicture) {
    EXPECT_EQ(editor.caption(), "Unnamed" + std::string(kSuffix));
    EXPECT_EQ(editor.grid().picture(), image::Bitmap(8, 8, kBlack));
    EXPECT_EQ(editor.statusText(), "");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ImageEditorTest, DrawingShowsModified) {
    draw();
    EXPECT_EQ(editor.statusText(), "Modified");
}

TEST_F(ImageEditorTest, NewWithoutDrawingAsksNothingAndTakesTheBoxWidth) {
    // The box alone does not resize the picture; the width takes effect when a new one is made.
    editor.grid().setWidthBox(30);
    EXPECT_TRUE(editor.newPicture());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(editor.grid().pictureWidth(), 30);
}

// What the answers do is FileState's; the words, what No does to the
// drawing and what New makes are the image editor's own.
TEST_F(ImageEditorTest, AsksInItsOwnWords) {
    draw();
    prompts.answers = {SaveAnswer::Cancel};
    // Cancel stops the command, and false tells the caller that nothing new was made.
    EXPECT_FALSE(editor.newPicture());
    EXPECT_THAT(prompts.shown, ElementsAre(test::kPictureQuestion));
}

TEST_F(ImageEditorTest, ModifiedCheckNoDropsTheDrawing) {
    draw();
    prompts.answers = {SaveAnswer::No};
    // With No the drawing is given up and the new picture is blank again; compare closeQuery,
    // where No leaves the pixels alone.
    EXPECT_TRUE(editor.newPicture());
    EXPECT_FALSE(editor.grid().modified());
    EXPECT_EQ(editor.statusText(), "");
    EXPECT_EQ(editor.grid().picture(), image::Bitmap(8, 8, kBlack));
}

TEST_F(ImageEditorTest, CloseQueryWithoutDrawingAsksNothing) {
    EXPECT_TRUE(editor.closeQuery());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ImageEditorTest, SaveAsNamesThePictureAndClearsModified) {
    draw();
    prompts.saveChoices = {file("pic.bmp")};
    EXPECT_TRUE(editor.saveAs());
    EXPECT_EQ(editor.caption(), "pic.bmp" + std::string(kSuffix));
    EXPECT_FALSE(editor.grid().modified());
    // Reads the file back, so the check covers what was really written and not only the editor's
    // state.
    EXPECT_EQ(readPictureFile(file("pic.bmp")), editor.grid().picture());
}

TEST_F(ImageEditorTest, FailedSaveKeepsTheOldFileWhole) {
    prompts.saveChoices = {file("p.bmp")};
    ASSERT_TRUE(editor.saveAs());
    const auto before = test::readFile(file("p.bmp"));
    // Takes away the right to write in the folder, so no file can be created or replaced there,
    // though p.bmp itself stays readable for the comparison.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    draw();
    // The result is only stored here, because the folder's rights must be given back before any
    // check or skip can leave the test; otherwise the temporary folder could not be emptied.
    const bool saved = editor.save();
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (saved)
        GTEST_SKIP() << "running as a user who may write anywhere";
    // After a failed save the drawing still counts as unsaved, the old bytes are untouched and the
    // user is told once.
    EXPECT_TRUE(editor.grid().modified());
    EXPECT_EQ(test::readFile(file("p.bmp")), before);
    EXPECT_EQ(prompts.errors.size(), 1u);
}

TEST_F(ImageEditorTest, OpenTakesThePictureAndItsName) {
    // Twelve rows high, with red pixels on both sides of the cut: row 7 is the last one kept and
    // row 8 falls away.
    image::Bitmap source(20, 12, kBlack);
    source.setPixel(19, 7, kRed);
    source.setPixel(19, 8, kRed);
    const auto bytes = image::encodeBmp4(source);
    test::writeFile(file("wide.bmp"), std::string(bytes.begin(), bytes.end()));
    prompts.openChoices = {file("wide.bmp")};
    ASSERT_TRUE(editor.open());
    EXPECT_EQ(editor.grid().pictureWidth(), 20);
    EXPECT_EQ(editor.grid().picture().height(), 8);
    EXPECT_EQ(editor.grid().widthBox(), 20);
    EXPECT_EQ(editor.grid().picture().pixel(19, 7), kRed);
    EXPECT_EQ(editor.caption(), "wide.bmp" + std::string(kSuffix));
    EXPECT_FALSE(editor.grid().modified());
}

TEST_F(ImageEditorTest, OpenOfABadFileNamesItAndChangesNothing) {
    prompts.saveChoices = {file("kept.bmp")};
    ASSERT_TRUE(editor.saveAs());
    draw();
    // The drawing is unsaved, so opening needs an answer. No must not drop the drawing yet, since
    // the file chosen next turns out to be bad.
    prompts.answers = {SaveAnswer::No};
    const auto picture = editor.grid().picture();
    test::writeFile(file("bad.bmp"), "BM this is no bitmap");
    prompts.openChoices = {file("bad.bmp")};
    EXPECT_FALSE(editor.open());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_THAT(prompts.errors[0], HasSubstr("bad.bmp"));
    // The error's title carries the name of the picture still open, while its text names the file
    // that failed.
    EXPECT_THAT(prompts.errors[0], HasSubstr("Ошибка - kept.bmp - Графический редактор"));
    EXPECT_EQ(editor.grid().picture(), picture);
    EXPECT_EQ(editor.fileName(), file("kept.bmp"));
}

TEST_F(ImageEditorTest, OpenCancelledChangesNothing) {
    // An empty choice stands for a file dialog closed without picking anything.
    prompts.openChoices = {std::nullopt};
    EXPECT_FALSE(editor.open());
    EXPECT_TRUE(editor.fileName().empty());
}

TEST_F(ImageEditorTest, InsertPutsAPictureThreeTimesEnlargedAndChangesNothingHere) {
    draw();
    editor.insert();
    ASSERT_EQ(target.inserted.size(), 1u);
    EXPECT_EQ(target.inserted[0].picture, editor.grid().picture());
    // Eight pixels times three, in both directions; the picture itself is passed on unenlarged.
    EXPECT_EQ(target.inserted[0].displayWidth, 24);
    EXPECT_EQ(target.inserted[0].displayHeight, 24);
    // Putting the picture into the document is not saving it to a file.
    EXPECT_TRUE(editor.grid().modified());
}

TEST_F(ImageEditorTest, PictogramPickedIsUnnamedAndUnmodifiedSoTheNextPickAsksNothing) {
    prompts.saveChoices = {file("old.bmp")};
    ASSERT_TRUE(editor.saveAs());
    ASSERT_TRUE(editor.usePictogram(image::Bitmap(9, 8, kRed)));
    editor.insert();
    ASSERT_TRUE(editor.usePictogram(image::Bitmap(5, 8, kRed)));
    // The only prompt is the one from saveAs. A picked pictogram does not count as a drawing, so
    // neither the first nor the second pick asks about changes.
    EXPECT_THAT(prompts.shown, ElementsAre("save dialog"));
    EXPECT_EQ(editor.grid().picture(), image::Bitmap(5, 8, kRed));
    EXPECT_TRUE(editor.fileName().empty()) << "Save must not write over old.bmp";
    EXPECT_EQ(editor.statusText(), "");
}

TEST_F(ImageEditorTest, InsertFailureIsIgnoredSilently) {
    target.failInsert = true;
    // The target throws from insertPicture, and insert has to catch it without showing an error.
    EXPECT_NO_THROW(editor.insert());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ImageEditorTest, ShowTakesOverThePictureAtTheCaretKeepingNameAndCaption) {
    prompts.saveChoices = {file("named.bmp")};
    ASSERT_TRUE(editor.saveAs());
    image::Bitmap atCaret(30, 8, kBlack);
    atCaret.setPixel(29, 0, kRed);
    // Set after the save, so the picture on the grid changes while the file name from before
    // stays.
    target.atCaret = atCaret;
    editor.show();
    EXPECT_EQ(editor.grid().picture(), atCaret);
    EXPECT_EQ(editor.grid().widthBox(), 30);
    EXPECT_EQ(editor.caption(), "named.bmp" + std::string(kSuffix));
}

TEST_F(ImageEditorTest, ShowOnTextStartsAfreshEightWideRedOnBlack) {
    prompts.saveChoices = {file("named.bmp")};
    ASSERT_TRUE(editor.saveAs());
    // Colour and width are moved away from their starting values first, so that the checks below
    // can see them being reset. With nothing at the caret the file name is dropped as well.
    editor.grid().paletteClick(MouseButton::Left, kBlack);
    editor.grid().setWidthBox(50);
    editor.show();
    EXPECT_EQ(editor.grid().picture(), image::Bitmap(8, 8, kBlack));
    EXPECT_EQ(editor.grid().widthBox(), 8);
    EXPECT_EQ(editor.grid().drawingColour(), kRed);
    EXPECT_EQ(editor.caption(), "Unnamed" + std::string(kSuffix));
}

TEST_F(ImageEditorTest, DragCarriesThePictureAsABmpFile) {
    draw();
    const auto bytes = editor.dragData();
    // Decoding the dragged bytes has to give back the same pixels, so they form a complete BMP
    // file.
    EXPECT_EQ(image::decodeBmp(bytes), editor.grid().picture());
}

// The image editor says why a picture file failed in Russian, naming it.
struct PictureMessageCase {
    const char* name;
    const char* content; // nullptr: no file at all
    const char* expected;
    bool details = false; // the decoder's words behind the details button
};
LUM_TEST_NAMED_ROWS(PictureMessageCase)

class PictureMessages : public ImageEditorTest,
                        public testing::WithParamInterface<PictureMessageCase> {};

TEST_P(PictureMessages, SayTheCauseInRussian) {
    const PictureMessageCase& c = GetParam();
    // Tests the pointer and not the length: an empty string still writes a file, one of no bytes,
    // while a null pointer leaves the file missing. The two give different messages.
    if (c.content)
        test::writeFile(file("p.bmp"), c.content);
    prompts.openChoices = {file("p.bmp")};
    EXPECT_FALSE(editor.open());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_THAT(prompts.errors[0], HasSubstr("Не удалось открыть рисунок «" +
                                             file("p.bmp").string() + "»: " + c.expected))
        << prompts.errors[0];
    // The box's text ends with the Russian cause; the decoder's English
    // words, where it has any to add, only behind the details button.
    EXPECT_THAT(prompts.errors[0], testing::EndsWith(c.expected));
    ASSERT_EQ(prompts.errorDetails.size(), 1u);
    EXPECT_EQ(!prompts.errorDetails[0].empty(), c.details) << prompts.errorDetails[0];
}

// "BM" opens every BMP file, so the damaged case gets past the first look and fails in the
// decoder, the only case with details. The GIF text is turned down by its first letters.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureMessages,
    testing::Values(PictureMessageCase{"NotABitmap", "GIF89a and more", "это не файл BMP."},
                    PictureMessageCase{"Damaged", "BM this is no bitmap", "рисунок повреждён.",
                                       true},
                    PictureMessageCase{"Empty", "", "файл пуст."},
                    PictureMessageCase{"Missing", nullptr, "нет такого файла."}),
    test::caseName);

TEST_F(ImageEditorTest, SavingIntoAMissingFolderSaysSoInRussian) {
    // The folder is named but never created.
    prompts.saveChoices = {file("нет") / "p.bmp"};
    EXPECT_FALSE(editor.saveAs());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_THAT(prompts.errors[0],
                HasSubstr("Не удалось сохранить рисунок «" + (file("нет") / "p.bmp").string() +
                          "»: нет такой папки."));
}

// Closing asks the file commands' question: what each answer does is
// FileState's; No leaves the picture as it is, with nothing left to save.
TEST_F(ImageEditorTest, CloseQueryAsksAboutUnsavedDrawing) {
    draw();
    // The answers are used up in order. Cancel keeps the picture modified, which is why the second
    // call asks again; No then allows the closing.
    prompts.answers = {SaveAnswer::Cancel, SaveAnswer::No};
    EXPECT_FALSE(editor.closeQuery());
    EXPECT_TRUE(editor.grid().modified());
    EXPECT_TRUE(editor.closeQuery());
    EXPECT_FALSE(editor.grid().modified());
    EXPECT_EQ(editor.statusText(), "");
    // The drawn pixel is still there: No clears only the modified mark.
    EXPECT_EQ(editor.grid().picture().pixel(0, 0), kRed);
    EXPECT_THAT(prompts.shown, ElementsAre(test::kPictureQuestion, test::kPictureQuestion));
}

} // namespace
} // namespace lum::imageeditor
