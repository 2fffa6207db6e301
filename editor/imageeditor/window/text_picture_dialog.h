#pragma once

#include "editor/document/bitmap.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace lum::imageeditor {

class PictureView;

// "Текст как рисунок...": a text in any installed font, style and size
// (the capital letters' height in LEDs), fitted to 8 rows: in the font's own
// black-and-white drawing, or smoothly under a threshold the user moves; the
// preview follows every change. picture() is what OK makes.
class TTextPictureDialog : public QDialog {
    Q_OBJECT

public:
    explicit TTextPictureDialog(QWidget* parent = nullptr);

    QFont chosenFont() const;
    image::Bitmap picture() const;

    QLineEdit* TextEdit = nullptr;
    QFontComboBox* FontBox = nullptr;
    QComboBox* StyleBox = nullptr;
    QSpinBox* CapRowsBox = nullptr;
    QCheckBox* SmoothBox = nullptr; // the threshold works on smooth edges
    QSlider* ThresholdSlider = nullptr;
    PictureView* Preview = nullptr;

private:
    void fillStyles();
    void updatePreview();
};

} // namespace lum::imageeditor
