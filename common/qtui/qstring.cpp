#include "common/qtui/qstring.h"

#include <QCoreApplication>
#include <string>

namespace lum::qtui {

QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString translated(const char* context, std::string_view utf8) {
    // Qt looks a text up by its null-terminated source bytes and hands the
    // source back where it holds no translation.
    return QCoreApplication::translate(context, std::string(utf8).c_str());
}

} // namespace lum::qtui
