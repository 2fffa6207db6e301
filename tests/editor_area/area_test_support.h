#pragma once

#include "editor/area/rich_view_edit.h"

#include <QString>
#include <ostream>

// Helpers the editing area's tests share.
namespace lum::editor::test {

// The area's text as the user reads it, with each marker shown as
// "[entry]", each picture as "[picture WxH]" and paragraphs split by "|".
QString shownText(const TRichViewEdit& area);

// A bitmap of the given size, lit (red) on the diagonal.
image::Bitmap testBitmap(int width, int height);

// Types text as the keyboard would.
void type(TRichViewEdit& area, const QString& text);

} // namespace lum::editor::test

// Failure messages show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
