/*
 * Lets the user frame part of a grey image and choose how it becomes a picture of 8 rows. The work
 * runs in two stages: remakeRows brings the framed part of source_ down to rows_, and picture()
 * shades rows_ into a bitmap. A change of frame, fit or width goes through both stages, while a
 * change of threshold, dithering or inversion repeats only the second. The options are not stored
 * but read from the widgets each time, so the frame and rows_ are the state to keep in step with
 * them.
 */
#include "editor/imageeditor/window/import_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/imageeditor/picture_grid.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/frame_view.h"
#include "editor/imageeditor/window/picture_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace lum::imageeditor {
// Only the image is moved out of source, so its other fields can still be read here and further
// down. frame_ is built from source_ and must stay declared after it in the class, since members
// are initialised in that order.
TImportDialog::TImportDialog(ImageRead source, QWidget* parent)
    : QDialog(parent), source_(std::move(source.image)), declaredWidth_(source.declaredWidth),
      declaredHeight_(source.declaredHeight), frame_{0, 0, double(source_.width()),
                                                     double(source_.height())} {
    // Without a declared size the decoded one stands in, so the size text never shows zeros for an
    // image that has pixels.
    if (declaredWidth_ <= 0 || declaredHeight_ <= 0) {
        declaredWidth_ = source_.width();
        declaredHeight_ = source_.height();
    }
    setWindowTitle(qtui::translated("ImageEditorTexts", texts::kImportTitle));
    auto* layout = new QVBoxLayout(this);
    SizeLabel = new QLabel(this);
    layout->addWidget(SizeLabel);

    auto* sourceRow = new QHBoxLayout;
    Source = new FrameView(source_, this);
    sourceRow->addWidget(Source, 0, Qt::AlignTop);
    WholeButton = new QPushButton(qtui::translated("ImageEditorTexts", texts::kImportWhole), this);
    sourceRow->addWidget(WholeButton, 0, Qt::AlignTop);
    sourceRow->addStretch();
    layout->addLayout(sourceRow);
    auto* hint = new QLabel(qtui::translated("ImageEditorTexts", texts::kImportFrameHint), this);
    layout->addWidget(hint);

    auto* fitRow = new QHBoxLayout;
    ScaleButton = new QRadioButton(qtui::translated("ImageEditorTexts", texts::kImportScale), this);
    CropButton = new QRadioButton(qtui::translated("ImageEditorTexts", texts::kImportCrop), this);
    ScaleButton->setChecked(true);
    // All the radio buttons have the dialog as parent and would by default exclude one another as
    // one set. Two groups keep the choice of fit apart from the choice of shading.
    auto* fit = new QButtonGroup(this);
    fit->addButton(ScaleButton);
    fit->addButton(CropButton);
    layout->addWidget(ScaleButton);
    fitRow->addWidget(
        new QLabel(qtui::translated("ImageEditorTexts", texts::kImportColumns), this));
    ColumnsBox = new QSpinBox(this);
    ColumnsBox->setRange(kMinWidth, kMaxWidth);
    fitRow->addWidget(ColumnsBox);
    fitRow->addStretch();
    layout->addLayout(fitRow);
    layout->addWidget(CropButton);

    auto* shadingRow = new QHBoxLayout;
    ThresholdButton =
        new QRadioButton(qtui::translated("ImageEditorTexts", texts::kImportThreshold), this);
    DitherButton =
        new QRadioButton(qtui::translated("ImageEditorTexts", texts::kImportDither), this);
    ThresholdButton->setChecked(true);
    auto* shading = new QButtonGroup(this);
    shading->addButton(ThresholdButton);
    shading->addButton(DitherButton);
    shadingRow->addWidget(ThresholdButton);
    shadingRow->addWidget(DitherButton);
    InvertBox = new QCheckBox(qtui::translated("ImageEditorTexts", texts::kImportInvert), this);
    shadingRow->addWidget(InvertBox);
    shadingRow->addStretch();
    layout->addLayout(shadingRow);

    auto* thresholdRow = new QHBoxLayout;
    ThresholdSlider = new QSlider(Qt::Horizontal, this);
    ThresholdSlider->setRange(0, 256);
    ThresholdSlider->setValue(kDefaultThreshold);
    ThresholdValue = new QLabel(this);
    // Room for four digits is reserved, so the slider does not change its length as the number
    // goes from one digit to three.
    ThresholdValue->setMinimumWidth(ThresholdValue->fontMetrics().horizontalAdvance("0000"));
    thresholdRow->addWidget(
        new QLabel(qtui::translated("ImageEditorTexts", texts::kThresholdLabel), this));
    thresholdRow->addWidget(ThresholdSlider, 1);
    thresholdRow->addWidget(ThresholdValue);
    layout->addLayout(thresholdRow);

    // This also adds the OK and Cancel buttons to the layout, so whatever belongs between them and
    // the preview has to be inserted by index, as the note is.
    Preview = addPreviewAndButtons(*this, *layout);
    // Under the preview, which shows what the note explains.
    ReferencesNote = new QLabel(this);
    ReferencesNote->setWordWrap(true);
    layout->insertWidget(layout->indexOf(Preview) + 1, ReferencesNote);
    ReferencesNote->setVisible(source.droppedReferences > 0);
    ReferencesNote->setText(qtui::translated("ImageEditorTexts", texts::kImportReferencesDropped)
                                .arg(source.droppedReferences));
    resize(600, 560);

    // The signals are connected after the widgets have their starting values, so no handler runs
    // while the dialog is half built.
    connect(Source, &FrameView::frameDragged, this,
            [this](double x0, double y0, double x1, double y1) {
                chooseFrame(
                    frameArea(x0, y0, x1, y1, Source->scale(), source_.width(), source_.height()));
            });
    connect(WholeButton, &QPushButton::clicked, this, [this] {
        chooseFrame({0, 0, double(source_.width()), double(source_.height())});
    });
    // One button of the pair is enough: ScaleButton toggles whichever of the two is chosen, and
    // connecting CropButton as well would remake the rows twice.
    connect(ScaleButton, &QRadioButton::toggled, this, [this] {
        fitColumns();
        remakeRows();
    });
    connect(ColumnsBox, &QSpinBox::valueChanged, this, &TImportDialog::remakeRows);
    for (auto* button : {ThresholdButton, DitherButton})
        connect(button, &QRadioButton::toggled, this, &TImportDialog::updatePreview);
    connect(InvertBox, &QCheckBox::toggled, this, &TImportDialog::updatePreview);
    connect(ThresholdSlider, &QSlider::valueChanged, this, &TImportDialog::updatePreview);
    // The first fill is made by hand, in the same order as after any change of frame: first the
    // width, then the rows made at that width.
    fitColumns();
    remakeRows();
}

void TImportDialog::chooseFrame(Area frame) {
    // Stored first, because fitColumns and remakeRows both read frame_.
    frame_ = frame;
    Source->setFrame(frame);
    fitColumns();
    remakeRows();
}

RowsOptions TImportDialog::options() const {
    RowsOptions o;
    o.fit = CropButton->isChecked() ? Fit::Crop : Fit::Scale;
    o.shading = DitherButton->isChecked() ? Shading::Dither : Shading::Threshold;
    o.threshold = ThresholdSlider->value();
    o.invert = InvertBox->isChecked();
    return o;
}

// Works on rows_ as remakeRows last left them, so it is cheap enough to call at every step of the
// slider.
image::Bitmap TImportDialog::picture() const {
    const RowsOptions o = options();
    return shade(rows_, o.shading, o.threshold, o.invert);
}

void TImportDialog::fitColumns() {
    const Fit fit = options().fit;
    // Setting the box would otherwise signal remakeRows, and the callers run that themselves right
    // after; the rows would be made twice. They must do so, since nothing else refreshes rows_
    // here.
    const QSignalBlocker quiet(ColumnsBox);
    ColumnsBox->setValue(frameColumns(frame_, fit));
    // Cropped, the part keeps its own width.
    ColumnsBox->setEnabled(fit == Fit::Scale);
}

// The rows depend on the frame, the fit and the width alone; a new option that alters them has to
// lead here and not just to updatePreview.
void TImportDialog::remakeRows() {
    rows_ = frameRows(source_, frame_, options().fit, ColumnsBox->value());
    updatePreview();
}

void TImportDialog::updatePreview() {
    ThresholdValue->setText(QString::number(ThresholdSlider->value()));
    const auto made = picture();
    // Exact comparison of doubles works because the whole frame is built from the same integer
    // sizes, in the constructor and by WholeButton.
    const bool whole = frame_.left == 0 && frame_.top == 0 && frame_.width == source_.width() &&
                       frame_.height == source_.height();
    if (whole) {
        SizeLabel->setText(qtui::translated("ImageEditorTexts", texts::kImportSize)
                               .arg(declaredWidth_)
                               .arg(declaredHeight_)
                               .arg(made.width()));
    } else {
        // In the image's own measure, as its size is told.
        const double x = source_.width() > 0 ? double(declaredWidth_) / source_.width() : 1;
        // A drawing declared 100 x 50 but decoded at 512 x 256 has factors of 100/512 and 50/256,
        // so a frame of 256 x 128 decoded pixels is told as 50 x 25.
        const double y = source_.height() > 0 ? double(declaredHeight_) / source_.height() : 1;
        SizeLabel->setText(qtui::translated("ImageEditorTexts", texts::kImportPartSize)
                               .arg(std::lround(frame_.width * x))
                               .arg(std::lround(frame_.height * y))
                               .arg(declaredWidth_)
                               .arg(declaredHeight_)
                               .arg(made.width()));
    }
    Preview->show(made);
}

} // namespace lum::imageeditor
