#include "editor/imageeditor/picture_messages.h"

#include "common/messages/file_causes.h"

namespace lum::imageeditor {

std::string pictureFileMessage(std::string_view head, const std::filesystem::path& file,
                               const image::ImageError& e) {
    using image::ImageProblem;
    using messages::fileMessage;
    switch (e.problem()) {
    case ImageProblem::NotBmp:
        return fileMessage(head, file, "это не файл BMP");
    case ImageProblem::Unsupported:
        // The decoder names what it does not read (bits per pixel, compression).
        return fileMessage(head, file, "такой вид рисунка не поддерживается", e.what());
    case ImageProblem::TooLarge:
        return fileMessage(head, file, "рисунок слишком велик");
    case ImageProblem::Empty:
        return fileMessage(head, file, "файл пуст");
    case ImageProblem::NotFound:
        return fileMessage(head, file, "нет такого файла");
    case ImageProblem::IsFolder:
        return fileMessage(head, file, "это папка, а не файл");
    case ImageProblem::NotRegularFile:
        return fileMessage(head, file, "это не обычный файл (устройство, канал или сокет)");
    case ImageProblem::ReadOnly:
        return fileMessage(head, file, "файл только для чтения, он не перезаписан");
    case ImageProblem::CannotRead:
        return fileMessage(head, file, e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return fileMessage(head, file, e.error(), messages::FileAction::Write);
    case ImageProblem::Damaged:
        break;
    }
    return fileMessage(head, file, "рисунок повреждён", e.what());
}

} // namespace lum::imageeditor
