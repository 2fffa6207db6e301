#pragma once

#include "common/language/translation.h"

#include <string>
#include <string_view>

// The texts a check shows: its log lines and its message box. They are part
// of what the user sees and are used exactly as they stand: marked for
// translation (context "CheckTexts") and shown through checkText, which
// gives them in the windows' language (lumtool keeps them as written).
namespace lum::compiler {

inline constexpr std::string_view kStartLine =
    LUM_TR_NOOP("CheckTexts", "Проверка исходного текста. Для прерывания нажмите клавишу <Esc>.");
// The start line where nothing can stop the check (a terminal): Esc does
// nothing there, so the line does not offer it.
inline constexpr std::string_view kStartLineWithoutStop =
    LUM_TR_NOOP("CheckTexts", "Проверка исходного текста.");

inline constexpr std::string_view kNoOutputEffectLine =
    LUM_TR_NOOP("CheckTexts",
                "[Ошибка] Не выбран режим вывода элемента. См. положение курсора (установлен перед "
                "элементом).");
inline constexpr std::string_view kTextColourLine =
    LUM_TR_NOOP("CheckTexts", "[Ошибка] Недопустимый цвет текста. См. выделенное.");
inline constexpr std::string_view kPictureKindLine = LUM_TR_NOOP(
    "CheckTexts",
    "[Ошибка] Тип изображения не поддерживается. Используйте изображения из встроенного "
    "редактора, скопированные через буфер обмена из программы \"Paint\" или другие растровых "
    "типов.");
inline constexpr std::string_view kPictureHeightLine = LUM_TR_NOOP(
    "CheckTexts",
    "[Ошибка] Поддерживаются графические изображения высотой только 8 пкс. См. выделенное.");
inline constexpr std::string_view kPictureColourLine =
    LUM_TR_NOOP("CheckTexts", "[Ошибка] Недопустимый цвет в изображении. См. выделенное.");
inline constexpr std::string_view kPictureWidthLine =
    LUM_TR_NOOP("CheckTexts", "[Ошибка] Ширина изображения больше 65535 пкс. См. выделенное.");
// A field item with no value at check time; %1 is the field's name.
inline constexpr std::string_view kNoFieldValueLine =
    LUM_TR_NOOP("CheckTexts", "[Ошибка] Нет значения поля %1. См. выделенное.");

// Warnings: the check goes on and succeeds, but the user should know.
// A text whose characters the program would take as record codes; %1 is the
// item's number in the walk, %2 the start of its text.
inline constexpr std::string_view kControlCharactersLine = LUM_TR_NOOP(
    "CheckTexts",
    "[Предупреждение] Текст элемента %1 (\"%2\") содержит управляющие символы: в программе они "
    "станут служебными кодами, и табло покажет программу не так, как задумано. Удалите их из "
    "текста.");
// After so many of those lines, one more says that the rest are not listed.
inline constexpr std::size_t kMaxControlCharacterLines = 20;
inline constexpr std::string_view kMoreControlCharactersLine = LUM_TR_NOOP(
    "CheckTexts",
    "[Предупреждение] Управляющие символы есть и в других элементах текста; они больше не "
    "перечисляются.");
// A program larger than the sign's memory; %1 is its size in bytes.
inline constexpr std::string_view kProgramTooLargeLine = LUM_TR_NOOP(
    "CheckTexts",
    "[Предупреждение] Программа занимает %1 байт, а в памяти табло помещается не более 540672 "
    "байт: ни табло, ни эмулятор её не покажут. Сократите исходный текст.");
// Its size when the check stopped building it (kMaxCheckedProgram) is told
// as this, %1 being that size.
inline constexpr std::string_view kMoreThan = LUM_TR_NOOP("CheckTexts", "более %1");

// The check window's caption.
inline constexpr std::string_view kCheckWindowCaption =
    LUM_TR_NOOP("CheckTexts", "Проверка исходного текста - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");

inline constexpr std::string_view kCheckCaption = LUM_TR_NOOP(
    "CheckTexts", "Ошибка - Проверка исходного текста - \"Светоряд\" XP/W7 v2.2.1 16.11.2011");
inline constexpr std::string_view kCannotCreateText = LUM_TR_NOOP(
    "CheckTexts",
    "Ошибка. Невозможно создать файл результата проверки исходного текста.\n\nУбедитесь, что "
    "диск, с которого запущена программа, не защищен от записи.");

// A second check while another writes into the same folder (the message
// names the folder).
inline constexpr std::string_view kFolderBusyText = LUM_TR_NOOP(
    "CheckTexts",
    "Другая проверка сейчас записывает результат в папку \"%1\". Повторите проверку, когда она "
    "закончится.");

// The general error report of a failed write; the file and the cause (in
// common/messages/file_causes.h's words) follow.
inline constexpr std::string_view kWriteFailedText =
    LUM_TR_NOOP("CheckTexts", "Ошибка записи файла результата проверки исходного текста");

// A text above in the windows' language; a template is filled after.
inline std::string checkText(std::string_view text) {
    // Each text above is a whole literal: its view ends at its null.
    return language::translatedText("CheckTexts", text.data());
}

// The output files, in the output folder.
inline constexpr std::string_view kProgramFileName = "cmpres8.dat";
inline constexpr std::string_view kListingFileName = "cmpres.bak";

} // namespace lum::compiler
