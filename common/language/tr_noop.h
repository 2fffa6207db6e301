#pragma once

// Marks a plain library's text (a UTF-8 string literal, Russian as the
// windows show it) as one the windows translate. It expands to the text
// itself, so the text as written is what files and lumtool get; `lupdate`
// reads it as QT_TRANSLATE_NOOP (`-tr-function-alias
// QT_TRANSLATE_NOOP+=LUM_TR_NOOP`), and a window shows the text through
// `qtui::translated` with the same context, plain code through
// `language::translatedText` (`translation.h`, which also has LUM_TR).
#define LUM_TR_NOOP(context, text) text
