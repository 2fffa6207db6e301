/*
 * Builds the link window's sentences that carry byte counts, times, a path or a cause, by filling
 * translated templates with values already turned to text. The functions share no state: they work
 * from a snapshot or plain values and return a new string. Both progress texts put an unopened
 * port before anything else, but part ways on a stall: the short one swaps its whole text, the
 * full one keeps the counts and adds to them.
 */
#include "editor/link/link_texts.h"

#include "common/messages/file_causes.h"

namespace lum::link::texts {

namespace {

// Minutes are not folded into hours, and only the seconds are padded: 1245 s gives "20:45", 65 s
// gives "1:05" and 3600 s gives "60:00".
std::string Duration(std::chrono::seconds s) {
    const long long m = s.count() / 60;
    const long long r = s.count() % 60;
    return std::to_string(m) + ":" + (r < 10 ? "0" : "") + std::to_string(r);
}

} // namespace

std::string SentOf(std::size_t sent, std::size_t total) {
    return language::filled(LUM_TR("LinkTexts", "Передано %1 из %2 байт"),
                            {std::to_string(sent), std::to_string(total)});
}

std::string UnreadableProgram(const std::string& path, const ProgramFile& file) {
    // A pipe or a device has no errno: nothing went wrong but its kind.
    const std::string cause = file.errorNumber == 0
                                  ? LUM_TR("LinkTexts", "это не обычный файл")
                                  : messages::causeOf(file.errorNumber, messages::FileAction::Read);
    return language::filled(
        LUM_TR("LinkTexts", "Не удалось прочитать результат проверки исходного текста %1: %2."),
        {path, cause});
}

std::string Progress(const TransferSnapshot& s) {
    if (!s.portOpen)
        return LUM_TR("LinkTexts", "Открытие порта...");
    // A stall returns before the usual text is built, so neither the total nor the time left
    // appears beside it.
    if (s.stalled)
        return language::filled(LUM_TR("LinkTexts", "Линия стоит! %1 байт"),
                                {std::to_string(s.sent)});
    std::string text = language::filled(LUM_TR("LinkTexts", "%1/%2 байт"),
                                        {std::to_string(s.sent), std::to_string(s.total)});
    // Without an estimate the text simply ends after the counts.
    if (s.timeLeft)
        text += ", " + Duration(*s.timeLeft);
    return text;
}

std::string ProgressInFull(const TransferSnapshot& s) {
    if (!s.portOpen)
        return LUM_TR("LinkTexts", "Открытие порта...");
    std::string text = SentOf(s.sent, s.total);
    // Returning here leaves out the time left, even if the snapshot still holds one.
    if (s.stalled)
        return text + LUM_TR("LinkTexts", ". Линия не принимает данные.");
    if (s.timeLeft)
        text += language::filled(LUM_TR("LinkTexts", ", осталось %1"), {Duration(*s.timeLeft)});
    return text;
}

// `stopped` picks the opening and `program` the advice, independently of each other. Both openings
// end with a blank line, so the advice stands as its own paragraph.
std::string TimedOutWrites(std::size_t count, bool program, bool stopped) {
    const std::string text = language::filled(
        stopped ? LUM_TR("LinkTexts", "Передача остановлена. Пока она шла, линия задерживала "
                                      "данные: записей в порт, не завершившихся вовремя: %1.\n\n")
                : LUM_TR("LinkTexts", "Передача окончена, но линия задерживала данные: записей в "
                                      "порт, не завершившихся вовремя: %1.\n\n"),
        {std::to_string(count)});
    if (program)
        return text + LUM_TR("LinkTexts", "Изделие могло получить повреждённую программу. "
                                          "Повторите загрузку данных.");
    return text + LUM_TR("LinkTexts",
                         "Часы изделия могли быть установлены неверно. Повторите установку часов.");
}

} // namespace lum::link::texts
