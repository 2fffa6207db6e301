#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QWidget;

// Sizes and draws the editing area's inline objects: markers as drop-down
// lists showing their selected entry, pictures as their pixels (enlarged
// without smoothing, they are pixel art), other controls as a plain box.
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

private:
    void drawMarker(QPainter* painter, const QRect& rect, const QTextFormat& format) const;

    QWidget* widget_;
    mutable int markerHeight_ = 0; // measured once, on first use
};

} // namespace lum::editor
