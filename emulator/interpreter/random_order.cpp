#include "emulator/interpreter/random_order.h"

namespace lum::interpreter {
namespace {

constexpr std::array<std::uint16_t, 16> kSignStart = {154, 377, 137, 184, 352, 139, 271, 250,
                                                      13,  210, 527, 175, 12,  578, 648, 263};

// The entries after the sign's sixteen: the remaining values shuffled once by
// Fisher-Yates with a fixed generator. Computed at compile time, so the table
// never changes between builds.
constexpr std::array<std::uint16_t, kOrderSize> makeTable() {
    std::array<std::uint16_t, kOrderSize> table{};
    std::array<bool, kOrderSize> used{};
    std::size_t n = 0;
    for (std::uint16_t v : kSignStart) {
        table[n++] = v;
        used[v] = true;
    }
    for (std::uint16_t v = 0; v < kOrderSize; ++v) {
        if (!used[v])
            table[n++] = v;
    }
    std::uint32_t state = 0x4C554D38u; // fixed: the table is part of the format
    for (std::size_t i = kOrderSize - 1; i > kSignStart.size(); --i) {
        state = state * 1664525u + 1013904223u;
        const std::size_t span = i - kSignStart.size() + 1;
        const std::size_t j = kSignStart.size() + (state >> 8) % span;
        const std::uint16_t t = table[i];
        table[i] = table[j];
        table[j] = t;
    }
    return table;
}

constexpr std::array<std::uint16_t, kOrderSize> kTable = makeTable();

} // namespace

const std::array<std::uint16_t, kOrderSize>& randomOrderTable() {
    return kTable;
}

} // namespace lum::interpreter
