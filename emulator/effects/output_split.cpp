// Output effects 7 and 8: the two halves of the text move apart from the
// centre, or in from both edges. The sign re-reads the text for every frame;
// every frame is shown after a whole reading, so it uses the speed the text
// leaves in force. The columns are read once and each reading is replayed by
// its column counts.
#include "emulator/effects/families.h"
#include "emulator/effects/text_columns.h"

#include <cstring>

namespace lum::effects {

void pushOutFromCentre(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::size_t h = w / 2;
    const std::int64_t length = measureOrPassEmpty(m);
    std::int64_t left = length / 2;
    std::int64_t right = length - left;
    if (left == 0 && right == 0)
        return;
    const TextColumns text = readColumns(m);
    for (std::int64_t k1 = 1, k2 = length; left > 0 || right > 0; ++k1, --k2) {
        if (k1 > text.size() && k2 < 1)
            break; // no reading can move a column any more
        if (text.has(k2) && right > 0) {
            --right;
            std::memmove(s.data() + h + 1, s.data() + h, w - 1 - h);
            s[h] = text.at(k2);
        }
        if (text.has(k1) && left > 0) {
            --left;
            std::memmove(s.data(), s.data() + 1, h - 1);
            s[h - 1] = text.at(k1);
        }
        m.showFrame(m.state().speed);
    }
}

void pushInToCentre(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::size_t h = w / 2;
    const std::int64_t length = measureInPlace(m);
    const TextColumns text = readColumns(m);
    auto moveRight = [&](std::uint8_t column) {
        std::memmove(s.data() + h, s.data() + h + 1, w - 1 - h);
        s[w - 1] = column;
    };
    auto moveLeft = [&](std::uint8_t column) {
        std::memmove(s.data() + 1, s.data(), h - 1);
        s[0] = column;
    };
    auto nLeft = static_cast<std::int64_t>(h);
    auto nRight = static_cast<std::int64_t>(w - h);
    std::int64_t kL = length / 2;
    std::int64_t kR = kL + 1;
    while (nLeft > 0 || nRight > 0) {
        // In reading order column kL comes before column kR; the two halves
        // do not overlap, so the order of the moves does not matter.
        if (text.has(kR) && nRight > 0) {
            --nRight;
            moveRight(text.at(kR));
        }
        if (text.has(kL) && nLeft > 0) {
            --nLeft;
            moveLeft(text.at(kL));
        }
        if (nRight > 0 && kR > length) {
            --nRight;
            moveRight(0);
        }
        if (nLeft > 0 && kL < 1) {
            --nLeft;
            moveLeft(0);
        }
        m.showFrame(m.state().speed);
        --kL;
        ++kR;
    }
}

} // namespace lum::effects
