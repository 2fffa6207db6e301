#pragma once

// Marks a plain library's text (a UTF-8 string literal, Russian as the
// windows show it) as one the windows translate. It expands to the text
// itself, so plain code and files never see another language; `lupdate`
// reads it as QT_TRANSLATE_NOOP (`-tr-function-alias
// QT_TRANSLATE_NOOP+=LUM_TR_NOOP`), and a window shows the text through
// `qtui::translated` with the same context.
#define LUM_TR_NOOP(context, text) text
