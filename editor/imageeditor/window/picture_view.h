#pragma once

#include "editor/bmp/bitmap.h"

#include <QImage>
#include <QScrollArea>

class QBoxLayout;
class QDialog;
class QLabel;

namespace lum::imageeditor {

// The magnified grid of the image editor's work area, for a picture of at
// most 1024 columns: the previews of the dialogs show what OK makes at the
// editor's magnification.
QImage magnifiedImage(const image::Bitmap& picture);

// A scrolling view of a picture at the editor's magnification.
class PictureView : public QScrollArea {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);
    void show(const image::Bitmap& picture);

private:
    QLabel* label_ = nullptr;
};

// What the picture dialogs end with: the preview of what OK makes, then OK
// and Cancel wired to the dialog. Returns the preview.
PictureView* addPreviewAndButtons(QDialog& dialog, QBoxLayout& layout);

} // namespace lum::imageeditor
