/*
 * Feeds documents built in code to the Compiler, then checks the program and the listing it leaves
 * in a temporary folder and the calls it makes on its host. A program is the lead-in 02 01, the
 * records, the end marker 03 and two calibration bytes. During the walk the compiler tracks which
 * kind of record is open and which text colour is running, and the tables vary the order of items
 * to pin down when a record is closed with 00. Failed and stopped checks share the finish steps,
 * so a program that was broken off still ends in 03 and both values.
 */
#include "editor/compiler/check_texts.h"
#include "editor/compiler/compiler.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace lum::test {
namespace {

using compiler::CheckOutcome;
using compiler::DocumentError;

class CompilerTest : public ::testing::Test {
protected:
    compiler::CheckResult compile(const Document& doc) {
        const document::DocumentItems items(doc);
        // A new Compiler for each call, gone before the test reads the files. What lasts from one
        // call to the next is the host, with its calibration texts and recorded calls.
        compiler::Compiler c(host);
        return c.start(items);
    }
    std::string program() const { return readFile(dir.path() / "cmpres8.dat"); }
    std::string listing() const { return readFile(dir.path() / "cmpres.bak"); }
    std::string programHex() const { return hex(program()); }

    TempDir dir;
    // Declared after dir, whose path it needs while it is constructed.
    RecordingHost host{dir.path()};
};

TEST_F(CompilerTest, WorkedExampleGivesItsFifteenBytesAndTwelveLines) {
    DocBuilder b;
    b.effect(3).text("Да").pause(3).clear(2);
    const auto r = compile(b.doc);
    EXPECT_EQ(r.outcome, CheckOutcome::Completed);
    // In order: lead-in 02 01, output effect 00 03, the two letters as C4 E0 in Windows-1251, 00
    // to close the record, pause 1F 03, clear effect 01 02, its closing 00, end marker 03, and two
    // calibration bytes. The record closes before the pause because no content follows the pause
    // before the next effect.
    EXPECT_EQ(programHex(), "02 01 00 03 C4 E0 00 1F 03 01 02 00 03 00 00");
    // Lines end in CR LF, and the last value has no comma after it. The remark on a closing 00
    // depends on the state that was left: here text in an effect, then an effect with nothing in
    // it.
    EXPECT_EQ(listing(), "0x02, \r\n"
                         "0x01, \r\n"
                         "0x00, // place effect\r\n"
                         "0x03, // place effect\r\n"
                         "0xC4, 0xE0, // text\r\n"
                         "0x00,// close effect(image put), for new effect(1)\r\n"
                         "0x1F, 0x03,// Insert EFFECT_PAUSE\r\n"
                         "0x01, 0x02, // place CLEAR effect\r\n"
                         "0x00,// close empty effect(for item end)\r\n"
                         "0x03,\r\n"
                         "0x00,\r\n"
                         "0x00\r\n");
}

TEST_F(CompilerTest, EmptyDocumentGivesLeadInEndAndCalibration) {
    host.pressure = "7";
    host.humidity = "9";
    const auto r = compile(Document{});
    EXPECT_EQ(r.outcome, CheckOutcome::Completed);
    EXPECT_EQ(programHex(), "02 01 03 07 09");
    EXPECT_EQ(lines(listing()),
              (std::vector<std::string>{"0x02, ", "0x01, ", "0x03,", "0x07,", "0x09"}));
    // The whole list is compared, so an extra or moved call fails the test. The button is disabled
    // first and enabled again near the end, and the window turns short because the check
    // completed.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"disableStart", "tall", "clearLog",
                                        "log " + std::string(compiler::kStartLine), "progressMax 0",
                                        "short", "enableStart", "front"}));
}

// The expected program is written out in hex, including the lead-in and the two calibration bytes.
struct BytesCase {
    const char* name;
    std::function<void(DocBuilder&)> build;
    const char* program;
};
LUM_TEST_NAMED_ROWS(BytesCase)

class CompiledBytes : public CompilerTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(CompiledBytes, MatchTheProgramAndTheListing) {
    DocBuilder b;
    GetParam().build(b);
    const auto r = compile(b.doc);
    EXPECT_EQ(r.outcome, CheckOutcome::Completed);
    EXPECT_EQ(programHex(), GetParam().program);
    // The listing is turned back into bytes, so the two outputs have to agree even where no row
    // spells out the listing.
    EXPECT_EQ(listedBytes(listing()), program());
}

// The meaning of a byte depends on where it stands. At top level 00 opens an output effect, 01 a
// clear effect, and 03 ends the program; inside an output record 00 closes it, 01 switches the
// colour, 02 starts a picture and 03 an information item. Font, speed and pause are 1D, 1E and 1F
// in both places. After content, what follows such a setting decides: text or information keeps it
// inside the record, while another effect or the end closes the record first. Empty text does not
// count as content here.
const BytesCase kBytesCases[] = {
    {"LastTextIsClosedAtTheEnd", [](DocBuilder& b) { b.effect(0).text("A"); },
     "02 01 00 00 41 00 03 00 00"},
    {"TwoOutputEffectsGiveAnEmptyRecord", [](DocBuilder& b) { b.effect(1).effect(2).text("A"); },
     "02 01 00 01 00 00 02 41 00 03 00 00"},
    {"ColourChangesOnlyAgainstTheRunningColour",
     [](DocBuilder& b) { b.effect(0).text("A").inverse("B").inverse("C").text("D"); },
     "02 01 00 00 41 01 01 42 43 01 00 44 00 03 00 00"},
    {"ColourCarriesAcrossAClearEffect",
     [](DocBuilder& b) { b.effect(0).inverse("A").clear(1).effect(0).inverse("B"); },
     "02 01 00 00 01 01 41 00 01 01 00 00 00 42 00 03 00 00"},
    {"TextSplitOverItemsGivesTheSameBytes",
     [](DocBuilder& b) { b.effect(0).text("A").paragraph().text("").text("BC"); },
     "02 01 00 00 41 42 43 00 03 00 00"},
    {"EmptyTextBeforeTheFirstEffectIsIgnored", [](DocBuilder& b) { b.text("").effect(0); },
     "02 01 00 00 00 03 00 00"},
    {"OtherControlsAndBreaksGiveNothing",
     [](DocBuilder& b) { b.control("TButton").lineBreak().effect(0).control("TEdit"); },
     "02 01 00 00 00 03 00 00"},
    {"NothingSelectedIsFF", [](DocBuilder& b) { b.effect(-1).speed(-1); },
     "02 01 00 FF 00 1E FF 03 00 00"},
    {"InformationStandsInTheRecord", [](DocBuilder& b) { b.effect(0).info(4); },
     "02 01 00 00 03 04 00 03 00 00"},
    {"PauseBetweenRecordsClosesTheFirst",
     [](DocBuilder& b) { b.effect(0).text("A").pause(2).effect(1).text("B"); },
     "02 01 00 00 41 00 1F 02 00 01 42 00 03 00 00"},
    {"PauseBeforeMoreTextStaysInside",
     [](DocBuilder& b) { b.effect(0).text("A").pause(2).text("B"); },
     "02 01 00 00 41 1F 02 42 00 03 00 00"},
    {"PauseAsTheLastItemClosesTheRecord", [](DocBuilder& b) { b.effect(0).text("A").pause(5); },
     "02 01 00 00 41 00 1F 05 03 00 00"},
    {"PauseBeforeAnyEffectIsTopLevel", [](DocBuilder& b) { b.pause(1).effect(0).text("A"); },
     "02 01 1F 01 00 00 41 00 03 00 00"},
    {"TwoSettingsCloseTheRecordOnce",
     [](DocBuilder& b) { b.effect(0).text("A").speed(3).font(1).effect(2); },
     "02 01 00 00 41 00 1E 03 1D 01 00 02 00 03 00 00"},
    {"SettingBeforeInformationStaysInside",
     [](DocBuilder& b) { b.effect(0).text("A").font(0).text("").info(0); },
     "02 01 00 00 41 1D 00 03 00 00 03 00 00"},
    {"SettingAfterClearClosesTheClearRecord", [](DocBuilder& b) { b.clear(3).pause(0); },
     "02 01 01 03 00 1F 00 03 00 00"},
    {"PictureColumnsTopRowIsBitSeven",
     [](DocBuilder& b) {
         // Three columns give the width 00 03, high byte first, followed by one byte for each
         // column.
         b.effect(0).columns({0x80, 0x01, 0xFF});
     },
     "02 01 00 00 02 00 03 80 01 FF 00 03 00 00"},
};

INSTANTIATE_TEST_SUITE_P(Documents, CompiledBytes, ::testing::ValuesIn(kBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompilerTest, PictureListingHasEightColumnsToALine) {
    DocBuilder b;
    // Ten columns make the width 00 0A, one full line of eight and a second line of two.
    b.effect(0).columns(std::vector<std::uint8_t>(10, 0x81));
    compile(b.doc);
    const auto l = lines(listing());
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[4], "0x02, // Insert EFFECT_IMAGE");
    EXPECT_EQ(l[5], "0x00, 0x0A, //Image size(HI, LO)");
    EXPECT_EQ(l[6], "//Image map");
    EXPECT_EQ(l[7], "0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, ");
    EXPECT_EQ(l[8], "0x81, 0x81, ");
    EXPECT_EQ(l[9], "0x00,// end image at effect(for item end)");
}

TEST_F(CompilerTest, PictureOf256ColumnsHasWidthBytes0100) {
    DocBuilder b;
    // 256 is the smallest width that needs the high byte; the low byte alone would read as 0.
    b.effect(0).columns(std::vector<std::uint8_t>(256, 0x55));
    compile(b.doc);
    const std::string p = program();
    // Lead-in 2, effect 2, picture mark and width 3, columns 256, closing 00 1, then end marker
    // and calibration 3: 267 bytes. The picture mark is therefore at offset 4 and the first column
    // at offset 7.
    ASSERT_EQ(p.size(), 2 + 2 + 3 + 256 + 1 + 3u);
    EXPECT_EQ(hex(p.substr(4, 3)), "02 01 00");
    EXPECT_EQ(p.substr(7, 256), std::string(256, '\x55'));
}

// The item is counted from 0, and the program is what stands in the file after the check has
// broken off and finished.
struct ErrorCase {
    const char* name;
    std::function<void(DocBuilder&)> build;
    DocumentError error;
    std::size_t item;
    const char* program;
};
LUM_TEST_NAMED_ROWS(ErrorCase)

class DocumentErrors : public CompilerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DocumentErrors, StopTheCheckAtTheFaultyItem) {
    DocBuilder b;
    GetParam().build(b);
    const auto r = compile(b.doc);
    ASSERT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_EQ(r.item, GetParam().item);
    EXPECT_EQ(programHex(), GetParam().program);
    EXPECT_EQ(listedBytes(listing()), program());
    // Selection, focus and the log line, then the finish steps.
    const std::string where =
        GetParam().error == DocumentError::NoOutputEffect ? "caret " : "select ";
    // After a completed check "short" stands before "enableStart"; here "selectLastLogLine" takes
    // that place, so the window stays tall.
    const std::vector<std::string> tail = {where + std::to_string(GetParam().item),
                                           "focus",
                                           "log " +
                                               std::string(compiler::logLine(GetParam().error)),
                                           "selectLastLogLine",
                                           "enableStart",
                                           "front"};
    // Fatal, because the subtraction below would step in front of the first call if there were
    // fewer.
    ASSERT_GE(host.calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(host.calls.end() - static_cast<long>(tail.size()),
                                       host.calls.end()),
              tail);
}

// Column 1 is full, FF, except that its pixel in row 4 is grey. Rows 0 to 3 have been taken by
// then and give F0, so the program holds F0 F0 under a width of 3, and the third column, 0F, is
// missing.
const image::Bitmap kGreyPixel = [] {
    image::Bitmap b = columnsBitmap({0xF0, 0xFF, 0x0F});
    b.setPixel(1, 4, image::rgb(128, 128, 128));
    return b;
}();

// A fault before any effect leaves only lead-in, end marker and calibration; a fault in a fresh
// record leaves 00 00 00, effect 0 opened and closed. The order of the checks shows in the rows:
// empty text passes without an effect, so the first row fails at item 1, and a photo is refused
// for its kind even where a bitmap would be refused for the missing effect.
const ErrorCase kErrorCases[] = {
    {"TextBeforeAnyEffect", [](DocBuilder& b) { b.text("").text("A").effect(0); },
     DocumentError::NoOutputEffect, 1, "02 01 03 00 00"},
    {"TextAfterAClearEffect", [](DocBuilder& b) { b.effect(0).text("A").clear(0).text("B"); },
     DocumentError::NoOutputEffect, 3, "02 01 00 00 41 00 01 00 00 03 00 00"},
    {"InformationBeforeAnyEffect", [](DocBuilder& b) { b.info(0); }, DocumentError::NoOutputEffect,
     0, "02 01 03 00 00"},
    {"BitmapBeforeAnyEffect", [](DocBuilder& b) { b.columns({1}); }, DocumentError::NoOutputEffect,
     0, "02 01 03 00 00"},
    {"RedOnBlackText", [](DocBuilder& b) { b.effect(0).styled("A", image::kRed, image::kBlack); },
     DocumentError::TextColour, 1, "02 01 00 00 00 03 00 00"},
    {"BlackOnNoBackground",
     [](DocBuilder& b) { b.effect(0).styled("A", image::kBlack, image::kNoColour); },
     DocumentError::TextColour, 1, "02 01 00 00 00 03 00 00"},
    {"RedOnRed", [](DocBuilder& b) { b.effect(0).styled("A", image::kRed, image::kRed); },
     DocumentError::TextColour, 1, "02 01 00 00 00 03 00 00"},
    {"PhotoEvenBeforeAnyEffect", [](DocBuilder& b) { b.photo(); }, DocumentError::PictureKind, 0,
     "02 01 03 00 00"},
    {"SevenRowsHigh",
     [](DocBuilder& b) {
         // The height is checked before anything of the picture is written, so no 02 mark appears,
         // unlike with the grey pixel, which is found while the columns are being written.
         b.effect(0).picture(columnsBitmap({1, 2}, 7));
     },
     DocumentError::PictureHeight, 1, "02 01 00 00 00 03 00 00"},
    {"NineRowsHigh",
     [](DocBuilder& b) {
         b.effect(0).picture(columnsBitmap({1, 2}, 9));
     },
     DocumentError::PictureHeight, 1, "02 01 00 00 00 03 00 00"},
    // The columns up to the bad one stay, under the full width.
    {"GreyPixel", [](DocBuilder& b) { b.effect(0).picture(kGreyPixel); },
     DocumentError::PictureColour, 1, "02 01 00 00 02 00 03 F0 F0 00 03 00 00"},
};

INSTANTIATE_TEST_SUITE_P(Documents, DocumentErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompilerTest, ImageStateClosesAfterPictureErrors) {
    DocBuilder b;
    b.effect(0).picture(columnsBitmap({1}, 7));
    compile(b.doc);
    // No picture byte was written, yet the closing line speaks of an image: the state had changed
    // before the height was refused.
    EXPECT_EQ(lines(listing())[4], "0x00,// end image at effect(for item end)");
}

TEST_F(CompilerTest, PictureWiderThan65535IsRefused) {
    DocBuilder b;
    // 65536 is 0x10000, the first width that does not fit in the two width bytes.
    b.effect(0).text("A").picture(image::Bitmap(65536, 8));
    const auto r = compile(b.doc);
    ASSERT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.error, DocumentError::PictureWidth);
    EXPECT_EQ(r.item, 2u);
    EXPECT_EQ(host.log.back(), "[Ошибка] Ширина изображения больше 65535 пкс. См. выделенное.");
    // The width is refused before the picture mark is written; the text A stays, and its record is
    // closed.
    EXPECT_EQ(programHex(), "02 01 00 00 41 00 03 00 00");
}

TEST_F(CompilerTest, PictureOf65535ColumnsIsTheWidest) {
    DocBuilder b;
    b.effect(0).picture(image::Bitmap(65535, 8));
    EXPECT_EQ(compile(b.doc).outcome, CheckOutcome::Completed);
    EXPECT_EQ(hex(program().substr(4, 3)), "02 FF FF");
}

TEST_F(CompilerTest, CalibrationTextsAreNormalisedAndWrittenBack) {
    host.pressure = "300";
    host.humidity = "-1";
    compile(Document{});
    // 300 is 0x12C and keeps 2C; -1 keeps FF. In the second run "x" is no number and counts as 0,
    // while humidity starts from the "255" written back by the first run and gives FF again.
    EXPECT_EQ(programHex(), "02 01 03 2C FF");
    EXPECT_EQ(host.pressure, "44");
    EXPECT_EQ(host.humidity, "255");
    host.pressure = "x";
    compile(Document{});
    EXPECT_EQ(host.pressure, "0");
    EXPECT_EQ(programHex(), "02 01 03 00 FF");
}

TEST_F(CompilerTest, StartWhileTheButtonIsDisabledDoesNothing) {
    host.startEnabled = false;
    const auto r = compile(Document{});
    EXPECT_EQ(r.outcome, CheckOutcome::NotStarted);
    // The refusal comes before the first call on the host and before a file is created.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "cmpres8.dat"));
}

TEST_F(CompilerTest, SecondStartDuringACheckIsRefused) {
    DocBuilder b;
    b.effect(0).text("A").text("B");
    const document::DocumentItems items(b.doc);
    compiler::Compiler c(host);
    // Starts with a value the test does not expect, so a nested start that never happens fails the
    // test as well.
    compiler::CheckOutcome inner = CheckOutcome::Completed;
    // Enters the same Compiler from inside its own walk; the comparison keeps that to a single
    // yield.
    host.onYield = [&] {
        if (host.yields == 1)
            inner = c.start(items).outcome;
    };
    EXPECT_EQ(c.start(items).outcome, CheckOutcome::Completed);
    EXPECT_EQ(inner, CheckOutcome::NotStarted);
}

TEST_F(CompilerTest, StopEndsTheWalkAfterTheItemInHand) {
    DocBuilder b;
    b.effect(0).text("A").text("B").text("C");
    // Items 0 and 1, the effect and A, are compiled in full; B and C leave no bytes, and the open
    // record is closed by the finish steps.
    host.stopAtYield = 2;
    const auto r = compile(b.doc);
    EXPECT_EQ(r.outcome, CheckOutcome::Stopped);
    EXPECT_EQ(host.yields, 2u);
    EXPECT_EQ(host.progress, 2u);
    EXPECT_EQ(programHex(), "02 01 00 00 41 00 03 00 00");
    EXPECT_EQ(host.log.size(), 1u); // no line of its own
    EXPECT_EQ(host.calls.back(), "front");
    EXPECT_EQ(host.calls[host.calls.size() - 3], "selectLastLogLine");
}

TEST_F(CompilerTest, StopCommandSetsTheAbortFlag) {
    DocBuilder b;
    b.effect(0).text("A").text("B");
    const document::DocumentItems items(b.doc);
    compiler::Compiler c(host);
    // The stop arrives during the first yield, after item 0, so the walk ends there.
    host.onYield = [&] { c.stop(); };
    EXPECT_EQ(c.start(items).outcome, CheckOutcome::Stopped);
    EXPECT_EQ(host.yields, 1u);
    // The next check clears the flag.
    host.onYield = nullptr;
    // With the callback emptied nothing asks for a stop again, so this run completes only if start
    // has dropped the old request.
    EXPECT_EQ(c.start(items).outcome, CheckOutcome::Completed);
}

TEST_F(CompilerTest, YieldsOncePerItem) {
    DocBuilder b;
    // Five items, of which the line break gives no bytes but still counts for the yield and the
    // progress. The three columns are one item.
    b.effect(0).text("A").lineBreak().columns({1, 2, 3}).pause(0);
    compile(b.doc);
    EXPECT_EQ(host.yields, 5u);
    EXPECT_EQ(host.progress, 5u);
}

} // namespace
} // namespace lum::test
