#pragma once

#include "common/language/interface_language.h"
#include "editor/bmp/bitmap.h"
#include "editor/imageeditor/pictogram_index.h"
#include "editor/imageeditor/picture_grid.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The gallery as the image editor shows it: the pictograms of the index with
// their pictures, and those that cannot be shown with why.
namespace lum::imageeditor {

// A pictogram is a picture as high as the sign and at most 64 columns wide,
// as the gallery's drawings are; its file holds that much and little more.
inline constexpr int kPictogramRows = kPictureHeight;
inline constexpr int kMaxPictogramColumns = 64;
// A pictogram of 64 columns at 32 bits a pixel, with the largest header and
// palette, takes under 4 KiB; this leaves room for what other writers add.
inline constexpr std::size_t kMaxPictogramFileBytes = 64 * 1024;

// A pictogram left out, and why, in Russian ("нет такого файла").
struct LeftOutPictogram {
    Pictogram pictogram;
    std::string reason;
};

struct PictogramGallery {
    std::vector<Pictogram> pictograms;   // those shown, in the index's order
    std::vector<image::Bitmap> pictures; // their pictures, one for each
    std::vector<LeftOutPictogram> leftOut;
};

// Reads `folder`'s index and each pictogram's file. A file is decoded only
// after the size its header declares is found to be a pictogram's, so that no
// file, whatever it claims, takes more memory than a pictogram. Throws
// PictogramIndexError when the index cannot be read; a pictogram whose file
// cannot be read or is no pictogram is left out.
PictogramGallery readPictogramGallery(const std::filesystem::path& folder);

// The gallery's status line about the pictograms left out, naming the first
// few with their files and why, each by its name in `names` (the windows'
// language): empty when none is.
std::string leftOutText(const std::vector<LeftOutPictogram>& leftOut,
                        language::Language names = language::Language::Russian);

} // namespace lum::imageeditor
