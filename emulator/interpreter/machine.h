#pragma once

#include "common/display/display_width.h"
#include "common/effectprogram/codes.h"
#include "emulator/fonts/fonts.h"
#include "emulator/interpreter/host.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The player's machine as the effects see it: the program image and its
// read position, the screen and compose buffers, the text state, frame and
// pause timing, the random helpers and the stop flag. The output and clear
// effects are algorithms on this; Engine runs the program on it.
namespace lum::interpreter {

inline constexpr int kMaxWidth = display::kMaxColumns;

// Colour flag, speed and font; set by the program, reset at every pass.
struct TextState {
    std::uint8_t colour = 0; // nonzero: glyph columns drawn inverted
    std::uint8_t speed = 19; // frame hold value, 19 the fastest
    std::uint8_t font = 1;

    friend bool operator==(const TextState&, const TextState&) = default;
};

// Thrown by nextByte() when the read position is past the end of the image.
// The engine ends the pass as at an end marker.
struct EndOfImage {};

class Machine {
public:
    // `width` is the display width W: 8..664, a multiple of 8.
    Machine(Host& host, int width);

    Host& host() { return host_; }
    int width() const { return width_; }
    void setWidth(int width);

    // 664 columns each, only the first W shown.
    std::span<std::uint8_t, kMaxWidth> screen() { return screen_; }
    std::span<const std::uint8_t, kMaxWidth> screen() const { return screen_; }
    std::span<std::uint8_t, kMaxWidth> compose() { return compose_; }

    TextState& state() { return state_; }
    void resetTextState() { state_ = TextState{}; }

    // The program image. A program that cannot be read, is shorter than 3
    // bytes or has no end marker 3 at size - 3 is replaced by the lone end
    // marker.
    void loadProgram();
    std::span<const std::uint8_t> image() const { return image_; }

    // The byte at the read position, which then advances. Past the end of the
    // image it throws EndOfImage and reads nothing.
    std::uint8_t nextByte() {
        if (position_ >= image_.size())
            throw EndOfImage{};
        return image_[position_++];
    }
    // Position 0 starts a pass and reloads the program first.
    void seekProgram(std::size_t position);
    std::size_t position() const { return position_; }
    // Moves the read position forward without reading, e.g. over picture
    // columns.
    void skip(std::size_t count) { position_ += count; }

    // Width in columns of the text at the read position, up to its closing 0,
    // which it reads. Information items are rendered into the info text.
    std::int64_t measureText();

    // Shows the first W columns of the screen and holds the frame for
    // (20 - speed) periods of 4 ms, the subtraction done on a byte. Does
    // nothing once the stop flag is set.
    void showFrame(std::uint8_t speed);
    // Waits for the length of a pause index. Does nothing once stopped.
    void pause(std::uint8_t code);

    // The run-time random generator, 0..32767.
    int random() { return host_.random(); }
    // Moves the position in the random order table (halved until it fits).
    void seedOrder(int r);
    // The next table entry below n; n successive calls give 0..n-1 once each.
    int nextInOrder(int n);
    // A random byte with exactly `zeroBits` zero bits.
    std::uint8_t randomMask(int zeroBits);

    // The last rendered information text and how many of its characters are
    // drawn.
    int renderInfo(std::uint8_t type);
    const fonts::InfoText& infoText() const { return info_; }
    int infoLength() const { return infoLength_; }

    // Glyph columns of a font; any font number but 0 draws with font 1.
    static int glyphWidth(std::uint8_t font);
    static std::uint8_t glyphColumn(std::uint8_t font, std::uint8_t ch, int column);

    // Safe to call from any thread.
    void requestStop() { stop_.store(true); }
    void clearStop() { stop_.store(false); }
    bool stopRequested() const { return stop_.load(); }

private:
    // Handles messages until `milliseconds` have passed since `start` or the
    // stop flag is set; false when stopped.
    bool waitFor(std::int64_t start, std::int64_t milliseconds);

    Host& host_;
    int width_;
    std::vector<std::uint8_t> image_{effectprogram::PROGRAM_END};
    std::size_t position_ = 0;
    std::array<std::uint8_t, kMaxWidth> screen_{};
    std::array<std::uint8_t, kMaxWidth> compose_{};
    TextState state_;
    fonts::InfoText info_{};
    int infoLength_ = 0;
    int orderPosition_ = 0;
    std::atomic<bool> stop_{false};
};

} // namespace lum::interpreter
