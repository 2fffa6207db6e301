#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lum::qtui {

// How grave a failure is: an error stops what the user asked for; a
// warning tells of a failure the program works on without (recovery copies
// that cannot be written, a transfer that did not reach every sign).
enum class ErrorLevel { Error, Warning };

// What an error box says: its caption, the text in the user's words and,
// when not empty, the technical words of the fault behind the box's details
// button.
struct ErrorMessage {
    QString caption;
    QString text;
    QString details = {};
    ErrorLevel level = ErrorLevel::Error;
};

// Every window shows its failures through one of these, owned by `owner`,
// so that tests can put a recorder in place of the modal box.
using ErrorPrompt = std::function<void(QWidget* owner, const ErrorMessage& message)>;

// The windows' error box, the ErrorPrompt they start with: modal, the error
// icon (the warning icon for a warning) and OK.
void showErrorBox(QWidget* owner, const ErrorMessage& message);

// What a window program says when a failure it did not expect ends it:
// `program`'s name as the caption, that it ends in the windows' language,
// and the failure's own (English) words behind the details button.
ErrorMessage unexpectedErrorMessage(const QString& program, const char* what);

} // namespace lum::qtui
