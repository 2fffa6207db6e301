#include "editor/imageeditor/pictogram_gallery.h"

#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_messages.h"

#include <optional>

namespace lum::imageeditor {
namespace {

// The status line stays one or two lines however many are left out.
constexpr std::size_t kNamedLeftOut = 3;

bool pictogramSize(std::int64_t width, std::int64_t height) {
    return height == kPictogramRows && width >= 1 && width <= kMaxPictogramColumns;
}

std::string sizeRefusal(std::int64_t width, std::int64_t height) {
    return "рисунок " + std::to_string(width) + " × " + std::to_string(height) +
           " точек, а в галерее рисунки в " + std::to_string(kPictogramRows) +
           " строк шириной не больше " + std::to_string(kMaxPictogramColumns) + " точек";
}

// The picture of a pictogram's file, or why there is none in `reason`.
std::optional<image::Bitmap> readPictogram(const std::filesystem::path& file, std::string& reason) {
    try {
        const auto bytes = readPictureBytes(file, kMaxPictogramFileBytes);
        if (const auto declared = declaredPictureSize(bytes);
            declared && !pictogramSize(declared->width, declared->height)) {
            reason = sizeRefusal(declared->width, declared->height);
            return std::nullopt;
        }
        auto picture = decodePicture(bytes);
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
    for (auto& pictogram : readPictogramIndex(folder)) {
        std::string reason;
        if (auto picture = readPictogram(folder / pictogram.file, reason)) {
            gallery.pictograms.push_back(std::move(pictogram));
            gallery.pictures.push_back(std::move(*picture));
        } else {
            gallery.leftOut.push_back({std::move(pictogram), std::move(reason)});
        }
    }
    return gallery;
}

std::string leftOutText(const std::vector<LeftOutPictogram>& leftOut) {
    const auto named = [](const LeftOutPictogram& p) {
        return "«" + p.pictogram.russianName + "» (" + p.pictogram.file + "): " + p.reason;
    };
    if (leftOut.empty())
        return {};
    if (leftOut.size() == 1)
        return "Не показан рисунок " + named(leftOut.front()) + ".";
    std::string text = "Не показано рисунков: " + std::to_string(leftOut.size()) + ". ";
    for (std::size_t i = 0; i < leftOut.size() && i < kNamedLeftOut; ++i)
        text += (i > 0 ? "; " : "") + named(leftOut[i]);
    if (leftOut.size() > kNamedLeftOut)
        text += "; и ещё " + std::to_string(leftOut.size() - kNamedLeftOut);
    return text + ".";
}

} // namespace lum::imageeditor
