/*
 * Checks the editor's texts in both languages. Russian is what the windows speak by default; an
 * EnglishWindows object switches them to English for as long as it lives, so its scope decides
 * which language a form or message is built in. The first tests read texts off live windows and
 * markers, the next saves one document under each language and compares the results, and a table
 * of messages is then built twice per row, first in Russian and then in English.
 */
#include "common/messages/data_folder_message.h"
#include "common/qtui/error_box.h"
#include "editor/area/rich_view_edit.h"
#include "editor/area/text_objects.h"
#include "editor/commands/captions.h"
#include "editor/commands/document_messages.h"
#include "editor/commands/field_values_file.h"
#include "editor/compiler/compiler.h"
#include "editor/imageeditor/pictogram_index.h"
#include "editor/imageeditor/picture_messages.h"
#include "editor/link/link_texts.h"
#include "editor/link/port_problem.h"
#include "editor/recovery/recovery_texts.h"
#include "editor/richtext/insertion_limits.h"
#include "editor/serial/comm_error.h"
#include "editor/window/field_values_dialog.h"
#include "editor/window/find_dialog.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"
#include "tests/support/window_texts.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The main window, its find and field values dialogs, in English and in
// Russian; the messages the plain libraries build for the windows; and
// documents the same whichever the windows speak.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

TEST(EditorWindowLanguage, EnglishShowsNoRussianButTheProductName) {
    // Comes before the windows, so that they are built with English already in force.
    const lum::test::EnglishWindows english;
    ASSERT_TRUE(english.loaded());
    test::FakePrompts prompts;
    TForm1 form{prompts};
    EXPECT_EQ(lum::test::russianTexts(form), "");
    TFindDialog find;
    EXPECT_EQ(lum::test::russianTexts(find), "");
    TFieldValuesDialog values(document::FieldValues{{"price", "12,50"}});
    EXPECT_EQ(lum::test::russianTexts(values), "");
    // Samples of the wording itself: a text that had merely gone missing would pass the checks
    // above.
    EXPECT_EQ(form.EffectCB->itemText(0), "Left");
    EXPECT_EQ(form.menuBar()->actions().first()->text(), "&File");
}

TEST(EditorWindowLanguage, RussianKeepsTheWindowsTexts) {
    test::FakePrompts prompts;
    TForm1 form{prompts};
    QStringList menus;
    // The whole list is compared, so a menu added, dropped or moved fails the test as well as a
    // changed word.
    for (const QAction* a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Файл", "&Правка", "&Вставка", "В&ыполнить"}));
    EXPECT_EQ(form.EffectCB->itemText(0), "Слева");
    EXPECT_EQ(form.EffectCB->toolTip(), "Режим вывода текста");
    EXPECT_EQ(form.PauseCB->itemText(0), "0,1 сек.");
    EXPECT_EQ(form.btnBlackOnRed->toolTip(), "Чёрный на красном фоне");
    EXPECT_EQ(form.rve->toolTip(),
              "Начните работу со вставки эффекта вывода, затем введите Ваш текст");
    TFindDialog find;
    EXPECT_EQ(find.windowTitle(), "Найти");
}

// A marker shows its entries in the windows' language; the document keeps
// them as they stand, and an entry of the document's own shows as it is.
TEST(EditorWindowLanguage, MarkersShowEnglishAndKeepTheirEntries) {
    const lum::test::EnglishWindows english;
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Effect, "В.Слева"), "Out.Left");
    // The prefix, the decimal comma and the unit all change for display: "П.0,5 сек." becomes
    // "P.0.5 s".
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Pause, "П.0,5 сек."), "P.0.5 s");
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Speed, "С.10"), "Sp.10");
    // Without the "В." prefix this is not an entry as the editor writes it, so it passes through
    // although the word itself is a known one.
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Effect, "Слева"), "Слева");
    // The prefix is known but the entry is not, and then the prefix stays Russian too: a text is
    // translated whole or left alone.
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Effect, "В.Своё"), "В.Своё");
}

// The same commands write the same document in either language.
TEST(EditorWindowLanguage, DocumentsAreTheSameInBothLanguages) {
    // Keeps the document in memory beside the bytes of its file, so a difference in either shows.
    struct Saved {
        document::Document document;
        std::string file;
    };
    // Builds a new form at each call, so its menus and boxes take the language in force at that
    // moment, and then gives the same commands whatever that language is.
    const auto saved = [](const std::filesystem::path& file) {
        test::FakePrompts prompts;
        TForm1 form{prompts};
        for (const MarkerKind kind : effectprogram::kAllMarkerKinds)
            form.insertAction(kind)->trigger();
        form.EffectClearCB->setCurrentIndex(5);
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to have the choice handled as a user's.
        emit form.EffectClearCB->activated(5);
        // Queued before the save, which takes the file's path from the faked prompt.
        prompts.saveChoices.push_back(file);
        EXPECT_TRUE(form.mitSaveClick());
        return Saved{form.rve->toDocument(), lum::test::readFile(file)};
    };
    const lum::test::TempDir dir;
    const Saved russian = saved(dir.path() / "ru.abc");
    // Optional because it is filled inside the block below, whose end puts the windows back into
    // Russian, and read after it.
    std::optional<Saved> english;
    {
        const lum::test::EnglishWindows inEnglish;
        english = saved(dir.path() / "en.abc");
    }
    // Two empty files would count as the same, so the comparison needs this first.
    EXPECT_FALSE(russian.file.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the short note and not both files.
    EXPECT_TRUE(russian.file == english->file) << "the files differ";
    EXPECT_EQ(russian.document, english->document);
    const auto& marker = std::get<document::MarkerItem>(english->document.paragraphs[0].items[0]);
    // The entry stored under English windows is still the Russian one; English is a matter of
    // display.
    EXPECT_EQ(marker.entries[0], "В.Слева");
}

// A message a window of the editor can show, built by a plain library, and
// the words it has always had under Russian.
struct Message {
    std::string name;
    // A function and not a finished text, because the test calls it once under each language.
    std::function<std::string()> build;
    std::string russian;
};
LUM_TEST_NAMED_ROWS(Message)

document::DocumentError documentError(document::DocumentFault fault) {
    // The word "fault" stands in for the error's own text. It appears in none of the expected
    // messages, which shows that they are put together from the structured fault.
    return document::DocumentError("fault", fault);
}

// The upload message below quotes the error's own words, so they are taken from the same error. It
// must stay above the table: objects in one source file are initialized in the order they are
// defined, and a table row appends this string.
const std::string kPortInUseWhat = serial::EComError(EBUSY, "CreateFile").what();

// The errors are made by hand from codes such as ENOENT and ENOSPC, so no row needs a missing
// folder or a full disk.
const Message kMessages[] = {
    {"DocumentIntoMissingFolder",
     [] {
         return saveFailedMessage("/no/such/a.abc",
                                  documentError(document::DocumentFault::system(
                                      document::DocumentProblem::CannotWrite, ENOENT)))
             .text;
     },
     "Не удалось сохранить файл «/no/such/a.abc»: нет такой папки."},
    {"DocumentNotJson",
     [] {
         document::DocumentFault f(document::DocumentProblem::NotJson);
         f.line = 3;
         f.column = 7;
         return openFailedMessage("/tmp/a.abc", documentError(f)).text;
     },
     "Не удалось открыть файл «/tmp/a.abc»: файл не в формате JSON: строка 3, столбец 7."},
    {"DocumentValueOutOfRange",
     [] {
         auto f = document::DocumentFault::wrong(document::ContentProblem::OutOfRange);
         // Places count from 0 and are shown from 1: paragraph 0, item 1 reads "Абзац 1, элемент
         // 2". The field "selected" gets a readable name.
         f.at = {document::DocumentPlace::Part::Paragraphs, 0, 1, "selected"};
         f.value = "99";
         f.min = -1;
         f.max = 19;
         return contentFaultText(f);
     },
     "Абзац 1, элемент 2, выбранный пункт: значение 99 вне допустимых −1…19"},
    {"DocumentReadOnly", [] { return readOnlyFileText("/tmp/a.abc"); },
     "Файл \"/tmp/a.abc\" только для чтения, документ в него не сохранён. Сохраните документ под "
     "другим именем: \"Сохранить как\"."},
    {"RecoveryCopyOnFullDisk",
     [] {
         return recovery::copyFailedText(recovery::RecoveryError(
             recovery::RecoveryProblem::CannotWrite, "/data/recovery/1-ab.abc", ENOSPC));
     },
     "Копия несохранённого документа для восстановления после сбоя не записана: не удалось "
     "записать файл «/data/recovery/1-ab.abc»: диск заполнен."},
    {"RecoveryCopySize", [] { return recovery::sizeText(1536); }, "1,5 КБ"},
    {"DataFolderIsAFile",
     [] {
         return messages::dataFolderMessage(datadir::DataFolderError(
             "fault", datadir::DataFolderProblem::NotAFolder, "/home/u/data"));
     },
     "Нельзя использовать папку данных «/home/u/data»: на её месте стоит файл, а не папка.\n\nВ "
     "папке данных хранятся cmpres8.dat, cmpres.bak и sensor.ini. Чтобы выбрать другую папку, "
     "укажите её в переменной окружения LUMCRAFT8_DATA_DIR и запустите программу снова."},
    {"PictureTooLarge",
     [] {
         return imageeditor::pictureProblemCause(image::ImageError("fault", {100000, 100000}));
     },
     "рисунок слишком велик: 100000 на 100000 точек"},
    {"PictureInsertionTooLarge",
     [] {
         document::DocumentLimits limits;
         // Lowered to a small limit; the message shows it with its thousands set apart.
         limits.picturePixels = 1000;
         return richtext::refusalText(document::DocumentBound::PicturePixels, limits);
     },
     "Рисунок не вставлен: в нём больше 1 000 точек, а такой документ нельзя было бы открыть."},
    {"GalleryIndexBadLine",
     [] {
         // The line has two fields where four are needed, so parsing throws and the exception's
         // text is the message. It is parsed anew at each call, which lets the text follow the
         // language.
         try {
             imageeditor::parsePictogramIndex("a.bmp|x\n");
         } catch (const imageeditor::PictogramIndexError& e) {
             return std::string(e.what());
         }
         // Reached if parsing accepts the line; the result then differs from the expected text and
         // the row fails.
         return std::string();
     },
     "строка 1: нужно четыре поля через \"|\", а их 2"},
    {"CheckFieldWithoutValue",
     [] { return compiler::logLine(compiler::DocumentError::NoFieldValue, "price"); },
     "[Ошибка] Нет значения поля price. См. выделенное."},
    {"CheckProgramTooLarge",
     [] { return compiler::logLine(compiler::DocumentError::ProgramTooLarge); },
     "[Предупреждение] Программа занимает более 1081344 байт, а в памяти табло помещается не "
     "более 540672 байт: ни табло, ни эмулятор её не покажут. Сократите исходный текст."},
    {"FieldValueWithControlCharacters", [] { return fieldValueProblem("price", "a\nb"); },
     "Значение поля price содержит управляющие символы (перевод строки, табуляцию и т. п.)."},
    {"UploadPortInUse",
     [] {
         // make_exception_ptr wraps the error without a throw, as the function takes a caught
         // exception.
         return link::DescribePortErrorRussian(
             "/dev/ttyUSB0", std::make_exception_ptr(serial::EComError(EBUSY, "CreateFile")),
             std::nullopt);
     },
     "Порт /dev/ttyUSB0 занят другой программой.\n\nПодробности: " + kPortInUseWhat},
    {"UploadWritesLate", [] { return link::texts::TimedOutWrites(3, true, false); },
     "Передача окончена, но линия задерживала данные: записей в порт, не завершившихся вовремя: "
     "3.\n\nИзделие могло получить повреждённую программу. Повторите загрузку данных."},
    {"UploadProgramUnreadable",
     [] {
         // Filled in as a read that failed would leave it: the status says that it failed, and the
         // error number picks the reason, EACCES giving the missing right to read.
         link::ProgramFile file;
         file.status = link::ProgramFile::Status::Failed;
         file.errorNumber = EACCES;
         return link::texts::UnreadableProgram("/data/cmpres8.dat", file);
     },
     "Не удалось прочитать результат проверки исходного текста /data/cmpres8.dat: нет прав на "
     "чтение."},
    {"UnexpectedFailure",
     [] { return qtui::unexpectedErrorMessage("lumcraft8", "std::bad_alloc").text.toStdString(); },
     "Непредвиденная ошибка: программа не может продолжить работу и будет закрыта."},
};

class EditorMessageLanguage : public testing::TestWithParam<Message> {};

TEST_P(EditorMessageLanguage, RussianAsAlwaysEnglishWithoutRussian) {
    // Has to run before the English object below exists, while the windows' language is still
    // Russian.
    EXPECT_EQ(GetParam().build(), GetParam().russian);
    const lum::test::EnglishWindows english;
    ASSERT_TRUE(english.loaded());
    // Built again, not reused: the text made above is already Russian. The English wording itself
    // is not compared, so a row needs no second text.
    const std::string shown = GetParam().build();
    EXPECT_FALSE(lum::test::hasRussianBesidesProductName(QString::fromStdString(shown))) << shown;
}

INSTANTIATE_TEST_SUITE_P(Messages, EditorMessageLanguage, testing::ValuesIn(kMessages),
                         lum::test::caseName);

} // namespace
} // namespace lum::editor
