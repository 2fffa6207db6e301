#pragma once

#include "editor/bmp/bitmap.h"
#include "editor/commands/editor_settings.h"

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
    // What the dialog holds, to be kept for the next time, and taking it
    // back: a family or style no longer installed falls back as a new
    // choice of family does.
    editor::TextPictureChoice choice() const;
    void setChoice(const editor::TextPictureChoice& choice);

    QLineEdit* TextEdit = nullptr;
    QFontComboBox* FontBox = nullptr;
    QComboBox* StyleBox = nullptr;
    QSpinBox* CapRowsBox = nullptr;
    QCheckBox* SmoothBox = nullptr; // the threshold works on smooth edges
    QSlider* ThresholdSlider = nullptr;
    PictureView* Preview = nullptr;

protected:
    // Enter in the font field takes the family typed there; only elsewhere
    // does it accept the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The family's styles, selecting `wanted` when it has it (chosenStyle).
    void fillStyles(const QString& wanted);
    void updatePreview();
};

} // namespace lum::imageeditor
