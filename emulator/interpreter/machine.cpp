/*
 * Gives the engine and the effects their means of reading the program, measuring text, showing
 * frames, pausing and drawing random values. Bytes come through one shared read position, which
 * measureText moves too, so a caller must seek back before reading the same text. Frames and
 * pauses wait in waitFor, which lets the host handle messages; once the stop flag is set they
 * return at once, while reading goes on.
 */
#include "emulator/interpreter/machine.h"

#include "common/effectprogram/codes.h"
#include "common/effectprogram/marker_kinds.h"
#include "emulator/interpreter/random_order.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace lum::interpreter {

namespace ep = lum::effectprogram;

namespace {

// One frame hold period.
constexpr std::int64_t kPeriodMs = 4;

} // namespace

Machine::Machine(Host& host, int width) : host_(host), width_(0) {
    setWidth(width);
}

void Machine::setWidth(int width) {
    // Checked before the assignment, so a refused width leaves the old one in force; the upper
    // bound keeps frames inside the screen buffer.
    if (width < 8 || width > kMaxWidth || width % 8 != 0)
        throw std::invalid_argument("display width " + std::to_string(width) +
                                    " is not a multiple of 8 from 8 to " +
                                    std::to_string(kMaxWidth));
    width_ = width;
}

void Machine::loadProgram() {
    auto bytes = host_.loadProgram();
    // The size test must come first: with fewer than 3 bytes, size() - 3 would wrap around.
    if (bytes && bytes->size() >= 3 && (*bytes)[bytes->size() - 3] == ep::PROGRAM_END)
        image_ = std::move(*bytes);
    else
        image_.assign(1, ep::PROGRAM_END);
}

void Machine::seekProgram(std::size_t position) {
    if (position == 0)
        loadProgram();
    position_ = position;
}

// Walks the rest of the output record as the sign does, byte by byte (see
// Engine::playPass for why not through the record reader).
std::int64_t Machine::measureText() {
    std::int64_t width = 0;
    // A copy, so font changes inside the text count for the measuring but leave the text state
    // alone.
    std::uint8_t font = state_.font;
    for (;;) {
        const std::uint8_t b = nextByte();
        switch (b) {
        case ep::EFFECT_END:
            return width;
        case ep::EFFECT_IMAGE: {
            // Two statements fix the order, high byte first: 1 then 4 gives 260 columns.
            const std::size_t hi = nextByte();
            const std::size_t n = hi * 256 + nextByte();
            skip(n);
            width += static_cast<std::int64_t>(n);
            break;
        }
        case ep::EFFECT_DATETIME:
            width += static_cast<std::int64_t>(renderInfo(nextByte())) * glyphWidth(font);
            break;
        case ep::EFFECT_FONT:
            font = nextByte();
            break;
        // The value byte must be consumed, or a value of 0 would be taken for the closing 0.
        case ep::EFFECT_COLOR:
        case ep::EFFECT_SPEED:
        case ep::EFFECT_PAUSE:
            nextByte();
            break;
        default:
            width += glyphWidth(font);
            break;
        }
    }
}

bool Machine::waitFor(std::int64_t start, std::int64_t milliseconds) {
    // Messages are handled at least once, even when the clock has already
    // moved on.
    do {
        host_.waitUntil(start + milliseconds);
        if (stopRequested())
            return false;
    } while (host_.nowMilliseconds() - start < milliseconds);
    return true;
}

void Machine::showFrame(std::uint8_t speed) {
    if (stopRequested())
        return;
    host_.showFrame(
        speed, std::span<const std::uint8_t>(screen_.data(), static_cast<std::size_t>(width_)));
    if (host_.fastDrawing()) {
        host_.processMessages();
        return;
    }
    // Speed 19 gives 1 period (4 ms) and 0 gives 20 (80 ms); 20 gives none, and 21 wraps to 255
    // (1020 ms).
    const auto periods = static_cast<std::uint8_t>(20 - speed);
    for (int p = 0; p < periods; ++p) {
        if (!waitFor(host_.nowMilliseconds(), kPeriodMs))
            return;
    }
}

void Machine::pause(std::uint8_t code) {
    if (stopRequested())
        return;
    const int ms = ep::pauseMilliseconds(code);
    host_.pauseStarted(ms);
    waitFor(host_.nowMilliseconds(), ms);
}

void Machine::seedOrder(int r) {
    int p = r < 0 ? 0 : r;
    while (p >= kOrderSize)
        p /= 2;
    orderPosition_ = p;
}

int Machine::nextInOrder(int n) {
    // No entry is below such an n, so the loop would never end.
    if (n <= 0)
        return 0;
    const auto& table = randomOrderTable();
    for (;;) {
        if (orderPosition_ >= kOrderSize)
            orderPosition_ = 0;
        const int v = table[static_cast<std::size_t>(orderPosition_++)];
        if (v < n)
            return v;
    }
}

std::uint8_t Machine::randomMask(int zeroBits) {
    if (zeroBits < 0 || zeroBits > 8)
        return 0xFF;
    for (;;) {
        const auto m = static_cast<std::uint8_t>(random() & 0xFF);
        // Draws repeat until the count fits: for 3 zero bits 0x1F is taken, while 0x0F, with 4, is
        // passed over.
        if (8 - std::popcount(m) == zeroBits)
            return m;
    }
}

int Machine::renderInfo(std::uint8_t type) {
    infoLength_ = fonts::renderInfo(type, host_.localTime(), info_);
    return infoLength_;
}

int Machine::glyphWidth(std::uint8_t font) {
    return fonts::fontWidth(font == 0 ? 0 : 1);
}

std::uint8_t Machine::glyphColumn(std::uint8_t font, std::uint8_t ch, int column) {
    return fonts::glyphColumn(font == 0 ? 0 : 1, ch, column);
}

} // namespace lum::interpreter
