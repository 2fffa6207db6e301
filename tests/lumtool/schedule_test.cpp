/*
 * Tests `lumtool schedule check`, which prints a plan of what each sign plays, or the faults that
 * prevent one. Schedules with a single planned fault are put together from short pieces, so the
 * line numbers in the expected messages follow from the pieces' lengths. The exit code separates
 * the outcomes: 0 with a plan, 1 for a fault in the schedule or its files, 2 for a wrong call.
 * Where a plan is compared, --from and the time zone are fixed, so the result does not depend on
 * the day or the machine.
 */
#include "tests/lumtool/run_tool.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <map>

namespace lum::test {
namespace {

// Handed to runLumtool as `before`, which sets the zone for that one process. The plans are in
// local time and would otherwise follow the machine's zone.
constexpr const char* kBerlin = "TZ=Europe/Berlin";

// One sign (lines 1 and 2) and one entry for it (lines 3 to 5).
constexpr std::string_view kSign = "[signs.a]\nport = \"/dev/ttyS0\"\n";
constexpr std::string_view kShow = "[[show]]\ndocument = \"d.abc\"\nsigns = [\"a\"]\n";

// Holds plain text only, so it compiles without a values file.
constexpr const char* kDocument =
    R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
    R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, {"type": "text", "text": "Hi"}]}]})";
// Takes its text from the field usd, so it fails its check unless a values file supplies that
// field.
constexpr const char* kFieldDocument =
    R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
    R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, {"type": "field", "name": "usd", "style": 0}]}]})";

// Splits at line breaks; a break at the end adds no empty line. "a\nb" and "a\nb\n" both give two
// lines, "a\n\nb" gives three, and an empty text gives none, so front() needs a text that is not
// empty.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto nl = text.find('\n', at);
        // Without a further break nl is npos, and substr cuts the too large length down to the end
        // of the text.
        out.push_back(text.substr(at, nl - at));
        at = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
}

// A schedule, the files beside it, and the whole of stderr line by line, in order.
struct FaultCase {
    std::string schedule;
    std::map<std::string, std::string> files; // besides s.toml
    std::vector<std::string> faults;
};

class ScheduleCheckFault : public ::testing::TestWithParam<Named<FaultCase>> {};

// Writes the case's files into an empty folder and runs the check there, so a file the case leaves
// out is really missing.
TEST_P(ScheduleCheckFault, ExitsOneWithEveryFaultAndNoPlan) {
    const FaultCase& c = GetParam().value;
    const TempDir dir;
    writeFile(dir.path() / "s.toml", c.schedule);
    for (const auto& [name, content] : c.files)
        writeFile(dir.path() / name, content);
    const ToolRun r = runLumtool("schedule check s.toml --from 2027-01-04T00:00:00", dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // Compares the complete list, so an extra fault, a missing one or another order fails, not
    // just a wrong wording.
    EXPECT_EQ(lines(r.err), c.faults);
    // Nothing may be printed on stdout, not even a plan for the entries that are in order.
    EXPECT_EQ(r.out, "");
}

// The document kShow names, in a form that compiles, so that it adds no fault of its own to a
// case.
const std::map<std::string, std::string> kDocumentFile{{"d.abc", kDocument}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleCheckFault,
    ::testing::Values(
        Named<FaultCase>{"unknown_key",
                         {std::string(kSign) + std::string(kShow) + "colour = \"red\"\n",
                          kDocumentFile,
                          {"s.toml:6: show[1].colour: unknown key"}}},
        Named<FaultCase>{"sign_not_defined",
                         {std::string(kSign) + "[[show]]\ndocument = \"d.abc\"\nsigns = [\"b\"]\n",
                          kDocumentFile,
                          {"s.toml:5: show[1].signs: no sign \"b\" is defined"}}},
        Named<FaultCase>{
            "from_not_a_time",
            {std::string(kSign) + std::string(kShow) + "from = \"8:00\"\nto = \"12:00\"\n",
             kDocumentFile,
             {"s.toml:6: show[1].from: not a time: \"8:00\" (write HH:MM or HH:MM:SS)"}}},
        Named<FaultCase>{"only_one_of_from_and_to",
                         {std::string(kSign) + std::string(kShow) + "to = \"12:00\"\n",
                          kDocumentFile,
                          {"s.toml:6: show[1].to: to without from"}}},
        Named<FaultCase>{"date_range_ending_before_it_starts",
                         {std::string(kSign) + std::string(kShow) +
                              "dates = { from = \"2027-02-01\", to = \"2027-01-31\" }\n",
                          kDocumentFile,
                          {"s.toml:6: show[1].dates: the range ends (2027-01-31) before it starts "
                           "(2027-02-01)"}}},
        Named<FaultCase>{"day_that_does_not_exist",
                         {std::string(kSign) + std::string(kShow) + "days = [\"mo\"]\n",
                          kDocumentFile,
                          {"s.toml:6: show[1].days: no such day: \"mo\" (mon, tue, wed, thu, fri, "
                           "sat, sun)"}}},
        Named<FaultCase>{
            "two_signs_on_one_port",
            {std::string(kSign) + "[signs.b]\nport = \"/dev/ttyS0\"\n" + std::string(kShow),
             kDocumentFile,
             {"s.toml:4: signs.b.port: the same port as sign a (line 1)"}}},
        Named<FaultCase>{"wrong_type",
                         {std::string(kSign) + std::string(kShow) + "priority = 1.5\n",
                          kDocumentFile,
                          {"s.toml:6: show[1].priority: must be a whole number, not a decimal "
                           "number"}}},
        Named<FaultCase>{"empty_signs_list",
                         {std::string(kSign) + "[[show]]\ndocument = \"d.abc\"\nsigns = []\n",
                          kDocumentFile,
                          {"s.toml:5: show[1].signs: empty: name at least one sign"}}},
        Named<FaultCase>{"sign_name_with_a_path_separator",
                         {"[signs.\"../a\"]\nport = \"/dev/ttyS0\"\n" + std::string(kShow),
                          kDocumentFile,
                          {"s.toml:1: signs.../a: a sign's name is 1 to 64 characters of a-z, 0-9, "
                           "\"_\" and \"-\"",
                           "s.toml:5: show[1].signs: no sign \"a\" is defined"}}},
        Named<FaultCase>{"syntax",
                         {std::string(kSign) + "[signs.a]\n",
                          kDocumentFile,
                          {"s.toml:3: Error while parsing table header: cannot redefine existing "
                           "table 'signs.a'"}}},
        Named<FaultCase>{"document_missing",
                         {std::string(kSign) + std::string(kShow),
                          {},
                          {"s.toml:4: show[1].document: d.abc: cannot open: No such file or "
                           "directory"}}},
        Named<FaultCase>{"document_failing_its_check",
                         {std::string(kSign) + std::string(kShow),
                          {{"d.abc", kFieldDocument}},
                          {"s.toml:4: show[1].document: d.abc: item 1: [Ошибка] Нет значения "
                           "поля usd. См. выделенное."}}},
        Named<FaultCase>{"each_show_of_a_failing_document",
                         {std::string(kSign) + std::string(kShow) + std::string(kShow),
                          {},
                          {"s.toml:4: show[1].document: d.abc: cannot open: No such file or "
                           "directory",
                           "s.toml:7: show[2].document: d.abc: cannot open: No such file or "
                           "directory"}}},
        Named<FaultCase>{
            "values_file_missing",
            {std::string(kSign) + "[data]\nfile = \"fields.json\"\n" + std::string(kShow),
             {{"d.abc", kFieldDocument}},
             {"s.toml:4: data.file: fields.json: not found"}}},
        Named<FaultCase>{
            "values_file_not_values",
            {std::string(kSign) + "[data]\nfile = \"fields.json\"\n" + std::string(kShow),
             {{"d.abc", kFieldDocument}, {"fields.json", "{\"usd\": 92.5}"}},
             {"s.toml:4: data.file: fields.json: \"usd\": must be a string, not "
              "number"}}},
        Named<FaultCase>{"file_over_the_size_cap",
                         {std::string(4 * 1024 * 1024 + 1, '#'),
                          kDocumentFile,
                          {"s.toml: larger than 4194304 bytes"}}},
        Named<FaultCase>{"too_many_entries",
                         {[] {
                              std::string text(kSign);
                              for (int i = 0; i < 100000; ++i)
                                  text += "[[show]]\n";
                              return text;
                          }(),
                          kDocumentFile,
                          {"s.toml:3: show: more than 10000 [[show]] entries"}}}),
    caseName);

TEST(ScheduleCheck, FileNotFoundIsAFault) {
    const TempDir dir;
    // A schedule that is not there counts as a fault, 1, and not as a wrong call, 2. The message
    // has no line number, as there is no line to point to.
    const ToolRun r = runLumtool("schedule check none.toml", dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "none.toml: not found\n");
}

TEST(ScheduleCheck, ExamplePlaysItsDocumentsOnEachSign) {
    // The plan is cut to the time asked for: it begins at 11:00, in the middle of the morning
    // entry, and ends 24 hours later. From 12:00 the two signs differ, since only hall has the
    // lunch entry.
    const ToolRun r = runLumtool("schedule check schedule.toml --from 2027-01-08T11:00:00 --days 1",
                                 LUM_EXAMPLES_DIR "/schedule", kBerlin);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole output is compared, so a change to the spacing, the heading or the order of the
    // signs has to be made here as well.
    EXPECT_EQ(r.out, "schedule.toml: 2 signs, 3 shows, every document compiles\n"
                     "from 2027-01-08 11:00:00 to 2027-01-09 11:00:00 (local time)\n"
                     "\n"
                     "hall (rfc2217://sign-hall.local:2217)\n"
                     "  2027-01-08 11:00:00  2027-01-08 12:00:00  morning.abc (show 1)\n"
                     "  2027-01-08 12:00:00  2027-01-08 15:00:00  lunch.abc (show 2)\n"
                     "  2027-01-08 15:00:00  2027-01-09 11:00:00  default.abc (show 3)\n"
                     "\n"
                     "window (/dev/ttyUSB0)\n"
                     "  2027-01-08 11:00:00  2027-01-08 12:00:00  morning.abc (show 1)\n"
                     "  2027-01-08 12:00:00  2027-01-09 11:00:00  default.abc (show 3)\n");
}

TEST(ScheduleCheck, DocumentsAndValuesAreFoundBesideTheSchedule) {
    // The working folder is the one above the schedule's, so the names inside the schedule lead to
    // files only when they are taken relative to the schedule itself. The heading repeats the path
    // as it was given.
    const ToolRun r =
        runLumtool("schedule check schedule/schedule.toml --from 2027-01-08T11:00:00 --days 1",
                   LUM_EXAMPLES_DIR, kBerlin);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lines(r.out).front(),
              "schedule/schedule.toml: 2 signs, 3 shows, every document compiles");
}

// On 2027-03-28 clocks in Berlin go from 02:00 straight to 03:00, so the entry's start at 02:30
// does not exist that day. The plan has it start at 03:00, the first moment after the gap, and end
// at 04:00 as written.
TEST(ScheduleCheck, PlanFollowsTheClockOverTheSpringChange) {
    const TempDir dir;
    writeFile(dir.path() / "d.abc", kDocument);
    writeFile(dir.path() / "s.toml",
              std::string(kSign) + std::string(kShow) + "from = \"02:30\"\nto = \"04:00\"\n");
    const ToolRun r = runLumtool("schedule check s.toml --from 2027-03-28T00:00:00 --days 1",
                                 dir.path(), kBerlin);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The period ends at midnight although this day has only 23 hours: --days counts calendar
    // days. A dash marks the hours in which no entry applies.
    EXPECT_EQ(r.out, "s.toml: 1 signs, 1 shows, every document compiles\n"
                     "from 2027-03-28 00:00:00 to 2027-03-29 00:00:00 (local time)\n"
                     "\n"
                     "a (/dev/ttyS0)\n"
                     "  2027-03-28 00:00:00  2027-03-28 03:00:00  -\n"
                     "  2027-03-28 03:00:00  2027-03-28 04:00:00  d.abc (show 1)\n"
                     "  2027-03-28 04:00:00  2027-03-29 00:00:00  -\n");
}

// The arguments of a wrong call and the first line it must print. Only that line is compared, so
// more text may follow it.
struct CallCase {
    std::string args;
    std::string firstLine;
};

class ScheduleWrongCall : public ::testing::TestWithParam<Named<CallCase>> {};

TEST_P(ScheduleWrongCall, ExitsTwoSayingWhy) {
    const TempDir dir;
    // The folder is empty, so the s.toml some cases name does not exist. They still expect 2 and a
    // message about the option, so the arguments are judged before the file is looked for.
    const ToolRun r = runLumtool(GetParam().value.args, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    // front() needs at least one line, so a call that printed nothing on stderr would break the
    // test here.
    EXPECT_EQ(lines(r.err).front(), GetParam().value.firstLine);
}

// 0 days is one below the accepted range, and 2027 is no leap year, so its February has no 29th.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleWrongCall,
    ::testing::Values(
        Named<CallCase>{"no_subcommand", {"schedule", "lumtool schedule: no subcommand given"}},
        Named<CallCase>{"unknown_subcommand",
                        {"schedule plan s.toml", "lumtool schedule: unknown subcommand \"plan\""}},
        Named<CallCase>{"no_file", {"schedule check", "lumtool schedule: no schedule file given"}},
        Named<CallCase>{"zero_days",
                        {"schedule check s.toml --days 0",
                         "lumtool schedule: --days takes a whole number from 1 to 366, not \"0\""}},
        Named<CallCase>{"from_a_day_that_does_not_exist",
                        {"schedule check s.toml --from 2027-02-29T00:00:00",
                         "lumtool schedule: --from needs a local time that exists, as "
                         "YYYY-MM-DDTHH:MM:SS, not \"2027-02-29T00:00:00\""}}),
    caseName);

} // namespace
} // namespace lum::test
