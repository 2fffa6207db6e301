#pragma once

#include "editor/bmp/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// Picture files of the image editor: any BMP or PNG file is read, pictures
// are written as 4-bit Windows BMP files.
namespace lum::imageeditor {

// Reads a BMP or PNG file (told apart by their first bytes, whatever the
// name's extension). Throws image::ImageError whose message says why the file
// cannot be read, without the file's name.
image::Bitmap readPictureFile(const std::filesystem::path& path);

// The steps of readPictureFile, for a reader with limits of its own (the
// gallery): the bytes of a file of at most `maxBytes`, the size their header
// declares, the picture they hold. Each throws image::ImageError as
// readPictureFile does; declaredPictureSize gives nothing for bytes that are
// neither BMP nor PNG.
std::vector<std::uint8_t> readPictureBytes(const std::filesystem::path& path, std::size_t maxBytes);
std::optional<image::DeclaredSize> declaredPictureSize(std::span<const std::uint8_t> bytes);
image::Bitmap decodePicture(std::span<const std::uint8_t> bytes);

// Writes the picture as a 4-bit BMP file, replacing the file whole, so that a
// failed write leaves the old file as it was. Throws image::ImageError whose
// message says why, without the file's name.
void writePictureFile(const std::filesystem::path& path, const image::Bitmap& picture);

} // namespace lum::imageeditor
