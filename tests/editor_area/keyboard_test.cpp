#include "editor/area/rich_view_edit.h"
#include "editor/document/abc_file.h"
#include "tests/editor_area/area_test_support.h"
#include "tests/support/named_case.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

// What the keys do in the editing area where the user expects something
// particular.
namespace lum::editor {
namespace {

using namespace document;
using effectprogram::MarkerKind;
using lum::test::Named;
using test::shownText;

// Enter and Shift+Enter both keep the colour pair chosen for the next text.
class LineEnds : public ::testing::TestWithParam<Named<Qt::KeyboardModifiers>> {};

TEST_P(LineEnds, KeepTheColourJustChosen) {
    TRichViewEdit area;
    test::type(area, "abc");
    area.applyColourPair(image::kBlack, image::kRed);
    // Read before the key is pressed: no text carries the new pair yet, so a line end that reset
    // the style at the caret would lose it.
    const int chosen = area.currentTextStyle();
    QTest::keyClick(&area, Qt::Key_Return, GetParam().value);
    EXPECT_EQ(area.currentTextStyle(), chosen);
    test::type(area, "def");
    const Document doc = area.toDocument();
    // The last item of the last paragraph suits both keys, whether the line end starts a paragraph
    // or a break within one. "def" stands as an item of its own because its style differs from
    // that of "abc".
    const auto& last = doc.paragraphs.back().items.back();
    ASSERT_TRUE(std::holds_alternative<TextItem>(last));
    EXPECT_EQ(std::get<TextItem>(last).text, "def");
    EXPECT_EQ(std::get<TextItem>(last).style, chosen);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEnds,
                         ::testing::Values(Named<Qt::KeyboardModifiers>{"Enter", Qt::NoModifier},
                                           Named<Qt::KeyboardModifiers>{"Shift Enter",
                                                                        Qt::ShiftModifier}),
                         lum::test::caseName);

// Alt with a letter that names no menu types nothing into the document.
TEST(AltKeys, TypeNothing) {
    TRichViewEdit area;
    test::type(area, "abc");
    QTest::keyClick(&area, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(&area, Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownText(area), "abc");
}

// A paste with nothing to paste changes nothing, the selection included.
using ClipboardContent = void (*)(QClipboard&);

void emptyClipboard(QClipboard& c) {
    c.clear();
}
void emptyText(QClipboard& c) {
    c.setText(QString());
}
// U+FFFC is the character by which Qt's text documents stand for an inline object. As plain text
// it has no object behind it, so two of them count as nothing to paste.
void objectMarksOnly(QClipboard& c) {
    c.setText(QString(2, QChar::ObjectReplacementCharacter));
}
// Readable data in the editor's own form, but of a document without items, so the paste finds its
// format and still has nothing to insert. The clipboard takes ownership of mime.
void emptyFragment(QClipboard& c) {
    auto* mime = new QMimeData;
    mime->setData(kFragmentMimeType, QByteArray::fromStdString(serializeDocument(Document{})));
    c.setMimeData(mime);
}
void unknownForm(QClipboard& c) {
    auto* mime = new QMimeData;
    mime->setData("application/x-unknown", "x");
    c.setMimeData(mime);
}

class PasteOfNothing : public ::testing::TestWithParam<Named<ClipboardContent>> {};

TEST_P(PasteOfNothing, KeepsTheSelectedWord) {
    TRichViewEdit area;
    test::type(area, "one two");
    QTextCursor c = area.textCursor();
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    area.setTextCursor(c);
    GetParam().value(*QApplication::clipboard());
    // Typing has set the flag; without clearing it the check after the paste could not tell
    // whether the paste changed anything.
    area.document()->setModified(false);
    area.paste();
    EXPECT_EQ(shownText(area), QStringLiteral("one two"));
    EXPECT_FALSE(area.document()->isModified());
    // A paste replaces the selection, so one that removed it before finding nothing to insert
    // would lose "two" here.
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("two"));
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteOfNothing,
    ::testing::Values(Named<ClipboardContent>{"an empty clipboard", emptyClipboard},
                      Named<ClipboardContent>{"an empty text", emptyText},
                      Named<ClipboardContent>{"a text of object marks only", objectMarksOnly},
                      Named<ClipboardContent>{"a fragment of ours without items", emptyFragment},
                      Named<ClipboardContent>{"a form nobody reads", unknownForm}),
    lum::test::caseName);

TEST(MarkerList, DownMovesOnFromTheMarkersOwnEntry) {
    TRichViewEdit area;
    area.resize(400, 200);
    area.insertMarker(MarkerKind::Pause, 6);
    // The argument is the marker's position in the document. The call returns while the list is
    // open, which lets the keys below be sent to it.
    QMenu* list = area.openMarkerList(0);
    ASSERT_NE(list, nullptr);
    // The marker was inserted with entry 6 chosen, so Down has to reach 7. In a menu with no
    // current entry Down would go to the first one, and Return would choose 0.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    const Document doc = area.toDocument();
    EXPECT_EQ(std::get<MarkerItem>(doc.paragraphs.at(0).items.at(0)),
              MarkerItem::standard(MarkerKind::Pause, 7));
}

} // namespace
} // namespace lum::editor
