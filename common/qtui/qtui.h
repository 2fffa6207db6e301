#pragma once

#include "common/language/interface_language.h"

#include <QRect>
#include <memory>

class QApplication;
class QTranslator;
class QWidget;

// What every window of the three programs shares.
namespace lum::qtui {

// Loads Qt's own Russian translations, so that the standard dialogs inside
// our Russian windows (colour, file, find, message boxes) say "Отмена", "Да"
// and "Нет" too, with the few texts of the file dialogs they lack; makes
// Russian the locale of every widget, so calendars and dates read
// "июль 2008", "пн". Returns false when Qt's translations are not installed;
// the dialogs then speak English.
bool installRussianTranslations(QApplication& app);

// The windows' English texts (built from translations/lumcraft8_en.ts into
// the program); null only if the program was built without them.
std::unique_ptr<QTranslator> englishTranslator();

// Makes every window made afterwards speak `language`: under Russian, Qt's
// Russian translations as above (the windows' own texts are written in
// Russian); under English, our English texts and English dates, Qt's
// dialogs speaking their own English, and the plain libraries' texts built
// whole translated too (setWindowsLanguage). Call it before any window is
// made.
// Returns false when a translation could not be loaded.
bool installLanguage(QApplication& app, language::Language language);

// The language installLanguage made the windows speak (Russian before it),
// for what a window picks rather than translates: the gallery shows each
// pictogram's name in that language. Tests that make windows in English set
// it for their time (`tests/support/window_texts.h`). Setting it also sets
// the plain libraries' translator (`language::setTranslator`): Qt's
// translation under English, none under Russian, whose texts are the
// sources.
language::Language windowsLanguage();
void setWindowsLanguage(language::Language language);

// `frame` moved the least needed to lie inside `area`; a frame larger than
// the area keeps its size and is aligned at the area's top-left corner.
QRect keptInside(QRect frame, QRect area);

// Moves a top-level window so that its frame lies inside the available area
// (without panels and docks) of the screen it stands on most.
void keepOnScreen(QWidget& window);

} // namespace lum::qtui
