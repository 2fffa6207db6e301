/*
 * Drives the main window's three insert actions against a real image editor whose picture sources
 * are replaced by callbacks, then reads the pictures back from the document model. The callbacks
 * return the fixture's `chosen`, so a test sets it before triggering an action; left empty, it
 * plays a cancelled pick.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

// The image editor's ways to a picture, from the main window's "Вставка"
// menu: the picture goes in at the caret, the image editor stays hidden.
class Form1PicturesTest : public ::testing::Test {
protected:
    Form1PicturesTest() {
        form.setImageEditor(&form2);
        // A question would be answered with Cancel, and the count lets a test prove that none was
        // asked.
        form2.prompts().saveQuestion = [this](const SaveQuestion&) {
            ++questions;
            return SaveAnswer::Cancel;
        };
        form2.chooseFromGallery = [this] { return chosen; };
        form2.makeTextPicture = [this] { return chosen; };
        form2.pictureFromImageFile = [this] { return chosen; };
    }

    std::vector<image::Bitmap> pictures() const {
        std::vector<image::Bitmap> found;
        for (const auto& p : form.rve->toDocument().paragraphs)
            for (const auto& item : p.items)
                if (const auto* picture = std::get_if<document::PictureItem>(&item))
                    found.push_back(*picture->bitmap);
        return found;
    }

    // Members are built in this order: `form` takes `prompts`, and `form2` takes `form`.
    // Destruction runs backwards, so neither outlives what it was given.
    test::FakePrompts prompts;
    TForm1 form{prompts};
    imageeditor::TForm2 form2{form, &form};
    std::optional<image::Bitmap> chosen;
    int questions = 0;
};

TEST_F(Form1PicturesTest, InsertMenuHoldsTheThreeWaysToAPicture) {
    QMenu* insert = nullptr;
    for (QAction* menu : form.menuBar()->actions())
        if (menu->text() == "&Вставка")
            insert = menu->menu();
    ASSERT_NE(insert, nullptr);
    QStringList items;
    for (QAction* a : insert->actions())
        items << a->text();
    for (const char* text : {"&Галерея...", "&Текст как рисунок...", "&Рисунок из файла..."})
        EXPECT_TRUE(items.contains(QString::fromUtf8(text))) << text;
}

TEST_F(Form1PicturesTest, EachPickGoesInAtTheCaretAndTheNextAsksNothing) {
    // The pictures get widths 3, 4 and 5, so checking the first for 3 and the third for 5 also
    // proves they went in one after another, in picking order.
    int width = 3;
    for (QAction* item : {form.mitGallery, form.mitTextPicture, form.mitImageFile}) {
        ASSERT_TRUE(item->isEnabled());
        chosen = image::Bitmap(width++, 8, image::kRed);
        item->trigger();
    }
    const auto inserted = pictures();
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_EQ(inserted[0].width(), 3);
    EXPECT_EQ(inserted[2].width(), 5);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(form2.isVisible()) << "the image editor opens only when asked";
}

TEST_F(Form1PicturesTest, CancelledPickInsertsNothing) {
    form.mitGallery->trigger();
    EXPECT_TRUE(pictures().empty());
}

} // namespace
} // namespace lum::editor
