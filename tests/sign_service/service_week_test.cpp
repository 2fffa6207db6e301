// The service run through a realistic schedule on a simulated clock: every
// upload and clock setting of a week, with the jump of daylight saving time,
// as the signs would see them. No real time passes.
#include "editor/document/field_values.h"
#include "service/runner/schedule_file.h"
#include "service/runner/sign_service.h"
#include "tests/sign_service/fake_sign_link.h"
#include "tests/support/test_files.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lum::service {
namespace {

using test::FakeSignLink;
using test::SentProgram;
using test::TempDir;
using test::writeFile;

// Three signs: the hall and the window of a shop, and a café's. Weekdays
// mornings and afternoons, a lunch offer on the hall in March (above the
// weekday entry), a promotion on the window for two days, weekends, a
// night text on the window across midnight, an early text on the café on
// Sundays starting in the hour skipped in spring, and a default filling
// every gap.
constexpr const char* kSchedule = R"(
[signs.hall]
port = "/dev/ttyS1"
[signs.window]
port = "/dev/ttyS2"
[signs.cafe]
port = "/dev/ttyS3"

[[show]]
document = "lunch.abc"
signs = ["hall"]
days = ["mon", "tue", "wed", "thu", "fri"]
from = "12:00"
to = "14:00"
dates = { from = "2027-03-01", to = "2027-03-31" }
priority = 1

[[show]]
document = "promo.abc"
signs = ["window"]
from = "12:00"
to = "14:00"
dates = { from = "2027-03-24", to = "2027-03-25" }
priority = 1

[[show]]
document = "weekday.abc"
signs = ["hall", "window"]
days = ["mon", "tue", "wed", "thu", "fri"]
from = "08:00"
to = "18:00"

[[show]]
document = "weekend.abc"
signs = ["hall", "window"]
days = ["sat", "sun"]
from = "10:00"
to = "16:00"

[[show]]
document = "night.abc"
signs = ["window"]
from = "22:00"
to = "06:00"

[[show]]
document = "early.abc"
signs = ["cafe"]
days = ["sun"]
from = "02:30"
to = "04:00"

[[show]]
document = "default.abc"
signs = ["hall", "window", "cafe"]
)";

class ServiceWeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            savedZone_ = tz;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        writeFile(dir.path() / "schedule.toml", kSchedule);
        for (const char* name :
             {"lunch", "promo", "weekday", "weekend", "night", "early", "default"})
            WriteDocument(name, R"({"type": "text", "text": ")" + std::string(name) + R"("})");
    }
    void TearDown() override {
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Writes NAME.abc showing `items` (after the first effect); without
    // fields its program is called NAME.
    void WriteDocument(const std::string& name, const std::string& items) {
        writeFile(dir.path() / (name + ".abc"),
                  R"({"format": "lumcraft8-source", "version": 1, "paragraphs": )"
                  R"([{"items": [{"type": "marker", "class": "TEffectComboBox", )"
                  R"("selected": 1}, )" +
                      items + "]}]}");
        Name(name, {}, name);
    }
    // Calls the program of NAME.abc compiled with `values` `label`.
    void Name(const std::string& name, const document::FieldValues& values,
              const std::string& label) {
        documents_[CompileDocument(dir.path() / (name + ".abc"), values, {}).program] = label;
    }

    // Runs the service from `from` to `until` (local times), moving the
    // clock to each moment it asks to be woken at and, when `onValues` is
    // given, to every `every` from the start, where `onValues` writes the
    // values file and the service is told of it as its loop would (before
    // the step at that moment). Returns the uploads as "LOCAL-TIME SIGN
    // DOCUMENT" (the document as named) and the clock settings as
    // "LOCAL-TIME SIGN", each sorted.
    void Run(const link::ClockTime& from, const link::ClockTime& until,
             std::chrono::minutes every = {}, const std::function<void(TimePoint)>& onValues = {}) {
        SimulatedClock clock(TimeOfLocal(from));
        FakeSignLink signs(clock);
        StateStore state(dir.path() / "state.sqlite", StateStore::Access::Writer);
        std::ostringstream log;
        ServiceSetup setup;
        setup.scheduleFile = dir.path() / "schedule.toml";
        setup.load = LoadScheduleFile;
        setup.state = &state;
        setup.clock = &clock;
        setup.link = signs.Link();
        setup.log = &log;
        // A transfer's end is waited for as the loop waits for it, without
        // polling: a week holds a thousand of them.
        std::mutex mutex;
        std::condition_variable ended;
        bool woken = false;
        setup.wake = [&] {
            const std::lock_guard lock(mutex);
            woken = true;
            ended.notify_all();
        };
        SignService service(setup);
        ASSERT_TRUE(service.Start()) << log.str();
        const TimePoint end = TimeOfLocal(until);
        std::optional<TimePoint> nextValues;
        if (onValues)
            nextValues = clock.Now() + every;
        for (int steps = 0;; ++steps) {
            ASSERT_LT(steps, 10000) << "the service never lets the clock reach the end";
            std::optional<TimePoint> next;
            for (;;) {
                next = service.Step();
                if (!service.Busy())
                    break;
                std::unique_lock lock(mutex);
                ASSERT_TRUE(ended.wait_for(lock, std::chrono::minutes(1), [&] { return woken; }));
                woken = false;
            }
            ASSERT_TRUE(next) << "a schedule with a default always has a next moment";
            ASSERT_GT(*next, clock.Now());
            const TimePoint wake = nextValues ? std::min(*next, *nextValues) : *next;
            if (wake >= end)
                break;
            clock.Set(wake);
            if (wake == nextValues) {
                onValues(wake);
                service.ValuesChanged();
                *nextValues += every;
            }
        }
        for (const SentProgram& p : signs.Programs())
            uploads.push_back(FormatLocal(p.at) + " " + SignOf(p.port) + " " +
                              documents_.at(p.program));
        for (const auto& [port, at] : signs.ClockMoments())
            clocks.push_back(FormatLocal(at) + " " + SignOf(port));
        std::sort(uploads.begin(), uploads.end());
        std::sort(clocks.begin(), clocks.end());
    }

    // /dev/ttyS1 to /dev/ttyS5.
    static std::string SignOf(const std::string& port) {
        static const char* const names[] = {"hall", "window", "cafe", "bank", "street"};
        return names[port.back() - '1'];
    }

    TempDir dir;
    std::vector<std::string> uploads;
    std::vector<std::string> clocks;

private:
    std::map<std::vector<std::uint8_t>, std::string> documents_;
    std::optional<std::string> savedZone_;
};

// A weekday without a promotion: the window's night ends at six, the
// weekday entry at eight, the hall's lunch from twelve to two.
std::vector<std::string> Weekday(const std::string& date, bool promotion) {
    std::vector<std::string> day = {
        date + "T06:00:00 window default", date + "T08:00:00 hall weekday",
        date + "T08:00:00 window weekday", date + "T12:00:00 hall lunch",
        date + "T14:00:00 hall weekday",   date + "T18:00:00 hall default",
        date + "T18:00:00 window default", date + "T22:00:00 window night"};
    if (promotion) {
        day.push_back(date + "T12:00:00 window promo");
        day.push_back(date + "T14:00:00 window weekday");
    }
    return day;
}

// Monday 22 March 2027, 05:57, to the next Monday at the same hour. Berlin
// moves its clocks from 02:00 to 03:00 on Sunday 28 March.
TEST_F(ServiceWeekTest, AWeekAcrossTheSpringClockChangeSendsEachProgramOnceAtItsMoment) {
    Run({2027, 3, 22, 5, 57, 0}, {2027, 3, 29, 5, 57, 0});

    std::vector<std::string> expected = {"2027-03-22T05:57:00 cafe default",
                                         "2027-03-22T05:57:00 hall default",
                                         "2027-03-22T05:57:00 window night"};
    for (const auto& [date, promotion] :
         std::vector<std::pair<std::string, bool>>{{"2027-03-22", false},
                                                   {"2027-03-23", false},
                                                   {"2027-03-24", true},
                                                   {"2027-03-25", true},
                                                   {"2027-03-26", false}}) {
        const auto day = Weekday(date, promotion);
        expected.insert(expected.end(), day.begin(), day.end());
    }
    for (const std::string date : {"2027-03-27", "2027-03-28"})
        for (const char* upload :
             {"T06:00:00 window default", "T10:00:00 hall weekend", "T10:00:00 window weekend",
              "T16:00:00 hall default", "T16:00:00 window default", "T22:00:00 window night"})
            expected.push_back(date + upload);
    // 02:30 does not exist that night: the early text starts at 03:00.
    expected.push_back("2027-03-28T03:00:00 cafe early");
    expected.push_back("2027-03-28T04:00:00 cafe default");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(uploads, expected);

    // At the start, then every 24 hours, moved past the window's change at
    // six by the quiet margin; the day of the change is 23 hours long, so
    // the Sunday setting comes at 07:05 by the new clock.
    std::vector<std::string> expectedClocks;
    for (const char* sign : {"cafe", "hall", "window"}) {
        expectedClocks.push_back(std::string("2027-03-22T05:57:00 ") + sign);
        for (const char* day : {"23", "24", "25", "26", "27"})
            expectedClocks.push_back(std::string("2027-03-") + day + "T06:05:00 " + sign);
        expectedClocks.push_back(std::string("2027-03-28T07:05:00 ") + sign);
    }
    std::sort(expectedClocks.begin(), expectedClocks.end());
    EXPECT_EQ(clocks, expectedClocks);
}

// Berlin puts its clocks back from 03:00 to 02:00 on Sunday 31 October 2027:
// the early text starts in the first pass of the repeated hour and is not
// sent again in the second.
TEST_F(ServiceWeekTest, TheRepeatedHourInAutumnSendsNothingTwice) {
    Run({2027, 10, 30, 21, 0, 0}, {2027, 10, 31, 7, 0, 0});
    EXPECT_EQ(uploads, (std::vector<std::string>{
                           "2027-10-30T21:00:00 cafe default", "2027-10-30T21:00:00 hall default",
                           "2027-10-30T21:00:00 window default", "2027-10-30T22:00:00 window night",
                           "2027-10-31T02:30:00 cafe early", "2027-10-31T04:00:00 cafe default",
                           "2027-10-31T06:00:00 window default"}));
    EXPECT_EQ(clocks,
              (std::vector<std::string>{"2027-10-30T21:00:00 cafe", "2027-10-30T21:00:00 hall",
                                        "2027-10-30T21:00:00 window"}));
}

// Five signs of a shop street: the shop's hall and window, a café, a bank
// and a street display. Lunch on the hall over the weekday entry, a
// promotion on the window for two days, the window's night across
// midnight, breakfast and the menu at the café, the bank's rates on
// weekdays and the dollar alone on Saturdays, the weather on the street
// with news over it at weekend noons, and a default.
constexpr const char* kStreetSchedule = R"(
[signs.hall]
port = "/dev/ttyS1"
[signs.window]
port = "/dev/ttyS2"
[signs.cafe]
port = "/dev/ttyS3"
[signs.bank]
port = "/dev/ttyS4"
[signs.street]
port = "/dev/ttyS5"

[data]
file = "fields.json"

[[show]]
document = "lunch.abc"
signs = ["hall"]
days = ["mon", "tue", "wed", "thu", "fri"]
from = "12:00"
to = "14:00"
priority = 1

[[show]]
document = "promo.abc"
signs = ["window"]
from = "12:00"
to = "14:00"
dates = { from = "2027-03-03", to = "2027-03-04" }
priority = 1

[[show]]
document = "weekday.abc"
signs = ["hall", "window"]
days = ["mon", "tue", "wed", "thu", "fri"]
from = "08:00"
to = "18:00"

[[show]]
document = "weekend.abc"
signs = ["hall", "window"]
days = ["sat", "sun"]
from = "10:00"
to = "16:00"

[[show]]
document = "night.abc"
signs = ["window"]
from = "22:00"
to = "06:00"

[[show]]
document = "breakfast.abc"
signs = ["cafe"]
days = ["mon", "tue", "wed", "thu", "fri"]
from = "07:00"
to = "11:00"

[[show]]
document = "menu.abc"
signs = ["cafe"]
from = "11:00"
to = "15:00"

[[show]]
document = "rates.abc"
signs = ["bank"]
days = ["mon", "tue", "wed", "thu", "fri"]
from = "09:00"
to = "18:00"

[[show]]
document = "usd.abc"
signs = ["bank"]
days = ["sat"]
from = "10:00"
to = "14:00"

[[show]]
document = "weather.abc"
signs = ["street"]
from = "06:00"
to = "23:00"

[[show]]
document = "news.abc"
signs = ["street"]
days = ["sat", "sun"]
from = "12:00"
to = "13:00"
priority = 1

[[show]]
document = "default.abc"
signs = ["hall", "window", "cafe", "bank", "street"]
)";

// The values written every ten minutes, slot 0 at the start: the lunch
// price changes every six hours, the dollar every half hour, the euro every
// forty minutes (now and then alone, while the bank shows the dollar only),
// the temperature every twenty minutes; the writes between repeat them.
document::FieldValues StreetValues(int slot) {
    const auto pick = [&](int every, std::initializer_list<const char*> values) {
        return std::string(values.begin()[static_cast<std::size_t>(slot / every) % values.size()]);
    };
    return {{"price", pick(36, {"350", "360", "340", "370"})},
            {"usd", pick(3, {"92,50", "92,60", "92,70", "92,60", "92,40"})},
            {"eur", pick(4, {"99,10", "99,20", "99,00"})},
            {"temp", pick(2, {"7", "8", "9", "8"})}};
}

// The fields each document shows, and what the test calls its program
// compiled with `values`: the document and the values of its fields.
const std::map<std::string, std::vector<std::string>> kStreetFields = {{"lunch", {"price"}},
                                                                       {"menu", {"price"}},
                                                                       {"rates", {"usd", "eur"}},
                                                                       {"usd", {"usd"}},
                                                                       {"weather", {"temp"}}};
std::string StreetLabel(const std::string& document, const document::FieldValues& values) {
    std::string label = document;
    if (const auto fields = kStreetFields.find(document); fields != kStreetFields.end())
        for (const std::string& field : fields->second)
            label += " " + field + "=" + values.at(field);
    return label;
}

// What each sign plays at a local moment on the hour grid of the schedule
// above, `day` 0 for Monday.
std::string StreetDocument(const std::string& sign, const std::string& date, int day, int hour) {
    const bool weekday = day < 5;
    const auto within = [&](int from, int to) { return hour >= from && hour < to; };
    if (sign == "hall")
        return weekday && within(12, 14)    ? "lunch"
               : weekday && within(8, 18)   ? "weekday"
               : !weekday && within(10, 16) ? "weekend"
                                            : "default";
    if (sign == "window")
        return (date == "2027-03-03" || date == "2027-03-04") && within(12, 14) ? "promo"
               : weekday && within(8, 18)                                       ? "weekday"
               : !weekday && within(10, 16)                                     ? "weekend"
               : hour >= 22 || hour < 6                                         ? "night"
                                                                                : "default";
    if (sign == "cafe")
        return weekday && within(7, 11) ? "breakfast" : within(11, 15) ? "menu" : "default";
    if (sign == "bank")
        return weekday && within(9, 18) ? "rates" : day == 5 && within(10, 14) ? "usd" : "default";
    return !weekday && within(12, 13) ? "news" : within(6, 23) ? "weather" : "default";
}

// Monday 1 March 2027, 05:50, to the next Monday at the same hour, the
// values written every ten minutes: a sign is sent a program when its
// document changes and when a field that its document shows takes a new
// value, never for a write that repeats the values nor for a field of a
// document it does not play.
TEST_F(ServiceWeekTest, AWeekOfValuesChangingEveryTenMinutesResendsOnlyWhatChanged) {
    writeFile(dir.path() / "schedule.toml", kStreetSchedule);
    for (const char* name :
         {"promo", "weekday", "weekend", "night", "breakfast", "news", "default"})
        WriteDocument(name, R"({"type": "text", "text": ")" + std::string(name) + R"("})");
    const auto field = [](const char* name) {
        return R"({"type": "field", "name": ")" + std::string(name) + R"(", "style": 0})";
    };
    WriteDocument("lunch", R"({"type": "text", "text": "lunch "}, )" + field("price"));
    WriteDocument("menu", R"({"type": "text", "text": "menu "}, )" + field("price"));
    WriteDocument("rates", R"({"type": "text", "text": "USD "}, )" + field("usd") +
                               R"(, {"type": "text", "text": " EUR "}, )" + field("eur"));
    WriteDocument("usd", R"({"type": "text", "text": "USD "}, )" + field("usd"));
    WriteDocument("weather", R"({"type": "text", "text": "t "}, )" + field("temp"));

    const link::ClockTime from{2027, 3, 1, 5, 50, 0};
    const TimePoint start = TimeOfLocal(from);
    constexpr auto kEvery = std::chrono::minutes(10);
    const auto write = [&](int slot) {
        const document::FieldValues values = StreetValues(slot);
        writeFile(dir.path() / "fields.json", document::serializeFieldValues(values));
        for (const auto& [document, fields] : kStreetFields)
            Name(document, values, StreetLabel(document, values));
    };
    write(0);
    Run(from, {2027, 3, 8, 5, 50, 0}, kEvery,
        [&](TimePoint at) { write(static_cast<int>((at - start) / kEvery)); });

    // Every change lies on the ten-minute grid: a sign is sent what it
    // should play at a moment of the grid when that differs from what it
    // played at the one before.
    std::vector<std::string> expected;
    std::map<std::string, std::string> playing;
    constexpr int kSlots = 7 * 24 * 6;
    for (int slot = 0; slot < kSlots; ++slot) {
        const TimePoint at = start + slot * kEvery;
        const std::string local = FormatLocal(at);
        const std::string date = local.substr(0, 10);
        const int day = (std::stoi(date.substr(8, 2)) - 1) % 7; // 1 March 2027 is a Monday
        const int hour = std::stoi(local.substr(11, 2));
        for (const char* sign : {"hall", "window", "cafe", "bank", "street"}) {
            const std::string label =
                StreetLabel(StreetDocument(sign, date, day, hour), StreetValues(slot));
            if (std::exchange(playing[sign], label) != label)
                expected.push_back(local + " " + sign + " " + label);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(uploads, expected);
}

} // namespace
} // namespace lum::service
