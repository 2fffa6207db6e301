/*
 * Words the faults of pictures for the user. One overload of pictureProblemCause knows only the
 * kind of problem; the other starts from those words and adds what the error carries, such as the
 * system's cause, the picture's size or a limit. pictureFileMessage joins the result with a
 * heading and the file, and pictureFileDetails gives the error's own text for the few kinds where
 * it is passed on.
 */
#include "editor/imageeditor/picture_messages.h"

#include "common/language/translation.h"
#include "common/messages/file_causes.h"

namespace lum::imageeditor {

using image::ImageProblem;

// The switch has no default, so that a compiler can warn when a new kind is not handled. Damaged
// leaves the switch, and its words after it also serve any value not listed.
std::string pictureProblemCause(ImageProblem problem) {
    switch (problem) {
    case ImageProblem::NotBmp:
        return LUM_TR("PictureMessages", "это не файл BMP");
    case ImageProblem::Unsupported:
        return LUM_TR("PictureMessages", "такой вид рисунка не поддерживается");
    case ImageProblem::TooLarge:
        return LUM_TR("PictureMessages", "рисунок слишком велик");
    case ImageProblem::Empty:
        return LUM_TR("PictureMessages", "файл пуст");
    case ImageProblem::NotFound:
        return LUM_TR("PictureMessages", "нет такого файла");
    case ImageProblem::IsFolder:
        return LUM_TR("PictureMessages", "это папка, а не файл");
    case ImageProblem::NotRegularFile:
        return LUM_TR("PictureMessages", "это не обычный файл (устройство, канал или сокет)");
    case ImageProblem::ReadOnly:
        return LUM_TR("PictureMessages", "файл только для чтения, он не перезаписан");
    case ImageProblem::CannotRead:
        return LUM_TR("PictureMessages", "ошибка чтения");
    case ImageProblem::CannotWrite:
        return LUM_TR("PictureMessages", "ошибка записи");
    case ImageProblem::NotImage:
        return LUM_TR("PictureMessages", "это не рисунок известного вида");
    case ImageProblem::Unreadable:
        return LUM_TR("PictureMessages", "рисунок не читается");
    case ImageProblem::NoPixels:
        return LUM_TR("PictureMessages", "у рисунка нет точек");
    case ImageProblem::BadCompression:
        return LUM_TR("PictureMessages", "сжатый рисунок не распаковывается");
    case ImageProblem::DrawingUnfinished:
        return LUM_TR("PictureMessages", "рисунок SVG не дописан до конца");
    case ImageProblem::DrawingDamaged:
        return LUM_TR("PictureMessages", "рисунок SVG повреждён");
    case ImageProblem::DrawingTooComplex:
        return LUM_TR("PictureMessages", "рисунок SVG слишком сложен");
    case ImageProblem::Damaged:
        break;
    }
    return LUM_TR("PictureMessages", "рисунок повреждён");
}

// For read and write errors the general words are replaced by the cause that the error number
// stands for. The other kinds keep them, alone or with figures added.
std::string pictureProblemCause(const image::ImageError& e) {
    const std::string words = pictureProblemCause(e.problem());
    switch (e.problem()) {
    case ImageProblem::CannotRead:
        return messages::causeOf(e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return messages::causeOf(e.error(), messages::FileAction::Write);
    case ImageProblem::TooLarge:
        // A size equal to the default one means that the error brought none, so no figures are
        // shown. With 5000 by 3000 the untranslated text becomes "рисунок слишком велик: 5000 на
        // 3000 точек".
        if (e.size() == image::DeclaredSize{})
            return words;
        return language::filled(
            LUM_TR("PictureMessages", "%1: %2 на %3 точек"),
            {words, std::to_string(e.size().width), std::to_string(e.size().height)});
    case ImageProblem::DrawingTooComplex: {
        // Each element could light one LED at most: 8 rows of the sign's
        // 1024 columns have as many as the limit.
        const std::string limit = std::to_string(e.limit());
        // "%2" stands twice in the text, and both places are filled from the one `limit`.
        return language::filled(
            LUM_TR("PictureMessages",
                   "%1: в нём больше %2 элементов, а в 8 строках не больше %2 точек"),
            {words, limit});
    }
    default:
        return words;
    }
}

std::string pictureFileMessage(std::string_view head, const std::filesystem::path& file,
                               const image::ImageError& e) {
    using messages::fileMessage;
    // Read and write errors hand over their number with the action and leave the wording to
    // fileMessage. The rest go through the overload taking the whole error, not just its kind, so
    // that size and limit reach the message.
    switch (e.problem()) {
    case ImageProblem::CannotRead:
        return fileMessage(head, file, e.error(), messages::FileAction::Read);
    case ImageProblem::CannotWrite:
        return fileMessage(head, file, e.error(), messages::FileAction::Write);
    default:
        return fileMessage(head, file, pictureProblemCause(e));
    }
}

// An empty string means there are no details to show. The three kinds listed are broad, and what()
// can say more closely what was wrong.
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
