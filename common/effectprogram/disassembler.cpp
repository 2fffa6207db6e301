/*
 * Walks an effect program once, byte by byte, and turns it into a listing, with one fault at the
 * point where the bytes stop making a program. Each byte goes through RecordReader, which names
 * its item; the walker adds the rules of the whole program, joins characters and picture columns
 * into runs, and writes the other items when their last byte arrives. A fault is thrown as Stop
 * and caught in run(), so the lines before it are kept. Formatting needs the same bytes again,
 * because lines hold offsets and lengths.
 */
#include "common/effectprogram/disassembler.h"

#include "common/effectprogram/codes.h"
#include "common/effectprogram/marker_kinds.h"
#include "common/encoding/cp1251.h"
#include "common/encoding/hex.h"

#include <optional>
#include <string>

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
    // An index beyond the table never reaches entry(). Font has two entries, so 2 prints "font 2
    // (not in the list)"; that is a note, not a fault, and the walk goes on.
    if (index < info.entryCount)
        out += " \"" + std::string(info.entry(index)) + '"';
    else
        out += " (not in the list)";
    return out;
}

// Turns what the record reader makes of each byte into lines: one for each
// whole item, characters and picture columns gathered into lines of at most
// kDisassemblyChunk bytes.
class Walker {
public:
    explicit Walker(std::span<const std::uint8_t> p) : p_(p) {}

    // Good for one call only: the result is moved out, and the reader and the positions are not
    // reset.
    Disassembly run() {
        try {
            program();
        } catch (const Stop& s) {
            out_.fault = s.fault;
        }
        return std::move(out_);
    }

private:
    using Stage = RecordReader::Stage;

    // The gathered run goes out first, so characters or columns read before the fault still appear
    // in the listing. Control never comes back, which is why callers have no return after it.
    [[noreturn]] void fail(std::size_t at, std::string message) {
        flushRun();
        throw Stop{{at, std::move(message)}};
    }

    void program() {
        if (p_.empty())
            fail(0, "the program is empty");
        if (p_[0] != PROGRAM_LEAD_IN)
            fail(0, "the program does not begin with the lead-in 02 01 (found " + hexByte(p_[0]) +
                        ")");
        for (pos_ = 0; pos_ < p_.size(); ++pos_) {
            // Taken before the byte is handed over: refused() words its message by the stage the
            // byte met, and take() may change that stage.
            const Stage stage = reader_.stage();
            const std::optional<RecordByte> b = reader_.take(p_[pos_]);
            if (!b)
                refused(stage);
            place(*b);
        }
        ended();
    }

    void place(const RecordByte& b) {
        if (b.item == ItemKind::Text || b.item == ItemKind::PictureColumns) {
            addToRun(b.item);
            return;
        }
        // Any other item closes the gathered run, which keeps the lines in byte order and each run
        // contiguous.
        flushRun();
        if (b.first) {
            open_ = pos_;
            switch (b.item) {
            case ItemKind::LeadIn:
                if (pos_ != 0)
                    fail(pos_, "the lead-in code 02 stands after the start of the program");
                break;
            case ItemKind::OutputEffect:
            case ItemKind::ClearEffect:
                // Kept until the next record opens: the closing 00 does not say which kind it
                // closes, and ended() reports where an unclosed record began.
                record_ = b.item;
                recordOpen_ = pos_;
                break;
            case ItemKind::Picture:
                picture_ = pos_;
                break;
            default:
                break;
            }
        }
        // An item whose first and last byte are the same gets length 1; a font setting at bytes 10
        // and 11 gets 11 + 1 - 10 = 2. If meaning() fails, it throws before the push and the item
        // leaves no line.
        if (b.last)
            out_.lines.push_back({open_, pos_ + 1 - open_, b.item, meaning(b.item)});
    }

    // The meaning of the whole item from open_ to pos_.
    std::string meaning(ItemKind item) {
        const std::uint8_t operand = p_[pos_];
        switch (item) {
        case ItemKind::LeadIn:
            if (operand != LEAD_IN_OPERAND)
                fail(pos_, "the lead-in's operand is " + hexByte(operand) + ", not 01");
            return "lead-in";
        case ItemKind::OutputEffect:
            return indexed("output effect", MarkerKind::Effect, operand);
        case ItemKind::ClearEffect:
            return indexed("clear effect", MarkerKind::EffectClear, operand);
        case ItemKind::RecordEnd:
            return record_ == ItemKind::OutputEffect ? "end of output effect"
                                                     : "end of clear effect";
        case ItemKind::Color:
            return "colour " + std::to_string(operand) +
                   (operand == COLOR_NORMAL    ? " (normal)"
                    : operand == COLOR_INVERSE ? " (inverse)"
                                               : " (not in the list; shown inverse)");
        case ItemKind::Info:
            return indexed("information", MarkerKind::Info, operand);
        case ItemKind::Font:
            return indexed("font", MarkerKind::Font, operand);
        case ItemKind::Speed:
            return indexed("speed", MarkerKind::Speed, operand);
        case ItemKind::Pause:
            return indexed("pause", MarkerKind::Pause, operand) + ", " +
                   std::to_string(pauseMilliseconds(operand)) + " ms";
        case ItemKind::Picture: {
            const std::size_t width = pictureWidth();
            // The width is complete here and the columns come next, so their count restarts with
            // each picture.
            column_ = 0;
            return "picture, " + std::to_string(width) + (width == 1 ? " column" : " columns");
        }
        case ItemKind::EndMarker:
            return "end marker";
        case ItemKind::PressureCalibration:
            return "pressure calibration " + std::to_string(operand);
        case ItemKind::HumidityCalibration:
            return "humidity calibration " + std::to_string(operand);
        case ItemKind::Text:
        case ItemKind::PictureColumns:
            break;
        }
        return {};
    }

    // High byte first: 02 01 04 gives 1 * 256 + 4 = 260. All three bytes must have been read, as
    // nothing here checks the end of the span.
    std::size_t pictureWidth() const {
        return std::size_t{p_[picture_ + 1]} << 8 | p_[picture_ + 2];
    }

    // A character or a column: added to the line being gathered, or the
    // first of a new one.
    void addToRun(ItemKind kind) {
        // A full run is flushed only when its next byte comes, so 16 characters make one line and
        // 20 make lines of 16 and 4. The kind is compared too, since characters right after a
        // picture's last column have no other item between them to close the run.
        if (runLength_ > 0 && (runKind_ != kind || runLength_ == kDisassemblyChunk))
            flushRun();
        if (runLength_ == 0) {
            runKind_ = kind;
            runStart_ = pos_;
            // Read before column_ goes up, so columns count from 0: a picture of 20 prints
            // "columns 0-15" and "columns 16-19".
            runColumn_ = column_;
        }
        ++runLength_;
        if (kind == ItemKind::PictureColumns)
            ++column_;
    }

    // Writes the gathered run as one line and does nothing when there is none, so fail() can call
    // it at any point.
    void flushRun() {
        if (runLength_ == 0)
            return;
        const std::size_t n = runLength_;
        runLength_ = 0;
        if (runKind_ == ItemKind::Text) {
            out_.lines.push_back(
                {runStart_, n, ItemKind::Text, "text " + quoteCp1251(p_.subspan(runStart_, n))});
            return;
        }
        out_.lines.push_back({runStart_, n, ItemKind::PictureColumns,
                              n == 1 ? "column " + std::to_string(runColumn_)
                                     : "columns " + std::to_string(runColumn_) + "-" +
                                           std::to_string(runColumn_ + n - 1)});
    }

    // The byte at pos_ cannot stand where the reader stood.
    [[noreturn]] void refused(Stage stage) {
        const std::uint8_t code = p_[pos_];
        if (stage == Stage::Finished) {
            const std::size_t extra = p_.size() - pos_;
            fail(pos_, std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                           " the humidity calibration byte, which must be the last");
        }
        if (stage == Stage::ClearRecord)
            fail(pos_, "code " + hexByte(code) +
                           " cannot stand in a clear effect record (only font, speed, pause "
                           "and the closing 00)");
        fail(pos_, "unknown code " + hexByte(code) + " outside a record");
    }

    // The bytes ended where the reader stands.
    void ended() {
        const std::size_t end = p_.size();
        switch (reader_.stage()) {
        // A finished program has no fault to report, and a refused byte has already left program()
        // through Stop.
        case Stage::Finished:
        case Stage::Refused:
            return;
        case Stage::TopLevel:
            fail(end, "the program ends without the end marker 03");
        case Stage::Operand:
        case Stage::Calibration:
            fail(end, "the program ends before " + missing(reader_.awaited()));
        case Stage::OutputRecord:
        case Stage::ClearRecord:
            fail(end, std::string("the program ends inside the ") +
                          (record_ == ItemKind::OutputEffect ? "output" : "clear") +
                          " effect record opened at byte " + std::to_string(recordOpen_) +
                          " (no closing 00)");
        // Points at the picture's first byte, not at the end. The message leaves out the width,
        // since its two bytes are not both there.
        case Stage::PictureWidth:
            fail(picture_, "the program ends inside the width of a picture");
        case Stage::PictureColumns:
            fail(end, "the program ends inside the picture at byte " + std::to_string(picture_) +
                          ": " + std::to_string(column_) + " of " + std::to_string(pictureWidth()) +
                          " columns are there");
        }
    }

    // What is missing when the bytes end before the item's next byte.
    static std::string missing(ItemKind item) {
        switch (item) {
        case ItemKind::LeadIn:
            return "the operand of the lead-in";
        case ItemKind::OutputEffect:
            return "the index of the output effect";
        case ItemKind::ClearEffect:
            return "the index of the clear effect";
        case ItemKind::Color:
            return "the operand of the colour";
        case ItemKind::Info:
            return "the operand of the information item";
        case ItemKind::Font:
            return "the operand of the font setting";
        case ItemKind::Speed:
            return "the operand of the speed setting";
        case ItemKind::Pause:
            return "the operand of the pause";
        case ItemKind::PressureCalibration:
            return "the pressure calibration byte";
        case ItemKind::HumidityCalibration:
            return "the humidity calibration byte";
        default:
            return "the rest of the item";
        }
    }

    std::span<const std::uint8_t> p_;
    RecordReader reader_;
    std::size_t pos_ = 0;
    std::size_t open_ = 0;                     // of the item being read
    ItemKind record_ = ItemKind::OutputEffect; // the record opened last
    std::size_t recordOpen_ = 0;               // its first byte
    std::size_t picture_ = 0;                  // the first byte of the picture read last
    std::size_t column_ = 0;                   // columns of that picture read so far
    ItemKind runKind_ = ItemKind::Text;        // the line being gathered
    std::size_t runStart_ = 0;
    // 0 means that no run is being gathered; runKind_, runStart_ and runColumn_ then hold
    // leftovers.
    std::size_t runLength_ = 0;
    std::size_t runColumn_ = 0;
    Disassembly out_;
};

} // namespace

// A faulty program does not throw out of here: the result carries the lines up to the fault and
// the fault itself.
Disassembly disassemble(std::span<const std::uint8_t> program) {
    return Walker(program).run();
}

std::string quoteCp1251(std::span<const std::uint8_t> text) {
    std::string out = "\"";
    for (std::uint8_t b : text) {
        const char32_t cp = encoding::cp1251ToCodePoint(b);
        if (b == '"' || b == '\\') {
            out += '\\';
            // The test is on the code point, not the byte: Windows-1251 has printable characters
            // at bytes from 0x80 up, while code points 0x80 to 0x9F are controls.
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

// The program must be the very bytes that d was made from, because the offsets index it unchecked.
std::string formatDisassembly(const Disassembly& d, std::span<const std::uint8_t> program) {
    // Sixteen bytes of two digits with a space between them: 16 * 3 - 1 = 47 characters.
    constexpr std::size_t kHexWidth = kDisassemblyChunk * 3 - 1;
    std::string out;
    for (const DisassemblyLine& l : d.lines) {
        std::string offset = std::to_string(l.offset);
        // Offsets of more than six digits print in full and push the rest to the right; the test
        // also keeps the unsigned 6 - size from wrapping.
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
