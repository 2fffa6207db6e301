/*
 * Reads the gallery's folder and parts its pictograms into those with a usable picture and those
 * left out with a reason. readPictogramGallery walks the index in order and gives each file to
 * readPictogram, which turns an ImageError into text, so that such a file costs only its own
 * place. leftOutText afterwards builds the status line from the collected reasons.
 */
#include "editor/imageeditor/pictogram_gallery.h"

#include "common/language/translation.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_messages.h"

#include <optional>

namespace lum::imageeditor {
namespace {

// The status line stays one or two lines however many are left out.
constexpr std::size_t kNamedLeftOut = 3;

// Takes 64-bit sizes so that large declared ones can be compared as they are. The height must
// match exactly; the width may be 1 to 64.
bool pictogramSize(std::int64_t width, std::int64_t height) {
    return height == kPictogramRows && width >= 1 && width <= kMaxPictogramColumns;
}

std::string sizeRefusal(std::int64_t width, std::int64_t height) {
    return language::filled(LUM_TR("PictogramGallery",
                                   "рисунок %1 × %2 точек, а в галерее рисунки в "
                                   "%3 строк шириной не больше %4 точек"),
                            {std::to_string(width), std::to_string(height),
                             std::to_string(kPictogramRows), std::to_string(kMaxPictogramColumns)});
}

// The picture of a pictogram's file, or why there is none in `reason`.
std::optional<image::Bitmap> readPictogram(const std::filesystem::path& file, std::string& reason) {
    try {
        const auto bytes = readPictureBytes(file, kMaxPictogramFileBytes);
        // A header declaring 5000 by 5000 is refused here, before decoding could allocate that
        // much. When no size can be told from the bytes, decoding goes ahead.
        if (const auto declared = declaredPictureSize(bytes);
            declared && !pictogramSize(declared->width, declared->height)) {
            reason = sizeRefusal(declared->width, declared->height);
            return std::nullopt;
        }
        auto picture = decodePicture(bytes);
        // Checked again on the decoded picture, for files whose header gave no size or another
        // one.
        if (!pictogramSize(picture.width(), picture.height())) {
            reason = sizeRefusal(picture.width(), picture.height());
            return std::nullopt;
        }
        return picture;
    } catch (const image::ImageError& e) {
        reason = pictureProblemCause(e);
        return std::nullopt;
    }
}

} // namespace

PictogramGallery readPictogramGallery(const std::filesystem::path& folder) {
    PictogramGallery gallery;
    // An error from the index itself is not caught here and reaches the caller. The entries are
    // this loop's own, so they can be moved from.
    for (auto& pictogram : readPictogramIndex(folder)) {
        std::string reason;
        if (auto picture = readPictogram(folder / pictogram.file, reason)) {
            // Both lists grow together, which keeps pictures[i] the picture of pictograms[i].
            gallery.pictograms.push_back(std::move(pictogram));
            gallery.pictures.push_back(std::move(*picture));
        } else {
            gallery.leftOut.push_back({std::move(pictogram), std::move(reason)});
        }
    }
    return gallery;
}

// `names` chooses only which of a pictogram's two names appears. With five left out, the text
// gives the count 5, names the first three separated by "; ", adds "; и ещё 2" and ends with a
// full stop.
std::string leftOutText(const std::vector<LeftOutPictogram>& leftOut, language::Language names) {
    const auto named = [names](const LeftOutPictogram& p) {
        return language::filled(LUM_TR("PictogramGallery", "«%1» (%2): %3"),
                                {names == language::Language::English ? p.pictogram.englishName
                                                                      : p.pictogram.russianName,
                                 p.pictogram.file, p.reason});
    };
    if (leftOut.empty())
        return {};
    // A single one gets a sentence of its own, without a count and with the full stop already in
    // it.
    if (leftOut.size() == 1)
        return language::filled(LUM_TR("PictogramGallery", "Не показан рисунок %1."),
                                {named(leftOut.front())});
    std::string text = language::filled(LUM_TR("PictogramGallery", "Не показано рисунков: %1. "),
                                        {std::to_string(leftOut.size())});
    for (std::size_t i = 0; i < leftOut.size() && i < kNamedLeftOut; ++i)
        text += (i > 0 ? "; " : "") + named(leftOut[i]);
    if (leftOut.size() > kNamedLeftOut)
        text += language::filled(LUM_TR("PictogramGallery", "; и ещё %1"),
                                 {std::to_string(leftOut.size() - kNamedLeftOut)});
    return text + ".";
}

} // namespace lum::imageeditor
