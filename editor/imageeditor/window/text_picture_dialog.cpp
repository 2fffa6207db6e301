#include "editor/imageeditor/window/text_picture_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/imageeditor/eight_rows.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/picture_view.h"
#include "editor/imageeditor/window/text_raster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lum::imageeditor {
TTextPictureDialog::TTextPictureDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtui::toQString(texts::kTextTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TextEdit = new QLineEdit(qtui::toQString(texts::kTextStartText), this);
    TextEdit->setMaxLength(kMaxTextCharacters);
    FontBox = new QFontComboBox(this);
    StyleBox = new QComboBox(this);
    CapRowsBox = new QSpinBox(this);
    CapRowsBox->setRange(kMinCapRows, kPictureHeight);
    CapRowsBox->setValue(kDefaultCapRows);
    SmoothBox = new QCheckBox(qtui::toQString(texts::kSmoothLabel), this);
    ThresholdSlider = new QSlider(Qt::Horizontal, this);
    ThresholdSlider->setRange(0, 256);
    ThresholdSlider->setValue(kDefaultTextThreshold);
    ThresholdSlider->setEnabled(false);
    form->addRow(qtui::toQString(texts::kTextLabel), TextEdit);
    form->addRow(qtui::toQString(texts::kFontLabel), FontBox);
    form->addRow(qtui::toQString(texts::kStyleLabel), StyleBox);
    form->addRow(qtui::toQString(texts::kCapRowsLabel), CapRowsBox);
    form->addRow(QString(), SmoothBox);
    form->addRow(qtui::toQString(texts::kThresholdLabel), ThresholdSlider);
    layout->addLayout(form);
    Preview = addPreviewAndButtons(*this, *layout);
    resize(560, 320);

    connect(TextEdit, &QLineEdit::textChanged, this, &TTextPictureDialog::updatePreview);
    connect(FontBox, &QFontComboBox::currentFontChanged, this, [this] {
        fillStyles();
        updatePreview();
    });
    connect(StyleBox, &QComboBox::currentIndexChanged, this, &TTextPictureDialog::updatePreview);
    connect(CapRowsBox, &QSpinBox::valueChanged, this, &TTextPictureDialog::updatePreview);
    connect(ThresholdSlider, &QSlider::valueChanged, this, &TTextPictureDialog::updatePreview);
    connect(SmoothBox, &QCheckBox::toggled, this, [this](bool smooth) {
        ThresholdSlider->setEnabled(smooth);
        updatePreview();
    });
    fillStyles();
    updatePreview();
}

void TTextPictureDialog::fillStyles() {
    const QSignalBlocker quiet(StyleBox);
    const QString previous = StyleBox->currentText();
    StyleBox->clear();
    StyleBox->addItems(QFontDatabase::styles(FontBox->currentFont().family()));
    const int again = StyleBox->findText(previous);
    StyleBox->setCurrentIndex(again >= 0 ? again : 0);
}

QFont TTextPictureDialog::chosenFont() const {
    const QString family = FontBox->currentFont().family();
    if (StyleBox->currentIndex() < 0)
        return QFont(family);
    return QFontDatabase::font(family, StyleBox->currentText(), 12);
}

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
