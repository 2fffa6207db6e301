#include "editor/link/link_texts.h"

#include "common/messages/file_causes.h"

namespace lum::link::texts {

namespace {

std::string Duration(std::chrono::seconds s) {
    const long long m = s.count() / 60;
    const long long r = s.count() % 60;
    return std::to_string(m) + ":" + (r < 10 ? "0" : "") + std::to_string(r);
}

} // namespace

std::string UnreadableProgram(const std::string& path, const ProgramFile& file) {
    // A pipe or a device has no errno: nothing went wrong but its kind.
    const std::string cause = file.errorNumber == 0
                                  ? std::string("это не обычный файл")
                                  : messages::causeOf(file.errorNumber, messages::FileAction::Read);
    return "Не удалось прочитать результат проверки исходного текста " + path + ": " + cause + ".";
}

std::string Progress(const TransferSnapshot& s) {
    if (!s.portOpen)
        return "Открытие порта...";
    const std::string count = std::to_string(s.sent) + "/" + std::to_string(s.total);
    if (s.stalled)
        return "Линия стоит! " + std::to_string(s.sent) + " байт";
    std::string text = count + " байт";
    if (s.timeLeft)
        text += ", " + Duration(*s.timeLeft);
    return text;
}

std::string ProgressInFull(const TransferSnapshot& s) {
    if (!s.portOpen)
        return "Открытие порта...";
    std::string text =
        "Передано " + std::to_string(s.sent) + " из " + std::to_string(s.total) + " байт";
    if (s.stalled)
        return text + ". Линия не принимает данные.";
    if (s.timeLeft)
        text += ", осталось " + Duration(*s.timeLeft);
    return text;
}

std::string TimedOutWrites(std::size_t count, bool program, bool stopped) {
    std::string text = std::string(stopped ? "Передача остановлена. Пока она шла, линия "
                                             "задерживала данные"
                                           : "Передача окончена, но линия задерживала данные") +
                       ": записей в порт, не завершившихся вовремя: " + std::to_string(count) +
                       ".\n\n";
    if (program)
        return text + "Изделие могло получить повреждённую программу. Повторите загрузку "
                      "данных.";
    return text + "Часы изделия могли быть установлены неверно. Повторите установку часов.";
}

} // namespace lum::link::texts
