#include "service/runner/notice_request_json.h"
#include "service/runner/sign_state_json.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

// The JSON the service's fronts share: a sign's state as they show it, and
// a notice as they are asked for one.
namespace lum::service {
namespace {

TEST(SignStateJsonTest, SaysEveryPartAndNullForWhatIsNone) {
    SignState idle;
    idle.name = "hall";
    idle.port = "/dev/ttyUSB0";
    EXPECT_EQ(SignStateJson(idle), nlohmann::json::parse(R"({
        "name": "hall", "port": "/dev/ttyUSB0", "entry": null, "document": null,
        "since": null, "nextChange": null, "lastUpload": null, "progress": null,
        "notice": null})"));

    SignState busy = idle;
    busy.entryLine = 7;
    busy.document = "morning.abc";
    busy.since = "2027-01-04T08:00:00";
    busy.nextChange = "2027-01-04T12:00:00";
    busy.lastUpload = "failed";
    busy.lastUploadAt = "2027-01-04T08:00:05";
    busy.lastError = "no answer";
    busy.progress = UploadProgress{100, 2048};
    busy.notice = NoticeState{"Обед", 3, "2027-01-04T12:05:00"};
    EXPECT_EQ(SignStateJson(busy), nlohmann::json::parse(R"({
        "name": "hall", "port": "/dev/ttyUSB0", "entry": 7, "document": "morning.abc",
        "since": "2027-01-04T08:00:00", "nextChange": "2027-01-04T12:00:00",
        "lastUpload": {"result": "failed", "at": "2027-01-04T08:00:05", "error": "no answer"},
        "progress": {"sent": 100, "total": 2048},
        "notice": {"text": "Обед", "effect": 3, "until": "2027-01-04T12:05:00"}})"));
}

struct NoticeCase {
    std::string name;
    std::string json;
    std::optional<NoticeRequest> request; // none: refused
    std::string problem;
};
LUM_TEST_NAMED_ROWS(NoticeCase)

NoticeRequest Request(std::string text, int effect, int seconds, std::optional<int> speed = {},
                      std::optional<int> colour = {}) {
    return {std::move(text), effect, seconds, speed, colour};
}

class NoticeRequestJsonTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeRequestJsonTest, ReadsTheRequestOrSaysWhyNot) {
    const NoticeRequestReading reading = ReadNoticeRequest(GetParam().json);
    ASSERT_EQ(reading.request.has_value(), GetParam().request.has_value()) << reading.problem;
    if (reading.request) {
        EXPECT_EQ(reading.request->text, GetParam().request->text);
        EXPECT_EQ(reading.request->effect, GetParam().request->effect);
        EXPECT_EQ(reading.request->seconds, GetParam().request->seconds);
        EXPECT_EQ(reading.request->speed, GetParam().request->speed);
        EXPECT_EQ(reading.request->colour, GetParam().request->colour);
    } else {
        EXPECT_EQ(reading.problem, GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, NoticeRequestJsonTest,
    ::testing::Values(
        NoticeCase{"everything", R"({"text": "a", "effect": 4, "seconds": 60, "speed": 2,
                   "colour": 1})",
                   Request("a", 4, 60, 2, 1), ""},
        NoticeCase{"text_alone_takes_the_defaults", R"({"text": "a"})", Request("a", 1, 300), ""},
        NoticeCase{"null_is_left_out", R"({"text": "a", "effect": null})", Request("a", 1, 300),
                   ""},
        NoticeCase{"unknown_keys_ignored", R"({"text": "a", "mood": [1]})", Request("a", 1, 300),
                   ""},
        NoticeCase{"negative_passed_on_for_the_service_to_judge", R"({"text": "a", "seconds": -5})",
                   Request("a", 1, -5), ""},
        NoticeCase{"not_json", "Fire!", std::nullopt, "not JSON"},
        NoticeCase{"cut_short", R"({"text": "a")", std::nullopt, "not JSON"},
        NoticeCase{"an_array", R"(["a"])", std::nullopt, "not a JSON object"},
        NoticeCase{"no_text", R"({"effect": 1})", std::nullopt, "no \"text\""},
        NoticeCase{"text_a_number", R"({"text": 1})", std::nullopt, "\"text\" is not a text"},
        NoticeCase{"effect_a_text", R"({"text": "a", "effect": "1"})", std::nullopt,
                   "\"effect\" is not a whole number an int holds"},
        NoticeCase{"seconds_a_fraction", R"({"text": "a", "seconds": 2.5})", std::nullopt,
                   "\"seconds\" is not a whole number an int holds"},
        NoticeCase{"seconds_beyond_an_int", R"({"text": "a", "seconds": 2147483648})", std::nullopt,
                   "\"seconds\" is not a whole number an int holds"},
        NoticeCase{"speed_below_an_int", R"({"text": "a", "speed": -2147483649})", std::nullopt,
                   "\"speed\" is not a whole number an int holds"}),
    test::caseName);

} // namespace
} // namespace lum::service
