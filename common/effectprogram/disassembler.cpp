#include "common/effectprogram/disassembler.h"

#include "common/effectprogram/codes.h"
#include "common/effectprogram/marker_kinds.h"
#include "common/encoding/cp1251.h"
#include "common/encoding/hex.h"

#include <algorithm>

namespace lum::effectprogram {
namespace {

std::string hexByte(std::uint8_t b) {
    std::string out;
    encoding::appendHex(out, b);
    return out;
}

// The fault ends the walk; it is caught at the top and kept in the result.
struct Stop {
    DisassemblyFault fault;
};

// "output effect 3 "Сдвигом влево"", or a note when the index is outside
// the editor's list (the compiler writes an unselected marker as 255).
std::string indexed(std::string_view what, MarkerKind kind, std::uint8_t index) {
    const MarkerKindInfo& info = markerKindInfo(kind);
    std::string out = std::string(what) + ' ' + std::to_string(index);
    if (index < info.entryCount)
        out += " \"" + std::string(info.entry(index)) + '"';
    else
        out += " (not in the list)";
    return out;
}

class Walker {
public:
    explicit Walker(std::span<const std::uint8_t> p) : p_(p) {}

    Disassembly run() {
        try {
            program();
        } catch (const Stop& s) {
            out_.fault = s.fault;
        }
        return std::move(out_);
    }

private:
    [[noreturn]] void fail(std::size_t at, std::string message) {
        throw Stop{{at, std::move(message)}};
    }

    bool atEnd() const { return pos_ >= p_.size(); }

    void line(std::size_t offset, ItemKind kind, std::string meaning) {
        out_.lines.push_back({offset, pos_ - offset, kind, std::move(meaning)});
    }

    // The operand byte after a code; the message says what is missing.
    std::uint8_t operand(const char* missing) {
        if (atEnd())
            fail(pos_, std::string("the program ends before ") + missing);
        return p_[pos_++];
    }

    void program() {
        if (p_.empty())
            fail(0, "the program is empty");
        if (p_[0] != PROGRAM_LEAD_IN)
            fail(0, "the program does not begin with the lead-in 02 01 (found " + hexByte(p_[0]) +
                        ")");
        pos_ = 1;
        const std::uint8_t leadOperand = operand("the operand of the lead-in");
        if (leadOperand != LEAD_IN_OPERAND)
            fail(1, "the lead-in's operand is " + hexByte(leadOperand) + ", not 01");
        line(0, ItemKind::LeadIn, "lead-in");

        for (;;) {
            if (atEnd())
                fail(pos_, "the program ends without the end marker 03");
            const std::size_t at = pos_;
            const std::uint8_t code = p_[pos_++];
            switch (code) {
            case EFFECT_PLACE:
                outputRecord(at);
                break;
            case EFFECT_CLEAR:
                clearRecord(at);
                break;
            case PROGRAM_LEAD_IN:
                fail(at, "the lead-in code 02 stands after the start of the program");
            case PROGRAM_END:
                ending(at);
                return;
            case EFFECT_FONT:
            case EFFECT_SPEED:
            case EFFECT_PAUSE:
                setting(at, code);
                break;
            default:
                fail(at, "unknown code " + hexByte(code) + " outside a record");
            }
        }
    }

    void setting(std::size_t at, std::uint8_t code) {
        switch (code) {
        case EFFECT_FONT:
            line(at, ItemKind::Font,
                 indexed("font", MarkerKind::Font, operand("the operand of the font setting")));
            break;
        case EFFECT_SPEED:
            line(at, ItemKind::Speed,
                 indexed("speed", MarkerKind::Speed, operand("the operand of the speed setting")));
            break;
        default: {
            const std::uint8_t index = operand("the operand of the pause");
            line(at, ItemKind::Pause,
                 indexed("pause", MarkerKind::Pause, index) + ", " +
                     std::to_string(pauseMilliseconds(index)) + " ms");
        }
        }
    }

    void outputRecord(std::size_t open) {
        const std::uint8_t index = operand("the index of the output effect");
        line(open, ItemKind::OutputEffect, indexed("output effect", MarkerKind::Effect, index));
        for (;;) {
            if (atEnd())
                fail(pos_, "the program ends inside the output effect record opened at byte " +
                               std::to_string(open) + " (no closing 00)");
            const std::size_t at = pos_;
            const std::uint8_t code = p_[pos_];
            if (!isRecordCode(code)) {
                text();
                continue;
            }
            ++pos_;
            switch (code) {
            case EFFECT_END:
                line(at, ItemKind::RecordEnd, "end of output effect");
                return;
            case EFFECT_COLOR: {
                const std::uint8_t c = operand("the operand of the colour");
                line(at, ItemKind::Color,
                     "colour " + std::to_string(c) +
                         (c == COLOR_NORMAL    ? " (normal)"
                          : c == COLOR_INVERSE ? " (inverse)"
                                               : " (not in the list; shown inverse)"));
                break;
            }
            case EFFECT_IMAGE:
                picture(at);
                break;
            case EFFECT_DATETIME:
                line(at, ItemKind::Info,
                     indexed("information", MarkerKind::Info,
                             operand("the operand of the information item")));
                break;
            default:
                setting(at, code);
            }
        }
    }

    // The characters up to the next code, split into lines of at most
    // kDisassemblyChunk bytes.
    void text() {
        const std::size_t start = pos_;
        while (!atEnd() && !isRecordCode(p_[pos_]))
            ++pos_;
        const std::size_t end = pos_;
        for (std::size_t at = start; at < end; at += kDisassemblyChunk) {
            pos_ = std::min(end, at + kDisassemblyChunk);
            line(at, ItemKind::Text, "text " + quoteCp1251(p_.subspan(at, pos_ - at)));
        }
    }

    void picture(std::size_t at) {
        if (p_.size() - pos_ < 2) {
            pos_ = p_.size();
            fail(at, "the program ends inside the width of a picture");
        }
        const std::size_t width = std::size_t{p_[pos_]} << 8 | p_[pos_ + 1];
        pos_ += 2;
        line(at, ItemKind::Picture,
             "picture, " + std::to_string(width) + (width == 1 ? " column" : " columns"));
        const std::size_t present = std::min(width, p_.size() - pos_);
        for (std::size_t c = 0; c < present; c += kDisassemblyChunk) {
            const std::size_t from = pos_;
            const std::size_t n = std::min(kDisassemblyChunk, present - c);
            pos_ += n;
            line(from, ItemKind::PictureColumns,
                 n == 1 ? "column " + std::to_string(c)
                        : "columns " + std::to_string(c) + "-" + std::to_string(c + n - 1));
        }
        if (present < width)
            fail(pos_, "the program ends inside the picture at byte " + std::to_string(at) + ": " +
                           std::to_string(present) + " of " + std::to_string(width) +
                           " columns are there");
    }

    void clearRecord(std::size_t open) {
        const std::uint8_t index = operand("the index of the clear effect");
        line(open, ItemKind::ClearEffect, indexed("clear effect", MarkerKind::EffectClear, index));
        for (;;) {
            if (atEnd())
                fail(pos_, "the program ends inside the clear effect record opened at byte " +
                               std::to_string(open) + " (no closing 00)");
            const std::size_t at = pos_;
            const std::uint8_t code = p_[pos_++];
            if (code == EFFECT_END) {
                line(at, ItemKind::RecordEnd, "end of clear effect");
                return;
            }
            if (code < EFFECT_FONT || code > EFFECT_PAUSE)
                fail(at, "code " + hexByte(code) +
                             " cannot stand in a clear effect record (only font, speed, pause "
                             "and the closing 00)");
            setting(at, code);
        }
    }

    void ending(std::size_t at) {
        line(at, ItemKind::EndMarker, "end marker");
        std::size_t from = pos_;
        const std::uint8_t pressure = operand("the pressure calibration byte");
        line(from, ItemKind::PressureCalibration,
             "pressure calibration " + std::to_string(pressure));
        from = pos_;
        const std::uint8_t humidity = operand("the humidity calibration byte");
        line(from, ItemKind::HumidityCalibration,
             "humidity calibration " + std::to_string(humidity));
        if (!atEnd()) {
            const std::size_t extra = p_.size() - pos_;
            fail(pos_, std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                           " the humidity calibration byte, which must be the last");
        }
    }

    std::span<const std::uint8_t> p_;
    std::size_t pos_ = 0;
    Disassembly out_;
};

} // namespace

Disassembly disassemble(std::span<const std::uint8_t> program) {
    return Walker(program).run();
}

std::string quoteCp1251(std::span<const std::uint8_t> text) {
    std::string out = "\"";
    for (std::uint8_t b : text) {
        const char32_t cp = encoding::cp1251ToCodePoint(b);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0xFFFD) {
            // Control characters and the one byte Windows-1251 leaves
            // undefined print nothing readable.
            out += "\\x" + hexByte(b);
        } else {
            encoding::appendUtf8(out, cp);
        }
    }
    out += '"';
    return out;
}

std::string formatDisassembly(const Disassembly& d, std::span<const std::uint8_t> program) {
    constexpr std::size_t kHexWidth = kDisassemblyChunk * 3 - 1;
    std::string out;
    for (const DisassemblyLine& l : d.lines) {
        std::string offset = std::to_string(l.offset);
        if (offset.size() < 6)
            offset.insert(0, 6 - offset.size(), ' ');
        std::string bytes;
        for (std::size_t i = 0; i < l.length; ++i) {
            if (i > 0)
                bytes += ' ';
            bytes += hexByte(program[l.offset + i]);
        }
        if (bytes.size() < kHexWidth)
            bytes.append(kHexWidth - bytes.size(), ' ');
        out += offset + "  " + bytes + "  " + l.meaning + '\n';
    }
    if (d.fault)
        out += "error at byte " + std::to_string(d.fault->offset) + ": " + d.fault->message + '\n';
    return out;
}

} // namespace lum::effectprogram
