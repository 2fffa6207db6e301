/*
 * Builds the palette from the panel's three colours, one entry for each different colour.
 */
#include "tools/render/frame_sink.h"

namespace lum::render {

Palette::Palette(panel::Color lit, panel::Color unlit, panel::Color back) {
    // The background first: it is the GIF's background entry.
    const panel::Color given[3] = {back, unlit, lit};
    std::uint8_t entry[3] = {};
    for (int i = 0; i < 3; ++i) {
        pixels_[static_cast<std::size_t>(i)] = given[i].pixel();
        int found = -1;
        // With unlit equal to back and another lit, the entries become 0, 0 and 1, and size_ ends
        // at 2.
        for (int j = 0; j < size_; ++j)
            if (colors_[static_cast<std::size_t>(j)] == given[i])
                found = j;
        if (found < 0) {
            found = size_++;
            colors_[static_cast<std::size_t>(found)] = given[i];
        }
        entry[i] = static_cast<std::uint8_t>(found);
    }
    // entry[0] is 0 in every case, so index() has it built in.
    indexOf1_ = entry[1];
    indexOf2_ = entry[2];
}

} // namespace lum::render
