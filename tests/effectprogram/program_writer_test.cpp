/*
 * Drives ProgramWriter and checks its two outputs, the raw bytes of the program and the listing
 * with its comments. A call that puts something into the program feeds both sinks; a record is
 * made by opening an effect, putting its contents and closing it with a reason and a state, which
 * choose the listing's comment. The expected listings are exact down to spaces and line ends, and
 * the disassembler's example test tells items apart by that same text.
 */
#include "common/effectprogram/codes.h"
#include "common/effectprogram/program_writer.h"

#include <gtest/gtest.h>

using namespace lum::effectprogram;

namespace {

struct StringSink : OutputSink {
    std::string data;
    // Counts the writes, so a test can check how the text was cut into pieces as well as what it
    // says.
    int calls = 0;
    void write(std::string_view bytes) override {
        data.append(bytes);
        ++calls;
    }
};

// Members are initialised in order of declaration, so the sinks have to stand before w, which is
// built from them.
struct Writer {
    StringSink program;
    StringSink listing;
    ProgramWriter w{program, listing};
};

} // namespace

TEST(ProgramWriter, LeadInEndAndCalibrationLines) {
    Writer t;
    t.w.leadIn();
    t.w.programEnd();
    t.w.pressure(0x2C);
    t.w.humidity(0xFF);
    EXPECT_EQ(t.program.data, std::string("\x02\x01\x03\x2C\xFF", 5));
    // The lead-in bytes have a line each with a space after the comma; the humidity, last in the
    // program, has no comma.
    EXPECT_EQ(t.listing.data, "0x02, \r\n0x01, \r\n0x03,\r\n0x2C,\r\n0xFF\r\n");
}

TEST(ProgramWriter, RecordAndSettingLines) {
    Writer t;
    // An output effect takes two listing lines, code and index apart, while the clear effect below
    // puts both on one.
    t.w.outputEffectOpened(3);
    t.w.colour(COLOR_INVERSE);
    t.w.text("\xC4\xE0");
    t.w.information(4);
    // The listing says "image put" although the state is TextPut: before a setting the comment is
    // the same for each state.
    t.w.recordClosed(CloseReason::Setting, RecordState::TextPut);
    t.w.setting(EFFECT_PAUSE, 3);
    t.w.setting(EFFECT_SPEED, 19);
    t.w.setting(EFFECT_FONT, 0);
    t.w.clearEffectOpened(2);
    t.w.recordClosed(CloseReason::DocumentEnd, RecordState::EmptyEffect);
    EXPECT_EQ(t.listing.data, "0x00, // place effect\r\n"
                              "0x03, // place effect\r\n"
                              "0x01, 0x01,// Insert EFFECT_COLOR\r\n"
                              "0xC4, 0xE0, // text\r\n"
                              "0x03, 0x04, // Insert EFFECT_DATETIME\r\n"
                              "0x00,// close effect(image put), for new effect(1)\r\n"
                              "0x1F, 0x03,// Insert EFFECT_PAUSE\r\n"
                              "0x1E, 0x13,// Insert EFFECT_SPEED\r\n"
                              "0x1D, 0x00,// Insert EFFECT_FONT\r\n"
                              "0x01, 0x02, // place CLEAR effect\r\n"
                              "0x00,// close empty effect(for item end)\r\n");
    // The first byte is 00, so the length must be given; from the bare literal the string would
    // come out empty.
    EXPECT_EQ(t.program.data,
              std::string(
                  "\x00\x03\x01\x01\xC4\xE0\x03\x04\x00\x1F\x03\x1E\x13\x1D\x00\x01\x02\x00", 18));
}

TEST(ProgramWriter, PictureColumnsEightToALine) {
    struct Case {
        const char* name;
        int columns;
        int written; // fewer than columns: a bad pixel stopped the picture
        const char* map;
    };
    const Case cases[] = {
        {"ten columns", 10, 10,
         "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, \r\n0x08, 0x09, \r\n"},
        {"exactly eight", 8, 8, "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, \r\n"},
        {"one", 1, 1, "0x00, \r\n"},
        {"none", 0, 0, ""},
        {"stopped at the third", 10, 3, "0x00, 0x01, 0x02, \r\n"},
    };
    for (const auto& c : cases) {
        Writer t;
        t.w.imageHeader(static_cast<std::uint16_t>(c.columns));
        // The last column written ends its line, so written decides and not columns: stopped at
        // the third, column 2 closes the map. With eight columns the full line and the last column
        // coincide and still give one line end.
        for (int x = 0; x < c.written; ++x)
            t.w.imageColumn(static_cast<std::uint8_t>(x), x == c.written - 1);
        // The high byte is a fixed 00 because the widths in these cases stay below 256.
        const std::string header = "0x02, // Insert EFFECT_IMAGE\r\n0x00, " +
                                   byteUnit(static_cast<std::uint8_t>(c.columns)) +
                                   ", //Image size(HI, LO)\r\n//Image map\r\n";
        EXPECT_EQ(t.listing.data, header + c.map) << c.name;
    }
}

TEST(ProgramWriter, WidthIsHighByteFirst) {
    Writer t;
    t.w.imageHeader(256);
    // 256 is 01 00; low byte first would give 00 01. The length keeps the final 00 in the expected
    // string.
    EXPECT_EQ(t.program.data, std::string("\x02\x01\x00", 3));
}

TEST(ProgramWriter, ClosingComments) {
    using R = CloseReason;
    using S = RecordState;
    // NewEffect and NewClear differ in the (1) at the end; the state chooses the words before it.
    EXPECT_EQ(closingComment(R::NewEffect, S::TextPut), "// end effect(text put), for new effect");
    EXPECT_EQ(closingComment(R::NewEffect, S::EmptyEffect),
              "// close empty effect, for new effect");
    EXPECT_EQ(closingComment(R::NewEffect, S::ImagePut),
              "// close effect(image put), for new effect");
    EXPECT_EQ(closingComment(R::NewClear, S::TextPut),
              "// end effect(text put), for new effect(1)");
    EXPECT_EQ(closingComment(R::NewClear, S::EmptyEffect),
              "// close empty effect, for new effect(1)");
    EXPECT_EQ(closingComment(R::NewClear, S::ImagePut),
              "// close effect(image put), for new effect(1)");
    for (S s : {S::TextPut, S::EmptyEffect, S::ImagePut})
        EXPECT_EQ(closingComment(R::Setting, s), "// close effect(image put), for new effect(1)");
    EXPECT_EQ(closingComment(R::DocumentEnd, S::TextPut), "// end text at effect(for item end)");
    EXPECT_EQ(closingComment(R::DocumentEnd, S::EmptyEffect),
              "// close empty effect(for item end)");
    EXPECT_EQ(closingComment(R::DocumentEnd, S::ImagePut), "// end image at effect(for item end)");
}

TEST(ProgramWriter, ListingSinkSeesEveryUnitAndLineEndSeparately) {
    Writer t;
    t.w.text("ab");
    // "0x61" ", " "0x62" ", " "// text" "\r\n"
    EXPECT_EQ(t.listing.calls, 6);
}
