/*
 * Moves content into the editing area by clipboard and by drag and drop, and checks what arrives.
 * Most tests call the overrides directly with their own mime data, which keeps the system
 * clipboard out of them; one goes through copy() and paste(). Results are read from the exported
 * document or from shownText(). Text items hold style numbers that index the area's own style
 * table, so looks are compared through that table.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/picture_target.h"
#include "tests/editor_area/area_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using namespace document;
using effectprogram::MarkerKind;
using test::shownText;

// Reaches the area's protected clipboard overrides, as copy() and paste() do.
class OpenArea : public TRichViewEdit {
public:
    using TRichViewEdit::createMimeDataFromSelection;
    using TRichViewEdit::dragMoveEvent;
    using TRichViewEdit::dropEvent;
    using TRichViewEdit::insertFromMimeData;
};

// Builds one paragraph with text in three styles, a marker and a picture. The normal style is
// number 0, textStyleFor() adds number 1 and the pushed Arial style becomes number 2, which the
// last item names directly. Adding another style before Arial would make that 2 wrong.
Document mixed() {
    Document d;
    const int inverse = d.textStyleFor(image::kBlack, image::kRed);
    TextStyle arial = Document::normalTextStyle();
    arial.font = "Arial";
    d.textStyles.push_back(arial);
    d.append(TextItem{"red ", 0});
    d.append(MarkerItem::standard(MarkerKind::Pause, 4));
    d.append(TextItem{"inverse", inverse});
    d.append(PictureItem::fromBitmap(test::testBitmap(6, 8)));
    d.append(TextItem{"arial", 2});
    return d;
}

TEST(Clipboard, AFragmentKeepsMarkersPicturesAndStylesInAnotherArea) {
    OpenArea from;
    from.loadDocument(mixed());
    from.selectAll();
    // The caller owns the returned mime data.
    std::unique_ptr<QMimeData> mime(from.createMimeDataFromSelection());
    ASSERT_TRUE(mime->hasFormat(kFragmentMimeType));
    // The plain text form has nothing in place of the marker and the picture.
    EXPECT_EQ(mime->text(), QStringLiteral("red inversearial"));
    EXPECT_TRUE(mime->hasHtml());

    OpenArea to;
    // Text already in the target shows that the paste joins it: "x" and "red " have the same style
    // and become one item.
    test::type(to, "x");
    to.insertFromMimeData(mime.get());
    const Document doc = to.toDocument();
    const auto& items = doc.paragraphs.at(0).items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(std::get<TextItem>(items[0]).text, "xred ");
    EXPECT_EQ(std::get<MarkerItem>(items[1]), MarkerItem::standard(MarkerKind::Pause, 4));
    // The style is looked up in the target's table, because a number from the source means nothing
    // there by itself.
    const auto& inverse =
        to.textStyles().at(static_cast<std::size_t>(std::get<TextItem>(items[2]).style));
    EXPECT_EQ(inverse.color, image::kBlack);
    EXPECT_EQ(inverse.background, image::kRed);
    EXPECT_EQ(*std::get<PictureItem>(items[3]).bitmap, test::testBitmap(6, 8));
    EXPECT_EQ(to.textStyles().at(static_cast<std::size_t>(std::get<TextItem>(items[4]).style)).font,
              "Arial");
    // The normal style is shared, so the paste adds just the inverse and the Arial style to the
    // target's table.
    EXPECT_EQ(to.textStyles().size(), 3u);
    EXPECT_TRUE(to.document()->isModified());
}

TEST(Clipboard, CopyAndPasteThroughTheSystemClipboard) {
    TRichViewEdit area;
    area.loadDocument(mixed());
    QTextCursor c = area.textCursor();
    // "red " fills positions 0 to 3 and the marker takes one position, number 4. The range from 3
    // to 5 therefore holds the last space and the marker.
    c.setPosition(3);
    c.setPosition(5, QTextCursor::KeepAnchor); // " " and the marker
    area.setTextCursor(c);
    area.copy();
    // Moving without KeepAnchor also drops the selection, so the paste adds at the end and
    // replaces nothing.
    c.movePosition(QTextCursor::End);
    area.setTextCursor(c);
    area.paste();
    EXPECT_EQ(shownText(area),
              QStringLiteral("red [П.2 сек.]inverse[picture -1x-1]arial [П.2 сек.]"));
}

TEST(Clipboard, AlonePictureGoesAlsoAsImage) {
    OpenArea area;
    area.insertPicture(test::testBitmap(4, 8), 8, 16);
    area.selectAll();
    std::unique_ptr<QMimeData> mime(area.createMimeDataFromSelection());
    ASSERT_TRUE(mime->hasImage());
    // The image has the bitmap's own 4 by 8 pixels, not the display size of 8 by 16.
    EXPECT_EQ(mime->imageData().value<QImage>().size(), QSize(4, 8));
}

TEST(Clipboard, HtmlAddsAStyleForEachLook) {
    OpenArea area;
    QMimeData mime;
    // Black on red and bold green each need a new style. Plain red matches the normal style and
    // reuses it, which makes three styles in all.
    mime.setHtml(
        QStringLiteral("<p><span style=\"color:#000000; background-color:#ff0000\">inv</span>"
                       "<span style=\"color:#ff0000\">red</span>"
                       "<b style=\"color:#00ff00\">green</b></p>"));
    area.insertFromMimeData(&mime);
    const Document doc = area.toDocument();
    const auto& items = doc.paragraphs.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    auto styleOf = [&](std::size_t i) {
        return area.textStyles().at(static_cast<std::size_t>(std::get<TextItem>(items[i]).style));
    };
    EXPECT_EQ(styleOf(0).color, image::kBlack);
    EXPECT_EQ(styleOf(0).background, image::kRed);
    EXPECT_EQ(std::get<TextItem>(items[1]).style, 0); // looks like the normal style
    EXPECT_EQ(styleOf(2).color, image::rgb(0, 255, 0));
    EXPECT_TRUE(styleOf(2).bold);
    EXPECT_EQ(area.textStyles().size(), 3u);
}

TEST(Clipboard, PlainTextTakesTheCaretsStyle) {
    OpenArea area;
    // With nothing selected, the pair goes to the caret's style, which the pasted text then takes.
    area.applyColourPair(image::kBlack, image::kRed);
    QMimeData mime;
    mime.setText(QStringLiteral("one\ntwo"));
    area.insertFromMimeData(&mime);
    EXPECT_EQ(shownText(area), QStringLiteral("one|two"));
    const Document doc = area.toDocument();
    // The second paragraph is checked, so the style has to carry over the line break too.
    EXPECT_EQ(std::get<TextItem>(doc.paragraphs[1].items[0]).style, area.currentTextStyle());
    // Without this, the comparison above would also hold if the pair had never been applied.
    EXPECT_NE(area.currentTextStyle(), 0);
}

TEST(Clipboard, AnImageBecomesAPicture) {
    OpenArea area;
    QImage img(3, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QMimeData mime;
    mime.setImageData(img);
    area.insertFromMimeData(&mime);
    // After the insertion the caret is next to the picture, so it can be read from there.
    const auto picture = area.pictureAtCaret();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 3);
    EXPECT_EQ(picture->pixel(1, 1), image::kRed);
}

TEST(DragAndDrop, ADroppedPictureShowsAtTwiceItsSize) {
    OpenArea area;
    area.resize(400, 200);
    area.show();
    test::type(area, "ab");
    const image::Bitmap bitmap = test::testBitmap(30, 8);
    const auto bmp = image::encodeBmp4(bitmap);
    QMimeData mime;
    // The type name is passed with its length, so it does not need a terminating zero.
    mime.setData(
        QString::fromLatin1(imageeditor::kPictureMimeType.data(),
                            imageeditor::kPictureMimeType.size()),
        QByteArray(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size())));
    // The point lies at the left edge, before "a", while typing left the caret after "b". The
    // picture must land at the mouse and not at the caret, and its 30 by 8 pixels show as 60 by
    // 16.
    QDropEvent drop(QPointF(2, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    area.dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(shownText(area), QStringLiteral("[picture 60x16]ab"));
    const Document doc = area.toDocument();
    EXPECT_EQ(*std::get<PictureItem>(doc.paragraphs[0].items[0]).bitmap, bitmap);
}

} // namespace
} // namespace lum::editor

namespace lum::editor {
namespace {

TEST(DragAndDrop, TheCaretFollowsTheMouseAfterTheMoveEventReturned) {
    OpenArea area;
    area.resize(400, 200);
    area.show();
    test::type(area, "abc");
    QMimeData mime;
    // These two bytes are not a whole bitmap, yet the move has to be accepted, so accepting it
    // cannot depend on decoding the picture.
    mime.setData(QString::fromLatin1(imageeditor::kPictureMimeType.data(),
                                     imageeditor::kPictureMimeType.size()),
                 QByteArray("BM"));
    QDragMoveEvent move(QPoint(1, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    area.dragMoveEvent(&move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(area.textCursor().position(), 3); // not inside the event
    // Runs the caret move that was put off until after the event. The mouse is at x 1, so the
    // caret goes from 3 to 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(area.textCursor().position(), 0);
}

} // namespace
} // namespace lum::editor
