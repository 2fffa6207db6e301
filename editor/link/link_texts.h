#pragma once

#include "editor/link/program_file.h"
#include "editor/link/transfer_monitor.h"

#include <cstddef>
#include <string>

// The link window's own texts.
namespace lum::link::texts {

inline constexpr const char* kCaption = "Соединение - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";
inline constexpr const char* kErrorCaption =
    "Ошибка - Соединение - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";

inline constexpr const char* kGroup = "Соединение";
inline constexpr const char* kPortLabel = "Порт:";
inline constexpr const char* kStop = "Стоп";
inline constexpr const char* kPortOn = "Порт включен";
inline constexpr const char* kPortOff = "Порт выключен";
inline constexpr const char* kUpload = "Загрузить данные";
inline constexpr const char* kCheckFirst = "Проверить перед загр.";
inline constexpr const char* kSetClock = "Установить часы";
inline constexpr const char* kSystemClock = "Системные часы";
inline constexpr const char* kTimeLabel = "Время";
inline constexpr const char* kDateLabel = "Дата";

inline constexpr const char* kNoProgram =
    "Не найден результат проверки исходного текста.\n\nВыполните проверку исходного текста.";
inline constexpr const char* kProgramTooLarge =
    "Размер данных результата проверки исходного текста слишком велик.";

// The check before an upload found an error or was stopped.
inline constexpr const char* kSendAnyway =
    "Проверка исходного текста не завершилась успешно: в тексте ошибка, или проверка "
    "была прервана. Результат проверки может быть неполным.\n\nВсё равно загрузить данные "
    "в изделие?";

// An upload asked for while the editor's check rewrites the program.
inline constexpr const char* kWaitForCheck =
    "Идёт проверка исходного текста: программа для изделия ещё записывается. Дождитесь "
    "окончания проверки и повторите.";

// Asked when the editor closes while a transfer runs.
inline constexpr const char* kStopAndClose =
    "Идёт передача данных в изделие. Остановить передачу и закрыть программу?";

// `path` could not be read (NotAFile, Failed): the cause from its errno in
// the windows' words (common/messages/file_causes.h).
std::string UnreadableProgram(const std::string& path, const ProgramFile& file);

// The status bar while a transfer runs: short, to fit the narrow window
// ("12345/542593 байт, 20:45"), and in full for its tool tip.
std::string Progress(const TransferSnapshot& s);
std::string ProgressInFull(const TransferSnapshot& s);

inline constexpr const char* kUploadDone = "Данные загружены";
inline constexpr const char* kClockDone = "Часы установлены";
inline constexpr const char* kStopping = "Остановка передачи...";
inline constexpr const char* kStopped = "Передача остановлена";
inline constexpr const char* kFailed = "Передача не удалась";

// Asked after an upload whose network connection dropped, below what
// happened: Yes sends the same program again.
inline constexpr const char* kSendAgain = "Отправить программу ещё раз?";

// A transfer during which writes ran out of time (at least one): ended, or
// stopped by the user.
std::string TimedOutWrites(std::size_t count, bool program, bool stopped);

} // namespace lum::link::texts
