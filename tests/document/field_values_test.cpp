/*
 * Covers reading, writing and checking field values, a JSON object that maps field names to texts.
 * Texts are parsed under the label "v.json", which the parser puts in front of its error messages;
 * files go through the loader, which puts the path there. Both refuse by throwing
 * FieldValuesError, while the checks of a single name or value return a result. The refusals are
 * tables, each row pairing an input with its message.
 */
#include "editor/document/field_values.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::document {
namespace {

namespace fs = std::filesystem;
using test::caseName;
using test::Named;

TEST(FieldValues, ReadsAnObjectOfNamesToTexts) {
    const FieldValues v =
        parseFieldValues(R"({"usd": "92,50", "eur": "Евро €", "empty": "", "a_9": "x"})", "v.json");
    EXPECT_EQ(v, (FieldValues{{"usd", "92,50"}, {"eur", "Евро €"}, {"empty", ""}, {"a_9", "x"}}));
    EXPECT_TRUE(parseFieldValues("{}", "v.json").empty());
}

TEST(FieldValues, WrittenValuesReadBackTheSame) {
    // The quotes and the backslash must be escaped in JSON, so this fails if the writer copies
    // texts unchanged. The empty text has to survive as an entry and not be dropped.
    const FieldValues v{{"usd", "92,50"}, {"quote", "\"Курс\" \\ ✓"}, {"empty", ""}};
    EXPECT_EQ(parseFieldValues(serializeFieldValues(v), "v.json"), v);
}

struct Refused {
    std::string text;
    std::string message; // after "v.json: "
};

class FieldValuesRefused : public ::testing::TestWithParam<Named<Refused>> {};

TEST_P(FieldValuesRefused, NamingTheFileThePlaceAndTheReason) {
    try {
        parseFieldValues(GetParam().value.text, "v.json");
        // Reached when nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "read";
    } catch (const FieldValuesError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" check. Rows need to give just the beginning of a message, and whatever detail
        // follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("v.json: " + GetParam().value.message, 0), 0u)
            << e.what();
    }
}

// The control characters are JSON escapes inside raw strings, so they show up only after parsing,
// and the check has to look at the decoded text. The 200000 nested arrays must end in an ordinary
// refusal and not exhaust the stack. A repeated name is an error, although JSON parsers commonly
// keep one of the two values.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldValuesRefused,
    ::testing::Values(
        Named<Refused>{"NotJson", {R"({"usd": )", "not valid JSON"}},
        Named<Refused>{"Empty", {"", "not valid JSON"}},
        Named<Refused>{"AnArray", {R"(["usd"])", "must be an object of field names to texts"}},
        Named<Refused>{"AText", {R"("usd")", "must be an object of field names to texts"}},
        Named<Refused>{"ANumberValue",
                       {R"({"usd": 92.5})", "\"usd\": must be a string, not number"}},
        Named<Refused>{"ANullValue", {R"({"usd": null})", "\"usd\": must be a string, not null"}},
        Named<Refused>{"ANestedObject", {R"({"usd": {"a": "b"}})", "\"usd\": must be a string"}},
        Named<Refused>{"DeeplyNested",
                       {R"({"usd": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
                        "\"usd\": must be a string, not array"}},
        Named<Refused>{"CapitalsInAName", {R"({"Usd": "1"})", "\"Usd\" is not a field name"}},
        Named<Refused>{"EmptyName", {R"({"": "1"})", "\"\" is not a field name"}},
        Named<Refused>{"NameOf33Characters",
                       {R"({")" + std::string(33, 'a') + R"(": "1"})", "\"aaaa"}},
        Named<Refused>{"NameGivenTwice", {R"({"usd": "1", "usd": "2"})", "\"usd\" is given twice"}},
        Named<Refused>{"ValueOf1001Characters",
                       {R"({"usd": ")" + std::string(1001, '7') + "\"}",
                        "\"usd\": longer than 1000 characters"}},
        Named<Refused>{"ValueWithALineEnd",
                       {R"({"usd": "92\n50"})", "\"usd\": holds a control character"}},
        Named<Refused>{"ValueWithARecordCode",
                       {R"({"usd": "\u001f"})", "\"usd\": holds a control character"}},
        Named<Refused>{"ValueWithADelete",
                       {R"({"usd": "\u007f"})", "\"usd\": holds a control character"}},
        Named<Refused>{"ValueWithAC1Control",
                       {R"({"usd": "\u0085"})", "\"usd\": holds a control character"}},
        Named<Refused>{"NotUtf8", {"{\"usd\": \"\xC0\xAF\"}", "not valid JSON"}}),
    caseName);

TEST(FieldValues, AThousandCharactersOfAnyWidthAreAValue) {
    // Each check mark takes three bytes in UTF-8, so this value has 3000 bytes but 1000
    // characters. It is accepted, and one more letter makes it too long: the limit counts
    // characters, not bytes.
    std::string value;
    for (int i = 0; i < 1000; ++i)
        value += "✓";
    EXPECT_EQ(fieldValueProblem(value), FieldValueProblem::None);
    EXPECT_EQ(fieldValueProblem(value + "a"), FieldValueProblem::TooLong);
    // The byte FF cannot occur in UTF-8 at all.
    EXPECT_EQ(fieldValueProblem("\xFF"), FieldValueProblem::NotUtf8);
}

TEST(FieldValues, NamesAreOneToThirtyTwoOfLowerCaseDigitsAndUnderscore) {
    EXPECT_TRUE(isFieldName("a"));
    EXPECT_TRUE(isFieldName("_0_z"));
    EXPECT_TRUE(isFieldName(std::string(32, 'z')));
    EXPECT_FALSE(isFieldName(""));
    EXPECT_FALSE(isFieldName(std::string(33, 'z')));
    EXPECT_FALSE(isFieldName("a b"));
    EXPECT_FALSE(isFieldName("A"));
    // A lower case letter, but not one from a to z.
    EXPECT_FALSE(isFieldName("ё"));
}

// A way to put an entry into the given directory and return its path, with the message expected
// after that path.
struct UnreadableFile {
    std::function<fs::path(const fs::path& dir)> make;
    std::string message;
};

class FieldValuesFile : public ::testing::TestWithParam<Named<UnreadableFile>> {};

TEST_P(FieldValuesFile, IsRefusedWithoutReadingIt) {
    // Declared before the path is made, so the directory lasts until the load has been tried.
    test::TempDir dir;
    const fs::path path = GetParam().value.make(dir.path());
    try {
        loadFieldValues(path);
        FAIL() << "read";
    } catch (const FieldValuesError& e) {
        // The whole message is compared here, unlike the parser's refusals above, where the
        // beginning is enough.
        EXPECT_EQ(std::string(e.what()), path.string() + ": " + GetParam().value.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FieldValuesFile,
    ::testing::Values(Named<UnreadableFile>{"Missing",
                                            {[](const fs::path& d) { return d / "none.json"; },
                                             "not found"}},
                      Named<UnreadableFile>{"Fifo",
                                            {[](const fs::path& d) {
                                                 ::mkfifo((d / "fifo").c_str(), 0600);
                                                 // Opening a FIFO for reading normally blocks until a
                                                 // writer appears, so the loader has to look at the
                                                 // file type first or this test would hang.
                                                 return d / "fifo";
                                             },
                                             "not a regular file"}},
                      Named<UnreadableFile>{"LinkToDevZero",
                                            {[](const fs::path& d) {
                                                 // The link leads to a device that yields zeros
                                                 // without end. The type that counts is the target's,
                                                 // and a loader reading to the end of the file would
                                                 // not finish.
                                                 fs::create_symlink("/dev/zero", d / "zero.json");
                                                 return d / "zero.json";
                                             },
                                             "not a regular file"}},
                      Named<UnreadableFile>{"FiftyMegabytes",
                                            {[](const fs::path& d) {
                                                 test::writeFile(d / "big.json", "{}");
                                                 // Growing the file sets its size without writing 50
                                                 // MiB of content. That size, 52428800, is far above
                                                 // the limit of 1048576 bytes.
                                                 fs::resize_file(d / "big.json", 50u * 1024 * 1024);
                                                 return d / "big.json";
                                             },
                                             "larger than 1048576 bytes"}}),
    caseName);

TEST(FieldValues, AFileIsReadWhole) {
    test::TempDir dir;
    test::writeFile(dir.path() / "v.json", R"({"usd": "92,50"})");
    EXPECT_EQ(loadFieldValues(dir.path() / "v.json"), (FieldValues{{"usd", "92,50"}}));
}

} // namespace
} // namespace lum::document
