#include "editor/imageeditor/pictogram_index.h"
#include "editor/imageeditor/pictogram_search.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

// Any bytes either give an index whose files are plain, distinct bitmap
// names with names, or fail with PictogramIndexError; searching it with any
// words never fails and finds each pictogram at most once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::imageeditor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Pictogram> index;
    try {
        index = parsePictogramIndex(text);
    } catch (const PictogramIndexError&) {
        return 0;
    }
    if (index.empty() || index.size() > kMaxPictograms)
        __builtin_trap();
    std::set<std::string> files;
    for (const auto& p : index) {
        if (!files.insert(p.file).second || p.file.find('/') != std::string::npos ||
            p.file.front() == '.' || p.russianName.empty() || p.englishName.empty())
            __builtin_trap();
        if (foldForSearch(p.russianName).size() != p.russianName.size())
            __builtin_trap();
    }
    const auto found = searchPictograms(index, text.substr(0, 64));
    std::set<std::size_t> distinct(found.begin(), found.end());
    if (distinct.size() != found.size() || (!found.empty() && *distinct.rbegin() >= index.size()))
        __builtin_trap();
    return 0;
}
