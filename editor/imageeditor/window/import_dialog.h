#pragma once

#include "editor/imageeditor/eight_rows.h"
#include "editor/imageeditor/window/image_reading.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace lum::imageeditor {

class FrameView;
class PictureView;

// An image that is not 8 rows high, brought down to 8 rows: the whole or a
// part framed on its view, scaled to a width in columns or cropped, by a
// threshold or dithered, inverted if asked; the preview follows every
// change. picture() is what OK makes.
class TImportDialog : public QDialog {
    Q_OBJECT

public:
    explicit TImportDialog(ImageRead source, QWidget* parent = nullptr);

    RowsOptions options() const;
    // The part of the image taken, in its pixels.
    Area frame() const { return frame_; }
    // What a frame dragged on the view does: takes that part, as wide as its
    // proportions make it.
    void chooseFrame(Area frame);
    // frameRows of the source with frame(), options() and the columns box.
    image::Bitmap picture() const;

    FrameView* Source = nullptr;
    QPushButton* WholeButton = nullptr;
    QRadioButton* ScaleButton = nullptr;
    QRadioButton* CropButton = nullptr;
    QSpinBox* ColumnsBox = nullptr;
    QRadioButton* ThresholdButton = nullptr;
    QRadioButton* DitherButton = nullptr;
    QSlider* ThresholdSlider = nullptr;
    QLabel* ThresholdValue = nullptr;
    QCheckBox* InvertBox = nullptr;
    QLabel* SizeLabel = nullptr;
    QLabel* ReferencesNote = nullptr; // shown when a drawing named other files
    PictureView* Preview = nullptr;

private:
    // The columns box follows the frame and the fit: proportions kept.
    void fitColumns();
    // The costly part, once per frame, fit or width: the shading then only
    // shades the rows again, however large the image.
    void remakeRows();
    void updatePreview();

    GreyImage source_;
    int declaredWidth_ = 0;
    int declaredHeight_ = 0;
    Area frame_;
    GreyImage rows_;
};

} // namespace lum::imageeditor
