/*
 * Checks how the text of a schedule file is turned into a model, and which faults are reported
 * when that cannot be done. The fault cases add a few lines to a valid base text and compare every
 * formatted fault, including its line number and key. The tests after them read complete schedules
 * and look at the values in the model. The last ones cover the limits on entries, reported faults
 * and file size. Most tests parse text directly; only the size limit needs a real file.
 */
#include "service/schedule/schedule_reader.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace lum::schedule {
namespace {

using test::caseName;
using test::Named;

// Two signs (lines 1 to 4) and one entry that names the first (lines 5 to
// 7); a case's own lines start at line 8.
constexpr std::string_view kBase = "[signs.a]\n"
                                   "port = \"/dev/ttyS0\"\n"
                                   "[signs.b]\n"
                                   "port = \"socket://127.0.0.1:7000\"\n"
                                   "[[show]]\n"
                                   "document = \"d.abc\"\n"
                                   "signs = [\"a\"]\n";

// Returns every fault in the order reported, formatted for comparison. The name s.toml is only a
// label here, as the text is passed in directly.
std::vector<std::string> faultLines(std::string_view text) {
    const ReadOutcome read = parseSchedule(text, "s.toml");
    std::vector<std::string> out;
    for (const auto& f : read.faults)
        out.push_back(format(f));
    return out;
}

// A case compares the complete list of faults, so an additional fault caused by the same lines
// fails it too.
struct FaultCase {
    std::string lines; // after kBase
    // Formatted as file, line, key and message. Entries are counted from 1, and the one in kBase
    // is show[1], so an entry added by a case is show[2].
    std::vector<std::string> faults;
};

class ScheduleFault : public ::testing::TestWithParam<Named<FaultCase>> {};

TEST_P(ScheduleFault, IsReportedWithLineAndKey) {
    const FaultCase& c = GetParam().value;
    // The added lines continue where kBase stops, which is inside its [[show]] table. A case that
    // starts with a plain key therefore extends show[1], and one that starts with a table header
    // opens something new.
    EXPECT_EQ(faultLines(std::string(kBase) + c.lines), c.faults);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleFault,
    ::testing::Values(
        Named<FaultCase>{"unknown_key_of_an_entry",
                         {"colour = 1\n", {"s.toml:8: show[1].colour: unknown key"}}},
        Named<FaultCase>{"unknown_table", {"[colours]\n", {"s.toml:8: colours: unknown key"}}},
        Named<FaultCase>{"unknown_key_of_a_sign",
                         {"[signs.c]\nport = \"/dev/ttyS1\"\nspeed = 4800\n",
                          {"s.toml:10: signs.c.speed: unknown key"}}},
        Named<FaultCase>{"sign_named_but_not_defined",
                         {"[[show]]\ndocument = \"e.abc\"\nsigns = [\"hall\"]\n",
                          {"s.toml:10: show[2].signs: no sign \"hall\" is defined"}}},
        Named<FaultCase>{"sign_named_twice",
                         {"[[show]]\ndocument = \"e.abc\"\nsigns = [\"b\", \"b\"]\n",
                          {"s.toml:10: show[2].signs: sign b named twice"}}},
        Named<FaultCase>{"empty_signs_list",
                         {"[[show]]\ndocument = \"e.abc\"\nsigns = []\n",
                          {"s.toml:10: show[2].signs: empty: name at least one sign"}}},
        Named<FaultCase>{"signs_not_a_list",
                         {"[[show]]\ndocument = \"e.abc\"\nsigns = \"a\"\n",
                          {"s.toml:10: show[2].signs: must be a list, not a text"}}},
        Named<FaultCase>{"entry_without_signs",
                         {"[[show]]\ndocument = \"e.abc\"\n",
                          {"s.toml:8: show[2]: no signs: name at least one sign"}}},
        Named<FaultCase>{"entry_without_document",
                         {"[[show]]\nsigns = [\"a\"]\n", {"s.toml:8: show[2]: no document"}}},
        Named<FaultCase>{"empty_document",
                         {"[[show]]\ndocument = \"\"\nsigns = [\"a\"]\n",
                          {"s.toml:9: show[2].document: must not be empty"}}},
        Named<FaultCase>{"document_with_a_line_break",
                         {"[[show]]\ndocument = \"e\\n.abc\"\nsigns = [\"a\"]\n",
                          {"s.toml:9: show[2].document: must not hold control characters"}}},
        Named<FaultCase>{"from_not_a_time",
                         {"from = \"8 am\"\nto = \"12:00\"\n",
                          {"s.toml:8: show[1].from: not a time: \"8 am\" (write HH:MM or "
                           "HH:MM:SS)"}}},
        Named<FaultCase>{"to_hour_24",
                         {"from = \"08:00\"\nto = \"24:00\"\n",
                          {"s.toml:9: show[1].to: not a time: \"24:00\" (write HH:MM or "
                           "HH:MM:SS)"}}},
        Named<FaultCase>{"from_a_toml_time_not_a_text",
                         {"from = 08:00:00\nto = \"12:00\"\n",
                          {"s.toml:8: show[1].from: must be a text, not a time"}}},
        Named<FaultCase>{"only_from",
                         {"from = \"08:00\"\n", {"s.toml:8: show[1].from: from without to"}}},
        Named<FaultCase>{"only_to",
                         {"to = \"08:00\"\n", {"s.toml:8: show[1].to: to without from"}}},
        Named<FaultCase>{"from_equal_to",
                         {"from = \"08:00\"\nto = \"08:00:00\"\n",
                          {"s.toml:9: show[1].to: the same time as from: the entry would never "
                           "play"}}},
        Named<FaultCase>{"date_range_ending_before_it_starts",
                         {"dates = { from = \"2027-03-31\", to = \"2027-01-01\" }\n",
                          {"s.toml:8: show[1].dates: the range ends (2027-01-01) before it "
                           "starts (2027-03-31)"}}},
        Named<FaultCase>{"date_that_does_not_exist",
                         {"dates = { from = \"2027-02-29\" }\n",
                          {"s.toml:8: show[1].dates.from: no such date: \"2027-02-29\""}}},
        Named<FaultCase>{"date_in_another_form",
                         {"dates = { to = \"31.03.2027\" }\n",
                          {"s.toml:8: show[1].dates.to: not a date: \"31.03.2027\" (write "
                           "YYYY-MM-DD)"}}},
        Named<FaultCase>{
            "empty_dates",
            {"dates = {}\n", {"s.toml:8: show[1].dates: empty: give from, to or both"}}},
        Named<FaultCase>{"day_that_does_not_exist",
                         {"days = [\"mon\", \"moon\"]\n",
                          {"s.toml:8: show[1].days: no such day: \"moon\" (mon, tue, wed, thu, "
                           "fri, sat, sun)"}}},
        Named<FaultCase>{"day_in_capitals",
                         {"days = [\"Mon\"]\n",
                          {"s.toml:8: show[1].days: no such day: \"Mon\" (mon, tue, wed, thu, "
                           "fri, sat, sun)"}}},
        Named<FaultCase>{
            "empty_days",
            {"days = []\n", {"s.toml:8: show[1].days: empty: the entry would never play"}}},
        Named<FaultCase>{"priority_not_a_whole_number",
                         {"priority = \"high\"\n",
                          {"s.toml:8: show[1].priority: must be a whole number, not a text"}}},
        Named<FaultCase>{"two_signs_on_one_device",
                         {"[signs.c]\nport = \"/dev/../dev/ttyS0\"\n",
                          {"s.toml:9: signs.c.port: the same port as sign a (line 1)"}}},
        Named<FaultCase>{"two_signs_on_one_server_by_two_schemes",
                         {"[signs.c]\nport = \"rfc2217://127.0.0.1:7000\"\n",
                          {"s.toml:9: signs.c.port: the same port as sign b (line 3)"}}},
        Named<FaultCase>{"port_without_port_number",
                         {"[signs.c]\nport = \"socket://host\"\n",
                          {"s.toml:9: signs.c.port: socket://host is no network port address "
                           "(the port number is missing: HOST:PORT)"}}},
        Named<FaultCase>{"sign_without_port", {"[signs.c]\n", {"s.toml:8: signs.c: no port"}}},
        Named<FaultCase>{"sign_name_with_a_slash",
                         {"[signs.\"x/y\"]\nport = \"/dev/ttyS1\"\n",
                          {"s.toml:8: signs.x/y: a sign's name is 1 to 64 characters of a-z, "
                           "0-9, \"_\" and \"-\""}}},
        Named<FaultCase>{"sign_name_in_capitals",
                         {"[signs.Hall]\nport = \"/dev/ttyS1\"\n",
                          {"s.toml:8: signs.Hall: a sign's name is 1 to 64 characters of a-z, "
                           "0-9, \"_\" and \"-\""}}},
        Named<FaultCase>{"sign_name_with_a_control_character_shown_escaped",
                         {"[signs.\"x\\u001by\"]\nport = \"/dev/ttyS1\"\n",
                          {"s.toml:8: signs.x\\x1by: a sign's name is 1 to 64 characters of "
                           "a-z, 0-9, \"_\" and \"-\""}}},
        Named<FaultCase>{
            "data_file_not_a_text",
            {"[data]\nfile = 1\n", {"s.toml:9: data.file: must be a text, not a whole number"}}},
        Named<FaultCase>{"mqtt_broker_without_scheme",
                         {"[mqtt]\nbroker = \"127.0.0.1:1883\"\n",
                          {"s.toml:9: mqtt.broker: not mqtt://HOST:PORT: \"127.0.0.1:1883\""}}},
        Named<FaultCase>{"mqtt_password_without_user",
                         {"[mqtt]\nbroker = \"mqtt://127.0.0.1:1883\"\npassword = \"p\"\n",
                          {"s.toml:8: mqtt.password: a password needs a user"}}},
        Named<FaultCase>{"mqtt_user_empty",
                         {"[mqtt]\nuser = \"\"\n", {"s.toml:9: mqtt.user: must not be empty"}}},
        Named<FaultCase>{"http_token_with_a_space",
                         {"[http]\ntoken = \"a b\"\n",
                          {"s.toml:9: http.token: a token is 1 to 1024 printable ASCII "
                           "characters without spaces"}}},
        Named<FaultCase>{"http_listen_without_port",
                         {"[http]\nlisten = \"127.0.0.1\"\n",
                          {"s.toml:9: http.listen: 127.0.0.1 is no network port address "
                           "(the port number is missing: HOST:PORT)"}}},
        Named<FaultCase>{"unknown_key_of_http",
                         {"[http]\nport = 80\n", {"s.toml:9: http.port: unknown key"}}},
        Named<FaultCase>{
            "mqtt_user_not_a_text",
            {"[mqtt]\nuser = 7\n", {"s.toml:9: mqtt.user: must be a text, not a whole number"}}},
        Named<FaultCase>{"mqtt_password_with_a_line_break_is_not_shown",
                         {"[mqtt]\npassword = \"se\\ncret\"\n",
                          {"s.toml:9: mqtt.password: must not hold control characters"}}},
        Named<FaultCase>{
            "mqtt_password_empty",
            {"[mqtt]\npassword = \"\"\n", {"s.toml:9: mqtt.password: must not be empty"}}},
        Named<FaultCase>{"syntax_error",
                         {"priority = \n",
                          {"s.toml:8: Error while parsing key-value pair: expected value, saw "
                           "'\\n'"}}},
        Named<FaultCase>{
            "every_fault_in_the_order_of_the_lines",
            {"days = [\"moon\"]\nfrom = \"08:00\"\n[[show]]\nsigns = [\"z\"]\n",
             {"s.toml:8: show[1].days: no such day: \"moon\" (mon, tue, wed, thu, "
              "fri, sat, sun)",
              "s.toml:9: show[1].from: from without to", "s.toml:10: show[2]: no document",
              "s.toml:11: show[2].signs: no sign \"z\" is defined"}}}),
    caseName);

TEST(ScheduleReader, FileWithoutEntriesIsRefused) {
    EXPECT_EQ(faultLines("[signs.a]\nport = \"/dev/ttyS0\"\n"),
              std::vector<std::string>{"s.toml:1: show: no [[show]] entry: nothing would play"});
    EXPECT_EQ(faultLines(""),
              (std::vector<std::string>{
                  "s.toml:1: signs: no sign defined: add a [signs.NAME] table with a port",
                  "s.toml:1: show: no [[show]] entry: nothing would play"}));
}

// Reads one entry with all its optional keys set and follows each value into the model. The
// absolute path given as the file's name matters, because relative paths in the schedule are
// resolved against its directory.
TEST(ScheduleReader, ReadsTheModel) {
    const ReadOutcome read =
        parseSchedule(std::string(kBase) + "days = [\"sat\", \"mon\"]\n"
                                           "from = \"22:00\"\n"
                                           "to = \"06:30:15\"\n"
                                           "dates = { from = \"2027-01-01\" }\n"
                                           "priority = -2\n"
                                           "[data]\n"
                                           "file = \"values/fields.json\"\n"
                                           "[mqtt]\n"
                                           "broker = \"mqtt://127.0.0.1:1883\"\n"
                                           "user = \"sign\"\n"
                                           "password = \"s3cret\"\n",
                      "/srv/signs/s.toml");
    // The message is built only if the assertion fails, so front() is not called after a
    // successful read.
    ASSERT_TRUE(read.ok()) << format(read.faults.front());
    const Schedule& s = read.schedule;
    ASSERT_EQ(s.signs.size(), 2u);
    // Signs keep the order of the file, so b comes second.
    EXPECT_EQ(s.signs[1].name, "b");
    EXPECT_EQ(s.signs[1].address.kind, serial::PortKind::Socket);
    // The line of the header [signs.b], not that of its port.
    EXPECT_EQ(s.signs[1].line, 3);
    ASSERT_EQ(s.shows.size(), 1u);
    const Show& show = s.shows[0];
    // The text says d.abc; the directory /srv/signs comes from the file's name.
    EXPECT_EQ(show.documentPath, "/srv/signs/d.abc");
    // The line of the document key, which is one below the [[show]] header.
    EXPECT_EQ(show.documentLine, 6);
    // Signs are stored as indices into s.signs, so "a" becomes 0.
    EXPECT_EQ(show.signs, std::vector<std::size_t>{0});
    // One bit for each day with Monday as bit 0: Monday gives 1 and Saturday, bit 5, gives 32,
    // together 33 or 0x21. The order in the list, here Saturday first, makes no difference.
    EXPECT_EQ(show.days, 0x21); // Monday and Saturday
    // Times are seconds since midnight, 79200 here. To is smaller at 23415, which is accepted and
    // means that the entry runs over midnight.
    EXPECT_EQ(show.from, 22 * 3600);
    EXPECT_EQ(show.to, 6 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(show.firstDate, (datetime::Date{2027, 1, 1}));
    // The range gives only from, so its end stays open.
    EXPECT_FALSE(show.lastDate);
    EXPECT_EQ(show.priority, -2);
    EXPECT_EQ(s.dataPath, "/srv/signs/values/fields.json");
    // Seven lines of kBase, five more keys of the entry and the [data] header come before the file
    // key.
    EXPECT_EQ(s.dataLine, 14);
    EXPECT_EQ(s.mqttBroker, "mqtt://127.0.0.1:1883");
    EXPECT_EQ(s.mqttUser, "sign");
    EXPECT_EQ(s.mqttPassword, "s3cret");
}

// Covers the [http] and [mqtt] tables together. The values must arrive unchanged: the IPv6 address
// keeps its brackets, and a password may contain a space although a token may not.
TEST(ScheduleReader, ReadsTheFrontsSettings) {
    const ReadOutcome read =
        parseSchedule(std::string(kBase) + "[http]\nlisten = \"[::1]:8080\"\n"
                                           "token = \"t0k\"\n"
                                           "[mqtt]\nbroker = \"mqtt://127.0.0.1:1883\"\n"
                                           "user = \"signs\"\npassword = \"p w\"\n",
                      "s.toml");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.schedule.httpListen, "[::1]:8080");
    EXPECT_EQ(read.schedule.httpToken, "t0k");
    EXPECT_EQ(read.schedule.mqttBroker, "mqtt://127.0.0.1:1883");
    EXPECT_EQ(read.schedule.mqttUser, "signs");
    EXPECT_EQ(read.schedule.mqttPassword, "p w");
}

TEST(ScheduleReader, TooManyEntriesAreOneFault) {
    std::string text = "[signs.a]\nport = \"/dev/ttyS0\"\n";
    for (int i = 0; i < 100000; ++i)
        text += "[[show]]\n";
    EXPECT_EQ(faultLines(text),
              std::vector<std::string>{"s.toml:3: show: more than 10000 [[show]] entries"});
}

// Every added entry is valid except for the unknown key x, so 150 entries give exactly 150 faults.
TEST(ScheduleReader, FaultsReportedAreCapped) {
    std::string text = std::string(kBase);
    for (int i = 0; i < 150; ++i)
        text += "[[show]]\ndocument = \"d.abc\"\nsigns = [\"a\"]\nx = 1\n";
    const auto lines = faultLines(text);
    // 100 faults are listed and one closing line counts the rest, 150 - 100 = 50. That closing
    // line is the extra one here and carries no line number.
    ASSERT_EQ(lines.size(), kMaxFaults + 1);
    EXPECT_EQ(lines.back(), "s.toml: and 50 faults more");
}

TEST(ScheduleReader, FileOverTheSizeCapIsNotParsed) {
    const test::TempDir dir;
    // One byte over the limit. The content is a single long TOML comment, so if it were parsed,
    // the faults would be the missing signs and entries instead of the size.
    test::writeFile(dir.path() / "s.toml", std::string(kMaxScheduleFileSize + 1, '#'));
    const ReadOutcome read = readSchedule(dir.path() / "s.toml");
    ASSERT_EQ(read.faults.size(), 1u);
    // The fault concerns the file as a whole, so the message follows the path without a line
    // number.
    EXPECT_EQ(format(read.faults[0]),
              (dir.path() / "s.toml").string() + ": larger than 4194304 bytes");
}

} // namespace
} // namespace lum::schedule
