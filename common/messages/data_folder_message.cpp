#include "common/messages/data_folder_message.h"

#include "common/messages/file_causes.h"

namespace lum::messages {

std::string dataFolderMessage(const datadir::DataFolderError& e) {
    std::string m;
    switch (e.problem()) {
    case datadir::DataFolderProblem::NoFolder:
        m = "Нет папки для данных: в папку программы " + quoted(e.folder()) +
            " писать нельзя, а домашняя папка (переменная HOME) не задана.";
        break;
    case datadir::DataFolderProblem::CannotCreate:
        m = fileMessage("Не удалось создать папку данных", e.folder(),
                        causeOf(e.error(), FileAction::Write),
                        hasOwnWords(e.error()) ? std::string() : systemText(e.error()));
        break;
    case datadir::DataFolderProblem::NotAFolder:
        m = fileMessage("Нельзя использовать папку данных", e.folder(),
                        "на её месте стоит файл, а не папка");
        break;
    }
    return m +
           "\n\nВ папке данных хранятся cmpres8.dat, cmpres.bak и sensor.ini. Чтобы "
           "выбрать другую папку, укажите её в переменной окружения " +
           std::string(datadir::kDataDirVariable) + " и запустите программу снова.";
}

} // namespace lum::messages
