#pragma once

#include "editor/imageeditor/eight_rows.h"

#include <QFont>
#include <QString>

// A text drawn by any installed font, large, dark on white, with where its
// letters stand: what textToRows fits to the sign's 8 rows.
namespace lum::imageeditor {

// The pixel size the text is drawn at before it is brought down: large
// enough that each sign row averages many pixels.
inline constexpr int kTextDrawPixels = 96;
// The longest text drawn: its picture is at most 1024 columns anyway.
inline constexpr int kMaxTextCharacters = 512;

// `font` with its size replaced by kTextDrawPixels; glyphs of colour fonts
// (emoji) come out as their shapes. An empty text gives an empty raster.
TextRaster drawText(const QString& text, const QFont& font);

// The columns of the picture textToRows makes from drawText(text, font)
// that the first `characters` characters take: where the next one starts.
double textColumns(const QString& text, const QFont& font, int characters, int capRows);

} // namespace lum::imageeditor
