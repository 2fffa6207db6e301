#pragma once

#include "editor/document/field_values.h"

#include <QFont>
#include <QObject>
#include <QTextObjectInterface>
#include <map>

class QWidget;

// Sizes and draws the editing area's inline objects: markers as drop-down
// lists showing their selected entry, pictures as their pixels (enlarged
// without smoothing, they are pixel art), fields as a framed box showing
// their name and value in their text style's colours, other controls as a
// plain box.
namespace lum::editor {

class TextObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // `widget` lends its style and palette to the drawn lists.
    explicit TextObjectHandler(QWidget* widget);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

    // The height of a marker, the same for all of them.
    int markerHeight() const;
    // The values the fields show.
    void setFieldValues(document::FieldValues values) { fieldValues_ = std::move(values); }
    // What a field shows: its name and its value, or that it has none.
    QString fieldLabel(const QTextFormat& format) const;

private:
    // The marker's own width, widened to show each of its entries whole.
    int markerWidth(const QTextFormat& format) const;
    // Measures again once the widget's font has changed.
    void followFont() const;
    void drawMarker(QPainter* painter, const QRect& rect, const QTextFormat& format) const;
    void drawField(QPainter* painter, const QRect& rect, const QTextFormat& format) const;

    QWidget* widget_;
    mutable int markerHeight_ = 0; // measured on first use in measuredFont_
    // The width each shared entry list needs in measuredFont_. The lists are
    // kept alive by the registry in text_objects.cpp, so their addresses
    // stay theirs.
    mutable QFont measuredFont_;
    mutable std::map<const void*, int> entriesWidth_;
    document::FieldValues fieldValues_;
};

} // namespace lum::editor
