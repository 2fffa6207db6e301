/*
 * Turns the items of an effect program into raw bytes and, alongside, into the readable listing.
 * Program bytes go out only through byte(), which also lists them; note() and lineEnd() touch the
 * listing alone, so comments and line breaks never reach the program. The writer checks no order:
 * the caller has to send the items in program order, with the pressure and humidity bytes after
 * programEnd(). The one state kept between calls is the picture's column count, which
 * imageHeader() resets and imageColumn() advances.
 */
#include "common/effectprogram/program_writer.h"

#include "common/effectprogram/codes.h"
#include "common/encoding/hex.h"

namespace lum::effectprogram {

// The default cases cover EmptyEffect and also None. The empty result at the end is reached only
// by a reason outside the enumeration.
std::string_view closingComment(CloseReason reason, RecordState state) {
    switch (reason) {
    case CloseReason::NewEffect:
        switch (state) {
        case RecordState::TextPut:
            return "// end effect(text put), for new effect";
        case RecordState::ImagePut:
            return "// close effect(image put), for new effect";
        default:
            return "// close empty effect, for new effect";
        }
    case CloseReason::NewClear:
        switch (state) {
        case RecordState::TextPut:
            return "// end effect(text put), for new effect(1)";
        case RecordState::ImagePut:
            return "// close effect(image put), for new effect(1)";
        default:
            return "// close empty effect, for new effect(1)";
        }
    case CloseReason::Setting:
        // The same comment whatever the record held.
        return "// close effect(image put), for new effect(1)";
    case CloseReason::DocumentEnd:
        switch (state) {
        case RecordState::TextPut:
            return "// end text at effect(for item end)";
        case RecordState::ImagePut:
            return "// end image at effect(for item end)";
        default:
            return "// close empty effect(for item end)";
        }
    }
    return {};
}

std::string byteUnit(std::uint8_t b) {
    std::string unit = "0x";
    encoding::appendHex(unit, b);
    return unit;
}

// The program sink comes first: if it throws, the listing does not get a unit for a byte that
// failed.
void ProgramWriter::byte(std::uint8_t b) {
    const char c = static_cast<char>(b);
    // The explicit length of 1 lets a zero byte through, where a C string would end at it.
    program_.write(std::string_view(&c, 1));
    listing_.write(byteUnit(b));
}

void ProgramWriter::note(const char* literal) {
    listing_.write(literal);
}

void ProgramWriter::lineEnd() {
    listing_.write("\r\n");
}

void ProgramWriter::leadIn() {
    byte(PROGRAM_LEAD_IN);
    note(", ");
    lineEnd();
    byte(LEAD_IN_OPERAND);
    note(", ");
    lineEnd();
}

void ProgramWriter::outputEffectOpened(std::uint8_t index) {
    byte(EFFECT_PLACE);
    note(", // place effect");
    lineEnd();
    byte(index);
    note(", // place effect");
    lineEnd();
}

void ProgramWriter::clearEffectOpened(std::uint8_t index) {
    byte(EFFECT_CLEAR);
    note(", ");
    byte(index);
    note(", // place CLEAR effect");
    lineEnd();
}

void ProgramWriter::recordClosed(CloseReason reason, RecordState state) {
    byte(EFFECT_END);
    note(",");
    listing_.write(closingComment(reason, state));
    lineEnd();
}

void ProgramWriter::colour(std::uint8_t code) {
    byte(EFFECT_COLOR);
    note(", ");
    byte(code);
    note(",// Insert EFFECT_COLOR");
    lineEnd();
}

// An empty text adds no program byte but still gets its comment line in the listing. Bytes are not
// checked against the record codes, so one that RecordReader knows as a code would be read back as
// that code.
void ProgramWriter::text(std::string_view cp1251) {
    for (char c : cp1251) {
        byte(static_cast<std::uint8_t>(c));
        note(", ");
    }
    note("// text");
    lineEnd();
}

void ProgramWriter::imageHeader(std::uint16_t width) {
    byte(EFFECT_IMAGE);
    note(", // Insert EFFECT_IMAGE");
    lineEnd();
    // High byte first, as RecordReader puts the width together: 300 is 0x012C and goes out as
    // 0x01, 0x2C.
    byte(static_cast<std::uint8_t>(width >> 8));
    note(", ");
    byte(static_cast<std::uint8_t>(width & 0xFF));
    note(", //Image size(HI, LO)");
    lineEnd();
    note("//Image map");
    lineEnd();
    columnsInPicture_ = 0;
}

void ProgramWriter::imageColumn(std::uint8_t column, bool last) {
    byte(column);
    note(", ");
    ++columnsInPicture_;
    // Eight columns to a listing line. Ten columns give a line of eight and a line of two; when
    // the eighth is also the last, the line still ends only once.
    if (last || columnsInPicture_ % 8 == 0)
        lineEnd();
}

void ProgramWriter::information(std::uint8_t index) {
    byte(EFFECT_DATETIME);
    note(", ");
    byte(index);
    note(", // Insert EFFECT_DATETIME");
    lineEnd();
}

void ProgramWriter::setting(std::uint8_t code, std::uint8_t index) {
    byte(code);
    note(", ");
    byte(index);
    switch (code) {
    case EFFECT_PAUSE:
        note(",// Insert EFFECT_PAUSE");
        break;
    case EFFECT_SPEED:
        note(",// Insert EFFECT_SPEED");
        break;
    // Any code other than pause and speed is listed as a font.
    default:
        note(",// Insert EFFECT_FONT");
        break;
    }
    lineEnd();
}

void ProgramWriter::programEnd() {
    byte(PROGRAM_END);
    note(",");
    lineEnd();
}

void ProgramWriter::pressure(std::uint8_t value) {
    byte(value);
    note(",");
    lineEnd();
}

// Unlike the other items, this one writes no comma after its byte.
void ProgramWriter::humidity(std::uint8_t value) {
    byte(value);
    lineEnd();
}

} // namespace lum::effectprogram
