#pragma once

#include "editor/link/transfer_monitor.h"

#include <cstddef>
#include <string>

// The link window's own texts.
namespace lum::link::texts {

inline constexpr const char* CAPTION = "Соединение - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";
inline constexpr const char* ERROR_CAPTION =
    "Ошибка - Соединение - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";

inline constexpr const char* GROUP = "Соединение";
inline constexpr const char* PORT_LABEL = "Порт:";
inline constexpr const char* STOP = "Стоп";
inline constexpr const char* PORT_ON = "Порт включен";
inline constexpr const char* PORT_OFF = "Порт выключен";
inline constexpr const char* UPLOAD = "Загрузить данные";
inline constexpr const char* CHECK_FIRST = "Проверить перед загр.";
inline constexpr const char* SET_CLOCK = "Установить часы";
inline constexpr const char* SYSTEM_CLOCK = "Системные часы";
inline constexpr const char* TIME_LABEL = "Время";
inline constexpr const char* DATE_LABEL = "Дата";

inline constexpr const char* NO_PROGRAM =
    "Не найден результат проверки исходного текста.\n\nВыполните проверку исходного текста.";
inline constexpr const char* PROGRAM_TOO_LARGE =
    "Размер данных результата проверки исходного текста слишком велик.";

// The check before an upload found an error or was stopped.
inline constexpr const char* SEND_ANYWAY =
    "Проверка исходного текста не завершилась успешно: в тексте ошибка, или проверка "
    "была прервана. Результат проверки может быть неполным.\n\nВсё равно загрузить данные "
    "в изделие?";

// An upload asked for while the editor's check rewrites the program.
inline constexpr const char* WAIT_FOR_CHECK =
    "Идёт проверка исходного текста: программа для изделия ещё записывается. Дождитесь "
    "окончания проверки и повторите.";

// Asked when the editor closes while a transfer runs.
inline constexpr const char* STOP_AND_CLOSE =
    "Идёт передача данных в изделие. Остановить передачу и закрыть программу?";

// `path` could not be read: `cause` is the system's words.
std::string UnreadableProgram(const std::string& path, const std::string& cause);

// The status bar while a transfer runs: short, to fit the narrow window
// ("12345/542593 байт, 20:45"), and in full for its tool tip.
std::string Progress(const TransferSnapshot& s);
std::string ProgressInFull(const TransferSnapshot& s);

inline constexpr const char* UPLOAD_DONE = "Данные загружены";
inline constexpr const char* CLOCK_DONE = "Часы установлены";
inline constexpr const char* STOPPING = "Остановка передачи...";
inline constexpr const char* STOPPED = "Передача остановлена";
inline constexpr const char* FAILED = "Передача не удалась";

// A transfer during which writes ran out of time (at least one): ended, or
// stopped by the user.
std::string TimedOutWrites(std::size_t count, bool program, bool stopped);

} // namespace lum::link::texts
