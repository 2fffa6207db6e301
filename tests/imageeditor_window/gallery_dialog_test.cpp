/*
 * Opens the pictogram dialog on the folder given by LUM_PICTOGRAM_DIR, and once on an empty one,
 * and checks what a user would see and get. The tests set the search text or press a key, then
 * read the dialog's public widgets and compare chosen() with the .bmp read straight from disk. The
 * expected names and counts therefore depend on what that folder holds.
 */
#include "common/qtui/qstring.h"
#include "editor/imageeditor/picture_drag.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_target.h"
#include "editor/imageeditor/window/gallery_dialog.h"
#include "tests/support/test_files.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace lum::imageeditor {
namespace {

const std::filesystem::path kFolder = LUM_PICTOGRAM_DIR;

// Rows that the search rejects stay in the list but hidden, so count() alone would not show its
// effect.
int shownCount(const QListWidget* list) {
    int shown = 0;
    for (int row = 0; row < list->count(); ++row)
        shown += !list->item(row)->isHidden();
    return shown;
}

TEST(GalleryDialog, ShowsEveryPictogramWithItsRussianName) {
    TGalleryDialog dialog(kFolder);
    EXPECT_GE(dialog.List->count(), 80);
    EXPECT_TRUE(dialog.Problem->isHidden());
    EXPECT_EQ(dialog.List->item(0)->text(), "Стрелка вправо");
    // value(0, QSize()) gives an invalid size for an icon that has none, so a missing icon fails
    // the comparison instead of reading past the list.
    EXPECT_EQ(dialog.List->item(0)->icon().availableSizes().value(0, QSize()), QSize(16, 16))
        << "an 8 by 8 pictogram shown at twice its size";
}

TEST(GalleryDialog, SearchKeepsTheMatchesAndChoosesTheFirst) {
    TGalleryDialog dialog(kFolder);
    dialog.SearchEdit->setText("КОФЕ");
    EXPECT_EQ(shownCount(dialog.List), 1);
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(*dialog.chosen(), readPictureFile(kFolder / "coffee_cup.bmp"));
    // With no row left the earlier choice must go too, or the dialog would still hand back the cup
    // that is no longer shown.
    dialog.SearchEdit->setText("no such thing");
    EXPECT_EQ(shownCount(dialog.List), 0);
    EXPECT_FALSE(dialog.chosen());
}

TEST(GalleryDialog, EnterOnTheListAcceptsTheChosenOne) {
    TGalleryDialog dialog(kFolder);
    dialog.SearchEdit->setText("sale");
    dialog.show();
    dialog.List->setFocus();
    QTest::keyClick(dialog.List, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(dialog.chosen()->height(), 8);
}

TEST(GalleryDialog, DraggingAPictogramCarriesItAsThePreviewDoes) {
    TGalleryDialog dialog(kFolder);
    const std::unique_ptr<QMimeData> data(dialog.List->mimeData({dialog.List->item(0)}));
    ASSERT_TRUE(data);
    const QByteArray bytes = data->data(qtui::toQString(kPictureMimeType));
    // The span looks into bytes without copying, so bytes must live until the call returns.
    const auto dropped =
        droppedPicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())));
    EXPECT_EQ(dropped.picture, readPictureFile(kFolder / "arrow_right.bmp"));
    EXPECT_EQ(dropped.displayHeight, 16) << "inserted at twice its size";
}

TEST(GalleryDialog, MissingGallerySaysWhyAndChoosesNothing) {
    // The folder exists but has no index.txt in it.
    test::TempDir empty;
    TGalleryDialog dialog(empty.path());
    EXPECT_EQ(dialog.List->count(), 0);
    EXPECT_FALSE(dialog.Problem->isHidden());
    EXPECT_TRUE(dialog.Problem->text().contains("index.txt"));
    EXPECT_FALSE(dialog.chosen());
}

} // namespace
} // namespace lum::imageeditor
