#include "editor/imageeditor/window/import_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/picture_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace lum::imageeditor {
TImportDialog::TImportDialog(const GreyImage& source, QWidget* parent)
    : QDialog(parent), scaled_(imageRows(source, Fit::Scale)),
      cropped_(imageRows(source, Fit::Crop)), sourceWidth_(source.width()),
      sourceHeight_(source.height()) {
    setWindowTitle(qtui::toQString(texts::kImportTitle));
    auto* layout = new QVBoxLayout(this);
    SizeLabel = new QLabel(this);
    layout->addWidget(SizeLabel);

    ScaleButton = new QRadioButton(qtui::toQString(texts::kImportScale), this);
    CropButton = new QRadioButton(qtui::toQString(texts::kImportCrop), this);
    ScaleButton->setChecked(true);
    auto* fit = new QButtonGroup(this);
    fit->addButton(ScaleButton);
    fit->addButton(CropButton);
    layout->addWidget(ScaleButton);
    layout->addWidget(CropButton);

    auto* shadingRow = new QHBoxLayout;
    ThresholdButton = new QRadioButton(qtui::toQString(texts::kImportThreshold), this);
    DitherButton = new QRadioButton(qtui::toQString(texts::kImportDither), this);
    ThresholdButton->setChecked(true);
    auto* shading = new QButtonGroup(this);
    shading->addButton(ThresholdButton);
    shading->addButton(DitherButton);
    shadingRow->addWidget(ThresholdButton);
    shadingRow->addWidget(DitherButton);
    InvertBox = new QCheckBox(qtui::toQString(texts::kImportInvert), this);
    shadingRow->addWidget(InvertBox);
    shadingRow->addStretch();
    layout->addLayout(shadingRow);

    auto* form = new QFormLayout;
    ThresholdSlider = new QSlider(Qt::Horizontal, this);
    ThresholdSlider->setRange(0, 256);
    ThresholdSlider->setValue(kDefaultThreshold);
    form->addRow(qtui::toQString(texts::kThresholdLabel), ThresholdSlider);
    layout->addLayout(form);

    Preview = addPreviewAndButtons(*this, *layout);
    resize(560, 300);

    for (auto* button : {ScaleButton, CropButton, ThresholdButton, DitherButton})
        connect(button, &QRadioButton::toggled, this, &TImportDialog::updatePreview);
    connect(InvertBox, &QCheckBox::toggled, this, &TImportDialog::updatePreview);
    connect(ThresholdSlider, &QSlider::valueChanged, this, &TImportDialog::updatePreview);
    updatePreview();
}

RowsOptions TImportDialog::options() const {
    RowsOptions o;
    o.fit = CropButton->isChecked() ? Fit::Crop : Fit::Scale;
    o.shading = DitherButton->isChecked() ? Shading::Dither : Shading::Threshold;
    o.threshold = ThresholdSlider->value();
    o.invert = InvertBox->isChecked();
    return o;
}

image::Bitmap TImportDialog::picture() const {
    const RowsOptions o = options();
    return shade(o.fit == Fit::Crop ? cropped_ : scaled_, o.shading, o.threshold, o.invert);
}

void TImportDialog::updatePreview() {
    const auto made = picture();
    SizeLabel->setText(
        qtui::toQString(texts::kImportSize).arg(sourceWidth_).arg(sourceHeight_).arg(made.width()));
    Preview->show(made);
}

} // namespace lum::imageeditor
