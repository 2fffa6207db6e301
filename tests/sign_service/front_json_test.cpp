#include "service/runner/sign_state_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// A sign's state as the service's fronts show it: the HTTP API's GET
// /api/signs and the MQTT bridge's retained lumcraft8/NAME/state.
namespace lum::service {
namespace {

TEST(SignStateJsonTest, SaysEveryPartAndNullForWhatIsNone) {
    SignState idle;
    idle.name = "hall";
    idle.port = "/dev/ttyUSB0";
    EXPECT_EQ(nlohmann::json::parse(SignStateJson(idle)), nlohmann::json::parse(R"({
        "name": "hall", "port": "/dev/ttyUSB0", "entry": null, "document": null,
        "since": null, "nextChange": null, "lastUpload": null, "progress": null,
        "notice": null, "programSha256": null})"));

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
    busy.programSha256 = "ab12";
    EXPECT_EQ(nlohmann::json::parse(SignStateJson(busy)), nlohmann::json::parse(R"({
        "name": "hall", "port": "/dev/ttyUSB0", "entry": 7, "document": "morning.abc",
        "since": "2027-01-04T08:00:00", "nextChange": "2027-01-04T12:00:00",
        "lastUpload": {"result": "failed", "time": "2027-01-04T08:00:05", "reason": "no answer"},
        "progress": {"sent": 100, "total": 2048},
        "notice": {"text": "Обед", "effect": 3, "until": "2027-01-04T12:05:00"},
        "programSha256": "ab12"})"));
}

// A schedule file may name a document in bytes that are not UTF-8: the
// state is still written, those bytes replaced, for both fronts.
TEST(SignStateJsonTest, ReplacesBytesThatAreNotUtf8) {
    SignState sign;
    sign.name = "hall";
    sign.document = "caf\xe9.abc";
    std::string text;
    ASSERT_NO_THROW(text = SignStateJson(sign));
    EXPECT_EQ(nlohmann::json::parse(text)["document"], "caf\xef\xbf\xbd.abc");
}

} // namespace
} // namespace lum::service
