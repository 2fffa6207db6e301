/*
 * Draws a bitmap as the editor's magnified grid and shows it in a scrolling view, which the
 * picture dialogs place above their OK and Cancel buttons. Each call of show renders the whole
 * picture anew into the one label.
 */
#include "editor/imageeditor/window/picture_view.h"

#include "editor/imageeditor/picture_grid.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>

namespace lum::imageeditor {

QImage magnifiedImage(const image::Bitmap& picture) {
    const WorkBitmap work(picture);
    QImage image(work.width(), work.height(), QImage::Format_RGB32);
    // The renderer counts its stride in 32-bit pixels, QImage in bytes.
    renderWorkArea(picture, 0, 0, work.width(), work.height(),
                   reinterpret_cast<std::uint32_t*>(image.bits()),
                   image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t)));
    return image;
}

PictureView::PictureView(QWidget* parent) : QScrollArea(parent), label_(new QLabel) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of the label.
    setWidget(label_);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumHeight(kPictureHeight * kCellSize + 1 + 24);
}

void PictureView::show(const image::Bitmap& picture) {
    label_->setPixmap(QPixmap::fromImage(magnifiedImage(picture)));
    // The scroll area does not resize the label, so it must grow or shrink with the pixmap itself.
    label_->adjustSize();
}

PictureView* addPreviewAndButtons(QDialog& dialog, QBoxLayout& layout) {
    auto* preview = new PictureView(&dialog);
    layout.addWidget(preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout.addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return preview;
}

} // namespace lum::imageeditor
