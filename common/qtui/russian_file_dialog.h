#pragma once

class QFileDialog;

namespace lum::qtui {

// Qt's file list writes dates and sizes in the system's locale, whatever the
// application's: under an English or C locale a Russian window would show
// "12/31/08 3:00 PM" and "1.2 KiB". This makes the dialog (Qt's own, not the
// desktop's) show them in the windows' language (Russian unless the windows
// speak English, `installLanguage`), as the rest of the window, each column
// as wide as its texts. Call it before the dialog is shown.
void showRussianDates(QFileDialog& dialog);

} // namespace lum::qtui
