/*
 * Checks RecordReader, which takes a program one byte at a time and keeps its place as a stage.
 * take answers with the item the byte belongs to and whether it is that item's first or last byte,
 * or with nothing when the byte is refused. read runs a byte string through a new reader and sums
 * it up as a Reading, which the table of rows compares field by field; two further tests look at
 * single answers. A code's meaning depends on the stage: 02 is a lead-in at the top level and a
 * picture inside an output record.
 */
#include "common/effectprogram/record_reader.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace lum::effectprogram;
using Stage = RecordReader::Stage;

namespace {

using Bytes = std::vector<std::uint8_t>;
using K = ItemKind;

// What the reader made of the bytes: the items it completed (a run of
// characters or of picture columns counts once), where it stands after the
// last byte, and the first byte it refused.
struct Reading {
    std::vector<ItemKind> items;
    Stage stage = Stage::TopLevel;
    std::optional<ItemKind> awaited; // in Operand and Calibration
    std::optional<std::size_t> refusedAt;
};

Reading read(const Bytes& bytes) {
    RecordReader reader;
    Reading out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::optional<RecordByte> b = reader.take(bytes[i]);
        if (!b) {
            // Keeps the first refusal. The loop goes on, so the stage at the end also shows
            // whether later bytes brought a refused reader back.
            if (!out.refusedAt)
                out.refusedAt = i;
            continue;
        }
        // Characters and columns report last before their run is over, so a run has to be folded:
        // a and b give one Text, and 2 of 5 columns already count as PictureColumns.
        const bool run = b->item == K::Text || b->item == K::PictureColumns;
        // An item is taken at its last byte, so one cut before its operand is absent from the list
        // and shows in stage and awaited instead.
        if (b->last && !(run && !out.items.empty() && out.items.back() == b->item))
            out.items.push_back(b->item);
    }
    // For no bytes at all this is the stage a new reader starts in, TopLevel.
    out.stage = reader.stage();
    // awaited is asked for just in the two stages where one known item is due; elsewhere the field
    // stays empty, which is what a row's default expects.
    if (out.stage == Stage::Operand || out.stage == Stage::Calibration)
        out.awaited = reader.awaited();
    return out;
}

struct Row {
    std::string name;
    Bytes bytes;
    std::vector<ItemKind> items;
    Stage stage;
    // Leaving this and the next field out is an expectation too: such a row demands that no item
    // is awaited and that no byte was refused.
    std::optional<ItemKind> awaited = std::nullopt;
    std::optional<std::size_t> refusedAt = std::nullopt;
};
LUM_TEST_NAMED_ROWS(Row)

class RecordReaderReads : public testing::TestWithParam<Row> {};

} // namespace

TEST_P(RecordReaderReads, ItemsAndWhereItStands) {
    const Row& row = GetParam();
    const Reading got = read(row.bytes);
    EXPECT_EQ(got.items, row.items);
    EXPECT_EQ(got.stage, row.stage);
    EXPECT_EQ(got.awaited, row.awaited);
    EXPECT_EQ(got.refusedAt, row.refusedAt);
}

// Every kind of item once, then the truncations of each kind of record.
const Bytes kWhole = {
    0x02, 0x01,                   // lead-in
    0x1D, 0x01,                   // font
    0x00, 0x03,                   // output effect 3
    0x1E, 0x05,                   // speed
    0x01, 0x01,                   // inverse colour
    0xC4, 0xE0,                   // two characters
    0x02, 0x00, 0x02, 0x81, 0x42, // a picture of two columns
    0x03, 0x00,                   // information
    0x02, 0x00, 0x00,             // a picture of no columns
    0x1F, 0x02,                   // pause
    0x00,                         // end of the output record
    0x01, 0x04,                   // clear effect 4
    0x1F, 0x03,                   // pause
    0x00,                         // end of the clear record
    0x03, 0x10, 0x20,             // end marker, pressure, humidity
};

// The last row has no lead-in, which the reader does not demand. Its width 00 03 makes 00, 03 and
// 1F columns, so the record ends at the 00 after them. In the refused rows the later bytes change
// nothing: after 41 at byte 2, the 03 is no end marker. The picture of no columns in kWhole gives
// a Picture without PictureColumns, and the next code is read straight after its width.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReaderReads,
    testing::Values(
        Row{"empty", {}, {}, Stage::TopLevel},
        Row{"well formed",
            kWhole,
            {K::LeadIn, K::Font, K::OutputEffect, K::Speed, K::Color, K::Text, K::Picture,
             K::PictureColumns, K::Info, K::Picture, K::Pause, K::RecordEnd, K::ClearEffect,
             K::Pause, K::RecordEnd, K::EndMarker, K::PressureCalibration, K::HumidityCalibration},
            Stage::Finished},
        Row{"trailing bytes after the humidity byte",
            [] {
                // Copies the 33 bytes of kWhole and adds two, so the first refused offset is 33,
                // which the row writes as kWhole.size(). The stage stays Finished and does not
                // become Refused.
                Bytes b = kWhole;
                b.insert(b.end(), {0x00, 0x41});
                return b;
            }(),
            {K::LeadIn, K::Font, K::OutputEffect, K::Speed, K::Color, K::Text, K::Picture,
             K::PictureColumns, K::Info, K::Picture, K::Pause, K::RecordEnd, K::ClearEffect,
             K::Pause, K::RecordEnd, K::EndMarker, K::PressureCalibration, K::HumidityCalibration},
            Stage::Finished,
            std::nullopt,
            kWhole.size()},
        Row{"cut in the lead-in", {0x02}, {}, Stage::Operand, K::LeadIn},
        Row{"cut in a top-level setting",
            {0x02, 0x01, 0x1E},
            {K::LeadIn},
            Stage::Operand,
            K::Speed},
        Row{"cut before the index of an output record",
            {0x02, 0x01, 0x00},
            {K::LeadIn},
            Stage::Operand,
            K::OutputEffect},
        Row{"cut in the text of an output record",
            {0x02, 0x01, 0x00, 0x03, 'a', 'b'},
            {K::LeadIn, K::OutputEffect, K::Text},
            Stage::OutputRecord},
        Row{"cut in the colour of an output record",
            {0x02, 0x01, 0x00, 0x03, 0x01},
            {K::LeadIn, K::OutputEffect},
            Stage::Operand,
            K::Color},
        Row{"cut in the information of an output record",
            {0x02, 0x01, 0x00, 0x03, 0x03},
            {K::LeadIn, K::OutputEffect},
            Stage::Operand,
            K::Info},
        Row{"cut in the width of a picture",
            {0x02, 0x01, 0x00, 0x00, 0x02, 0x00},
            {K::LeadIn, K::OutputEffect},
            Stage::PictureWidth},
        Row{"cut in the columns of a picture",
            {0x02, 0x01, 0x00, 0x00, 0x02, 0x00, 0x05, 0x81, 0x42},
            {K::LeadIn, K::OutputEffect, K::Picture, K::PictureColumns},
            Stage::PictureColumns},
        Row{"cut before the index of a clear record",
            {0x02, 0x01, 0x01},
            {K::LeadIn},
            Stage::Operand,
            K::ClearEffect},
        Row{"cut in a clear record",
            {0x02, 0x01, 0x01, 0x04, 0x1F, 0x02},
            {K::LeadIn, K::ClearEffect, K::Pause},
            Stage::ClearRecord},
        Row{"cut after the end marker",
            {0x02, 0x01, 0x03},
            {K::LeadIn, K::EndMarker},
            Stage::Calibration,
            K::PressureCalibration},
        Row{"cut between the calibration bytes",
            {0x02, 0x01, 0x03, 0x00},
            {K::LeadIn, K::EndMarker, K::PressureCalibration},
            Stage::Calibration,
            K::HumidityCalibration},
        Row{"code 41 at the top level refused for good",
            {0x02, 0x01, 0x41, 0x03, 0x00, 0x00},
            {K::LeadIn},
            Stage::Refused,
            std::nullopt,
            2},
        Row{"a character in a clear record refused",
            {0x02, 0x01, 0x01, 0x04, 0x41, 0x00},
            {K::LeadIn, K::ClearEffect},
            Stage::Refused,
            std::nullopt,
            4},
        Row{"a lead-in later in the program is structure, not a fault",
            {0x02, 0x01, 0x02, 0x01, 0x03, 0x00, 0x00},
            {K::LeadIn, K::LeadIn, K::EndMarker, K::PressureCalibration, K::HumidityCalibration},
            Stage::Finished},
        Row{"codes inside a picture's columns are columns",
            {0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x03, 0x1F, 0x00},
            {K::OutputEffect, K::Picture, K::PictureColumns, K::RecordEnd},
            Stage::TopLevel}),
    lum::test::caseName);

// The bytes after a program belong to whatever follows it: the reader
// refuses them and the program stays whole.
TEST(RecordReader, StaysFinishedAfterTheLastByte) {
    RecordReader reader;
    // At the top level 03 is the end marker even without a lead-in, and the two bytes after it are
    // the pressure and the humidity, so three bytes finish a program.
    for (std::uint8_t b : {0x03, 0x00, 0x00})
        ASSERT_TRUE(reader.take(b));
    EXPECT_FALSE(reader.take(0x41));
    EXPECT_TRUE(reader.finished());
}

// Which bytes open and close an item: a setting's code opens it, its
// operand closes it; a character is an item of its own.
TEST(RecordReader, SaysWhereEachItemBeginsAndEnds) {
    RecordReader reader;
    // A refusal marks the test as failed but does not end it; the default RecordByte lets the
    // later checks run. The calls share one reader, so their order is the program's byte order.
    const auto take = [&](std::uint8_t b) {
        const auto r = reader.take(b);
        EXPECT_TRUE(r);
        return r.value_or(RecordByte{});
    };
    const RecordByte code = take(0x00);
    EXPECT_EQ(code.item, K::OutputEffect);
    EXPECT_TRUE(code.first);
    EXPECT_FALSE(code.last);
    // After the opening 00 this byte is the effect's index, whatever its value, and it completes
    // the item.
    const RecordByte operand = take(0x07);
    EXPECT_EQ(operand.item, K::OutputEffect);
    EXPECT_FALSE(operand.first);
    EXPECT_TRUE(operand.last);
    const RecordByte character = take('A');
    EXPECT_EQ(character.item, K::Text);
    EXPECT_TRUE(character.first && character.last);
    // The output record is still open, so 02 starts a picture here and not a lead-in.
    const RecordByte picture = take(0x02);
    EXPECT_EQ(picture.item, K::Picture);
    // The high byte of the width does not complete the picture; the low byte below does, before a
    // column has come.
    EXPECT_FALSE(take(0x00).last);
    const RecordByte width = take(0x01);
    EXPECT_EQ(width.item, K::Picture);
    EXPECT_TRUE(width.last);
    // A width of 1 makes FF the sole column. The reader then returns to the open record, not to
    // the top level, so more contents or the closing 00 may follow.
    EXPECT_EQ(take(0xFF).item, K::PictureColumns);
    EXPECT_EQ(reader.stage(), Stage::OutputRecord);
}
