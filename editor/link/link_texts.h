#pragma once

#include "common/language/translation.h"
#include "editor/link/program_file.h"
#include "editor/link/transfer_monitor.h"

#include <cstddef>
#include <string>

// The link window's own texts. The constants are marked for translation
// (context "LinkTexts"): the window shows them through qtui::translated, the
// controller through Shown; the functions give the windows' language.
namespace lum::link::texts {

// A constant below in the windows' language.
inline std::string Shown(const char* text) {
    return language::translatedText("LinkTexts", text);
}

inline constexpr const char* kCaption =
    LUM_TR_NOOP("LinkTexts", "Соединение - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
inline constexpr const char* kErrorCaption =
    LUM_TR_NOOP("LinkTexts", "Ошибка - Соединение - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");

inline constexpr const char* kGroup = LUM_TR_NOOP("LinkTexts", "Соединение");
inline constexpr const char* kPortLabel = LUM_TR_NOOP("LinkTexts", "Порт:");
inline constexpr const char* kStop = LUM_TR_NOOP("LinkTexts", "Стоп");
inline constexpr const char* kPortOn = LUM_TR_NOOP("LinkTexts", "Порт включен");
inline constexpr const char* kPortOff = LUM_TR_NOOP("LinkTexts", "Порт выключен");
inline constexpr const char* kUpload = LUM_TR_NOOP("LinkTexts", "Загрузить данные");
inline constexpr const char* kCheckFirst = LUM_TR_NOOP("LinkTexts", "Проверить перед загр.");
inline constexpr const char* kSetClock = LUM_TR_NOOP("LinkTexts", "Установить часы");
inline constexpr const char* kSystemClock = LUM_TR_NOOP("LinkTexts", "Системные часы");
inline constexpr const char* kTimeLabel = LUM_TR_NOOP("LinkTexts", "Время");
inline constexpr const char* kDateLabel = LUM_TR_NOOP("LinkTexts", "Дата");

inline constexpr const char* kNoProgram = LUM_TR_NOOP(
    "LinkTexts",
    "Не найден результат проверки исходного текста.\n\nВыполните проверку исходного текста.");
inline constexpr const char* kProgramTooLarge =
    LUM_TR_NOOP("LinkTexts", "Размер данных результата проверки исходного текста слишком велик.");

// The check before an upload found an error or was stopped.
inline constexpr const char* kSendAnyway = LUM_TR_NOOP(
    "LinkTexts",
    "Проверка исходного текста не завершилась успешно: в тексте ошибка, или проверка "
    "была прервана. Результат проверки может быть неполным.\n\nВсё равно загрузить данные "
    "в изделие?");

// An upload asked for while the editor's check rewrites the program.
inline constexpr const char* kWaitForCheck =
    LUM_TR_NOOP("LinkTexts",
                "Идёт проверка исходного текста: программа для изделия ещё записывается. Дождитесь "
                "окончания проверки и повторите.");

// Asked when the editor closes while a transfer runs.
inline constexpr const char* kStopAndClose = LUM_TR_NOOP(
    "LinkTexts", "Идёт передача данных в изделие. Остановить передачу и закрыть программу?");

// `path` could not be read (NotAFile, Failed): the cause from its errno in
// the windows' words (common/messages/file_causes.h).
std::string UnreadableProgram(const std::string& path, const ProgramFile& file);

// The status bar while a transfer runs: short, to fit the narrow window
// ("12345/542593 байт, 20:45"), and in full for its tool tip.
std::string Progress(const TransferSnapshot& s);
std::string ProgressInFull(const TransferSnapshot& s);
// "Передано 12345 из 542593 байт": how much of a transfer went.
std::string SentOf(std::size_t sent, std::size_t total);

inline constexpr const char* kUploadDone = LUM_TR_NOOP("LinkTexts", "Данные загружены");
inline constexpr const char* kClockDone = LUM_TR_NOOP("LinkTexts", "Часы установлены");
inline constexpr const char* kStopping = LUM_TR_NOOP("LinkTexts", "Остановка передачи...");
inline constexpr const char* kStopped = LUM_TR_NOOP("LinkTexts", "Передача остановлена");
inline constexpr const char* kFailed = LUM_TR_NOOP("LinkTexts", "Передача не удалась");

// Asked after an upload whose network connection dropped, below what
// happened: Yes sends the same program again.
inline constexpr const char* kSendAgain = LUM_TR_NOOP("LinkTexts", "Отправить программу ещё раз?");

// A transfer during which writes ran out of time (at least one): ended, or
// stopped by the user.
std::string TimedOutWrites(std::size_t count, bool program, bool stopped);

} // namespace lum::link::texts
