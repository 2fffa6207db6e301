// What the area lets in, the loader opens: a paste or an insertion that would
// take the document past a bound of what can be opened is refused whole, says
// which bound, and leaves the document as it was. The bounds are lowered
// here so that small documents reach them.
#include "editor/area/rich_view_edit.h"
#include "editor/document/document_limits.h"
#include "editor/richtext/insertion_limits.h"
#include "tests/editor_area/area_test_support.h"
#include "tests/support/named_case.h"

#include <QMimeData>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lum::editor {
namespace {

using namespace document;
using effectprogram::MarkerKind;

// Makes two protected members of the text edit public, so that the tests can build clipboard data
// and paste it without touching the application's clipboard.
class OpenArea : public TRichViewEdit {
public:
    using TRichViewEdit::createMimeDataFromSelection;
    using TRichViewEdit::insertFromMimeData;
};

// Built anew at each call, so one function gives both the document to load and the one to compare
// with afterwards.
Document start() {
    Document d;
    d.append(TextItem{"Бегущая строка ", 0});
    d.append(MarkerItem::standard(MarkerKind::Pause, 4));
    d.append(PictureItem::fromBitmap(test::testBitmap(6, 8)));
    return d;
}

// Room above what the starting document takes: far more than the saved
// form of a small insertion needs, far less than a large one's.
constexpr std::uint64_t kRoomBytes = 4000;

// The letter takes two bytes in UTF-8, so 4000 of them make 8000 bytes, twice kRoomBytes.
std::unique_ptr<QMimeData> textMime(int characters) {
    auto mime = std::make_unique<QMimeData>();
    mime->setText(QString(characters, u'ж'));
    return mime;
}

// Copies from a second area whose limits are not lowered, so the fragment itself can be larger
// than the area under test accepts. The caller owns the result.
std::unique_ptr<QMimeData> fragmentMime(int characters) {
    OpenArea from;
    from.loadDocument(Document{});
    test::type(from, QString(characters, u'a'));
    from.selectAll();
    return std::unique_ptr<QMimeData>(from.createMimeDataFromSelection());
}

struct InsertCase {
    std::string name;
    // The bounds, from what the starting document takes.
    std::function<DocumentLimits(const DocumentMeasure&)> limits;
    std::function<void(OpenArea&)> insert;
    DocumentBound bound;
};
LUM_TEST_NAMED_ROWS(InsertCase)

DocumentLimits roomy(const DocumentMeasure& m) {
    // Leaves room on each bound; a case then lowers the one it is about, so that the refusal can
    // be traced to that bound.
    return {m.fileBytes + kRoomBytes, m.values + 1000, m.pixels + 1000, 1000, 1000};
}

// The rows hold functions, so bitmaps and clipboard data are made when a case runs. In the first
// row 40 by 26 is 1040 pixels, past the 1000 for one picture and also past the 1000 left for all
// pictures together; the bound on the single picture is the one that has to be named.
std::vector<InsertCase> insertCases() {
    return {
        {"APictureLargerThanAnyMayBe", roomy,
         [](OpenArea& a) { a.insertPicture(test::testBitmap(40, 26), 0, 0); },
         DocumentBound::PicturePixels},
        {"APictureShownTooLarge",
         [](const DocumentMeasure& m) {
             DocumentLimits l = roomy(m);
             // The bitmap is 20 wide but is to be shown 80 wide, past 64. Its 160 pixels fit the
             // other bounds.
             l.displaySide = 64;
             return l;
         },
         [](OpenArea& a) { a.insertPicture(test::testBitmap(20, 8), 80, 16); },
         DocumentBound::DisplaySize},
        {"APicturePastThePixelsInAll",
         [](const DocumentMeasure& m) {
             DocumentLimits l = roomy(m);
             // 20 by 8 is 160 pixels: past the 100 left for the whole document, yet well below the
             // 1000 for one picture.
             l.pixels = m.pixels + 100;
             return l;
         },
         [](OpenArea& a) { a.insertPicture(test::testBitmap(20, 8), 0, 0); },
         DocumentBound::Pixels},
        {"PastedTextPastTheFileSize", roomy,
         [](OpenArea& a) { a.insertFromMimeData(textMime(4000).get()); }, DocumentBound::FileSize},
        {"APastedFragmentPastTheFileSize", roomy,
         [](OpenArea& a) { a.insertFromMimeData(fragmentMime(5000).get()); },
         DocumentBound::FileSize},
        {"AMarkerPastTheValues",
         [](const DocumentMeasure& m) {
             DocumentLimits l = roomy(m);
             // No room at all, so the case does not depend on how many values a marker adds.
             l.values = m.values;
             return l;
         },
         [](OpenArea& a) { a.insertMarker(MarkerKind::Speed, 3); }, DocumentBound::Values},
    };
}

class RefusedInsertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(RefusedInsertion, SaysWhyAndLeavesTheDocumentAsItWas) {
    const InsertCase& c = GetParam();
    OpenArea area;
    area.loadDocument(start());
    // Measured on what the area gives back after loading, so the room is counted from what it
    // really holds.
    const DocumentLimits limits = c.limits(measureDocument(area.toDocument()));
    area.setDocumentLimits(limits);
    area.moveCursor(QTextCursor::End);
    QSignalSpy refused(&area, &TRichViewEdit::insertionRefused);

    c.insert(area);

    ASSERT_EQ(refused.count(), 1);
    // Built from the same limits that the area was given, because the text depends on them as well
    // as on the bound.
    EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), richtext::refusalText(c.bound, limits));
    EXPECT_EQ(area.toDocument(), start());
    EXPECT_FALSE(area.document()->isModified());
}

INSTANTIATE_TEST_SUITE_P(Insertions, RefusedInsertion, ::testing::ValuesIn(insertCases()),
                         lum::test::caseName);

TEST(InsertionWithinBounds, GoesInAndRoomFreedByDeletingIsFoundAgain) {
    OpenArea area;
    area.loadDocument(start());
    const auto text = textMime(1000);
    Document addition;
    addition.append(TextItem{text->text().toStdString(), 0});
    // Room for one such paste and a half.
    const DocumentMeasure one = measureDocument(addition);
    DocumentLimits limits = roomy(measureDocument(area.toDocument()));
    // Takes the room down from kRoomBytes to one and a half times the addition. If one took 2000
    // bytes, 4000 - 2000 - 1000 = 1000 would come off and 3000 remain: enough for the first paste,
    // too little for the second.
    limits.fileBytes -= kRoomBytes - one.fileBytes - one.fileBytes / 2;
    area.setDocumentLimits(limits);
    area.moveCursor(QTextCursor::End);
    QSignalSpy refused(&area, &TRichViewEdit::insertionRefused);

    area.insertFromMimeData(text.get());
    EXPECT_EQ(refused.count(), 0);
    area.insertFromMimeData(text.get());
    EXPECT_EQ(refused.count(), 1);

    area.selectAll();
    area.deleteSelection();
    area.insertFromMimeData(text.get());
    // Still the one refusal from before: the bound is held against the document as it now stands,
    // not against the sum of what was ever put in.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(area.toPlainText(), text->text());
}

} // namespace
} // namespace lum::editor
