#include "editor/imageeditor/window/gallery_dialog.h"
#include "editor/imageeditor/window/gallery_list.h"

#include <QFontMetrics>
#include <QListView>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

const std::filesystem::path kFolder = LUM_PICTOGRAM_DIR;

TEST(GalleryList, EveryNameOfTheGalleryIsShownWholeOnAtMostTwoLines) {
    TGalleryDialog dialog(kFolder);
    const auto* delegate = qobject_cast<const GalleryDelegate*>(dialog.List->itemDelegate());
    ASSERT_TRUE(delegate);
    EXPECT_EQ(dialog.List->gridSize(), delegate->cellSize());
    const int width = delegate->nameRect(QRect(QPoint(), delegate->cellSize())).width();
    const auto* model = dialog.List->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 0).data().toString();
        const QStringList lines =
            GalleryDelegate::nameLines(name, dialog.List->fontMetrics(), width);
        EXPECT_LE(lines.size(), 2) << name.toStdString();
        EXPECT_EQ(lines.join(u' '), name);
    }
}

TEST(GalleryList, NameTooLongForTwoLinesEndsInAnEllipsis) {
    const QFontMetrics metrics{QFont()};
    const QString name = "Очень длинное название рисунка, которое не уместится";
    const QStringList lines =
        GalleryDelegate::nameLines(name, metrics, metrics.horizontalAdvance("Очень длинное"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Очень длинное");
    EXPECT_TRUE(lines[1].endsWith(u'…')) << lines[1].toStdString();
}

} // namespace
} // namespace lum::imageeditor
