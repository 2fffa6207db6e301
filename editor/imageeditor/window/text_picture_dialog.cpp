/*
 * Turns a line of text into a picture of 8 rows, in a font, style and capital height the user
 * picks. The widgets hold all the state: choice() reads it out, setChoice() puts it back, and
 * picture() draws the text and thresholds it from the current values. Changes end in
 * updatePreview, which makes the whole picture again. The style list depends on the family, so it
 * is refilled by fillStyles whenever the family changes.
 */
#include "editor/imageeditor/window/text_picture_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/imageeditor/eight_rows.h"
#include "editor/imageeditor/font_styles.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/picture_view.h"
#include "editor/imageeditor/window/text_raster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lum::imageeditor {
TTextPictureDialog::TTextPictureDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtui::translated("ImageEditorTexts", texts::kTextTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TextEdit = new QLineEdit(qtui::translated("ImageEditorTexts", texts::kTextStartText), this);
    // The same limit at which drawText cuts the text, so nothing typed here is lost in the
    // drawing.
    TextEdit->setMaxLength(kMaxTextCharacters);
    FontBox = new QFontComboBox(this);
    StyleBox = new QComboBox(this);
    CapRowsBox = new QSpinBox(this);
    CapRowsBox->setRange(kMinCapRows, kPictureHeight);
    CapRowsBox->setValue(kDefaultCapRows);
    SmoothBox = new QCheckBox(qtui::translated("ImageEditorTexts", texts::kSmoothLabel), this);
    ThresholdSlider = new QSlider(Qt::Horizontal, this);
    ThresholdSlider->setRange(0, 256);
    ThresholdSlider->setValue(kDefaultTextThreshold);
    // Matches SmoothBox, which starts unchecked; later its handler and setChoice keep the two in
    // step.
    ThresholdSlider->setEnabled(false);
    form->addRow(qtui::translated("ImageEditorTexts", texts::kTextLabel), TextEdit);
    form->addRow(qtui::translated("ImageEditorTexts", texts::kFontLabel), FontBox);
    form->addRow(qtui::translated("ImageEditorTexts", texts::kStyleLabel), StyleBox);
    form->addRow(qtui::translated("ImageEditorTexts", texts::kCapRowsLabel), CapRowsBox);
    form->addRow(QString(), SmoothBox);
    form->addRow(qtui::translated("ImageEditorTexts", texts::kThresholdLabel), ThresholdSlider);
    layout->addLayout(form);
    Preview = addPreviewAndButtons(*this, *layout);
    resize(560, 320);

    connect(TextEdit, &QLineEdit::textChanged, this, &TTextPictureDialog::updatePreview);
    connect(FontBox, &QFontComboBox::currentFontChanged, this, [this] {
        // The style's name is carried over to the new family where it can be. fillStyles keeps
        // StyleBox silent, so the preview has to be updated separately.
        fillStyles(StyleBox->currentText());
        updatePreview();
    });
    connect(StyleBox, &QComboBox::currentIndexChanged, this, &TTextPictureDialog::updatePreview);
    connect(CapRowsBox, &QSpinBox::valueChanged, this, &TTextPictureDialog::updatePreview);
    connect(ThresholdSlider, &QSlider::valueChanged, this, &TTextPictureDialog::updatePreview);
    connect(SmoothBox, &QCheckBox::toggled, this, [this](bool smooth) {
        ThresholdSlider->setEnabled(smooth);
        updatePreview();
    });
    // Besides setting the widgets, this fills the style list and draws the first preview.
    setChoice({});
}

void TTextPictureDialog::fillStyles(const QString& wanted) {
    // Clearing and refilling the box would otherwise redraw the preview with styles half changed.
    const QSignalBlocker quiet(StyleBox);
    const QString family = FontBox->currentFont().family();
    const QStringList names = QFontDatabase::styles(family);
    std::vector<FontStyle> styles;
    // Kept in the order of names, because the index chosenStyle returns is used as an index into
    // the box.
    for (const QString& name : names)
        styles.push_back({name.toStdString(), QFontDatabase::weight(family, name),
                          QFontDatabase::italic(family, name)});
    StyleBox->clear();
    StyleBox->addItems(names);
    // With no styles the index is -1, which chosenFont takes as a sign to use the family alone.
    StyleBox->setCurrentIndex(
        names.isEmpty() ? -1 : static_cast<int>(chosenStyle(styles, wanted.toStdString())));
}

editor::TextPictureChoice TTextPictureDialog::choice() const {
    return {TextEdit->text().toStdString(),
            FontBox->currentFont().family().toStdString(),
            StyleBox->currentText().toStdString(),
            CapRowsBox->value(),
            SmoothBox->isChecked(),
            ThresholdSlider->value()};
}

void TTextPictureDialog::setChoice(const editor::TextPictureChoice& choice) {
    {
        // All fields change in silence, so the preview is drawn once at the end and not for each
        // field with a mix of old and new values.
        const QSignalBlocker quietText(TextEdit);
        const QSignalBlocker quietFont(FontBox);
        const QSignalBlocker quietRows(CapRowsBox);
        const QSignalBlocker quietSmooth(SmoothBox);
        const QSignalBlocker quietThreshold(ThresholdSlider);
        if (!choice.text.empty())
            TextEdit->setText(QString::fromStdString(choice.text));
        // A named family that is not installed leaves the current font as it is; the default
        // family is tried only when none is named.
        const QString family = QString::fromStdString(choice.family);
        if (!family.isEmpty() && QFontDatabase::families().contains(family))
            FontBox->setCurrentFont(QFont(family));
        else if (choice.family.empty() && QFontDatabase::families().contains(kDefaultFamily))
            FontBox->setCurrentFont(QFont(kDefaultFamily));
        // Zero rows mean that no numbers are held: the height, smoothing and threshold then stay
        // as they are, taken or left together.
        if (choice.capRows > 0) {
            CapRowsBox->setValue(choice.capRows);
            SmoothBox->setChecked(choice.smooth);
            ThresholdSlider->setValue(choice.threshold);
        }
        // The handler that does this on a click is blocked here.
        ThresholdSlider->setEnabled(SmoothBox->isChecked());
    }
    // Comes after the family is set, since the list is built from FontBox.
    fillStyles(QString::fromStdString(choice.style));
    updatePreview();
}

void TTextPictureDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Returning ends the key here; QDialog would press the default button and close the dialog.
    if (enter && FontBox->isAncestorOf(focusWidget()))
        return;
    QDialog::keyPressEvent(event);
}

QFont TTextPictureDialog::chosenFont() const {
    const QString family = FontBox->currentFont().family();
    if (StyleBox->currentIndex() < 0)
        return QFont(family);
    // The size of 12 does not reach the picture: drawText sets a pixel size of its own to suit the
    // capital height.
    return QFontDatabase::font(family, StyleBox->currentText(), 12);
}

// The same capital height goes to both steps, so the raster is drawn at the scale it is fitted by.
// Without smoothing the slider is disabled and its value is passed over for the default.
image::Bitmap TTextPictureDialog::picture() const {
    return textToRows(
        drawText(TextEdit->text(), chosenFont(), CapRowsBox->value(), SmoothBox->isChecked()),
        CapRowsBox->value(),
        SmoothBox->isChecked() ? ThresholdSlider->value() : kDefaultTextThreshold);
}

void TTextPictureDialog::updatePreview() {
    Preview->show(picture());
}

} // namespace lum::imageeditor
