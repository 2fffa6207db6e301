/*
 * next() hands out one column or item per call and keeps its place between calls, either in a run
 * of characters or in a count of picture bytes. While one of these is pending it supplies the
 * column. Otherwise the next program byte is decoded, and items that only change state or start a
 * run loop round until there is something to return.
 */
#include "emulator/interpreter/text_reader.h"

#include "common/effectprogram/codes.h"

namespace lum::interpreter {

namespace ep = lum::effectprogram;

void TextReader::startCharacters(const std::uint8_t* chars, int count) {
    chars_ = chars;
    charCount_ = count;
    charIndex_ = 0;
    column_ = 0;
    // Cached for the run: no font item is read until it ends.
    glyphWidth_ = Machine::glyphWidth(m_.state().font);
}

// Reads the output record as the sign plays it, byte by byte (see
// Engine::playPass for why not through the record reader).
TextItem TextReader::next() {
    for (;;) {
        if (charIndex_ < charCount_) {
            const TextState& s = m_.state();
            auto col = Machine::glyphColumn(s.font, chars_[charIndex_], column_);
            // Inverts the column: 0x81 becomes 0x7E.
            if (s.colour != 0)
                col ^= 0xFF;
            if (++column_ == glyphWidth_) {
                column_ = 0;
                ++charIndex_;
            }
            return {TextItem::Kind::Column, col};
        }
        if (pictureLeft_ > 0) {
            --pictureLeft_;
            return {TextItem::Kind::Column, m_.nextByte()};
        }
        const std::uint8_t b = m_.nextByte();
        switch (b) {
        case ep::EFFECT_END:
            return {TextItem::Kind::End, 0};
        case ep::EFFECT_COLOR:
            m_.state().colour = m_.nextByte();
            break;
        case ep::EFFECT_FONT:
            m_.state().font = m_.nextByte();
            break;
        case ep::EFFECT_SPEED:
            m_.state().speed = m_.nextByte();
            break;
        case ep::EFFECT_PAUSE:
            return {TextItem::Kind::Pause, m_.nextByte()};
        case ep::EFFECT_IMAGE: {
            // High byte first, so 1 then 4 give 260 columns; two statements keep the reads in that
            // order.
            const std::size_t hi = m_.nextByte();
            pictureLeft_ = hi * 256 + m_.nextByte();
            break;
        }
        case ep::EFFECT_DATETIME: {
            const std::uint8_t type = m_.nextByte();
            const int length = mode_ == InfoMode::Render ? m_.renderInfo(type) : m_.infoLength();
            startCharacters(m_.infoText().data(), length);
            break;
        }
        default:
            // Kept in a member because chars_ still points at it on later calls, after b is gone.
            single_ = b;
            startCharacters(&single_, 1);
            break;
        }
    }
}

} // namespace lum::interpreter
