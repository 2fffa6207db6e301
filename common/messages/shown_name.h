#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A name read from a file that anyone could have written (the recent
// documents of the settings, the name file of a recovery copy) as a window
// shows it. Shown as written, such a name could stretch a menu across the
// screen, or reverse itself with a bidirectional control ("Привет\u202Ecba."
// reads "Привет cba."): here every character stays visible and in order.
namespace lum::messages {

// The name of a document or picture with no file yet, in every caption and
// list that names one (the editor's, the image editor's, the recovery list).
inline constexpr std::string_view kUnnamed = "Unnamed";

// Menus and their items.
inline constexpr std::size_t kMenuNameLength = 80;
// Questions, lists and tool tips.
inline constexpr std::size_t kQuestionNameLength = 160;

// `name` (UTF-8) as shown: a malformed sequence as U+FFFD, a control
// character as its picture (U+2400…, "␊" for a line break), a bidirectional
// control or mark as its code in brackets ("[U+202E]"), and a name longer
// than `length` characters with its middle cut out and "…" in its place,
// so both the beginning and the file's own name stay.
std::string shownName(std::string_view name, std::size_t length);

} // namespace lum::messages
