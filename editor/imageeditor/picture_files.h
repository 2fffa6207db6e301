#pragma once

#include "editor/document/bitmap.h"

#include <filesystem>

// Picture files of the image editor: any BMP or PNG file is read, pictures
// are written as 4-bit Windows BMP files.
namespace lum::imageeditor {

// Reads a BMP or PNG file (told apart by their first bytes, whatever the
// name's extension). Throws image::ImageError whose message says why the file
// cannot be read, without the file's name.
image::Bitmap readPictureFile(const std::filesystem::path& path);

// Writes the picture as a 4-bit BMP file, replacing the file whole, so that a
// failed write leaves the old file as it was. Throws image::ImageError whose
// message says why, without the file's name.
void writePictureFile(const std::filesystem::path& path, const image::Bitmap& picture);

} // namespace lum::imageeditor
