/*
 * Checks that characters which the sign takes as record codes cannot enter the area by pasting or
 * typing, while a loaded document keeps them. The same sample is used throughout: "a", seven codes
 * and "b". What enters by hand must come out as "ab", and what is loaded must come out unchanged.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/document/abc_file.h"
#include "tests/editor_area/area_test_support.h"
#include "tests/support/named_case.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using namespace document;

// Reaches the area's protected paste override, as paste() does.
class OpenArea : public TRichViewEdit {
public:
    using TRichViewEdit::insertFromMimeData;
};

// "a", the characters the sign takes as record codes, "b".
const std::string kWithCodes("a\x00\x01\x02\x03\x1D\x1E\x1F"
                             "b",
                             9);

// Joins the text items without any separator, so a paragraph break in the area would not show in
// the result.
std::string textOf(const TRichViewEdit& area) {
    std::string text;
    for (const Paragraph& p : area.toDocument().paragraphs)
        for (const Item& item : p.items)
            if (const auto* t = std::get_if<TextItem>(&item))
                text += t->text;
    return text;
}

using Paste = std::function<void(QMimeData&)>;

class CodeCharactersPasted : public ::testing::TestWithParam<lum::test::Named<Paste>> {};

TEST_P(CodeCharactersPasted, AreLeftOut) {
    OpenArea area;
    QMimeData mime;
    GetParam().value(mime);
    area.insertFromMimeData(&mime);
    EXPECT_EQ(textOf(area), "ab");
}

// The area reads each form in its own way, so each one has to drop the codes by itself.
INSTANTIATE_TEST_SUITE_P(
    Forms, CodeCharactersPasted,
    ::testing::Values(
        lum::test::Named<Paste>{
            "PlainText", [](QMimeData& m) { m.setText(QString::fromStdString(kWithCodes)); }},
        lum::test::Named<Paste>{
            "Html",
            [](QMimeData& m) { m.setHtml("<p>" + QString::fromStdString(kWithCodes) + "</p>"); }},
        lum::test::Named<Paste>{"OurFragment",
                                [](QMimeData& m) {
                                    // A fragment is a serialised document, so the codes arrive
                                    // inside its JSON and not as plain text.
                                    Document d;
                                    d.append(TextItem{kWithCodes, 0});
                                    const std::string json = serializeDocument(d);
                                    m.setData(kFragmentMimeType, QByteArray::fromStdString(json));
                                }}),
    lum::test::caseName);

TEST(CodeCharacters, AreNotTyped) {
    TRichViewEdit area;
    // Key events as a keyboard (or a program posing as one) sends them.
    for (const QChar ch : QString::fromStdString(kWithCodes)) {
        // Letters get their real key: "b" is Key_A + 1, which is Key_B. A code has no such key, so
        // it is present only in the event's text, and that is what the area must check.
        const int key = ch.isLetter() ? Qt::Key_A + (ch.unicode() - u'a') : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // The event is handled before this call returns, so it may live on the stack.
        QCoreApplication::sendEvent(&area, &press);
    }
    EXPECT_EQ(textOf(area), "ab");
}

// Stored documents compile as they always did: the area keeps what it loads.
TEST(CodeCharacters, OfALoadedDocumentAreKept) {
    TRichViewEdit area;
    Document d;
    d.append(TextItem{kWithCodes, 0});
    area.loadDocument(d);
    EXPECT_EQ(textOf(area), kWithCodes);
}

} // namespace
} // namespace lum::editor
