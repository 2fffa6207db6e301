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
    explicit TImportDialog(const GreyImage& source, QWidget* parent = nullptr);

    RowsOptions options() const;
    // imageToRows of the source with options().
    image::Bitmap picture() const;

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

    // The source brought to 8 rows both ways, once: moving the threshold
    // then only shades them again, however large the image was.
    GreyImage scaled_;
    GreyImage cropped_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
};

} // namespace lum::imageeditor
