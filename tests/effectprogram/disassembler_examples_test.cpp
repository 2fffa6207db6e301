// Every bundled example, compiled, reads back through the disassembler
// record for record as the compiler's listing shows it.
#include "common/effectprogram/disassembler.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace lum;
using effectprogram::ItemKind;

namespace {

// The items of a listing (cmpres.bak) in order, told apart by their
// comments; picture columns carry no item of their own.
std::vector<ItemKind> listedItems(const std::string& listing) {
    const std::vector<std::string> lines = test::lines(listing);
    std::vector<ItemKind> out;
    const auto has = [](const std::string& l, std::string_view what) {
        return l.find(what) != std::string::npos;
    };
    // Set once the end marker has been read. The calibration lines after it carry no comment and
    // are told apart by position, so this is tested before the text matches: a pressure of 3,
    // listed as 0x03 with a comma, would otherwise count as another end marker.
    bool ended = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // The lead-in takes two listing lines, 0x02 and 0x01, so the first stands for the item and
        // the second is skipped.
        if (i == 0)
            out.push_back(ItemKind::LeadIn);
        else if (i == 1)
            continue;
        else if (ended)
            out.push_back(out.back() == ItemKind::EndMarker ? ItemKind::PressureCalibration
                                                            : ItemKind::HumidityCalibration);
        else if (has(l, "// place effect"))
            out.push_back(ItemKind::OutputEffect), ++i; // the index has a line of its own
        else if (has(l, "// place CLEAR effect"))
            out.push_back(ItemKind::ClearEffect);
        else if (l.rfind("0x00,//", 0) == 0)
            out.push_back(ItemKind::RecordEnd);
        else if (has(l, "EFFECT_COLOR"))
            out.push_back(ItemKind::Color);
        else if (has(l, "// text"))
            out.push_back(ItemKind::Text);
        else if (has(l, "EFFECT_IMAGE"))
            out.push_back(ItemKind::Picture);
        else if (has(l, "EFFECT_DATETIME"))
            out.push_back(ItemKind::Info);
        else if (has(l, "EFFECT_PAUSE"))
            out.push_back(ItemKind::Pause);
        else if (has(l, "EFFECT_SPEED"))
            out.push_back(ItemKind::Speed);
        else if (has(l, "EFFECT_FONT"))
            out.push_back(ItemKind::Font);
        else if (l == "0x03,")
            out.push_back(ItemKind::EndMarker), ended = true;
    }
    return out;
}

// Texts split over lines and adjacent text items read as one run of text;
// column lines belong to their picture.
std::vector<ItemKind> merged(std::vector<ItemKind> items) {
    std::vector<ItemKind> out;
    for (ItemKind k : items) {
        if (k == ItemKind::PictureColumns)
            continue;
        // Compared with the last item kept, so a longer run folds too: 40 characters read as lines
        // of 16, 16 and 8 leave one Text.
        if (k == ItemKind::Text && !out.empty() && out.back() == ItemKind::Text)
            continue;
        out.push_back(k);
    }
    return out;
}

class DisassemblerExamples : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(DisassemblerExamples, NamesEveryRecordInTheListingsOrder) {
    const test::TempDir dir;
    const document::Document doc =
        document::loadDocument(std::filesystem::path(LUM_EXAMPLES_DIR) / (GetParam() + ".abc"));
    std::ostringstream log;
    // The two strings end up as the calibration bytes; the last check below expects 34 as the
    // humidity.
    compiler::ConsoleHost host(log, dir.path(), {"12", "34"});
    compiler::Compiler check(host);
    // Compilation has to complete first, because both cmpres files below are read from the
    // directory given to the host.
    ASSERT_EQ(check.start(document::DocumentItems(doc)).outcome, compiler::CheckOutcome::Completed)
        << log.str();
    const std::string program = test::readFile(dir.path() / "cmpres8.dat");
    const std::string listing = test::readFile(dir.path() / "cmpres.bak");
    // Bytes from 0x80 up may be negative as char; the conversion to uint8_t brings them back to
    // 128 to 255.
    const std::vector<std::uint8_t> bytes(program.begin(), program.end());

    const effectprogram::Disassembly d = effectprogram::disassemble(bytes);
    ASSERT_FALSE(d.fault) << d.fault->message;
    std::vector<ItemKind> read;
    std::size_t covered = 0;
    for (const auto& l : d.lines) {
        // covered is where the previous line ended, so a gap fails as well as an overlap: a
        // lead-in of length 2 at byte 0 demands the next line at 2. The check after the loop rules
        // out bytes left over at the end.
        EXPECT_EQ(l.offset, covered) << "every byte belongs to exactly one line";
        covered = l.offset + l.length;
        read.push_back(l.kind);
    }
    EXPECT_EQ(covered, bytes.size());
    // The disassembler cuts long texts and columns into lines of its own, so both sides are folded
    // before they are compared.
    EXPECT_EQ(merged(read), merged(listedItems(listing)));
    EXPECT_EQ(d.lines.back().meaning, "humidity calibration 34");
}

namespace {

// Every example in the folder, so a new one is checked without a change here.
std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(LUM_EXAMPLES_DIR))
        if (e.path().extension() == ".abc")
            names.push_back(e.path().stem().string());
    // directory_iterator gives no fixed order; sorting keeps the order of the tests the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The file stem becomes the test's name, and GoogleTest accepts just letters, digits and
// underscores there, without duplicates, so an example's file name must keep to them.
INSTANTIATE_TEST_SUITE_P(Bundled, DisassemblerExamples, testing::ValuesIn(exampleNames()),
                         [](const auto& info) { return info.param; });
