#pragma once

#include "editor/bmp/bitmap.h"

#include <filesystem>
#include <string>
#include <string_view>

// Why a picture file could not be opened or saved, as the image editor's
// message boxes say it: in Russian, naming the file; the decoder's own
// (English) words, where they tell more than the cause, only behind the box's
// details button.
namespace lum::imageeditor {

// The cause alone, for a line that names the file its own way (the
// gallery's status): "нет такого файла", "рисунок повреждён".
std::string pictureProblemCause(const image::ImageError& e);

// `head` says what failed: "Не удалось открыть рисунок".
std::string pictureFileMessage(std::string_view head, const std::filesystem::path& file,
                               const image::ImageError& e);
// The decoder's words for the details button: what it does not read (bits
// per pixel, compression) or where the bytes go wrong; empty where the cause
// says it all.
std::string pictureFileDetails(const image::ImageError& e);

} // namespace lum::imageeditor
