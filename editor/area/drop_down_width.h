#pragma once

#include <QStringList>

class QWidget;

// How wide a drop-down list must be so that every one of its entries reads
// whole: the widest entry in the widget's font, with the frame and the drop
// arrow its style draws around it. The value boxes and the markers in the
// text both take their width from here, so an entry never reads whole in one
// and cut off in the other.
namespace lum::editor {

// The width for `entries` shown by a drop-down list in `widget`'s font and
// style, never less than `designed` (the width the control was designed with).
int dropDownWidth(const QWidget& widget, const QStringList& entries, int designed);

} // namespace lum::editor
