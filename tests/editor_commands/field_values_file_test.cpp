/*
 * Checks the stored values of named fields and the rules for entering them. One group writes and
 * reads `fields.json` in a temporary folder; the other checks names, values and whole tables of
 * rows before anything is stored. Both report in the same way: a Russian sentence for a problem,
 * and an empty string for none.
 */
#include "editor/commands/field_values_file.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace lum::editor {
namespace {

namespace fs = std::filesystem;
using test::caseName;
using test::Named;

TEST(FieldValuesFile, NoFileYetHoldsNoValuesAndNoProblem) {
    test::TempDir dir;
    const FieldValuesRead read = readFieldValuesFile(dir.path());
    EXPECT_TRUE(read.values.empty());
    // A missing file is the normal state before the first save, so it must stay distinct from a
    // file that cannot be used, which sets `problem`.
    EXPECT_EQ(read.problem, "");
}

TEST(FieldValuesFile, WrittenValuesAreReadBackWhole) {
    test::TempDir dir;
    // An older file is in place first. The values read back must equal the new ones exactly, so
    // writing replaces the content and does not merge "old" into it.
    test::writeFile(dir.path() / "fields.json", R"({"old": "1"})");
    const document::FieldValues values{{"usd", "92,50"}, {"eur", "Евро"}};
    EXPECT_EQ(writeFieldValuesFile(dir.path(), values), "");
    const FieldValuesRead read = readFieldValuesFile(dir.path());
    EXPECT_EQ(read.values, values);
    EXPECT_EQ(read.problem, "");
}

TEST(FieldValuesFile, AFileThatCannotBeUsedIsSaidInRussianAndReadsAsNoValues) {
    test::TempDir dir;
    // The JSON is well formed, but capitals are not allowed in a field name. One bad name makes
    // the whole file count as unread, and the message joins a Russian opening with the reader's
    // English reason.
    test::writeFile(dir.path() / "fields.json", R"({"USD": "1"})");
    const FieldValuesRead read = readFieldValuesFile(dir.path());
    EXPECT_TRUE(read.values.empty());
    EXPECT_NE(read.problem.find("Не удалось прочитать значения полей"), std::string::npos)
        << read.problem;
    EXPECT_NE(read.problem.find("\"USD\" is not a field name"), std::string::npos) << read.problem;
}

TEST(FieldValuesFile, AFailedWriteIsSaidInRussian) {
    test::TempDir dir;
    // The folder is not created on the way: writing into one that does not exist fails, and the
    // failure comes back as text.
    const std::string problem = writeFieldValuesFile(dir.path() / "missing", {{"a", "1"}});
    EXPECT_NE(problem.find("Не удалось сохранить значения полей"), std::string::npos) << problem;
}

struct NameCase {
    std::string name;
    // Empty when the name is accepted.
    std::string problem;
};

class FieldNames : public ::testing::TestWithParam<Named<NameCase>> {};

TEST_P(FieldNames, AreRefusedWithTheReasonInRussian) {
    EXPECT_EQ(fieldNameProblem(GetParam().value.name), GetParam().value.problem);
}

// Shared by the rows for a capital, a space and Cyrillic letters, which break the same rule. The
// length rows use only allowed letters, 32 passing and 33 not, so that only the length can be at
// fault.
const std::string kCharacters =
    "Имя поля может состоять только из строчных латинских букв (a-z), цифр и знака "
    "подчёркивания.";

INSTANTIATE_TEST_SUITE_P(Names, FieldNames,
                         ::testing::Values(Named<NameCase>{"Good", {"usd_2", ""}},
                                           Named<NameCase>{"ThirtyTwo", {std::string(32, 'a'), ""}},
                                           Named<NameCase>{"Empty", {"", "Введите имя поля."}},
                                           Named<NameCase>{"ThirtyThree",
                                                           {std::string(33, 'a'),
                                                            "Имя поля длиннее 32 символов."}},
                                           Named<NameCase>{"Capitals", {"Usd", kCharacters}},
                                           Named<NameCase>{"Space", {"us d", kCharacters}},
                                           Named<NameCase>{"Cyrillic", {"курс", kCharacters}}),
                         caseName);

TEST(FieldValues, ValuesAreRefusedNamingTheField) {
    EXPECT_EQ(fieldValueProblem("usd", "92,50"), "");
    EXPECT_EQ(fieldValueProblem("usd", std::string(1001, '1')),
              "Значение поля usd длиннее 1000 символов.");
    // `rfind` with position 0 can match only at the start, so this checks the opening of the
    // sentence and leaves its ending open.
    EXPECT_EQ(fieldValueProblem("usd", "9\t2").rfind("Значение поля usd содержит управляющие", 0),
              0u);
}

TEST(FieldTable, EmptyRowsArePassedOverAndTheRestTaken) {
    // A row with both cells empty is skipped, but a name with an empty value is a real entry and
    // is kept as an empty text.
    const FieldTable t = valuesOfTable({{"usd", "92,50"}, {"", ""}, {"eur", ""}});
    EXPECT_EQ(t.problem, "");
    EXPECT_EQ(t.values, (document::FieldValues{{"usd", "92,50"}, {"eur", ""}}));
}

TEST(FieldTable, TheFirstRefusedRowIsNamedWithItsReason) {
    const FieldTable twice = valuesOfTable({{"usd", "1"}, {"eur", "2"}, {"usd", "3"}});
    EXPECT_EQ(twice.problem, "Поле usd указано дважды.");
    // Rows count from 0, and the repeat is blamed, not the first use: the second "usd" stands in
    // row 2. No values are returned, although the rows before it were good.
    EXPECT_EQ(twice.row, 2u);
    EXPECT_TRUE(twice.values.empty());
    // An empty name is passed over only when its value is empty too; with a value beside it the
    // row is refused.
    const FieldTable noName = valuesOfTable({{"usd", "1"}, {"", "2"}});
    EXPECT_EQ(noName.problem, "Введите имя поля.");
    EXPECT_EQ(noName.row, 1u);
    const FieldTable badValue = valuesOfTable({{"usd", "9\n2"}});
    EXPECT_EQ(badValue.row, 0u);
    EXPECT_NE(badValue.problem.find("управляющие"), std::string::npos);
}

} // namespace
} // namespace lum::editor
