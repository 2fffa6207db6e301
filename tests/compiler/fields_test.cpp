/*
 * Checks how field items compile, and what a check reports when a value is absent or the program
 * grows too large. Each table case builds its document twice through a Put, once with fields and
 * once with typed text, and the two programs and listings must match byte for byte. The single
 * tests look at the failing item and field, the calls made on the host and the bytes left behind,
 * both in files and in memory. One of them starts the compile part-way through the document.
 */
#include "editor/compiler/compile_from.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// A field compiles as a text item of its style holding the field's value:
// the program and the listing are those of the same document with the value
// typed in.
namespace lum::test {
namespace {

using compiler::CheckOutcome;
using compiler::DocumentError;
using compiler::MemoryHost;
using document::FieldValues;

// Puts the named value into the document being built: as a field, or typed
// in as text of the same style.
using Put = std::function<void(DocBuilder&, const std::string& name, bool inverse)>;

// The values are ignored, because a field item carries only its name and style; the value reaches
// the compiler through DocumentItems. The parameter keeps the call alike to typedIn.
Put asField(const FieldValues&) {
    return [](DocBuilder& b, const std::string& name, bool inverse) {
        // These are the colour pairs of DocBuilder::inverse and DocBuilder::text. They must stay
        // the same as there, or the two documents would get different style tables.
        const int style = inverse ? b.doc.textStyleFor(image::kBlack, image::kRed)
                                  : b.doc.textStyleFor(image::kRed, image::kNoColour);
        b.doc.append(document::FieldItem{name, style});
    };
}

Put typedIn(const FieldValues& values) {
    // The map is captured by reference and must outlive the returned function; here it belongs to
    // the case under test.
    return [&values](DocBuilder& b, const std::string& name, bool inverse) {
        // at() throws for a name the case does not define, so a mistyped name cannot pass as an
        // empty value.
        const std::string& value = values.at(name);
        if (inverse)
            b.inverse(value);
        else
            b.text(value);
    };
}

struct FieldCase {
    const char* name;
    FieldValues values;
    // Has to place its values through the Put it is given; a field appended directly would be in
    // both documents and compare equal to itself.
    std::function<void(DocBuilder&, const Put&)> build;
};
LUM_TEST_NAMED_ROWS(FieldCase)

struct Compiled {
    CheckOutcome outcome;
    std::string program;
    std::string listing;
};

// Runs a check into a folder of its own and returns both files as strings, so two runs can be
// compared after their folders are out of scope.
Compiled compile(const Document& doc, const FieldValues& values) {
    TempDir dir;
    RecordingHost host(dir.path());
    const document::DocumentItems items(doc, values);
    const auto r = compiler::Compiler(host).start(items);
    return {r.outcome, readFile(dir.path() / "cmpres8.dat"), readFile(dir.path() / "cmpres.bak")};
}

class FieldsCompile : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldsCompile, AsTheirValueTypedIn) {
    const FieldCase& c = GetParam();
    DocBuilder withFields;
    c.build(withFields, asField(c.values));
    DocBuilder typed;
    c.build(typed, typedIn(c.values));
    // Both builds must ask for their styles in the same order. If the tables differed, equal style
    // numbers would mean different colours and the comparison below would say nothing.
    ASSERT_EQ(withFields.doc.textStyles, typed.doc.textStyles);

    const Compiled fields = compile(withFields.doc, c.values);
    const Compiled text = compile(typed.doc, c.values);
    // One outcome is pinned to Completed and the other compared with it, so two runs that fail
    // alike do not pass.
    EXPECT_EQ(fields.outcome, CheckOutcome::Completed);
    EXPECT_EQ(fields.outcome, text.outcome);
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(hex(fields.program), hex(text.program));
    EXPECT_EQ(fields.listing, text.listing);
}

const FieldCase kFieldCases[] = {
    {"CyrillicValue",
     {{"usd", "Курс 92,50"}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3);
         put(b, "usd", false);
     }},
    {"CharactersOutsideWindows1251BecomeQuestionMarks",
     {{"sym", "€ → ✓ 😀"}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3);
         put(b, "sym", false);
     }},
    {"EmptyValueBetweenTexts",
     {{"none", ""}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3).text("A");
         // The document still holds an item between A and B, a field or an empty text; neither may
         // add a byte or split the text differently from the other.
         put(b, "none", false);
         b.text("B");
     }},
    {"EmptyValueBeforeASetting",
     {{"none", ""}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3).text("A").pause(2);
         // The empty item stands between two settings, so a field and an empty text must count
         // alike when the compiler looks ahead from the pause.
         put(b, "none", false);
         b.speed(1).text("B");
     }},
    {"EmptyValueBeforeAnyOutputEffect",
     {{"none", ""}},
     [](DocBuilder& b, const Put& put) {
         // The value comes ahead of the first effect. Being empty, it must be treated there just
         // as an empty typed text is.
         put(b, "none", false);
         b.effect(3).text("B");
     }},
    {"NextToTextOfTheSameStyle",
     {{"usd", "92,50"}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3).text("Курс ");
         // The value has neighbours of its own style on both sides, giving "Курс ", "92,50" and "
         // руб." as three items.
         put(b, "usd", false);
         b.text(" руб.");
     }},
    {"NextToTextOfAnotherStyle",
     {{"usd", "92,50"}, {"eur", "99,10"}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3).inverse("USD ");
         // The style changes on each side of the fields: inverse text, plain value, plain text,
         // inverse value, then an information item.
         put(b, "usd", false);
         b.text(" EUR ");
         put(b, "eur", true);
         b.info(0);
     }},
    {"SeveralFieldsInARowAndOneTwice",
     {{"a", "1"}, {"b", "Два"}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3);
         put(b, "a", false);
         put(b, "b", true);
         // The name is used a second time with another field between, so expanding a value must
         // not use it up.
         put(b, "a", false);
     }},
    {"AfterASettingWithNothingBetween",
     {{"usd", "92,50"}},
     [](DocBuilder& b, const Put& put) {
         b.effect(3).text("A").pause(3);
         // The value directly follows the pause, and must count as content after a setting as
         // typed text does.
         put(b, "usd", false);
         b.clear(2);
     }},
    {"InsideEffectsThatMeasureText",
     {{"usd", "92,50"}, {"eur", "Евро"}},
     [](DocBuilder& b, const Put& put) {
         // Each of the four effects gets the same mix: plain text, a plain value, an information
         // item and an inverse value. A value left out of any measurement would make the programs
         // differ.
         for (int effect : {4, 7, 8, 18}) {
             b.effect(effect).text("x");
             put(b, "usd", false);
             b.info(1);
             put(b, "eur", true);
             b.paragraph();
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Documents, FieldsCompile, ::testing::ValuesIn(kFieldCases));

TEST(FieldsCompile, AFieldWithNoValueStopsTheCheckSelectingIt) {
    DocBuilder b;
    b.effect(3).text("A");
    b.doc.append(document::FieldItem{"usd", 0});
    b.text("B");
    TempDir dir;
    RecordingHost host(dir.path());
    // The map holds another name, so it is the lookup that misses, not an empty map.
    const document::DocumentItems items(b.doc, {{"eur", "1"}});
    const auto r = compiler::Compiler(host).start(items);
    ASSERT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.error, DocumentError::NoFieldValue);
    // Items count from 0: the effect, then "A", then the field.
    EXPECT_EQ(r.item, 2u);
    EXPECT_EQ(r.field, "usd");
    // False here goes with the "select 2" expected below: the whole item is selected, and no caret
    // is placed before it.
    EXPECT_FALSE(compiler::caretBeforeItem(DocumentError::NoFieldValue));
    const std::string line = "[Ошибка] Нет значения поля usd. См. выделенное.";
    EXPECT_EQ(compiler::logLine(DocumentError::NoFieldValue, "usd"), line);
    const std::vector<std::string> tail = {"select 2", "focus", "log " + line};
    // Looks for the three calls as one unbroken run, so other calls may come before or after but
    // not between.
    const auto at = std::search(host.calls.begin(), host.calls.end(), tail.begin(), tail.end());
    EXPECT_NE(at, host.calls.end());
    // The record of the text before is closed as at any other error.
    EXPECT_EQ(hex(readFile(dir.path() / "cmpres8.dat")), "02 01 00 03 41 00 03 00 00");
}

TEST(FieldsCompile, AFieldWithNoValueBeforeAnyOutputEffectIsNamedAsSuch) {
    DocBuilder b;
    b.doc.append(document::FieldItem{"usd", 0});
    TempDir dir;
    RecordingHost host(dir.path());
    // No values are passed at all. With no effect before the field either, the missing value must
    // be the error reported.
    const document::DocumentItems items(b.doc);
    const auto r = compiler::Compiler(host).start(items);
    EXPECT_EQ(r.error, DocumentError::NoFieldValue);
    EXPECT_EQ(r.field, "usd");
}

TEST(FieldsCompile, FromAParagraphTheValuesBeforeSetTheColourAndErrorsNameTheField) {
    DocBuilder fields;
    fields.effect(3);
    fields.doc.append(
        document::FieldItem{"usd", fields.doc.textStyleFor(image::kBlack, image::kRed)});
    // Paragraph ends take no item number, so the items are effect 0, usd 1, info 2 and eur 3.
    fields.paragraph().info(0).paragraph();
    fields.doc.append(document::FieldItem{"eur", 0});
    DocBuilder typed;
    // Has no counterpart for eur, so equal programs show that the field without a value added
    // nothing.
    typed.effect(3).inverse("92").paragraph().info(0);

    // Leaves out eur on purpose, so the walk has a field to stop at after the information item.
    const FieldValues values{{"usd", "92"}};
    const document::DocumentItems withValues(fields.doc, values);
    const document::DocumentItems typedItems(typed.doc);
    MemoryHost fromFields;
    MemoryHost fromTyped;
    EXPECT_EQ(compiler::compileFrom(typedItems, 2, fromTyped).outcome, CheckOutcome::Completed);
    const auto r = compiler::compileFrom(withValues, 2, fromFields);
    // The information item shows in the colour of the value before it; the
    // walk then stops at the field with no value, numbered in the whole
    // document.
    ASSERT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.item, 3u);
    EXPECT_EQ(r.field, "eur");
    // One compile failed and the other completed, yet both must close their program in the same
    // way.
    EXPECT_EQ(fromFields.program(), fromTyped.program());
}

// A field repeated many times with a long value makes a program far beyond
// what any sign holds. The check stops at the item that takes the program past
// kMaxCheckedProgram, with the log line of a program too large, instead of
// building the rest: 4000 such fields would make a 4 MB program.
struct LongFields {
    static constexpr std::size_t kFields = 4000;
    const std::string value = std::string(1000, 'x');
    DocBuilder b;
    LongFields() {
        // Takes item number 0, so the fields are items 1 to 4000.
        b.effect(1);
        for (std::size_t i = 0; i < kFields; ++i)
            b.doc.append(document::FieldItem{"long", 0});
    }
    // The lead-in and the effect record's opening come before the first
    // value; item i (from 1) ends the program at 4 + 1000 * i bytes.
    std::size_t firstItemPastTheCap() const {
        // The smallest i with 4 + 1000 * i above the cap; a program exactly at the cap is not past
        // it. With the 1081344 bytes named in the log line below, 1081340 / 1000 gives 1081, plus
        // 1 is 1082: item 1081 ends at 1081004 and item 1082 at 1082004.
        return (compiler::kMaxCheckedProgram - 4) / value.size() + 1;
    }
};

TEST(FieldsCompile, ExpandingFarBeyondTheSignsMemoryStopsAtTheCapInMemory) {
    const LongFields doc;
    const document::DocumentItems items(doc.b.doc, {{"long", doc.value}});
    MemoryHost host;
    const auto r = compiler::Compiler(host).start(items);
    ASSERT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.error, DocumentError::ProgramTooLarge);
    EXPECT_EQ(r.item, doc.firstItemPastTheCap());
    // That item whole, then the record's close, the end and the calibration.
    EXPECT_EQ(host.program().size(), 4 + doc.value.size() * r.item + 4);
    // A program built in full and cut afterwards could still pass the size check but would keep
    // its larger storage. Twice the cap leaves room for a buffer that doubles as it grows.
    EXPECT_LE(host.program().capacity(), 2 * compiler::kMaxCheckedProgram);
}

TEST(FieldsCompile, ExpandingFarBeyondTheSignsMemoryIsLoggedAsAProgramTooLarge) {
    const LongFields doc;
    const document::DocumentItems items(doc.b.doc, {{"long", doc.value}});
    TempDir dir;
    RecordingHost host(dir.path());
    const auto r = compiler::Compiler(host).start(items);
    ASSERT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_FALSE(compiler::caretBeforeItem(DocumentError::ProgramTooLarge));
    // The first figure is twice the second: 2 * 540672 = 1081344.
    const std::string line =
        "[Предупреждение] Программа занимает более 1081344 байт, а в памяти табло помещается не "
        "более 540672 байт: ни табло, ни эмулятор её не покажут. Сократите исходный текст.";
    EXPECT_EQ(compiler::logLine(DocumentError::ProgramTooLarge), line);
    const std::vector<std::string> tail = {"select " + std::to_string(doc.firstItemPastTheCap()),
                                           "focus", "log " + line};
    EXPECT_NE(std::search(host.calls.begin(), host.calls.end(), tail.begin(), tail.end()),
              host.calls.end());
    // Thousands of fields are left when the check stops, and the line must still be logged just
    // once.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), line), 1);
    // The file keeps the same bytes as the in-memory program: the item that crossed the cap whole,
    // then the four closing bytes.
    EXPECT_EQ(readFile(dir.path() / "cmpres8.dat").size(), 4 + doc.value.size() * r.item + 4);
}

} // namespace
} // namespace lum::test
