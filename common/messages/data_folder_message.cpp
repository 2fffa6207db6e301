/*
 * Turns a data folder failure into one text: the switch picks the sentence for the problem, and
 * the advice on choosing another folder is appended after it whatever the case.
 */
#include "common/messages/data_folder_message.h"

#include "common/language/translation.h"
#include "common/messages/file_causes.h"

namespace lum::messages {

std::string dataFolderMessage(const datadir::DataFolderError& e) {
    std::string m;
    switch (e.problem()) {
    case datadir::DataFolderProblem::NoFolder:
        m = language::filled(LUM_TR("DataFolderMessage",
                                    "Нет папки для данных: в папку программы %1 писать нельзя, а "
                                    "домашняя папка (переменная HOME) не задана."),
                             {quoted(e.folder())});
        break;
    case datadir::DataFolderProblem::CannotCreate:
        // Write makes ENOENT read as a missing folder, not a missing file. EACCES gives its own
        // cause and no detail; an errno without words gives the general write error with the
        // system's text on the next line.
        m = fileMessage(LUM_TR("DataFolderMessage", "Не удалось создать папку данных"), e.folder(),
                        causeOf(e.error(), FileAction::Write),
                        hasOwnWords(e.error()) ? std::string() : systemText(e.error()));
        break;
    case datadir::DataFolderProblem::NotAFolder:
        // The cause is given as text here, so e.error() is not consulted.
        m = fileMessage(LUM_TR("DataFolderMessage", "Нельзя использовать папку данных"), e.folder(),
                        LUM_TR("DataFolderMessage", "на её месте стоит файл, а не папка"));
        break;
    }
    return m + language::filled(LUM_TR("DataFolderMessage",
                                       "\n\nВ папке данных хранятся cmpres8.dat, cmpres.bak и "
                                       "sensor.ini. Чтобы выбрать другую папку, укажите её в "
                                       "переменной окружения %1 и запустите программу снова."),
                                {datadir::kDataDirVariable});
}

} // namespace lum::messages
