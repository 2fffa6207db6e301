#pragma once

#include "editor/imageeditor/eight_rows.h"

#include <QFont>
#include <QString>

// A text drawn by any installed font, dark on white, with where its letters
// stand: what textToRows fits to the sign's 8 rows.
namespace lum::imageeditor {

// The family the dialog starts with when it is installed: made for the
// screen, clear at a few pixels.
inline constexpr QLatin1String kDefaultFamily{"DejaVu Sans"};

// The longest text drawn: its picture is at most 1024 columns anyway.
inline constexpr int kMaxTextCharacters = 512;

// `font` at the pixel size whose capital letters are `capRows` pixels high,
// hinted for it: a font's hinting is made for exactly such small sizes, so
// that stems land on whole pixels instead of being smeared between two.
QFont fittedFont(const QFont& font, int capRows);

// The text drawn in fittedFont(font, capRows) on a transparent ground and
// read back by its opacity, so that glyphs of colour fonts (emoji) count by
// their shapes. Smooth, its edges are grey for the threshold to decide;
// otherwise it is the font's own black-and-white drawing for this size,
// usually the most legible. An empty text gives an empty raster.
TextRaster drawText(const QString& text, const QFont& font, int capRows, bool smooth);

// Where the character after the first `characters` ones starts in the
// picture textToRows makes from drawText(text, font, capRows).
double textColumns(const QString& text, const QFont& font, int characters, int capRows,
                   bool smooth);

} // namespace lum::imageeditor
