/*
 * Builds the editor window and its two picture dialogs once with the English texts loaded and once
 * without, then reads their titles and visible texts. The windows are built afresh in each test.
 */
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/import_dialog.h"
#include "editor/imageeditor/window/text_picture_dialog.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/window_texts.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

// The image editor and its picture dialogs in English and in Russian.
namespace lum::imageeditor {
namespace {

ImageRead greyImage() {
    return ImageRead{GreyImage(40, 16), 40, 16, 0};
}

TEST(ImageEditorLanguage, EnglishShowsNoRussianButTheProductName) {
    // Stands before the windows, since they take their texts while it is in force; the loaded()
    // check stops the test early if there is no English to look at.
    const test::EnglishWindows english;
    ASSERT_TRUE(english.loaded());
    test::FakeTarget target;
    TForm2 form{target};
    // Must be empty although the title checked next holds the Cyrillic product name, so the helper
    // has to pass over that name.
    EXPECT_EQ(test::russianTexts(form), "");
    EXPECT_EQ(form.windowTitle(), "Unnamed - Image Editor - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
    TTextPictureDialog text;
    EXPECT_EQ(test::russianTexts(text), "");
    TImportDialog import(greyImage());
    EXPECT_EQ(test::russianTexts(import), "");
}

TEST(ImageEditorLanguage, RussianKeepsTheWindowsTexts) {
    test::FakeTarget target;
    TForm2 form{target};
    EXPECT_EQ(form.windowTitle(),
              "Unnamed - Графический редактор - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
    EXPECT_EQ(form.MainMenu1->actions().first()->text(), "&Файл");
    TTextPictureDialog text;
    EXPECT_EQ(text.windowTitle(), "Текст как рисунок");
    TImportDialog import(greyImage());
    EXPECT_EQ(import.windowTitle(), "Рисунок в 8 строк");
}

} // namespace
} // namespace lum::imageeditor
