#include "editor/commands/document_messages.h"

#include "common/messages/file_causes.h"

namespace lum::editor {

namespace {

using document::DocumentProblem;
using messages::FileAction;

constexpr std::string_view kCannotOpen = "Не удалось открыть файл";
constexpr std::string_view kCannotSave = "Не удалось сохранить файл";

} // namespace

std::string openFailedMessage(const std::filesystem::path& file, const document::DocumentError& e) {
    const document::DocumentFault& f = e.fault();
    switch (f.problem) {
    case DocumentProblem::NotJson:
        return messages::fileMessage(kCannotOpen, file,
                                     "файл не в формате JSON: строка " + std::to_string(f.line) +
                                         ", столбец " + std::to_string(f.column));
    case DocumentProblem::NotADocument:
        return messages::fileMessage(kCannotOpen, file, "это не документ LumCraft8");
    case DocumentProblem::NewerVersion:
        return messages::fileMessage(kCannotOpen, file,
                                     "документ сохранён более новой версией программы");
    case DocumentProblem::TooLarge:
        return messages::fileMessage(kCannotOpen, file, "файл слишком велик для документа");
    case DocumentProblem::NotFound:
        return messages::fileMessage(kCannotOpen, file, "нет такого файла");
    case DocumentProblem::IsFolder:
        return messages::fileMessage(kCannotOpen, file, "это папка, а не файл");
    case DocumentProblem::NotRegularFile:
        return messages::fileMessage(kCannotOpen, file, "это не обычный файл");
    case DocumentProblem::CannotRead:
    case DocumentProblem::CannotWrite:
        return messages::fileMessage(kCannotOpen, file, f.error, FileAction::Read);
    case DocumentProblem::Content:
        break;
    }
    // The reader's text says what is wrong with the value; the place is
    // enough to find it.
    const std::string cause =
        f.place.empty() ? "документ повреждён" : "документ повреждён, неверное значение " + f.place;
    return messages::fileMessage(kCannotOpen, file, cause, e.what());
}

std::string saveFailedMessage(const std::filesystem::path& file, const document::DocumentError& e) {
    const document::DocumentFault& f = e.fault();
    if (f.problem == DocumentProblem::CannotWrite)
        return messages::fileMessage(kCannotSave, file, f.error, FileAction::Write);
    return messages::fileMessage(kCannotSave, file, "ошибка записи", e.what());
}

std::string openOutOfMemoryMessage(const std::filesystem::path& file) {
    return messages::fileMessage(kCannotOpen, file, "недостаточно памяти");
}

std::string saveOutOfMemoryMessage(const std::filesystem::path& file) {
    return messages::fileMessage(kCannotSave, file, "недостаточно памяти");
}

} // namespace lum::editor
