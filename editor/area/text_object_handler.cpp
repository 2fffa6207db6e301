/*
 * Measures and paints the inline objects of a QTextDocument, choosing by the format's object type.
 * Qt's layout asks intrinsicSize() for the room an object takes, and drawObject() later paints
 * into the rectangle that came of it, so both draw on the same labels, entries and fonts. Marker
 * measurements are cached per widget font, and both the width and the height path call
 * followFont() before reading the cache. Field and control widths are worked out anew at each
 * call.
 */
#include "editor/area/text_object_handler.h"

#include "editor/area/drop_down_width.h"
#include "editor/area/text_objects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>

namespace lum::editor {

TextObjectHandler::TextObjectHandler(QWidget* widget) : QObject(widget), widget_(widget) {}

int TextObjectHandler::markerWidth(const QTextFormat& format) const {
    const auto kind =
        static_cast<effectprogram::MarkerKind>(format.intProperty(kMarkerKindProperty));
    // A width of zero or less, which is also what intProperty() gives for an absent property,
    // means the kind's own width applies.
    int designed = format.intProperty(kMarkerWidthProperty);
    if (designed <= 0)
        designed = effectprogram::markerKindInfo(kind).width;
    const auto entries = format.property(kMarkerEntriesProperty).value<MarkerEntries>();
    if (!entries)
        return designed;
    // Markers share their lists, so the widest entry is measured once a
    // list, until the font changes.
    followFont();
    // The key is the list's address, so equal lists count as one only when they are the same
    // shared object. The 0 put in here is a placeholder, replaced at once when the entry is new.
    auto [it, added] = entriesWidth_.try_emplace(entries.get(), 0);
    if (added) {
        QStringList texts;
        for (const std::string& entry : *entries)
            texts.append(shownMarkerEntry(kind, entry));
        it->second = dropDownWidth(*widget_, texts, 0);
    }
    // The list may widen a marker but never narrow it: designed 60 with entries needing 85 gives
    // 85, designed 100 gives 100.
    return std::max(designed, it->second);
}

// Drops both caches together, since each was measured in the old font. A height of 0 stands for
// "not measured yet".
void TextObjectHandler::followFont() const {
    if (measuredFont_ == widget_->font())
        return;
    measuredFont_ = widget_->font();
    markerHeight_ = 0;
    entriesWidth_.clear();
}

int TextObjectHandler::markerHeight() const {
    followFont();
    if (markerHeight_ > 0)
        return markerHeight_;
    QStyleOptionComboBox opt;
    opt.initFrom(widget_);
    // Only the height of the result is used, so the width of 10 has no effect on it. A style
    // answering 18 is raised to 21.
    const QSize text(10, widget_->fontMetrics().height());
    markerHeight_ = widget_->style()
                        ->sizeFromContents(QStyle::CT_ComboBox, &opt, text, widget_)
                        .expandedTo(QSize(0, 21))
                        .height();
    return markerHeight_;
}

QSizeF TextObjectHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    switch (format.objectType()) {
    case kMarkerObject:
        return QSizeF(markerWidth(format), markerHeight());
    case kPictureObject:
        return pictureDisplaySize(format);
    case kFieldObject:
        // The cast relies on fieldFormat() having built the format from a QTextCharFormat. The
        // label is measured in the field's own font, the one drawField() sets; being centred, it
        // gets about 4 pixels of the extra 8 on each side.
        return QSizeF(QFontMetrics(static_cast<const QTextCharFormat&>(format).font())
                              .horizontalAdvance(fieldLabel(format)) +
                          8,
                      markerHeight());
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
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A picture without an image still has a size from pictureDisplaySize(), so the grey box
        // fills exactly the room laid out for it.
        if (img.isNull())
            painter->fillRect(r, Qt::darkGray);
        else
            painter->drawImage(r, img);
        painter->restore();
        break;
    }
    case kFieldObject:
        drawField(painter, r, format);
        break;
    default:
        painter->save();
        painter->setPen(Qt::gray);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle given: for a
        // width of 20 from x = 0 the edge would fall on 20, so one less keeps it on 19.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->drawText(r, Qt::AlignCenter, format.stringProperty(kControlClassProperty));
        painter->restore();
        break;
    }
}

// Serves both measuring and drawing, so a change of values alters the width a field needs and
// calls for a new layout.
QString TextObjectHandler::fieldLabel(const QTextFormat& format) const {
    const QString name = format.stringProperty(kFieldNameProperty);
    const auto value = fieldValues_.find(name.toStdString());
    if (value == fieldValues_.end())
        return name + QCoreApplication::translate("EditingArea", ": нет значения");
    return name + QStringLiteral(": ") + QString::fromStdString(value->second);
}

void TextObjectHandler::drawField(QPainter* painter, const QRect& rect,
                                  const QTextFormat& format) const {
    const auto& f = static_cast<const QTextCharFormat&>(format);
    painter->save();
    // Without a brush the fill is skipped, leaving whatever is already painted behind the field
    // visible.
    if (f.background().style() != Qt::NoBrush)
        painter->fillRect(rect, f.background());
    painter->setPen(f.foreground().color());
    painter->setFont(f.font());
    painter->drawText(rect, Qt::AlignCenter, fieldLabel(format));
    // The frame tells a field from typed text.
    painter->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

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
    opt.state |= QStyle::State_Enabled;
    painter->save();
    // The font the width was measured in.
    painter->setFont(widget_->font());
    QStyle* style = widget_->style();
    // The frame and arrow come first, because the label is painted over them.
    style->drawComplexControl(QStyle::CC_ComboBox, &opt, painter, widget_);
    style->drawControl(QStyle::CE_ComboBoxLabel, &opt, painter, widget_);
    painter->restore();
}

} // namespace lum::editor
