#pragma once

#include <QPixmap>

namespace lum::compiler {

// The picture of the check command, on the check window's start button and
// the editor's check button: a white page with a red tick, 15 x 15 pixels.
QPixmap checkPicture();

} // namespace lum::compiler
