#pragma once

#include "editor/imageeditor/eight_rows.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace lum::imageeditor {

class PictureView;

// An image that is not 8 rows high, brought down to 8 rows: scaled or
// cropped, by a threshold or dithered, inverted if asked; the preview follows
// every change. picture() is what OK makes.
class TImportDialog : public QDialog {
    Q_OBJECT

public:
    explicit TImportDialog(GreyImage source, QWidget* parent = nullptr);

    RowsOptions options() const;
    image::Bitmap picture() const { return imageToRows(source_, options()); }

    QRadioButton* ScaleButton = nullptr;
    QRadioButton* CropButton = nullptr;
    QRadioButton* ThresholdButton = nullptr;
    QRadioButton* DitherButton = nullptr;
    QSlider* ThresholdSlider = nullptr;
    QCheckBox* InvertBox = nullptr;
    QLabel* SizeLabel = nullptr;
    PictureView* Preview = nullptr;

private:
    void updatePreview();

    GreyImage source_;
};

} // namespace lum::imageeditor
