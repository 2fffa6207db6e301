/*
 * Tests how pictures from outside, picked in the gallery, made from text or converted from a file,
 * get into the image editor window or straight into the message. The fixture replaces the window's
 * dialogs with functions that return prepared answers, so no dialog opens and each save question
 * is logged. The tests then check when that question is asked: for a drawing that would be lost,
 * but not for a picture already inserted or a cancelled choice. One test works without the fixture
 * to run the real text dialog.
 */
#include "editor/commands/editor_settings.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/text_picture_dialog.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

class Form2PicturesTest : public testing::Test {
protected:
    Form2PicturesTest() {
        form.prompts().saveQuestion = [this](const editor::SaveQuestion&) {
            asked.push_back("save?");
            // Answering No lets the new picture replace the old one, so the tests can check both
            // the question and the result.
            return SaveAnswer::No;
        };
        // The value is read at the moment of the call, so a test may change it between two picks.
        // Left empty, it acts as a cancelled dialog.
        form.chooseFromGallery = [this] { return chosen; };
        form.makeTextPicture = [this] { return chosen; };
    }

    // Must stay above form, which is built on it and so has to be destroyed first.
    test::FakeTarget target;
    TForm2 form{target};
    std::optional<image::Bitmap> chosen;
    std::vector<std::string> asked;
};

TEST_F(Form2PicturesTest, MenuHoldsTheGalleryAndTextAsAPicture) {
    QStringList items;
    for (auto* menu : form.MainMenu1->actions())
        for (auto* action : menu->menu()->actions())
            items << action->text();
    EXPECT_TRUE(items.contains("&Галерея...")) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains("&Текст как рисунок..."));
    EXPECT_TRUE(items.contains("&Рисунок из файла..."));
}

TEST_F(Form2PicturesTest, ImageFileGoesThroughTheConversionAndBecomesThePicture) {
    test::TempDir dir;
    // The content is no picture at all, so a width of 11 can only come from the import function
    // set below.
    test::writeFile(dir.path() / "photo.jpg", "not a picture of ours");
    form.prompts().imageFileDialog = [&] { return std::optional(dir.path() / "photo.jpg"); };
    form.prompts().importDialog = [](const std::filesystem::path&) {
        return ImportOutcome{image::Bitmap(11, 8, image::kRed), {}};
    };
    form.ImageFileItem->trigger();
    EXPECT_EQ(form.editor().grid().pictureWidth(), 11);
}

TEST_F(Form2PicturesTest, PicksFromTheMainWindowGoIntoTheMessageWithoutShowingTheWindow) {
    chosen = image::Bitmap(9, 8, image::kRed);
    form.insertFromGallery();
    chosen = image::Bitmap(4, 8, image::kRed);
    form.insertTextPicture();
    ASSERT_EQ(target.inserted.size(), 2u);
    EXPECT_EQ(target.inserted[1].picture, *chosen);
    EXPECT_TRUE(asked.empty()) << "the first pick is in the message";
    EXPECT_FALSE(form.isVisible());
}

TEST(Form2TextPicture, DialogKeepsItsChoicesInTheSettingsFile) {
    test::TempDir dir;
    test::FakeTarget target;
    TForm2 form(target);
    form.setSettingsFile(dir.path() / "settings.txt");
    // The modal dialog blocks its caller in an event loop of its own, so the step has to be queued
    // before the dialog opens. The timer then fires inside that loop and finds the dialog as the
    // active modal widget.
    const auto answer = [](std::function<void(TTextPictureDialog&)> step) {
        QTimer::singleShot(0, [step] {
            auto* dialog = qobject_cast<TTextPictureDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
        });
    };
    answer([](TTextPictureDialog& dialog) {
        dialog.TextEdit->setText("Open 9-21");
        dialog.CapRowsBox->setValue(5);
        dialog.accept();
    });
    // The form's own makeTextPicture runs here, as nothing has replaced it.
    ASSERT_TRUE(form.makeTextPicture());
    std::string text;
    int rows = 0;
    answer([&](TTextPictureDialog& dialog) {
        text = dialog.TextEdit->text().toStdString();
        rows = dialog.CapRowsBox->value();
        // Rejecting gives no picture, but the text and rows were read before that and must be
        // those accepted the first time.
        dialog.reject();
    });
    EXPECT_FALSE(form.makeTextPicture());
    EXPECT_EQ(text, "Open 9-21");
    EXPECT_EQ(rows, 5);
    const auto kept = editor::readSettings(dir.path() / "settings.txt").textPicture;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, "Open 9-21");
}

TEST_F(Form2PicturesTest, ChosenPictogramBecomesThePictureAfterTheModifiedQuestion) {
    // One press and release paints a cell, which gives the window an unsaved drawing to ask about.
    form.editor().grid().mouseDown(MouseButton::Left, 1, 1);
    form.editor().grid().mouseUp();
    chosen = image::Bitmap(9, 8, image::kRed);
    form.GalleryItem->trigger();
    EXPECT_EQ(asked, std::vector<std::string>{"save?"});
    EXPECT_EQ(form.editor().grid().picture(), *chosen);
    EXPECT_EQ(form.WidthTextEdit->value(), 9);
    EXPECT_TRUE(form.windowTitle().startsWith("Unnamed"));
}

TEST_F(Form2PicturesTest, InsertedPictogramIsNotAskedAboutWhenTheNextIsPicked) {
    chosen = image::Bitmap(9, 8, image::kRed);
    form.GalleryItem->trigger();
    // After the insert the message holds the picture, so the next pick loses nothing and must not
    // ask.
    form.editor().insert();
    ASSERT_EQ(target.inserted.size(), 1u);
    chosen = image::Bitmap(5, 8, image::kRed);
    form.GalleryItem->trigger();
    EXPECT_TRUE(asked.empty()) << "the first is in the message and in the gallery";
    EXPECT_EQ(form.editor().grid().picture(), *chosen);
}

TEST_F(Form2PicturesTest, PictogramDrawnOnIsAskedAboutWhenTheNextIsPicked) {
    // All black, so that a stroke in the left button's red really changes it.
    chosen = image::Bitmap(9, 8, image::kBlack);
    form.GalleryItem->trigger();
    form.editor().grid().mouseDown(MouseButton::Left, 1, 1);
    form.editor().grid().mouseUp();
    form.GalleryItem->trigger();
    EXPECT_EQ(asked, std::vector<std::string>{"save?"});
}

TEST_F(Form2PicturesTest, CancelledDialogsAskNothingAndChangeNothing) {
    form.editor().grid().mouseDown(MouseButton::Left, 1, 1);
    form.editor().grid().mouseUp();
    // With chosen left empty both commands are cancelled. The drawing is unsaved, so a question
    // asked before the choice instead of after it would show up in the log.
    const auto before = form.editor().grid().picture();
    form.GalleryItem->trigger();
    form.TextPictureItem->trigger();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(form.editor().grid().picture(), before);
}

TEST_F(Form2PicturesTest, TextPictureBecomesThePicture) {
    chosen = image::Bitmap(30, 8, image::kRed);
    form.TextPictureItem->trigger();
    EXPECT_EQ(form.editor().grid().pictureWidth(), 30);
}

} // namespace
} // namespace lum::imageeditor
