#include "common/qtui/qstring.h"

namespace lum::qtui {

QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace lum::qtui
