#pragma once

#include "common/qtui/qtui.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTranslator>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

// The windows' texts as a user sees them, and the windows made in English:
// what the language tests of each window share.
namespace lum::test {

// The windows made while it lives speak English, as `qtui::installLanguage`
// makes them for a program; at its end they speak Russian again.
class EnglishWindows {
public:
    EnglishWindows() : english_(qtui::englishTranslator()) {
        if (english_)
            QCoreApplication::installTranslator(english_.get());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qtui::setWindowsLanguage(language::Language::English);
    }
    ~EnglishWindows() {
        if (english_)
            QCoreApplication::removeTranslator(english_.get());
        QLocale::setDefault(saved_);
        qtui::setWindowsLanguage(savedLanguage_);
    }
    EnglishWindows(const EnglishWindows&) = delete;
    EnglishWindows& operator=(const EnglishWindows&) = delete;

    bool loaded() const { return english_ != nullptr; }

private:
    QLocale saved_;
    language::Language savedLanguage_ = qtui::windowsLanguage();
    std::unique_ptr<QTranslator> english_;
};

// One text a window shows, and where it stands ("QLabel Label1: text").
struct ShownText {
    std::string where;
    QString text;
};

// Every text `window` and the widgets and actions inside it show: window
// titles, labels, buttons, group titles, menu titles and items, value box
// entries, field contents and their hints, table headers, tool tips. Texts
// a user typed or opened (a document, the check's log) are not among them.
inline std::vector<ShownText> shownTexts(const QWidget& window) {
    std::vector<ShownText> shown;
    auto add = [&shown](const QObject& o, const char* what, const QString& text) {
        if (!text.isEmpty())
            shown.push_back({std::string(o.metaObject()->className()) + " " +
                                 o.objectName().toStdString() + " " + what,
                             text});
    };
    std::vector<const QWidget*> widgets{&window};
    for (const QWidget* w : window.findChildren<QWidget*>())
        widgets.push_back(w);
    for (const QWidget* w : widgets) {
        if (w->isWindow())
            add(*w, "title", w->windowTitle());
        add(*w, "tool tip", w->toolTip());
        if (const auto* l = qobject_cast<const QLabel*>(w))
            add(*w, "text", l->text());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            add(*w, "text", b->text());
        if (const auto* g = qobject_cast<const QGroupBox*>(w))
            add(*w, "title", g->title());
        if (const auto* m = qobject_cast<const QMenu*>(w))
            add(*w, "title", m->title());
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            add(*w, "text", e->text());
            add(*w, "placeholder", e->placeholderText());
        }
        if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(*w, "entry", c->itemText(i));
        }
        if (const auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
            for (int i = 0; i < v->model()->columnCount(); ++i)
                add(*w, "header", v->model()->headerData(i, Qt::Horizontal).toString());
        }
    }
    for (const QAction* a : window.findChildren<QAction*>()) {
        add(*a, "text", a->text());
        add(*a, "tool tip", a->toolTip());
    }
    return shown;
}

// Whether `text` holds a Cyrillic letter besides the product's name, which
// every caption keeps as it stands.
inline bool hasRussianBesidesProductName(QString text) {
    text.remove(QStringLiteral("Светоряд"));
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    }
    return false;
}

// The shown texts of `window` that still hold Russian, one a line, for a
// failure message; empty when there are none.
inline std::string russianTexts(const QWidget& window) {
    std::string found;
    for (const ShownText& t : shownTexts(window)) {
        if (hasRussianBesidesProductName(t.text))
            found += t.where + ": " + t.text.toStdString() + "\n";
    }
    return found;
}

} // namespace lum::test
