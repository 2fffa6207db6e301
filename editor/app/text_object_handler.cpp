/*
 * Gives the text layout the size of each inline object and then paints it in the rectangle laid
 * out for it. Both steps choose by the format's object type and read what they need from the
 * format's properties, so the two switches must be kept in step. The widget supplies the style and
 * font measures, and the marker height is shared by markers and plain controls.
 */
#include "editor/app/text_object_handler.h"

#include "editor/app/text_objects.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace lum::editor {

namespace {

// A width stored in the format wins. A missing property reads as 0, and then the width of the
// marker's kind is used.
int markerWidth(const QTextFormat& format) {
    const int w = format.intProperty(kMarkerWidthProperty);
    if (w > 0)
        return w;
    return effectprogram::markerKindInfo(
               static_cast<effectprogram::MarkerKind>(format.intProperty(kMarkerKindProperty)))
        .width;
}

} // namespace

TextObjectHandler::TextObjectHandler(QWidget* widget) : QObject(widget), widget_(widget) {}

// Asks the style how high a drop-down list is for one line of the widget's font, but takes at
// least 21: a style's 19 becomes 21, its 24 stays. The 10 is only a filler width, since the height
// alone is used. A stored 0 means not measured yet.
int TextObjectHandler::markerHeight() const {
    if (markerHeight_ > 0)
        return markerHeight_;
    QStyleOptionComboBox opt;
    opt.initFrom(widget_);
    const QSize text(10, widget_->fontMetrics().height());
    markerHeight_ = widget_->style()
                        ->sizeFromContents(QStyle::CT_ComboBox, &opt, text, widget_)
                        .expandedTo(QSize(0, 21))
                        .height();
    return markerHeight_;
}

// A control's box is its class name plus 8 pixels; the name is drawn centred, so about 4 are left
// on each side.
QSizeF TextObjectHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    switch (format.objectType()) {
    case kMarkerObject:
        return QSizeF(markerWidth(format), markerHeight());
    case kPictureObject:
        return pictureDisplaySize(format);
    default:
        return QSizeF(
            widget_->fontMetrics().horizontalAdvance(format.stringProperty(kControlClassProperty)) +
                8,
            markerHeight());
    }
}

void TextObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                   const QTextFormat& format) {
    const QRect r = rect.toRect();
    switch (format.objectType()) {
    case kMarkerObject:
        drawMarker(painter, r, format);
        break;
    case kPictureObject: {
        const QImage img = format.property(kPictureImageProperty).value<QImage>();
        // The painter is also used for the text around the object, so each change to it is undone
        // by restore.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A picture without an image still shows its place as a grey block.
        if (img.isNull())
            painter->fillRect(r, Qt::darkGray);
        else
            painter->drawImage(r, img);
        painter->restore();
        break;
    }
    default:
        painter->save();
        painter->setPen(Qt::gray);
        // The outline falls one pixel beyond the given width and height, so both are cut by one:
        // for a 48 by 21 box, 47 by 20 keeps the lines inside.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->drawText(r, Qt::AlignCenter, format.stringProperty(kControlClassProperty));
        painter->restore();
        break;
    }
}

// Paints a picture of a list, with no real widget behind it: the style draws the frame and arrow
// first, then the label with the entry over them.
void TextObjectHandler::drawMarker(QPainter* painter, const QRect& rect,
                                   const QTextFormat& format) const {
    QStyleOptionComboBox opt;
    opt.initFrom(widget_);
    opt.rect = rect;
    opt.editable = false;
    opt.currentText = shownEntry(format);
    opt.palette = QApplication::palette("QComboBox");
    // A list in the text is never the focused or hovered control itself.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // Set whatever the widget's own state, so the lists do not turn grey when it is disabled.
    opt.state |= QStyle::State_Enabled;
    painter->save();
    QStyle* style = widget_->style();
    style->drawComplexControl(QStyle::CC_ComboBox, &opt, painter, widget_);
    style->drawControl(QStyle::CE_ComboBoxLabel, &opt, painter, widget_);
    painter->restore();
}

} // namespace lum::editor
