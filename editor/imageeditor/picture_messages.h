#pragma once

#include "editor/bmp/bitmap.h"

#include <filesystem>
#include <string>
#include <string_view>

// Why a picture or an image could not be opened, saved or taken, in the
// windows' words (Russian): the one home of those words, for the image
// editor, its image import, the gallery and the documents' pictures alike.
// The readers throw image::ImageError with a kind, errno and values; the
// decoder's own (English) words, where they tell more than the cause, go only
// behind the box's details button.
namespace lum::imageeditor {

// The cause of a kind alone, without the values an error carries: "рисунок
// повреждён", "рисунок слишком велик".
std::string pictureProblemCause(image::ImageProblem problem);
// The cause with its values (errno, a size, a limit), for a line that names
// the file its own way (the gallery's status): "нет такого файла",
// "рисунок слишком велик: 100000 на 100000 точек".
std::string pictureProblemCause(const image::ImageError& e);

// `head` says what failed: "Не удалось открыть рисунок".
std::string pictureFileMessage(std::string_view head, const std::filesystem::path& file,
                               const image::ImageError& e);
// The decoder's words for the details button: what it does not read (bits
// per pixel, compression) or where the bytes go wrong; empty where the cause
// says it all.
std::string pictureFileDetails(const image::ImageError& e);

} // namespace lum::imageeditor
