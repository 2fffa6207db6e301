#pragma once

#include "common/fileio/read_file.h"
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
// name's extension). Throws image::ImageError with the kind of fault (its
// words are picture_messages.h's), without the file's name.
image::Bitmap readPictureFile(const std::filesystem::path& path);

// The steps of readPictureFile, for a reader with limits of its own (the
// gallery): the bytes of a file of at most `maxBytes`, the size their header
// declares, the picture they hold. Each throws image::ImageError as
// readPictureFile does; declaredPictureSize gives nothing for bytes that are
// neither BMP nor PNG.
std::vector<std::uint8_t> readPictureBytes(const std::filesystem::path& path, std::size_t maxBytes);
std::optional<image::DeclaredSize> declaredPictureSize(std::span<const std::uint8_t> bytes);
image::Bitmap decodePicture(std::span<const std::uint8_t> bytes);

// The fault of a file the shared reader did not read (not found, a folder,
// over `maxBytes`, errno), as every reader of pictures and images reports it.
image::ImageError readFailure(const fileio::ReadResult& file, std::size_t maxBytes);

// Writes the picture as a 4-bit BMP file, replacing the file whole, so that a
// failed write leaves the old file as it was. Throws image::ImageError with
// the kind of fault and errno, without the file's name.
void writePictureFile(const std::filesystem::path& path, const image::Bitmap& picture);

} // namespace lum::imageeditor
