// Turns the pictograms drawn as text in pictograms.txt into the gallery the
// image editor shows: one 4-bit BMP file for each, red on black as the
// editor draws, and index.txt with their names and tags.
//
//     make_pictograms SOURCE OUTPUT_FOLDER
//
// Any fault in the drawings stops the build, naming the line.

#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/pictogram_gallery.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the gallery shows, so that every drawing here is one it shows.
constexpr int kRows = lum::imageeditor::kPictogramRows;
constexpr std::size_t kMaxColumns = lum::imageeditor::kMaxPictogramColumns;

// One drawing as read from the source: its "=" line split in two, and the rows that follow it.
struct Drawing {
    std::string stem;  // the file's name without ".bmp"
    std::string names; // "| Russian | English | tags"
    std::vector<std::string> rows;
    // The number of the "=" line, counted from 1, so that a wrong row count found later can still
    // name a place in the source.
    int line = 0;
};

// Strips spaces alone, not tabs, from both ends. For "  ab " first is 2 and last is 3, so two
// characters are kept; text of nothing but spaces gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Reads the source line by line. An "=" line opens a drawing and the rows after it go to the last
// one opened, so the order of lines matters. On return each drawing has exactly kRows rows of one
// width, from 1 to kMaxColumns, and no two share a stem; main relies on this without checking
// again.
std::vector<Drawing> readDrawings(const std::filesystem::path& source) {
    std::ifstream in(source);
    if (!in)
        throw std::runtime_error(source.string() + ": cannot be read");
    std::vector<Drawing> drawings;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = source.string() + ":" + std::to_string(number) + ": ";
        // A line of spaces is not empty: it goes on to the row checks and stops the build.
        if (line.empty() || line.rfind("//", 0) == 0)
            continue; // a comment: rows start with "#" or "."
        // For "= arrow | A | B | tags" the stem is "arrow" and names is "| A | B | tags". The bar
        // stays in names because main writes it to the index as it stands.
        if (line[0] == '=') {
            Drawing d;
            const std::string header = trimmed(line.substr(1));
            const auto bar = header.find('|');
            if (bar == std::string::npos)
                throw std::runtime_error(where + "names and tags missing");
            d.stem = trimmed(header.substr(0, bar));
            d.names = header.substr(bar);
            d.line = number;
            // The stem becomes the file's name, so a second drawing with the same one would
            // overwrite the first picture.
            for (const auto& other : drawings)
                if (other.stem == d.stem)
                    throw std::runtime_error(where + d.stem + " is drawn twice");
            drawings.push_back(d);
            continue;
        }
        if (drawings.empty())
            throw std::runtime_error(where + "a drawing without its \"=\" line");
        auto& d = drawings.back();
        // Checked before the row is added, so the message names the first row too many. Too few
        // rows show only once the whole source is read.
        if (d.rows.size() == kRows)
            throw std::runtime_error(where + d.stem + " has more than 8 rows");
        if (line.find_first_not_of("#.") != std::string::npos)
            throw std::runtime_error(where + "only \"#\" and \".\" draw");
        // The first row sets the width and the others must match it: 12 columns followed by 11
        // stops the build.
        if (line.size() > kMaxColumns || (!d.rows.empty() && line.size() != d.rows[0].size()))
            throw std::runtime_error(where + d.stem +
                                     ": rows of different widths or wider than 64");
        d.rows.push_back(line);
    }
    for (const auto& d : drawings)
        if (d.rows.size() != kRows)
            throw std::runtime_error(source.string() + ":" + std::to_string(d.line) + ": " +
                                     d.stem + " has " + std::to_string(d.rows.size()) +
                                     " rows, not 8");
    return drawings;
}

// Binary mode keeps the bytes of a picture from being changed as line ends. A stream that failed
// to open stays failed, so the one check after flush covers opening and writing alike; without the
// flush, a late write error would pass unseen when the stream closes.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error(path.string() + ": cannot be written");
}

} // namespace

// Returns 0 when all is written, 1 on a fault in reading or writing, and 2 when the arguments are
// not exactly two.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_pictograms SOURCE OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        // The whole source is checked before the folder is made, so a faulty drawing leaves the
        // earlier output untouched.
        const auto drawings = readDrawings(argv[1]);
        const std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        std::ostringstream index;
        index << "# The pictogram gallery: file | Russian name | English name | tags\n";
        for (const auto& d : drawings) {
            // The first row gives the width for all. The picture starts black, so only "#" needs a
            // pixel set and "." is left alone.
            lum::image::Bitmap picture(static_cast<int>(d.rows[0].size()), kRows,
                                       lum::image::kBlack);
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (d.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                        picture.setPixel(x, y, lum::image::kRed);
            const auto bytes = lum::image::encodeBmp4(picture);
            writeFile(folder / (d.stem + ".bmp"), std::string(bytes.begin(), bytes.end()));
            index << d.stem << ".bmp " << d.names << '\n';
        }
        // Written last, so a new index appears only after each picture it lists has been written.
        writeFile(folder / "index.txt", index.str());
    } catch (const std::exception& e) {
        std::cerr << "make_pictograms: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
