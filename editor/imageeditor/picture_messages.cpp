#include "editor/imageeditor/picture_messages.h"

#include "common/messages/file_causes.h"

namespace lum::imageeditor {

using image::ImageProblem;

std::string pictureProblemCause(ImageProblem problem) {
    switch (problem) {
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
        return "ошибка чтения";
    case ImageProblem::CannotWrite:
        return "ошибка записи";
    case ImageProblem::NotImage:
        return "это не рисунок известного вида";
    case ImageProblem::Unreadable:
        return "рисунок не читается";
    case ImageProblem::NoPixels:
        return "у рисунка нет точек";
    case ImageProblem::BadCompression:
        return "сжатый рисунок не распаковывается";
    case ImageProblem::DrawingUnfinished:
        return "рисунок SVG не дописан до конца";
    case ImageProblem::DrawingDamaged:
        return "рисунок SVG повреждён";
    case ImageProblem::DrawingTooComplex:
        return "рисунок SVG слишком сложен";
    case ImageProblem::Damaged:
        break;
    }
    return "рисунок повреждён";
}

std::string pictureProblemCause(const image::ImageError& e) {
    const std::string words = pictureProblemCause(e.problem());
    switch (e.problem()) {
    case ImageProblem::CannotRead:
        return messages::causeOf(e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return messages::causeOf(e.error(), messages::FileAction::Write);
    case ImageProblem::TooLarge:
        if (e.size() == image::DeclaredSize{})
            return words;
        return words + ": " + std::to_string(e.size().width) + " на " +
               std::to_string(e.size().height) + " точек";
    case ImageProblem::DrawingTooComplex: {
        // Each element could light one LED at most: 8 rows of the sign's
        // 1024 columns have as many as the limit.
        const std::string limit = std::to_string(e.limit());
        return words + ": в нём больше " + limit + " элементов, а в 8 строках не больше " + limit +
               " точек";
    }
    default:
        return words;
    }
}

std::string pictureFileMessage(std::string_view head, const std::filesystem::path& file,
                               const image::ImageError& e) {
    using messages::fileMessage;
    switch (e.problem()) {
    case ImageProblem::CannotRead:
        return fileMessage(head, file, e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return fileMessage(head, file, e.error(), messages::FileAction::Write);
    default:
        return fileMessage(head, file, pictureProblemCause(e));
    }
}

std::string pictureFileDetails(const image::ImageError& e) {
    switch (e.problem()) {
    case ImageProblem::Unsupported:
    case ImageProblem::Damaged:
    case ImageProblem::Unreadable:
        return e.what();
    default:
        return {};
    }
}

} // namespace lum::imageeditor
