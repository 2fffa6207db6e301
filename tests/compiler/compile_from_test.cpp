/*
 * Compares two routes to a program held in memory: compileFrom, started at the first item of a
 * chosen paragraph, and an ordinary Compiler run over a second, shorter document. Each table row
 * builds both documents, and the first is played from its last paragraph; equal bytes mean that
 * the part passed over was reduced to the right settings. Separate tests cover the colour of
 * information items, the numbering of a faulty item and the absence of files.
 */
#include "editor/compiler/compile_from.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <functional>
#include <gtest/gtest.h>

// Compiling from a paragraph: the program equals that of a document that
// holds only the settings in force there followed by the paragraphs from
// there on.
namespace lum::test {
namespace {

using compiler::CheckOutcome;
using compiler::compileFrom;
using compiler::MemoryHost;

// Gives the reference bytes. A check that does not complete is reported here, and the bytes are
// still returned for the comparison.
std::vector<std::uint8_t> wholeProgram(const Document& doc) {
    const document::DocumentItems items(doc);
    MemoryHost host;
    compiler::Compiler c(host);
    const auto r = c.start(items);
    EXPECT_EQ(r.outcome, CheckOutcome::Completed);
    return host.program();
}

// Paragraphs count from 0. The items span the whole document and only the starting index moves, so
// compileFrom can see the settings that come before it.
std::vector<std::uint8_t> programFrom(const Document& doc, std::size_t paragraph) {
    const document::DocumentItems items(doc);
    MemoryHost host;
    const auto r = compileFrom(items, compiler::firstItemOfParagraph(doc, paragraph), host);
    EXPECT_EQ(r.outcome, CheckOutcome::Completed);
    return host.program();
}

struct InForceCase {
    const char* name;
    std::function<void(DocBuilder&)> document; // played from its last paragraph
    std::function<void(DocBuilder&)> same;     // the message played from there, as a document
};
LUM_TEST_NAMED_ROWS(InForceCase)

class SettingsInForce : public ::testing::TestWithParam<InForceCase> {};

TEST_P(SettingsInForce, ProgramFromTheLastParagraphIsThatOfTheSameMessage) {
    DocBuilder doc;
    GetParam().document(doc);
    DocBuilder same;
    GetParam().same(same);
    // The last paragraph has index size() - 1; whatever stands before it may act only through
    // settings still in force.
    EXPECT_EQ(programFrom(doc.doc, doc.doc.paragraphs.size() - 1), wholeProgram(same.doc));
}

// The rows fix what carries over. The last speed, font and output effect do, in the order in which
// they were last set, but the effect is opened only if the paragraph has content that needs it:
// one that goes straight to a pause and a clear effect, or holds just a speed, gets none. Pauses
// from before the paragraph are dropped. A clear effect survives only if no content and no output
// effect came after it.
const InForceCase kInForceCases[] = {
    {"FirstParagraphNeedsNothing", [](DocBuilder& b) { b.effect(3).text("A"); },
     [](DocBuilder& b) { b.effect(3).text("A"); }},
    {"TextContinuesTheOutputEffectBefore",
     [](DocBuilder& b) { b.effect(3).text("A").paragraph().text("B"); },
     [](DocBuilder& b) { b.effect(3).text("B"); }},
    {"LastOfEachSettingBefore",
     [](DocBuilder& b) {
         // Speed 7 and font 1 replace speed 2 and font 0, while effect 1 is never replaced; it was
         // set before them and so comes first.
         b.speed(2).font(0).effect(1).text("A").speed(7).font(1).text("B").paragraph().text("C");
     },
     [](DocBuilder& b) { b.effect(1).speed(7).font(1).text("C"); }},
    {"OwnEffectOfTheParagraphWins",
     [](DocBuilder& b) { b.effect(3).speed(4).text("A").paragraph().effect(5).text("B"); },
     [](DocBuilder& b) { b.speed(4).effect(5).text("B"); }},
    {"ClearEffectJustBeforePlaysFirst",
     [](DocBuilder& b) { b.effect(3).text("A").clear(7).paragraph().effect(5).text("B"); },
     [](DocBuilder& b) { b.clear(7).effect(5).text("B"); }},
    {"ClearEffectLongBeforeIsOver",
     [](DocBuilder& b) { b.clear(7).effect(3).text("A").paragraph().text("B"); },
     [](DocBuilder& b) { b.effect(3).text("B"); }},
    {"PauseAfterTheLastContentEndsWhatCameBefore",
     [](DocBuilder& b) { b.effect(3).text("A").pause(4).paragraph().text("B"); },
     [](DocBuilder& b) { b.effect(3).text("B"); }},
    {"PauseOfTheParagraphItselfPlays",
     [](DocBuilder& b) { b.effect(3).text("A").paragraph().pause(4).text("B"); },
     [](DocBuilder& b) { b.effect(3).pause(4).text("B"); }},
    {"PauseBeforeTheLastContentIsOver",
     [](DocBuilder& b) { b.effect(3).pause(4).text("A").paragraph().text("B"); },
     [](DocBuilder& b) { b.effect(3).text("B"); }},
    {"EffectBeforeTheParagraphOpensItsRecord",
     [](DocBuilder& b) { b.effect(3).text("A").effect(9).paragraph().text("B"); },
     [](DocBuilder& b) { b.effect(9).text("B"); }},
    {"ClosedRecordIsNotOpenedAgain",
     [](DocBuilder& b) { b.effect(3).text("A").paragraph().pause(2).clear(1); },
     [](DocBuilder& b) { b.pause(2).clear(1); }},
    {"SeveralParagraphsBefore",
     [](DocBuilder& b) {
         // Effect and font come from the first paragraph and speed from the second. The inverse C
         // leaves no trace, because D is normal text and a program starts in normal colour.
         b.effect(1).font(0).text("A").paragraph().speed(9).text("B");
         b.paragraph().inverse("C").paragraph().text("D");
     },
     [](DocBuilder& b) { b.effect(1).font(0).speed(9).text("D"); }},
    {"SettingsOfALaterParagraphDoNotCount",
     [](DocBuilder& b) { b.effect(1).text("A").paragraph().text("B").paragraph().speed(3); },
     [](DocBuilder& b) { b.speed(3); }},
    {"PicturesAndInformationAreContent",
     [](DocBuilder& b) {
         // The picture and the information item end the pause before them just as text would,
         // while font 0 stays in force.
         b.effect(2).pause(1).columns({0xFF}).font(0).info(3).paragraph().text("B");
     },
     [](DocBuilder& b) { b.effect(2).font(0).text("B"); }},
};

INSTANTIATE_TEST_SUITE_P(Documents, SettingsInForce, ::testing::ValuesIn(kInForceCases), caseName);

TEST(CompileFrom, InformationBeforeAnyTextShowsInTheColourInForce) {
    DocBuilder b;
    // An information item has no colour of its own, so the inverse A that is passed over decides:
    // 01 01 comes before 03 01, and 01 00 before the 42 of B.
    b.effect(2).inverse("A").paragraph().info(1).text("B");
    const std::vector<std::uint8_t> program = programFrom(b.doc, 1);
    // Lead-in, the output effect, then inverse for the information item and
    // normal again for the text after it.
    const std::vector<std::uint8_t> expected = {0x02, 0x01, 0x00, 0x02, 0x01, 0x01, 0x03,
                                                0x01, 0x01, 0x00, 0x42, 0x00, 0x03};
    ASSERT_GE(program.size(), expected.size());
    // Thirteen bytes reach up to the end marker 03; the calibration bytes after it are not
    // compared.
    EXPECT_EQ(std::vector<std::uint8_t>(program.begin(), program.begin() + 13), expected);
}

TEST(CompileFrom, WholeDocumentChecksUnchangedWithNormalColour) {
    DocBuilder b;
    // Nothing precedes item 0, so the first information item must stay normal and take no colour
    // from the inverse A after it.
    b.effect(2).info(1).inverse("A").info(2);
    EXPECT_EQ(programFrom(b.doc, 0), wholeProgram(b.doc));
}

TEST(CompileFrom, FaultyItemIsNumberedInTheWholeDocument) {
    DocBuilder b;
    // A paragraph break makes no item: B is 2, the clear effect 3 and C 4. C fails because the
    // clear effect ended the output effect, and its number is not counted from the start at 2.
    b.effect(2).text("A").paragraph().text("B").clear(1).text("C");
    const document::DocumentItems items(b.doc);
    MemoryHost host;
    const auto r = compileFrom(items, 2, host);
    EXPECT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.error, compiler::DocumentError::NoOutputEffect);
    EXPECT_EQ(r.item, 4u);
}

TEST(CompileFrom, WritesNoFile) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    // A file written under a relative name would land in the current folder, so an empty one is
    // made current for the run.
    std::filesystem::current_path(dir.path());
    DocBuilder b;
    b.effect(2).text("A").paragraph().text("B");
    programFrom(b.doc, 1);
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace lum::test
