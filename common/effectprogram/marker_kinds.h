#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The six marker kinds: small drop-down lists embedded in a source document
// whose class is the kind and whose selected index is the value. Texts are
// UTF-8; the editor shows them as they stand.
namespace lum::effectprogram {

enum class MarkerKind : std::uint8_t {
    Effect,      // output effect, opens an output record
    EffectClear, // clear effect, opens a clear record
    Pause,
    Speed,
    Font,
    Info, // current time or date
};

inline constexpr std::array<MarkerKind, 6> kAllMarkerKinds = {
    MarkerKind::Effect, MarkerKind::Speed,       MarkerKind::Font,
    MarkerKind::Pause,  MarkerKind::EffectClear, MarkerKind::Info,
};

struct MarkerKindInfo {
    MarkerKind kind;
    std::string_view className; // e.g. "TEffectComboBox"; stored in documents
    std::string_view valueBox;  // the editor's toolbar list it copies, e.g. "EffectCB"
    std::string_view title;     // e.g. "Режим вывода", also the insert menu item
    std::string_view hint;      // the value box's tool tip, shown by its markers too
    std::string_view prefix;    // e.g. "В.", put before every entry of a marker
    int width;                  // pixels, the width of the value box and the marker
    int toolbarStartIndex;      // the index the value box holds when the editor starts
    const std::string_view* entries;
    std::size_t entryCount;

    std::string_view entry(std::size_t i) const { return entries[i]; }
};

const MarkerKindInfo& markerKindInfo(MarkerKind kind);
std::optional<MarkerKind> markerKindFromClassName(std::string_view className);

// The entries a new marker of this kind holds: each entry with the prefix.
std::vector<std::string> prefixedEntries(MarkerKind kind);

// Operand codes of the settings and records each kind produces.
std::uint8_t markerCode(MarkerKind kind);

// Number of entries of each kind.
inline constexpr std::size_t kOutputEffectCount = 20;
inline constexpr std::size_t kClearEffectCount = 29;
inline constexpr std::size_t kPauseCount = 18;
inline constexpr std::size_t kSpeedCount = 20;
inline constexpr std::size_t kFontCount = 2;
inline constexpr std::size_t kInfoCount = 5;

// The random entries: the last of each effect list.
inline constexpr std::uint8_t kOutputEffectRandom = 19;
inline constexpr std::uint8_t kClearEffectRandom = 28;

// Pause index to its length in milliseconds: 0.1 s, 0.3 s, 0.5 s, 1 s, then
// index k (4..17) lasts k - 2 seconds. Indexes the editor never writes
// (18..255) last 0.1 s, as the sign plays them.
constexpr int pauseMilliseconds(std::uint8_t index) {
    constexpr int first[4] = {100, 300, 500, 1000};
    if (index < 4)
        return first[index];
    return index < kPauseCount ? (index - 2) * 1000 : 100;
}

} // namespace lum::effectprogram
