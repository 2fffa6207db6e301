#pragma once

#include <QString>
#include <string_view>

namespace lum::qtui {

// The plain libraries hold their texts as UTF-8 in std::string and
// std::string_view, which need not end in a null: the whole view, and only
// it, becomes the window's text.
QString toQString(std::string_view utf8);

} // namespace lum::qtui
