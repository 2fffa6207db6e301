/*
 * Exercises the main window as a user would: through its buttons, value boxes, menu actions and
 * keys, with file choices and answers supplied by fake prompts. Results are read mostly from the
 * document model, which the fixture flattens into items and markers, and from the caption, the
 * caret and the prompts' records. Choices and answers are queued before the command that needs
 * them, because the command asks for them while it runs.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/document/abc_file.h"
#include "editor/richtext/insertion_limits.h"
#include "editor/window/find_dialog.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using document::Document;
using document::MarkerItem;
using document::TextItem;
using effectprogram::MarkerKind;

// The caption of a document without a file. A saved one shows its file name in place of the first
// word, with the rest unchanged.
const std::string kUnnamed = "Unnamed - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";

class Form1Test : public ::testing::Test {
protected:
    // Every item of the document, in order.
    std::vector<document::Item> items() const {
        // Items of successive paragraphs are joined into one list, so paragraph borders are not
        // visible in the result; an empty list means that no paragraph holds an item.
        std::vector<document::Item> all;
        for (const auto& p : form.rve->toDocument().paragraphs)
            all.insert(all.end(), p.items.begin(), p.items.end());
        return all;
    }
    // The markers are returned as copies, so they stay valid after the document changes or the
    // temporary item list is gone.
    std::vector<MarkerItem> markers() const {
        std::vector<MarkerItem> found;
        for (const auto& item : items())
            if (const auto* m = std::get_if<MarkerItem>(&item))
                found.push_back(*m);
        return found;
    }
    bool modified() const { return form.rve->document()->isModified(); }
    // Asks the window to close, as the close box does; true when it closed.
    bool closeWindow() {
        QCloseEvent event;
        QCoreApplication::sendEvent(&form, &event);
        return event.isAccepted();
    }
    void typeText(const QString& text) { QTest::keyClicks(form.rve, text); }

    lum::test::TempDir dir;
    // Declared before `form`, which is given these prompts and must be destroyed before them.
    test::FakePrompts prompts;
    TForm1 form{prompts};
};

TEST_F(Form1Test, StartsUnnamedEmptyAndClosesWithoutAQuestion) {
    EXPECT_EQ(form.windowTitle().toStdString(), kUnnamed);
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(form.rve->toPlainText().isEmpty());
    EXPECT_FALSE(modified());
    EXPECT_TRUE(form.btnRed->isChecked());
    EXPECT_FALSE(form.btnBlackOnRed->isChecked());
    // The designed size, wider only where the value bar needs it.
    EXPECT_EQ(form.height(), 424);
    EXPECT_GE(form.width(), 528);
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(prompts.questions, 0);
}

// Value boxes wide enough for their entries still fit the window: none is
// cut off at its right edge.
TEST_F(Form1Test, EveryValueBoxLiesInsideTheWindow) {
    for (const auto kind : effectprogram::kAllMarkerKinds) {
        const QComboBox* box = form.valueBox(kind);
        // The box's right edge is converted to window coordinates, because a box may lie inside
        // another widget, where its own x says nothing about the window's border.
        const int right = box->mapTo(&form, QPoint(box->width(), 0)).x();
        EXPECT_LE(right, form.width()) << box->objectName().toStdString();
    }
}

// The image editor's Insert (and every paste) keeps the document within what
// can be opened again; a refusal is told, and nothing changes.
TEST_F(Form1Test, APictureTheDocumentCouldNotBeOpenedWithIsRefusedAndToldWhy) {
    document::DocumentLimits limits;
    // The picture below has 20 x 8 = 160 pixels, over the limit of 100, so inserting it has to be
    // refused.
    limits.picturePixels = 100;
    form.rve->setDocumentLimits(limits);
    form.insertPicture(image::Bitmap(20, 8), 0, 0);
    ASSERT_EQ(prompts.refusals.size(), 1u);
    EXPECT_EQ(prompts.refusals[0],
              richtext::refusalText(document::DocumentBound::PicturePixels, limits));
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(modified());
}

// What one marker should look like when inserted from the menu with the value boxes untouched: the
// length of its list, the chosen index counted from 0, and the text at that index. For Speed,
// index 9 of 20 entries reads "С.10".
struct MenuInsertion {
    MarkerKind kind;
    std::size_t entries;
    int selected;
    const char* shown;
};

class MenuInsertionTest : public Form1Test,
                          public ::testing::WithParamInterface<lum::test::Named<MenuInsertion>> {};

TEST_P(MenuInsertionTest, CopiesTheValueBoxWithItsPrefix) {
    const MenuInsertion& c = GetParam().value;
    form.insertAction(c.kind)->trigger();
    const auto found = markers();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, c.kind);
    // The marker takes the box's whole list, not just the chosen value, so both the length and the
    // index are compared.
    EXPECT_EQ(found[0].entries.size(), c.entries);
    EXPECT_EQ(found[0].selected, c.selected);
    EXPECT_EQ(found[0].entries[std::size_t(found[0].selected)], c.shown);
    EXPECT_TRUE(modified());
}

// The first string of each case names the test through caseName. GoogleTest needs these names to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    StartValues, MenuInsertionTest,
    ::testing::Values(
        lum::test::Named<MenuInsertion>{"Effect", {MarkerKind::Effect, 20, 0, "В.Слева"}},
        lum::test::Named<MenuInsertion>{"Speed", {MarkerKind::Speed, 20, 9, "С.10"}},
        lum::test::Named<MenuInsertion>{"Font", {MarkerKind::Font, 2, 1, "Ш.Высокий 6x8"}},
        lum::test::Named<MenuInsertion>{"Pause", {MarkerKind::Pause, 18, 3, "П.1 сек."}},
        lum::test::Named<MenuInsertion>{"Clear",
                                        {MarkerKind::EffectClear, 29, 2, "О.Сдвигом влево"}},
        lum::test::Named<MenuInsertion>{"Info",
                                        {MarkerKind::Info, 5, 0, "И.Время в формате чч:мм"}}),
    lum::test::caseName);

TEST_F(Form1Test, PickingInAValueBoxInsertsAndTheBoxKeepsTheChoice) {
    form.EffectClearCB->setCurrentIndex(28);
    // In Qt setCurrentIndex does not send `activated`, which is kept for the user's own pick, so
    // the test sends it by hand after setting the index.
    emit form.EffectClearCB->activated(28); // what the user's pick sends
    form.insertAction(MarkerKind::EffectClear)->trigger();
    const auto found = markers();
    ASSERT_EQ(found.size(), 2u);
    // The first marker comes from the pick, the second from the menu action, which reads the box
    // as it stands; both must carry index 28.
    EXPECT_EQ(found[0].selected, 28);
    EXPECT_EQ(found[0].entries[28], "О.Случайный");
    EXPECT_EQ(found[1].selected, 28);
    // Two markers stand side by side, the caret after the second.
    EXPECT_EQ(items().size(), 2u);
    // Qt counts the closing paragraph separator as a character, so the last caret position is one
    // less than characterCount().
    EXPECT_EQ(form.rve->textCursor().position(), form.rve->document()->characterCount() - 1);
    EXPECT_FALSE(form.rve->textCursor().hasSelection());
    // Changing the box leaves the markers already in the document alone.
    form.EffectClearCB->setCurrentIndex(0);
    EXPECT_EQ(markers()[0].selected, 28);
}

TEST_F(Form1Test, BlackOnRedAppliesToTheTextTypedNext) {
    form.insertAction(MarkerKind::Effect)->trigger();
    form.btnBlackOnRed->click();
    EXPECT_TRUE(form.btnBlackOnRed->isChecked());
    EXPECT_FALSE(form.btnRed->isChecked());
    typeText("ab");
    // The document is kept in a variable because `typed` points into it. The marker shares the
    // paragraph with the text, so the loop looks for the text item instead of taking the first
    // one.
    const Document doc = form.rve->toDocument();
    const TextItem* typed = nullptr;
    for (const auto& item : doc.paragraphs.front().items)
        if (const auto* t = std::get_if<TextItem>(&item))
            typed = t;
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text, "ab");
    EXPECT_EQ(doc.textStyle(typed->style).color, image::kBlack);
    EXPECT_EQ(doc.textStyle(typed->style).background, image::kRed);
    // A click always applies, pressed or not; the pair goes back to red.
    form.btnRed->click();
    EXPECT_TRUE(form.btnRed->isChecked());
    form.btnRed->click();
    EXPECT_TRUE(form.btnRed->isChecked()) << "the pressed button stays pressed";
    EXPECT_FALSE(form.btnBlackOnRed->isChecked());
}

// After a click or a caret key the colour buttons, and the text typed next,
// follow the text the caret is put in, never the colour clicked before.
TEST_F(Form1Test, ColourButtonsFollowTheTextTheCaretIsPutIn) {
    form.rve->loadDocument(document::loadDocument(LUM_EXAMPLES_DIR "/welcome.abc"));
    form.show();
    // The window has to be on screen before caret rectangles and mouse positions can be relied on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Turns a document position into a point in the viewport and clicks there, `right` pixels
    // beyond the caret's middle, then checks that the caret landed on that position.
    auto clickAt = [&](int position, int right) {
        QTextCursor c(form.rve->document());
        c.setPosition(position);
        const QRect caret = form.rve->cursorRect(c);
        QTest::mouseClick(form.rve->viewport(), Qt::LeftButton, {},
                          QPoint(caret.center().x() + right, caret.center().y()));
        ASSERT_EQ(form.rve->textCursor().position(), position);
    };
    const QTextBlock first = form.rve->document()->firstBlock();
    // Blocks are counted from 0, so this is the third paragraph, five characters in.
    const int insideSvetoryad = form.rve->document()->findBlockByNumber(2).position() + 5;
    // A block's length includes its separator, so position + length - 1 is the end of the first
    // paragraph's content.
    const int afterFirstPause = first.position() + first.length() - 1;

    clickAt(insideSvetoryad, 0);
    EXPECT_TRUE(form.btnBlackOnRed->isChecked());
    // The click lands 4 pixels to the right of the paragraph's end, and the caret must still
    // settle at that end.
    clickAt(afterFirstPause, 4);
    EXPECT_TRUE(form.btnRed->isChecked());
    EXPECT_FALSE(form.btnBlackOnRed->isChecked());
    typeText("xyz");
    const Document doc = form.rve->toDocument();
    const auto& typed = doc.paragraphs.front().items.back();
    ASSERT_TRUE(std::holds_alternative<TextItem>(typed));
    // Style 0 is expected, although the caret stood in black-on-red text just before: the typing
    // takes the style of its new place.
    EXPECT_EQ(std::get<TextItem>(typed), (TextItem{"xyz", 0}));

    // The caret goes back into black-on-red text first, so that the change made by Ctrl+Home can
    // be seen on the buttons.
    clickAt(insideSvetoryad, 0);
    QTest::keyClick(form.rve, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(form.btnRed->isChecked());
    EXPECT_FALSE(form.btnBlackOnRed->isChecked());
}

TEST_F(Form1Test, SaveCloseAndOpenBringsEverythingBack) {
    // A value other than the starting one is chosen, so a marker that came back with its default
    // would be noticed.
    form.PauseCB->setCurrentIndex(7);
    form.insertAction(MarkerKind::Effect)->trigger();
    form.insertAction(MarkerKind::Pause)->trigger();
    typeText("Hello");
    form.btnBlackOnRed->click();
    typeText("!");
    QTest::keyClick(form.rve, Qt::Key_Return); // a second paragraph
    image::Bitmap picture(3, 8);
    picture.setPixel(1, 2, image::kRed);
    form.insertPicture(picture, 9, 24);
    // The snapshot holds markers, text in two styles, a paragraph break and a picture, so the
    // comparison below covers them together.
    const Document before = form.rve->toDocument();
    const auto file = dir.path() / "msg.abc";
    prompts.saveChoices.push_back(file);
    ASSERT_TRUE(form.mitSaveClick());
    EXPECT_FALSE(modified());
    EXPECT_EQ(form.windowTitle().toStdString(), "msg.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");

    form.mitNewClick();
    EXPECT_EQ(form.windowTitle().toStdString(), kUnnamed);
    EXPECT_TRUE(markers().empty());

    prompts.openChoices.push_back(file);
    form.mitOpenClick();
    EXPECT_EQ(form.rve->toDocument(), before);
    // The file is also read without the window, which checks the saved content apart from the way
    // the editor shows it.
    EXPECT_EQ(document::loadDocument(file), before);
    EXPECT_FALSE(modified());
    // New came straight after a save and Open straight after New, so there was nothing to ask
    // about.
    EXPECT_EQ(prompts.questions, 0);
}

TEST_F(Form1Test, ModifiedDocumentAsksBeforeNewAndClosing) {
    typeText("draft");
    ASSERT_TRUE(modified());
    prompts.answers.push_back(SaveAnswer::Cancel);
    form.mitNewClick();
    EXPECT_TRUE(modified());
    EXPECT_EQ(prompts.questions, 1);

    prompts.answers.push_back(SaveAnswer::Cancel);
    // Cancel leaves the close event unaccepted and the text in place, which is why the New that
    // follows has to ask once more.
    EXPECT_FALSE(closeWindow());

    prompts.answers.push_back(SaveAnswer::No);
    form.mitNewClick();
    EXPECT_FALSE(modified());
    // No answer is queued here: New has left an unmodified document, so the window closes without
    // asking.
    EXPECT_TRUE(closeWindow());
}

// The caption and the colour buttons follow the document and its file,
// whoever changes them: here no command of the window runs, so none can have
// refreshed them.
TEST_F(Form1Test, CaptionAndColourButtonsFollowTheDocumentWithoutACommand) {
    auto caption = [&] { return form.windowTitle().toStdString(); };
    typeText("draft");
    EXPECT_TRUE(modified());
    EXPECT_EQ(caption(), kUnnamed) << "the caption never shows the modified state";
    // The typing may have been recorded as one undo step or several, so the loop goes on until
    // none is left.
    while (form.rve->document()->isUndoAvailable())
        form.rve->undo();
    EXPECT_FALSE(modified()) << "undone back to the saved state";
    EXPECT_EQ(caption(), kUnnamed);

    typeText("kept");
    prompts.saveChoices.push_back(dir.path() / "followed.abc");
    // Saving goes directly to the file commands instead of mitSaveClick, so the caption can change
    // only by following the document's file.
    ASSERT_TRUE(form.fileCommands().save());
    EXPECT_FALSE(modified());
    EXPECT_EQ(caption(), "followed.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");

    Document blackOnRed;
    document::TextStyle style = Document::normalTextStyle();
    style.color = image::kBlack;
    style.background = image::kRed;
    blackOnRed.textStyles.push_back(style);
    // The second argument is an index into the text styles: the style just added stands at 1,
    // after the normal one at 0.
    blackOnRed.append(TextItem{"dark", 1});
    form.fileCommands().restore(blackOnRed, dir.path() / "restored.abc");
    EXPECT_EQ(caption(), "restored.abc - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
    EXPECT_FALSE(form.btnRed->isChecked());
    EXPECT_TRUE(form.btnBlackOnRed->isChecked());
}

TEST_F(Form1Test, ADamagedFileKeepsTheDocumentAndSaysWhy) {
    const auto bad = dir.path() / "broken.abc";
    lum::test::writeFile(bad, "{\"format\": 1}");
    typeText("keep me");
    // The answer No gives the draft up, yet it survives: the document is replaced only once the
    // new file has been read, so a failed read changes neither the text nor the modified state.
    prompts.answers.push_back(SaveAnswer::No);
    prompts.openChoices.push_back(bad);
    form.mitOpenClick();
    EXPECT_EQ(form.rve->toPlainText(), "keep me");
    EXPECT_TRUE(modified());
    EXPECT_EQ(form.windowTitle().toStdString(), kUnnamed);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find("broken.abc"), std::string::npos);
}

TEST_F(Form1Test, FindSelectsTheNextMatchOrSaysNotFound) {
    typeText("one two one");
    QTextCursor c = form.rve->textCursor();
    // Typing leaves the caret at the end, and the search runs forward from the caret, so it is
    // moved to the start first.
    c.setPosition(0);
    form.rve->setTextCursor(c);
    form.N6Click();
    auto* text = form.FindDialog1->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    text->setText("one");
    form.findNext();
    EXPECT_EQ(form.rve->textCursor().selectedText(), "one");
    EXPECT_EQ(form.rve->textCursor().selectionStart(), 0);
    form.findNext();
    // In "one two one" the matches begin at 0 and 8. The search goes on from the current match and
    // does not wrap round, so the third call finds nothing.
    EXPECT_EQ(form.rve->textCursor().selectionStart(), 8);
    form.findNext();
    EXPECT_EQ(prompts.notFound, 1);
    EXPECT_EQ(form.rve->textCursor().selectionStart(), 8); // the selection stays
}

TEST_F(Form1Test, UndoTakesBackAMarkerAndRedoPutsItBack) {
    form.insertAction(MarkerKind::Speed)->trigger();
    ASSERT_EQ(markers().size(), 1u);
    // Triggering a disabled QAction does nothing, so the state is checked first to tell a disabled
    // command from a failed undo.
    ASSERT_TRUE(form.mitUndo->isEnabled());
    form.mitUndo->trigger();
    EXPECT_TRUE(markers().empty());
    form.mitRedo->trigger();
    EXPECT_EQ(markers().size(), 1u);
}

} // namespace
} // namespace lum::editor
