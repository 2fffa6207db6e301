#include "common/messages/file_causes.h"

#include <cerrno>
#include <cstring>

namespace lum::messages {

namespace {

// nullptr for an error without words of its own.
const char* ownWords(int error, FileAction action) {
    const bool write = action == FileAction::Write;
    switch (error) {
    case ENOENT:
        // A file being written is created when missing: only its folder can be.
        return write ? "нет такой папки" : "нет такого файла";
    case ENOTDIR:
        return "часть пути к файлу не папка";
    case EACCES:
    case EPERM:
        return write ? "нет прав на запись" : "нет прав на чтение";
    case ENOSPC:
    case EDQUOT:
        return "диск заполнен";
    case EROFS:
        return "диск только для чтения";
    case EISDIR:
        return "это папка, а не файл";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case ELOOP:
        return "ссылки на файл ведут по кругу";
    case ENOMEM:
        return "недостаточно памяти";
    case EIO:
        return "сбой диска";
    case EFBIG:
        return "файл слишком велик";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ETXTBSY:
    case EBUSY:
        return "файл занят другой программой";
    default:
        return nullptr;
    }
}

} // namespace

std::string causeOf(int error, FileAction action) {
    if (const char* words = ownWords(error, action))
        return words;
    return action == FileAction::Write ? "ошибка записи" : "ошибка чтения";
}

bool hasOwnWords(int error) {
    return ownWords(error, FileAction::Read) != nullptr;
}

std::string systemText(int error) {
    return std::strerror(error);
}

std::string quoted(const std::filesystem::path& file) {
    return "«" + file.string() + "»";
}

std::string fileMessage(std::string_view head, const std::filesystem::path& file,
                        std::string_view cause, std::string_view detail) {
    std::string m = std::string(head) + " " + quoted(file) + ": " + std::string(cause) + ".";
    if (!detail.empty())
        m += "\n" + std::string(detail);
    return m;
}

std::string fileMessage(std::string_view head, const std::filesystem::path& file, int error,
                        FileAction action) {
    return fileMessage(head, file, causeOf(error, action),
                       hasOwnWords(error) ? std::string() : systemText(error));
}

} // namespace lum::messages
