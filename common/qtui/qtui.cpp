/*
 * Sets the language of the Qt windows and keeps windows on the screen. Choosing a language first
 * records it and sets the plain libraries' translator, then sets the default locale and installs
 * Qt translators that the application owns. The chosen language is one value shared by the whole
 * process.
 */
#include "common/qtui/qtui.h"

#include "common/language/translation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

namespace lum::qtui {

namespace {

// Texts of Qt's file dialogs that Qt's own Russian translations lack: Qt 6
// moved them to a context of their own that the translations do not hold yet.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No file is loaded here, so the base class would report itself empty although it has texts to
    // give.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string tells Qt to go on to the next translator; a source text absent from the
        // table gives one as well.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> texts = {
            {"Folder", QStringLiteral("Папка")},       {"File", QStringLiteral("Файл")},
            {"%1 File", QStringLiteral("Файл %1")},    {"Drive", QStringLiteral("Диск")},
            {"Shortcut", QStringLiteral("Ярлык")},     {"Alias", QStringLiteral("Ярлык")},
            {"Unknown", QStringLiteral("Неизвестно")},
        };
        return texts.value(QByteArray(source));
    }
};

} // namespace

bool installRussianTranslations(QApplication& app) {
    // Month and day names, dates and numbers in Russian whatever the system's
    // locale: calendars, date fields and file lists are part of a Russian
    // window.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Qt asks the translator installed last first, so the qtbase file below takes precedence and
    // this one fills its gaps. It stays installed even if that file fails to load.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

std::unique_ptr<QTranslator> englishTranslator() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/lumcraft8_en.qm")))
        return nullptr;
    return translator;
}

namespace {
language::Language shownLanguage = language::Language::Russian;
} // namespace

language::Language windowsLanguage() {
    return shownLanguage;
}

void setWindowsLanguage(language::Language language) {
    shownLanguage = language;
    if (language == language::Language::Russian) {
        language::setTranslator({});
        return;
    }
    // QCoreApplication::translate is safe from any thread, as the
    // translator must be.
    language::setTranslator([](const char* context, const char* text) {
        return QCoreApplication::translate(context, text).toStdString();
    });
}

bool installLanguage(QApplication& app, language::Language language) {
    // Done before anything is loaded, so the language is switched even when this function returns
    // false.
    setWindowsLanguage(language);
    if (language == language::Language::Russian)
        return installRussianTranslations(app);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::unique_ptr<QTranslator> english = englishTranslator();
    if (!english)
        return false;
    // Until here an early return frees the translator; from here the application deletes it, so
    // the unique_ptr must let go.
    english->setParent(&app);
    return QCoreApplication::installTranslator(english.release());
}

// Left and top are corrected last so that they win when the frame is too large. With an area from
// 0 to 99 and a frame 120 wide at 50, the right edge moves from 169 to 99, the left becomes -20,
// and the last step puts it at 0.
QRect keptInside(QRect frame, QRect area) {
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

void keepOnScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    // No screen is found when the centre lies outside all of them; the window's own screen then
    // serves.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect kept = keptInside(frame, screen->availableGeometry());
    // The shift is measured between frames and added to pos(), which for a top-level window also
    // counts the frame.
    if (kept != frame)
        window.move(window.pos() + (kept.topLeft() - frame.topLeft()));
}

} // namespace lum::qtui
