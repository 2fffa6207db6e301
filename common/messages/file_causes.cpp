/*
 * Maps errno values to translated causes and builds file messages from them. One switch,
 * ownWords(), serves both causeOf() and hasOwnWords(), so the wording and the decision to add the
 * system's text cannot disagree.
 */
#include "common/messages/file_causes.h"

#include "common/language/translation.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace lum::messages {

namespace {

// Nothing for an error without words of its own.
std::optional<std::string> ownWords(int error, FileAction action) {
    const bool write = action == FileAction::Write;
    switch (error) {
    case ENOENT:
        // A file being written is created when missing: only its folder can be.
        return write ? LUM_TR("FileCauses", "нет такой папки")
                     : LUM_TR("FileCauses", "нет такого файла");
    case ENOTDIR:
        return LUM_TR("FileCauses", "часть пути к файлу не папка");
    case EACCES:
    case EPERM:
        return write ? LUM_TR("FileCauses", "нет прав на запись")
                     : LUM_TR("FileCauses", "нет прав на чтение");
    case ENOSPC:
    case EDQUOT:
        return LUM_TR("FileCauses", "диск заполнен");
    case EROFS:
        return LUM_TR("FileCauses", "диск только для чтения");
    case EISDIR:
        return LUM_TR("FileCauses", "это папка, а не файл");
    case ENAMETOOLONG:
        return LUM_TR("FileCauses", "слишком длинное имя файла");
    case ELOOP:
        return LUM_TR("FileCauses", "ссылки на файл ведут по кругу");
    case ENOMEM:
        return LUM_TR("FileCauses", "недостаточно памяти");
    case EIO:
        return LUM_TR("FileCauses", "сбой диска");
    case EFBIG:
        return LUM_TR("FileCauses", "файл слишком велик");
    case EMFILE:
    case ENFILE:
        return LUM_TR("FileCauses", "открыто слишком много файлов");
    case ETXTBSY:
    case EBUSY:
        return LUM_TR("FileCauses", "файл занят другой программой");
    // The empty result makes causeOf() fall back to the general wording and hasOwnWords() answer
    // false, which lets the system's text in.
    default:
        return std::nullopt;
    }
}

} // namespace

std::string causeOf(int error, FileAction action) {
    if (std::optional<std::string> words = ownWords(error, action))
        return *words;
    return action == FileAction::Write ? LUM_TR("FileCauses", "ошибка записи")
                                       : LUM_TR("FileCauses", "ошибка чтения");
}

bool hasOwnWords(int error) {
    // Read stands for both actions: the action changes the wording of some cases, never whether
    // there is one. A case with words for only one action would break this.
    return ownWords(error, FileAction::Read).has_value();
}

std::string systemText(int error) {
    // The text is copied into the returned string at once, since a later strerror call may
    // overwrite its buffer.
    return std::strerror(error);
}

std::string quoted(const std::filesystem::path& file) {
    return language::filled(LUM_TR("FileCauses", "«%1»"), {file.string()});
}

std::string fileMessage(std::string_view head, const std::filesystem::path& file,
                        std::string_view cause, std::string_view detail) {
    // The list holds views, and the string from quoted() lives until this statement ends, long
    // enough for filled() to copy it. A file name containing "%3" stays intact.
    std::string m =
        language::filled(LUM_TR("FileCauses", "%1 %2: %3."), {head, quoted(file), cause});
    if (!detail.empty())
        m += "\n" + std::string(detail);
    return m;
}

std::string fileMessage(std::string_view head, const std::filesystem::path& file, int error,
                        FileAction action) {
    // ENOSPC yields one line, the cause alone; an errno outside the switch yields the general
    // cause and strerror's text below it.
    return fileMessage(head, file, causeOf(error, action),
                       hasOwnWords(error) ? std::string() : systemText(error));
}

} // namespace lum::messages
