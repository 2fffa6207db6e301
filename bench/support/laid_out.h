#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

// Qt lays a text edit's document out lazily: loading a document lays out
// only the first part, and the rest follows a piece at a time from the event
// loop, after a benchmark has stopped its clock. A benchmark that times a
// load calls layOutWhole inside its timed region, and checks laidOut after.
namespace lum::bench {

// Lays the whole document out now, as the first paint of a window that
// shows it needs, and paints what the area shows.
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
