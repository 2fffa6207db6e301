/*
 * Checks the Russian texts shown when a file operation fails or a data folder cannot be used. File
 * rows compare the whole text from fileMessage(), which gets an opening phrase, a path, an errno
 * value and a read or write action. Folder rows hand a filled-in DataFolderError to
 * dataFolderMessage() and compare the first line exactly, then look for the advice on choosing
 * another folder anywhere in the text.
 */
#include "common/messages/data_folder_message.h"
#include "common/messages/file_causes.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace lum::messages {
namespace {

struct CauseCase {
    const char* name;
    int error;
    FileAction action;
    const char* message;
};
LUM_TEST_NAMED_ROWS(CauseCase)

class FileMessages : public testing::TestWithParam<CauseCase> {};

TEST_P(FileMessages, NameTheFileAndTheCause) {
    const CauseCase& c = GetParam();
    // The caller supplies the opening words, so they stay the same in the reading rows too; what
    // changes from row to row is the text after the colon.
    EXPECT_EQ(fileMessage("Не удалось сохранить файл", "/d/a.abc", c.error, c.action), c.message);
}

// One errno can need two texts: ENOENT is a missing folder when writing but a missing file when
// reading. Two values can also share one text, as ENOSPC and EDQUOT do. The EXDEV row expects the
// C library's English wording, so it depends on the locale the test runs in.
INSTANTIATE_TEST_SUITE_P(
    Errors, FileMessages,
    testing::Values(
        CauseCase{"NoFolderToWriteInto", ENOENT, FileAction::Write,
                  "Не удалось сохранить файл «/d/a.abc»: нет такой папки."},
        CauseCase{"NoFileToRead", ENOENT, FileAction::Read,
                  "Не удалось сохранить файл «/d/a.abc»: нет такого файла."},
        CauseCase{"NoRightToWrite", EACCES, FileAction::Write,
                  "Не удалось сохранить файл «/d/a.abc»: нет прав на запись."},
        CauseCase{"NoRightToRead", EPERM, FileAction::Read,
                  "Не удалось сохранить файл «/d/a.abc»: нет прав на чтение."},
        CauseCase{"DiskFull", ENOSPC, FileAction::Write,
                  "Не удалось сохранить файл «/d/a.abc»: диск заполнен."},
        CauseCase{"QuotaFull", EDQUOT, FileAction::Write,
                  "Не удалось сохранить файл «/d/a.abc»: диск заполнен."},
        CauseCase{"ReadOnlyDisk", EROFS, FileAction::Write,
                  "Не удалось сохранить файл «/d/a.abc»: диск только для чтения."},
        // Without words of its own, the system's text follows on a line of its own.
        CauseCase{"OtherErrorKeepsTheSystemsText", EXDEV, FileAction::Write,
                  "Не удалось сохранить файл «/d/a.abc»: ошибка записи.\nInvalid cross-device "
                  "link"}),
    test::caseName);

struct FolderCase {
    const char* name;
    datadir::DataFolderError error;
    const char* firstLine;
};
LUM_TEST_NAMED_ROWS(FolderCase)

class DataFolderMessages : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderMessages, SayWhichFolderWhyAndHowToChooseAnother) {
    const std::string m = dataFolderMessage(GetParam().error);
    // If the message had no line break, find() would return npos and substr() would take the whole
    // text.
    EXPECT_EQ(m.substr(0, m.find('\n')), GetParam().firstLine);
    EXPECT_NE(m.find("укажите её в переменной окружения LUMCRAFT8_DATA_DIR"), std::string::npos)
        << m;
}

// The rows without an errno expect a first line that the kind of problem and the path settle
// between them.
INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderMessages,
    testing::Values(
        FolderCase{"CannotCreate",
                   {"x", datadir::DataFolderProblem::CannotCreate, "/r/data", EACCES},
                   "Не удалось создать папку данных «/r/data»: нет прав на запись."},
        FolderCase{"FileInTheWay",
                   {"x", datadir::DataFolderProblem::NotAFolder, "/r/file"},
                   "Нельзя использовать папку данных «/r/file»: на её месте стоит файл, а не "
                   "папка."},
        FolderCase{"NoHome",
                   {"x", datadir::DataFolderProblem::NoFolder, "/opt/lum"},
                   "Нет папки для данных: в папку программы «/opt/lum» писать нельзя, а "
                   "домашняя папка (переменная HOME) не задана."}),
    test::caseName);

} // namespace
} // namespace lum::messages
