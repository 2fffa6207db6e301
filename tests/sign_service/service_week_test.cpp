// The service run through a realistic schedule on a simulated clock: every
// upload and clock setting of a week, with the jump of daylight saving time,
// as the signs would see them. No real time passes.
#include "service/runner/schedule_file.h"
#include "service/runner/sign_service.h"
#include "tests/sign_service/fake_sign_link.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>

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
             {"lunch", "promo", "weekday", "weekend", "night", "early", "default"}) {
            const auto doc = dir.path() / (std::string(name) + ".abc");
            writeFile(doc, R"({"format": "lumcraft8-source", "version": 1, "paragraphs": )"
                           R"([{"items": [{"type": "marker", "class": "TEffectComboBox", )"
                           R"("selected": 1}, {"type": "text", "text": ")" +
                               std::string(name) + R"("}]}]})");
            documents_[CompileDocument(doc, {}, {}).program] = name;
        }
    }
    void TearDown() override {
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Runs the service from `from` to `until` (local times), moving the
    // clock to each moment it asks to be woken at. Returns the uploads as
    // "LOCAL-TIME SIGN DOCUMENT" and the clock settings as "LOCAL-TIME SIGN",
    // each sorted.
    void Run(const link::ClockTime& from, const link::ClockTime& until) {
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
        SignService service(setup);
        ASSERT_TRUE(service.Start()) << log.str();
        const TimePoint end = TimeOfLocal(until);
        for (int steps = 0;; ++steps) {
            ASSERT_LT(steps, 1000) << "the service never lets the clock reach the end";
            std::optional<TimePoint> next;
            for (;;) {
                next = service.Step();
                if (!service.Busy())
                    break;
                ASSERT_TRUE(test::WaitUntil([&] { return !service.Transferring(); }, [] {}));
            }
            ASSERT_TRUE(next) << "a schedule with a default always has a next moment";
            ASSERT_GT(*next, clock.Now());
            if (*next >= end)
                break;
            clock.Set(*next);
        }
        for (const SentProgram& p : signs.Programs())
            uploads.push_back(FormatLocal(p.at) + " " + SignOf(p.port) + " " +
                              documents_.at(p.program));
        for (const auto& [port, at] : signs.ClockMoments())
            clocks.push_back(FormatLocal(at) + " " + SignOf(port));
        std::sort(uploads.begin(), uploads.end());
        std::sort(clocks.begin(), clocks.end());
    }

    static std::string SignOf(const std::string& port) {
        return port == "/dev/ttyS1" ? "hall" : port == "/dev/ttyS2" ? "window" : "cafe";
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

} // namespace
} // namespace lum::service
