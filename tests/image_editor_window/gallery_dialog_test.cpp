#include "common/qtui/qstring.h"
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/pictogram_index.h"
#include "editor/imageeditor/picture_drag.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_target.h"
#include "editor/imageeditor/window/gallery_dialog.h"
#include "tests/support/crafted_pictograms.h"
#include "tests/support/test_files.h"
#include "tests/support/window_texts.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace lum::imageeditor {
namespace {

const std::filesystem::path kFolder = LUM_PICTOGRAM_DIR;

// The names the list shows, in its order.
QStringList shownNames(const TGalleryDialog& dialog) {
    QStringList names;
    const auto* model = dialog.List->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (!dialog.List->isRowHidden(row))
            names << model->index(row, 0).data().toString();
    return names;
}

// A gallery of its own: a one-column pictogram "Точка" and what `more` adds.
class OwnGallery {
public:
    explicit OwnGallery(const std::string& more) {
        const auto dot = image::encodeBmp4(image::Bitmap(1, 8, image::kRed));
        test::writeFile(dir.path() / "dot.bmp", std::string(dot.begin(), dot.end()));
        test::writeFile(dir.path() / "index.txt", "dot.bmp | Точка | Dot |\n" + more);
    }
    test::TempDir dir;
};

TEST(GalleryDialog, ShowsEveryPictogramWithItsRussianNameAndTooltip) {
    TGalleryDialog dialog(kFolder);
    const auto* model = dialog.List->model();
    EXPECT_GE(model->rowCount(), 80);
    EXPECT_TRUE(dialog.Problem->isHidden());
    EXPECT_EQ(model->index(0, 0).data().toString(), "Стрелка вправо");
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), "Стрелка вправо");
}

// In English the gallery names each pictogram by its English name, and
// speaks English around it.
TEST(GalleryDialog, ShowsTheEnglishNamesInEnglish) {
    const test::EnglishWindows english;
    TGalleryDialog dialog(kFolder);
    const auto* model = dialog.List->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), "Arrow right");
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), "Arrow right");
    EXPECT_EQ(test::russianTexts(dialog), "");
    // Every name is the English one of the gallery's index.
    const std::vector<Pictogram> index = readPictogramIndex(kFolder);
    ASSERT_EQ(model->rowCount(), static_cast<int>(index.size()));
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_EQ(model->index(row, 0).data().toString().toStdString(),
                  index[static_cast<std::size_t>(row)].englishName);
}

TEST(GalleryDialog, PreviewShowsEachLedAtLeastThreePixelsSquare) {
    TGalleryDialog dialog(kFolder);
    const QImage preview =
        dialog.List->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
    EXPECT_GE(preview.width(), 3 * 8) << "an 8 by 8 pictogram";
    EXPECT_EQ(preview.width(), preview.height());
    EXPECT_GE(dialog.List->gridSize().width(), preview.width());
}

TEST(GalleryDialog, SearchKeepsTheMatchesAndChoosesTheFirst) {
    TGalleryDialog dialog(kFolder);
    dialog.SearchEdit->setText("КОФЕ");
    EXPECT_EQ(shownNames(dialog), QStringList{"Чашка кофе"});
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(*dialog.chosen(), readPictureFile(kFolder / "coffee_cup.bmp"));
    dialog.SearchEdit->setText("no such thing");
    EXPECT_TRUE(shownNames(dialog).isEmpty());
    EXPECT_FALSE(dialog.chosen());
}

TEST(GalleryDialog, SearchShowsTheFirTreeBeforeTheArrowsAndChoosesIt) {
    TGalleryDialog dialog(kFolder);
    dialog.SearchEdit->setText("елка");
    const auto names = shownNames(dialog);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.constFirst(), "Ёлка");
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(*dialog.chosen(), readPictureFile(kFolder / "tree.bmp"));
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
    const auto* model = dialog.List->model();
    const std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
    ASSERT_TRUE(data);
    const QByteArray bytes = data->data(qtui::toQString(kPictureMimeType));
    const auto dropped =
        droppedPicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())));
    EXPECT_EQ(dropped.picture, readPictureFile(kFolder / "arrow_right.bmp"));
    EXPECT_EQ(dropped.displayHeight, 16) << "inserted at twice its size";
}

TEST(GalleryDialog, MissingGallerySaysWhyAndChoosesNothing) {
    test::TempDir empty;
    TGalleryDialog dialog(empty.path());
    EXPECT_EQ(dialog.List->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.Problem->isHidden());
    EXPECT_TRUE(dialog.Problem->text().contains("index.txt"));
    EXPECT_FALSE(dialog.chosen());
}

TEST(GalleryDialog, PictogramWhoseFileCannotBeReadIsNamedInTheStatusLine) {
    OwnGallery gallery("lost.bmp | Пропажа | Lost |\n");
    TGalleryDialog dialog(gallery.dir.path());
    EXPECT_EQ(shownNames(dialog), QStringList{"Точка"});
    EXPECT_FALSE(dialog.Problem->isHidden());
    EXPECT_TRUE(dialog.Problem->text().contains("«Пропажа» (lost.bmp): нет такого файла"))
        << dialog.Problem->text().toStdString();
}

TEST(GalleryDialog, InEnglishTheStatusLineNamesThePictogramInEnglish) {
    OwnGallery gallery("lost.bmp | Пропажа | Lost |\n");
    const test::EnglishWindows english;
    TGalleryDialog dialog(gallery.dir.path());
    EXPECT_EQ(dialog.Problem->text(),
              "A picture is not shown: “Lost” (lost.bmp): there is no such file.");
}

TEST(GalleryDialog, PictogramDeclaringMoreThanEightRowsIsLeftOutSayingItsSize) {
    OwnGallery gallery("huge.bmp | Огромный | Huge |\n");
    test::writeFile(gallery.dir.path() / "huge.bmp", test::bmpDeclaring(4096, 4096));
    TGalleryDialog dialog(gallery.dir.path());
    EXPECT_EQ(shownNames(dialog), QStringList{"Точка"});
    EXPECT_TRUE(dialog.Problem->text().contains("«Огромный» (huge.bmp): рисунок 4096 × 4096"))
        << dialog.Problem->text().toStdString();
}

} // namespace
} // namespace lum::imageeditor
