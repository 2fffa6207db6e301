#pragma once

#include "editor/imageeditor/grey_image.h"

#include <filesystem>

// Images of any kind Qt's image readers know (PNG, JPEG, GIF's first frame,
// SVG, BMP of any depth), read as grey levels for bringing down to 8 rows.
namespace lum::imageeditor {

// Files larger than this are no image anybody wants on an 8-row sign.
inline constexpr std::int64_t kMaxImageFileBytes = 64 * 1024 * 1024;
// Decoded images are held to this many pixels (100 MB at 4 bytes a pixel); a
// drawing without a size of its own (SVG) is drawn no higher than this.
inline constexpr std::int64_t kMaxImagePixels = 25'000'000;
inline constexpr int kVectorHeight = 256;

// Throws image::ImageError whose message says in Russian why the file cannot
// be read, without the file's name. The image's declared size is checked
// before any pixel is decoded, so a small file claiming a huge size costs
// nothing.
GreyImage readImageFile(const std::filesystem::path& path);

} // namespace lum::imageeditor
