#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

// Qt lays a text edit's document out only as far as something asks (a
// paint, the scroll bars, a caret's place) and the rest a piece at a time
// from the event loop: a hidden area's document is not laid out at all after
// a load. A benchmark that times a load calls layOutWhole inside its timed
// region, so its figure never depends on what happened to ask first, and
// checks laidOut after.
namespace lum::bench {

// Lays the whole document out now and paints what the area shows.
inline void layOutWhole(QTextEdit& edit) {
    // The document's size is known only when every block is laid out: asking
    // for it finishes the layout.
    (void)edit.document()->documentLayout()->documentSize();
    edit.viewport()->repaint();
}

// True when the document's last block has been laid out.
inline bool laidOut(const QTextEdit& edit) {
    const QTextLayout* last = edit.document()->lastBlock().layout();
    return last != nullptr && last->lineCount() > 0;
}

} // namespace lum::bench
