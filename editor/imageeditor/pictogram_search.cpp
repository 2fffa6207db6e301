#include "editor/imageeditor/pictogram_search.h"

#include <algorithm>
#include <optional>

namespace lum::imageeditor {
namespace {

// Where a word of the query was found; the better place is the smaller.
enum class Place { WordStart, InsideWord };

bool isWordByte(unsigned char c) {
    // Any byte of a multibyte character counts as a letter: the names are
    // Russian, and a Cyrillic letter must not start a word of its own.
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::optional<Place> placeIn(std::string_view text, std::string_view word) {
    std::optional<Place> best;
    for (auto at = text.find(word); at != text.npos; at = text.find(word, at + 1)) {
        if (at == 0 || !isWordByte(static_cast<unsigned char>(text[at - 1])))
            return Place::WordStart;
        best = Place::InsideWord;
    }
    return best;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != text.npos) {
        const auto end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The worst place over the words, each at its best in any field; nothing
// when a word is found nowhere.
std::optional<Place> placeOf(const Pictogram& pictogram,
                             const std::vector<std::string_view>& words) {
    std::vector<std::string> fields{foldForSearch(pictogram.russianName),
                                    foldForSearch(pictogram.englishName)};
    for (const auto& tag : pictogram.tags)
        fields.push_back(foldForSearch(tag));
    Place worst = Place::WordStart;
    for (const auto word : words) {
        std::optional<Place> best;
        for (const auto& field : fields)
            if (const auto place = placeIn(field, word); place && (!best || *place < *best))
                best = place;
        if (!best)
            return std::nullopt;
        worst = std::max(worst, *best);
    }
    return worst;
}

} // namespace

std::string foldForSearch(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c + ('a' - 'A'));
        } else if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // Cyrillic, two bytes each: capitals U+0410..U+042F lowered to
            // U+0430..U+044F, U+0400..U+040F to U+0450..U+045F; then "ё"
            // (U+0451) read as "е" (U+0435).
            unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            if (code >= 0x400 && code <= 0x40F)
                code += 0x50;
            else if (code >= 0x410 && code <= 0x42F)
                code += 0x20;
            if (code == 0x451)
                code = 0x435;
            folded += static_cast<char>(0xC0 | (code >> 6));
            folded += static_cast<char>(0x80 | (code & 0x3F));
            ++i;
        } else {
            folded += static_cast<char>(c);
        }
    }
    return folded;
}

std::vector<std::size_t> searchPictograms(std::span<const Pictogram> pictograms,
                                          std::string_view query) {
    const std::string folded = foldForSearch(query);
    const auto words = wordsOf(folded);
    std::vector<std::size_t> atWordStart;
    std::vector<std::size_t> insideWord;
    for (std::size_t i = 0; i < pictograms.size(); ++i) {
        const auto place = placeOf(pictograms[i], words);
        if (place == Place::WordStart)
            atWordStart.push_back(i);
        else if (place == Place::InsideWord)
            insideWord.push_back(i);
    }
    atWordStart.insert(atWordStart.end(), insideWord.begin(), insideWord.end());
    return atWordStart;
}

} // namespace lum::imageeditor
