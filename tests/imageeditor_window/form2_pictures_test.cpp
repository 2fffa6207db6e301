/*
 * Triggers the gallery and text picture menu items of TForm2 with callbacks in place of the
 * dialogs, and checks the resulting picture and whether the save question comes up. The callbacks
 * return chosen, where an empty value stands for a cancelled dialog, and asked records each
 * question.
 */
#include "editor/imageeditor/window/form2.h"
#include "tests/imageeditor/fake_target.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

class Form2PicturesTest : public testing::Test {
protected:
    // The answer to the question is No, so a replacement goes on without saving. The callbacks
    // read chosen when they run, so a test can change it between two triggers.
    Form2PicturesTest() {
        form.prompts().saveQuestion = [this](const editor::SaveQuestion&) {
            asked.push_back("save?");
            return SaveAnswer::No;
        };
        form.chooseFromGallery = [this] { return chosen; };
        form.makeTextPicture = [this] { return chosen; };
    }

    test::FakeTarget target;
    // Built from target, which therefore has to be declared before it.
    TForm2 form{target};
    std::optional<image::Bitmap> chosen;
    std::vector<std::string> asked;
};

TEST_F(Form2PicturesTest, MenuHoldsTheGalleryAndTextAsAPicture) {
    QStringList items;
    for (auto* menu : form.MainMenu1->actions())
        for (auto* action : menu->menu()->actions())
            items << action->text();
    // text() keeps the ampersand that marks the shortcut letter, so the expected names carry it
    // too.
    EXPECT_TRUE(items.contains("&Галерея...")) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains("&Текст как рисунок..."));
}

TEST_F(Form2PicturesTest, ChosenPictogramBecomesThePictureAfterTheModifiedQuestion) {
    // Painting one cell makes the picture count as modified.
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
    // The pictogram has gone to the target and was not drawn on, so picking another one asks
    // nothing.
    form.editor().insert();
    ASSERT_EQ(target.inserted.size(), 1u);
    chosen = image::Bitmap(5, 8, image::kRed);
    form.GalleryItem->trigger();
    EXPECT_TRUE(asked.empty()) << "the first is in the message and in the gallery";
    EXPECT_EQ(form.editor().grid().picture(), *chosen);
}

TEST_F(Form2PicturesTest, PictogramDrawnOnIsAskedAboutWhenTheNextIsPicked) {
    // Black, so that the red cell drawn next really changes a pixel.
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
    const auto before = form.editor().grid().picture();
    // chosen is still empty. Nothing may be asked although the picture is modified, so the dialog
    // has to come before the question.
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
