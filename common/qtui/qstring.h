#pragma once

#include <QString>
#include <string_view>

namespace lum::qtui {

// The plain libraries hold their texts as UTF-8 in std::string and
// std::string_view, which need not end in a null: the whole view, and only
// it, becomes the window's text.
QString toQString(std::string_view utf8);

// A plain library's text marked with LUM_TR_NOOP(context, text)
// (`common/language/tr_noop.h`) in the windows' language: the text itself
// under Russian, its translation under English. `utf8` is the marked literal
// itself (its view ends where the literal does).
QString translated(const char* context, std::string_view utf8);

} // namespace lum::qtui
