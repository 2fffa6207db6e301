#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lum::qtui {

// Shows a message box owned by `owner` with the error icon. Windows hold one
// so that tests can put a recorder in place of the modal box.
using ErrorPrompt =
    std::function<void(QWidget* owner, const QString& caption, const QString& text)>;

// The windows' error box: modal, the error icon and OK.
void showErrorBox(QWidget* owner, const QString& caption, const QString& text);
// The same with `details` (when not empty) behind the box's details button:
// the technical words of a fault, which the text itself leaves out.
void showErrorBoxWithDetails(QWidget* owner, const QString& caption, const QString& text,
                             const QString& details);

} // namespace lum::qtui
