#include "common/effectprogram/marker_kinds.h"
#include "common/qtui/error_box.h"
#include "common/qtui/qstring.h"
#include "common/qtui/qtui.h"
#include "common/qtui/russian_file_dialog.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

namespace lum::qtui {
namespace {

struct Placement {
    QRect frame;
    QRect expected;
};
using Row = test::Named<Placement>;

class KeptInside : public testing::TestWithParam<Row> {};

// The available area of a 1600 x 900 screen with a 40-pixel panel at the top.
const QRect kArea(0, 40, 1600, 860);

TEST_P(KeptInside, MovesTheLeastNeeded) {
    EXPECT_EQ(keptInside(GetParam().value.frame, kArea), GetParam().value.expected);
}

const Row kPlacements[] = {
    {"InsideStaysPut", {{100, 100, 500, 300}, {100, 100, 500, 300}}},
    {"PastTheRightEdge", {{1400, 100, 500, 300}, {1100, 100, 500, 300}}},
    {"BelowTheBottom", {{100, 800, 500, 300}, {100, 600, 500, 300}}},
    {"UnderThePanel", {{100, 0, 500, 300}, {100, 40, 500, 300}}},
    {"LeftOfTheScreen", {{-100, 100, 500, 300}, {0, 100, 500, 300}}},
    {"LargerThanTheAreaAlignsTopLeft", {{300, 300, 2000, 1000}, {0, 40, 2000, 1000}}},
};

INSTANTIATE_TEST_SUITE_P(Frames, KeptInside, testing::ValuesIn(kPlacements), test::caseName);

TEST(RussianTranslations, StandardButtonsSpeakRussian) {
    ASSERT_TRUE(installRussianTranslations(*qApp)) << "qt6-translations-l10n is not installed";
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&'), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove('&'), QStringLiteral("Нет"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
}

// Under an English or C locale (as the tests run) the windows still write
// months, days, dates and the file dialogs' texts in Russian.
TEST(RussianTranslations, CalendarsAndDatesSpeakRussian) {
    ASSERT_TRUE(installRussianTranslations(*qApp));
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().standaloneMonthName(7), QStringLiteral("июль"));
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("пн"));
    EXPECT_EQ(QLocale().toString(QDate(2008, 7, 31), QLocale::ShortFormat),
              QStringLiteral("31.07.2008"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
              QStringLiteral("Папка"));
}

TEST(RussianTranslations, FileDialogsWriteDatesInRussian) {
    ASSERT_TRUE(installRussianTranslations(*qApp));
    const test::TempDir dir;
    test::writeFile(dir.path() / "a.abc", std::string(2048, 'x'));
    const QDateTime july(QDate(2008, 7, 31), QTime(15, 4));
    {
        QFile file(QString::fromStdString((dir.path() / "a.abc").string()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(july, QFileDevice::FileModificationTime));
    }
    QFileDialog dialog(nullptr, {}, QString::fromStdString(dir.path().string()));
    showRussianDates(dialog);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // The list is filled by Qt's file watcher thread; wait for the file.
    QModelIndex name;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto found = model->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                        QStringLiteral("a.abc"), 1, Qt::MatchExactly);
        if (!found.isEmpty())
            name = found.first();
        return name.isValid();
    }));
    EXPECT_EQ(model->index(name.row(), 3, name.parent()).data().toString(),
              QStringLiteral("31.07.2008 15:04"));
    EXPECT_EQ(model->index(name.row(), 1, name.parent()).data().toString(),
              QStringLiteral("2,0 кБ"));
}

// Qt sizes the columns for English samples; the Russian type of a text file
// ("Текстовый документ") and a date with its four-digit year are wider.
TEST(RussianTranslations, FileDialogsShowTheRussianColumnsWhole) {
    ASSERT_TRUE(installRussianTranslations(*qApp));
    const test::TempDir dir;
    test::writeFile(dir.path() / "a.txt", "text");
    test::writeFile(dir.path() / "b.abc", "{}");
    QFileDialog dialog(nullptr, {}, QString::fromStdString(dir.path().string()));
    showRussianDates(dialog);
    dialog.show();
    // QTreeView hides the hint its base offers.
    QAbstractItemView* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QHeaderView* header = static_cast<QTreeView*>(view)->header();
    const QAbstractItemModel* model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }));
    for (int column : {1, 2, 3}) {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return header->sectionSize(column) >= view->sizeHintForColumn(column);
        })) << "column "
            << column << ": " << header->sectionSize(column) << " < "
            << view->sizeHintForColumn(column);
    }
    // The dialog has grown to show the columns without scrolling, and the
    // places whole.
    EXPECT_TRUE(QTest::qWaitFor([&] { return header->length() <= view->viewport()->width(); }))
        << header->length() << " > " << view->viewport()->width();
    const auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    EXPECT_LE(places->sizeHintForColumn(0), places->viewport()->width());
}

// A view into a longer text: exactly its characters, Cyrillic whole, the
// bytes after it left out.
TEST(ToQString, TakesTheWholeViewAndOnlyIt) {
    constexpr std::string_view kLine = "Ошибка E1: нет текста";
    EXPECT_EQ(toQString(kLine.substr(0, kLine.find(':'))), QStringLiteral("Ошибка E1"));
    EXPECT_EQ(toQString(std::string("табло")), QStringLiteral("табло"));
    EXPECT_TRUE(toQString({}).isEmpty());
}

struct BoxCase {
    std::string name;
    ErrorMessage message;
    QMessageBox::Icon icon;
};
LUM_TEST_NAMED_ROWS(BoxCase)

class ErrorBox : public testing::TestWithParam<BoxCase> {};

// Every window's failures look alike: the caption and the text, OK, the
// icon of the level, and the details behind their button only when there
// are some.
TEST_P(ErrorBox, ShowsTheMessageWithTheIconOfItsLevel) {
    QString caption, text, details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        caption = box->windowTitle();
        text = box->text();
        details = box->detailedText();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    poll.start(0);
    showErrorBox(nullptr, GetParam().message);
    EXPECT_EQ(caption, GetParam().message.caption);
    EXPECT_EQ(text, GetParam().message.text);
    EXPECT_EQ(details, GetParam().message.details);
    EXPECT_EQ(icon, GetParam().icon);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ErrorBox,
    testing::Values(BoxCase{"error",
                            {QStringLiteral("Ошибка"), QStringLiteral("Файл не открыт.")},
                            QMessageBox::Critical},
                    BoxCase{"error with details",
                            {QStringLiteral("Ошибка"), QStringLiteral("Документ повреждён."),
                             QStringLiteral("paragraphs[0]: not an object")},
                            QMessageBox::Critical},
                    BoxCase{"warning",
                            {QStringLiteral("Восстановление документа"),
                             QStringLiteral("Копия не записана."),
                             {},
                             ErrorLevel::Warning},
                            QMessageBox::Warning}),
    test::caseName);

// Under Russian a marked text is shown as it stands, byte for byte.
TEST(Translated, WithoutEnglishIsTheTextItself) {
    constexpr std::string_view kEntry = "Сдвигом влево";
    EXPECT_EQ(translated("MarkerKinds", kEntry), toQString(kEntry));
    EXPECT_EQ(translated("NoSuchContext", "Пауза"), QStringLiteral("Пауза"));
}

// Every text of the marker kinds' table, which the value bar, the insert
// menu and the markers show, has its English under the table's context.
TEST(Translated, EveryMarkerKindTextHasItsEnglish) {
    const std::unique_ptr<QTranslator> english = englishTranslator();
    ASSERT_NE(english, nullptr) << "the English translation is not built in";
    QCoreApplication::installTranslator(english.get());
    const auto expectEnglish = [](std::string_view text) {
        const QString shown = translated("MarkerKinds", text);
        for (const QChar c : shown)
            EXPECT_FALSE(c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
                << std::string(text) << " shows as " << shown.toStdString();
    };
    for (const auto kind : effectprogram::kAllMarkerKinds) {
        const auto& info = effectprogram::markerKindInfo(kind);
        expectEnglish(info.title);
        expectEnglish(info.hint);
        expectEnglish(info.prefix);
        for (std::size_t i = 0; i < info.entryCount; ++i)
            expectEnglish(info.entry(i));
    }
    EXPECT_EQ(translated("MarkerKinds", "Сдвигом влево"), QStringLiteral("Scroll left"));
    QCoreApplication::removeTranslator(english.get());
}

} // namespace
} // namespace lum::qtui
