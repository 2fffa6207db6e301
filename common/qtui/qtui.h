#pragma once

#include <QRect>

class QApplication;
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

// `frame` moved the least needed to lie inside `area`; a frame larger than
// the area keeps its size and is aligned at the area's top-left corner.
QRect keptInside(QRect frame, QRect area);

// Moves a top-level window so that its frame lies inside the available area
// (without panels and docks) of the screen it stands on most.
void keepOnScreen(QWidget& window);

} // namespace lum::qtui
