#pragma once

#include "emulator/interpreter/machine.h"

#include <cstddef>
#include <cstdint>

namespace lum::interpreter {

// One step of a text: a column to place, a pause item, or the closing 0.
struct TextItem {
    enum class Kind : std::uint8_t { Column, Pause, End };
    Kind kind;
    std::uint8_t value; // the column byte, or the pause index
};

// How information items are drawn: rendered when reached (effects that place
// while reading), or from the info text that measuring left (all others).
enum class InfoMode : std::uint8_t { Render, Measured };

// Reads the text at the machine's read position as a stream of columns:
// characters in the current font and colour, picture columns unchanged,
// information texts as characters. Colour, font and speed items change the
// machine's text state as they are read.
class TextReader {
public:
    TextReader(Machine& machine, InfoMode mode) : m_(machine), mode_(mode) {}
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    TextItem next();

private:
    void startCharacters(const std::uint8_t* chars, int count);

    Machine& m_;
    InfoMode mode_;
    std::uint8_t single_ = 0; // a lone character being drawn
    const std::uint8_t* chars_ = nullptr;
    int charCount_ = 0;
    int charIndex_ = 0;
    int column_ = 0;
    int glyphWidth_ = 0;
    std::size_t pictureLeft_ = 0;
};

} // namespace lum::interpreter
