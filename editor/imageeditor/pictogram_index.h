#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The pictogram gallery's index: one line for each pictogram file, with its
// Russian and English names and its tags. Lines read
//     arrow_left.bmp | Стрелка влево | Arrow left | стрелка, arrow, влево
// Empty lines and lines starting with "#" are skipped. UTF-8.
namespace lum::imageeditor {

inline constexpr std::string_view kPictogramIndexName = "index.txt";
// Far more than the gallery will ever hold; a larger file is no index of ours.
inline constexpr std::size_t kMaxIndexBytes = 1024 * 1024;
inline constexpr std::size_t kMaxPictograms = 4096;

struct Pictogram {
    std::string file; // a plain file name in the gallery's folder, ending ".bmp"
    std::string russianName;
    std::string englishName;
    std::vector<std::string> tags;
    bool operator==(const Pictogram&) const = default;
};

// An index that cannot be read; the message names the line and the fault.
class PictogramIndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every line checked: four fields, a file name that stays in the folder and
// is named once, names not empty, valid UTF-8. Throws PictogramIndexError;
// an index without pictograms is refused too.
std::vector<Pictogram> parsePictogramIndex(std::string_view text);

// Reads `folder`/index.txt. Throws PictogramIndexError naming the file.
std::vector<Pictogram> readPictogramIndex(const std::filesystem::path& folder);

} // namespace lum::imageeditor
