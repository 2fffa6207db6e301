/*
 * Feeds hand-written byte programs to disassemble and checks the lines it returns: their kinds,
 * offsets, lengths and meanings. A good program has no fault, and its lines run from the lead-in
 * to the humidity calibration; a bad one keeps the lines read before the fault and adds an offset
 * and a message. formatDisassembly takes that result together with the same bytes and makes the
 * printed text. Many checks pick lines by index, so an item added to a program shifts the
 * expectations after it.
 */
#include "common/effectprogram/disassembler.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

using namespace lum::effectprogram;
using lum::test::Named;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<ItemKind> kinds(const Disassembly& d) {
    std::vector<ItemKind> out;
    for (const auto& l : d.lines)
        out.push_back(l.kind);
    return out;
}

} // namespace

TEST(Disassembler, WorkedExampleReadsAsTheCompilerWroteIt) {
    const Bytes p = {0x02, 0x01, 0x00, 0x03, 0xC4, 0xE0, 0x00, 0x1F,
                     0x03, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00};
    const Disassembly d = disassemble(p);
    EXPECT_FALSE(d.fault);
    // The hex field is 47 characters wide: sixteen bytes.
    const auto row = [](std::string offset, std::string hex, std::string meaning) {
        // Pads the hex to its full width: 02 01 takes 5 characters and gets 42 spaces. hex must
        // not be longer than 47, as the unsigned subtraction would wrap round to a huge count.
        return offset + "  " + hex + std::string(47 - hex.size(), ' ') + "  " + meaning + "\n";
    };
    // Offsets are decimal and right-aligned in six characters, and the cp1251 bytes C4 E0 come out
    // as readable text.
    EXPECT_EQ(formatDisassembly(d, p),
              row("     0", "02 01", "lead-in") +
                  row("     2", "00 03", "output effect 3 \"Сдвигом влево\"") +
                  row("     4", "C4 E0", "text \"Да\"") +
                  row("     6", "00", "end of output effect") +
                  row("     7", "1F 03", "pause 3 \"1 сек.\", 1000 ms") +
                  row("     9", "01 02", "clear effect 2 \"Сдвигом влево\"") +
                  row("    11", "00", "end of clear effect") + row("    12", "03", "end marker") +
                  row("    13", "00", "pressure calibration 0") +
                  row("    14", "00", "humidity calibration 0"));
}

TEST(Disassembler, EveryItemOfARecordHasItsLine) {
    // Colour, information, font, speed, a picture of 18 columns (two column
    // lines) and settings in a clear record; calibrations 200 and 7.
    Bytes p = {0x02, 0x01, 0x00, 0x13, 0x01, 0x01, 0x41, 0x03,
               0x04, 0x1D, 0x00, 0x1E, 0x09, 0x02, 0x00, 0x12};
    // The width bytes 00 12 announce 18 columns, so exactly 18 bytes must follow; with one fewer,
    // the closing 00 would be read as a column.
    p.insert(p.end(), 18, 0xAA);
    // The first 00 ends the output record, so the 01 after it opens a clear effect, whereas the 01
    // inside the record above was a colour. 1C is effect 28 and 1E 13 is speed 19.
    p.insert(p.end(), {0x00, 0x01, 0x1C, 0x1E, 0x13, 0x00, 0x03, 200, 7});
    const Disassembly d = disassemble(p);
    ASSERT_FALSE(d.fault) << d.fault->message;
    using K = ItemKind;
    EXPECT_EQ(kinds(d),
              (std::vector<K>{K::LeadIn, K::OutputEffect, K::Color, K::Text, K::Info, K::Font,
                              K::Speed, K::Picture, K::PictureColumns, K::PictureColumns,
                              K::RecordEnd, K::ClearEffect, K::Speed, K::RecordEnd, K::EndMarker,
                              K::PressureCalibration, K::HumidityCalibration}));
    EXPECT_EQ(d.lines[1].meaning, "output effect 19 \"Случайный\"");
    EXPECT_EQ(d.lines[2].meaning, "colour 1 (inverse)");
    EXPECT_EQ(d.lines[4].meaning, "information 4 \"Дата в формате гггг-мм-дд\"");
    EXPECT_EQ(d.lines[5].meaning, "font 0 \"Широкий высокий\"");
    // The stored index comes first and the list entry in quotes: index 9 is the entry "10".
    EXPECT_EQ(d.lines[6].meaning, "speed 9 \"10\"");
    EXPECT_EQ(d.lines[7].meaning, "picture, 18 columns");
    // The 18 columns split into 16 and 2; the ranges count from 0 and include their last column.
    EXPECT_EQ(d.lines[8].meaning, "columns 0-15");
    EXPECT_EQ(d.lines[9].meaning, "columns 16-17");
    EXPECT_EQ(d.lines[9].length, 2u);
    EXPECT_EQ(d.lines[11].meaning, "clear effect 28 \"Случайный\"");
    EXPECT_EQ(d.lines[15].meaning, "pressure calibration 200");
}

TEST(Disassembler, IndexesOutsideTheListsAreReadNotRefused) {
    // An unselected marker compiles to 255; the sign plays such indexes.
    const Bytes p = {0x02, 0x01, 0x00, 0xFF, 0x01, 0x07, 0x00, 0x01,
                     0xFF, 0x00, 0x1F, 0x40, 0x03, 0x00, 0x00};
    const Disassembly d = disassemble(p);
    ASSERT_FALSE(d.fault);
    EXPECT_EQ(d.lines[1].meaning, "output effect 255 (not in the list)");
    EXPECT_EQ(d.lines[2].meaning, "colour 7 (not in the list; shown inverse)");
    EXPECT_EQ(d.lines[4].meaning, "clear effect 255 (not in the list)");
    // 40 hex is 64, beyond the 18 pauses of the list, so there is no entry text to show but still
    // a length of 100 ms.
    EXPECT_EQ(d.lines[6].meaning, "pause 64 (not in the list), 100 ms");
}

TEST(Disassembler, TextsAreQuotedWithNonPrintingBytesEscaped) {
    const std::uint8_t text[] = {'"', 'a', '\\', 0x04, 0x1C, 0x7F, 0x98, 0xA8, 0xB9};
    // The quote and the backslash get a backslash, control bytes and 7F a two-digit hex escape. 98
    // is escaped too, having no character in cp1251, while A8 and B9 become Ё and №.
    EXPECT_EQ(quoteCp1251(text), "\"\\\"a\\\\\\x04\\x1C\\x7F\\x98Ё№\"");
}

TEST(Disassembler, LongTextsAreSplitIntoLinesOfSixteenBytes) {
    Bytes p = {0x02, 0x01, 0x00, 0x00};
    // The text starts at byte 4, after the lead-in and the effect, so its 40 bytes make lines at
    // 4, 20 and 36 with lengths 16, 16 and 8.
    p.insert(p.end(), 40, 'x');
    p.insert(p.end(), {0x00, 0x03, 0x00, 0x00});
    const Disassembly d = disassemble(p);
    ASSERT_FALSE(d.fault);
    ASSERT_EQ(d.lines[2].kind, ItemKind::Text);
    EXPECT_EQ(d.lines[2].offset, 4u);
    EXPECT_EQ(d.lines[3].offset, 20u);
    EXPECT_EQ(d.lines[4].offset, 36u);
    EXPECT_EQ(d.lines[4].length, 8u);
    EXPECT_EQ(d.lines[5].kind, ItemKind::RecordEnd);
}

namespace {

struct BadProgram {
    Bytes bytes;
    // Where a program stops too early this is mostly its length, the place of the byte that did
    // not come. A picture cut in its width is the exception: it is reported at its opening code,
    // byte 4 of 6.
    std::size_t faultOffset;
    std::string message; // a part of the fault's message
    // Lines that must still be listed. A text or a run of columns that was cut keeps its line,
    // whereas an item cut before its operand gets none: 02 01 00 leaves the lead-in alone.
    std::size_t linesBefore;
};

class DisassemblerFaults : public testing::TestWithParam<Named<BadProgram>> {};

} // namespace

TEST_P(DisassemblerFaults, ListsUpToTheFaultAndSaysWhereAndWhat) {
    const BadProgram& c = GetParam().value;
    const Disassembly d = disassemble(c.bytes);
    // The checks below dereference the fault, so the test has to stop here without one.
    ASSERT_TRUE(d.fault);
    EXPECT_EQ(d.fault->offset, c.faultOffset);
    EXPECT_NE(d.fault->message.find(c.message), std::string::npos) << d.fault->message;
    EXPECT_EQ(d.lines.size(), c.linesBefore);
    const std::string text = formatDisassembly(d, c.bytes);
    const std::string last = "error at byte " + std::to_string(c.faultOffset) + ": ";
    // Finds the last line: the search starts before the closing newline, and one past the newline
    // it finds is the line's start. With a single line rfind returns npos, and npos + 1 wraps to
    // 0, the start of the text.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1, last.size()), last) << text;
}

// A second lead-in is a fault here, at byte 2, though RecordReader takes the same bytes as
// structure. Bytes after the humidity are reported at the first of them, with their number in the
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisassemblerFaults,
    testing::Values(
        Named<BadProgram>{"empty file", {{}, 0, "empty", 0}},
        Named<BadProgram>{"no lead-in", {{0x00, 0x00, 0x00, 0x03, 0, 0}, 0, "lead-in", 0}},
        Named<BadProgram>{"lead-in operand not 01", {{0x02, 0x05, 0x03, 0, 0}, 1, "not 01", 0}},
        Named<BadProgram>{"lead-in cut", {{0x02}, 1, "operand of the lead-in", 0}},
        Named<BadProgram>{"no end marker", {{0x02, 0x01, 0x1E, 0x05}, 4, "end marker", 2}},
        Named<BadProgram>{"cut in a record's index", {{0x02, 0x01, 0x00}, 3, "index", 1}},
        Named<BadProgram>{"cut in a text",
                          {{0x02, 0x01, 0x00, 0x03, 'a', 'b'}, 6, "record opened at byte 2", 3}},
        Named<BadProgram>{
            "cut in a picture's columns",
            {{0x02, 0x01, 0x00, 0x00, 0x02, 0x00, 0x05, 0x81, 0x42}, 9, "2 of 5 columns", 4}},
        Named<BadProgram>{"cut in a picture's width",
                          {{0x02, 0x01, 0x00, 0x00, 0x02, 0x00}, 4, "width of a picture", 2}},
        Named<BadProgram>{"cut in a setting's operand",
                          {{0x02, 0x01, 0x00, 0x00, 0x1D}, 5, "font", 2}},
        Named<BadProgram>{"cut in a clear record",
                          {{0x02, 0x01, 0x01, 0x04, 0x1F, 0x02}, 6, "clear effect record", 3}},
        Named<BadProgram>{"unknown code at the top level",
                          {{0x02, 0x01, 0x41, 0x03, 0, 0}, 2, "unknown code 41", 1}},
        Named<BadProgram>{"text in a clear record",
                          {{0x02, 0x01, 0x01, 0x04, 0x41, 0x00, 0x03, 0, 0}, 4, "code 41", 2}},
        Named<BadProgram>{"lead-in again in the middle",
                          {{0x02, 0x01, 0x02, 0x01, 0x03, 0, 0}, 2, "after the start", 1}},
        Named<BadProgram>{"humidity missing", {{0x02, 0x01, 0x03, 0x00}, 4, "humidity", 3}},
        Named<BadProgram>{"bytes after the humidity",
                          {{0x02, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00}, 5, "2 bytes follow", 4}}),
    lum::test::caseName);
