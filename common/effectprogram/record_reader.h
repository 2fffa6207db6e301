#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The record structure of an effect program, read one byte at a time: the
// item each byte belongs to, where items begin and end, and when the program
// is whole. The disassembler reads a file through it and the virtual sign the
// bytes as they arrive from the line, so the two agree on where a program
// ends and where its bytes stop making one.
//
// It knows the structure only. The rules of a whole program (the lead-in
// only at the start and with the operand 01, nothing after the calibration
// bytes) are the disassembler's: the sign takes a lead-in wherever a setting
// may stand and ends a program at its last calibration byte.
namespace lum::effectprogram {

// The items of a program; tests and tools compare programs by them. To the
// reader each character and each picture column is an item of one byte; the
// disassembler gathers runs of them into lines.
enum class ItemKind : std::uint8_t {
    LeadIn,
    OutputEffect, // an output record opened: 00 and its effect index
    ClearEffect,  // a clear record opened: 01 and its clear index
    RecordEnd,    // 00 closing either record
    Color,
    Text,           // characters of an output record
    Picture,        // 02 and the two width bytes
    PictureColumns, // columns of the picture above
    Info,
    Pause,
    Speed,
    Font,
    EndMarker,
    PressureCalibration,
    HumidityCalibration,
};

// Where one byte stands.
struct RecordByte {
    ItemKind item = ItemKind::LeadIn;
    bool first = false; // the item's first byte
    bool last = false;  // its last byte: the item is whole
};

class RecordReader {
public:
    // What the next byte may be.
    enum class Stage : std::uint8_t {
        TopLevel,       // a record, a setting, a lead-in or the end marker
        Operand,        // the operand of awaited()
        OutputRecord,   // a character, a code of the output record or its closing 00
        ClearRecord,    // a setting or the closing 00
        PictureWidth,   // a width byte of the picture opened last
        PictureColumns, // a column of that picture
        Calibration,    // the calibration byte awaited()
        Finished,       // nothing: the humidity calibration byte was the last
        Refused,        // nothing: a byte stood where it cannot, this is no program
    };

    // Takes the next byte of the program. Nothing when the byte cannot stand
    // where it stands: the reader is then Refused and refuses every later
    // byte. Once the program is Finished, every further byte is refused and
    // the reader stays Finished.
    std::optional<RecordByte> take(std::uint8_t byte);

    Stage stage() const { return stage_; }
    // In Operand and Calibration: the item whose byte comes next.
    ItemKind awaited() const { return awaited_; }
    bool finished() const { return stage_ == Stage::Finished; }

private:
    // A code whose item ends with one operand byte; `after` comes after it.
    RecordByte opens(ItemKind item, Stage after);
    std::optional<RecordByte> refuse();

    Stage stage_ = Stage::TopLevel;
    Stage afterOperand_ = Stage::TopLevel;
    ItemKind awaited_ = ItemKind::LeadIn;
    int widthBytes_ = 0;          // of the picture's width, read so far
    std::size_t columnsLeft_ = 0; // of the picture
};

} // namespace lum::effectprogram
