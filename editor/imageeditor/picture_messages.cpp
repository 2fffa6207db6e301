#include "editor/imageeditor/picture_messages.h"

#include "common/messages/file_causes.h"

namespace lum::imageeditor {

std::string pictureProblemCause(const image::ImageError& e) {
    using image::ImageProblem;
    switch (e.problem()) {
    case ImageProblem::NotBmp:
        return "это не файл BMP";
    case ImageProblem::Unsupported:
        return "такой вид рисунка не поддерживается";
    case ImageProblem::TooLarge:
        return "рисунок слишком велик";
    case ImageProblem::Empty:
        return "файл пуст";
    case ImageProblem::NotFound:
        return "нет такого файла";
    case ImageProblem::IsFolder:
        return "это папка, а не файл";
    case ImageProblem::NotRegularFile:
        return "это не обычный файл (устройство, канал или сокет)";
    case ImageProblem::ReadOnly:
        return "файл только для чтения, он не перезаписан";
    case ImageProblem::CannotRead:
        return messages::causeOf(e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return messages::causeOf(e.error(), messages::FileAction::Write);
    case ImageProblem::Damaged:
        break;
    }
    return "рисунок повреждён";
}

std::string pictureFileMessage(std::string_view head, const std::filesystem::path& file,
                               const image::ImageError& e) {
    using image::ImageProblem;
    using messages::fileMessage;
    switch (e.problem()) {
    case ImageProblem::CannotRead:
        return fileMessage(head, file, e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return fileMessage(head, file, e.error(), messages::FileAction::Write);
    case ImageProblem::Unsupported:
    case ImageProblem::Damaged:
    case ImageProblem::NotBmp:
    case ImageProblem::TooLarge:
    case ImageProblem::Empty:
    case ImageProblem::NotFound:
    case ImageProblem::IsFolder:
    case ImageProblem::NotRegularFile:
    case ImageProblem::ReadOnly:
        break;
    }
    return fileMessage(head, file, pictureProblemCause(e));
}

std::string pictureFileDetails(const image::ImageError& e) {
    using image::ImageProblem;
    if (e.problem() == ImageProblem::Unsupported || e.problem() == ImageProblem::Damaged)
        return e.what();
    return {};
}

} // namespace lum::imageeditor
