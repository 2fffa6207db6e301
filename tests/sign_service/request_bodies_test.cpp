/*
 * Runs tables of JSON bodies through ParseNoticeBody and ParseValueBody, which give either the
 * value read or a BodyError. A row holds the expected value, or none together with a piece of the
 * refusal's message, and the test takes its branch by that. The reader judges form only: valid
 * JSON, known keys, the right types and numbers that fit an int. Whether a number makes sense is
 * left to the service, so a notice of -5 seconds is read without complaint.
 */
#include "service/runner/request_bodies.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <variant>

// What the service's fronts are asked: the bodies of the HTTP API's writes,
// and a notice on the MQTT broker, read by the one reader.
namespace {

using namespace lum::service;
using lum::test::caseName;

// The reason is looked for inside the message, so the words around it may change. Rows that expect
// a value leave it empty, and it is not read for them.
struct NoticeCase {
    std::string name;
    std::string body;
    std::optional<NoticeRequest> expected; // none: refused
    std::string reason = {};               // part of the refusal's words
};
LUM_TEST_NAMED_ROWS(NoticeCase)

NoticeRequest notice(std::string text, int effect = 1, int seconds = 300,
                     std::optional<int> speed = {}, std::optional<int> colour = {}) {
    // The default arguments, effect 1 and 300 seconds with speed and colour unset, are what the
    // reader must fill in for missing keys. A change to the reader's defaults has to be made here
    // too.
    return {std::move(text), effect, seconds, speed, colour};
}

class NoticeBodies : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeBodies, ReadOrRefused) {
    const auto& c = GetParam();
    const auto result = ParseNoticeBody(c.body);
    if (!c.expected) {
        ASSERT_TRUE(std::holds_alternative<BodyError>(result));
        EXPECT_NE(std::get<BodyError>(result).message.find(c.reason), std::string::npos)
            << std::get<BodyError>(result).message;
        // The checks below use c.expected, which is empty for a refused row.
        return;
    }
    // The message after the assertion is evaluated only when it fails. On success the result holds
    // no BodyError, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<NoticeRequest>(result))
        << std::get<BodyError>(result).message;
    const auto& n = std::get<NoticeRequest>(result);
    EXPECT_EQ(n.text, c.expected->text);
    EXPECT_EQ(n.effect, c.expected->effect);
    EXPECT_EQ(n.seconds, c.expected->seconds);
    EXPECT_EQ(n.speed, c.expected->speed);
    EXPECT_EQ(n.colour, c.expected->colour);
}

// The range rows sit right at the edges of a 32-bit int: 2147483647 is read and 2147483648
// refused, and likewise -2147483648 and -2147483649. The effect 4294967296 is 2 to the 32nd, which
// would turn into 0 if its upper bits were dropped. A null is not the same as a missing key and is
// refused. The row with invalid UTF-8 is not a raw string, so that its escape becomes a real byte.
INSTANTIATE_TEST_SUITE_P(
    Notice, NoticeBodies,
    ::testing::Values(
        NoticeCase{"text alone takes the defaults", R"({"text":"Касса 3 свободна"})",
                   notice("Касса 3 свободна")},
        NoticeCase{"every key", R"({"text":"a","effect":4,"seconds":60,"speed":3,"colour":1})",
                   notice("a", 4, 60, 3, 1)},
        NoticeCase{
            "the least and the most an int holds",
            R"({"text":"a","speed":-2147483648,"colour":2147483647})",
            notice("a", 1, 300, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())},
        NoticeCase{"negative numbers reach the service's check", R"({"text":"a","seconds":-5})",
                   notice("a", 1, -5)},
        NoticeCase{"not JSON", "text=a", std::nullopt, "not JSON"},
        NoticeCase{"cut short", R"({"text":"a")", std::nullopt, "not JSON"},
        NoticeCase{"empty body", "", std::nullopt, "not JSON"},
        NoticeCase{"an array", R"(["text"])", std::nullopt, "not a JSON object"},
        NoticeCase{"no text", R"({"effect":1})", std::nullopt, "\"text\" is missing"},
        NoticeCase{"text a number", R"({"text":5})", std::nullopt, "\"text\" must be a string"},
        NoticeCase{"effect a string", R"({"text":"a","effect":"1"})", std::nullopt,
                   "\"effect\" must be an integer"},
        NoticeCase{"seconds a fraction", R"({"text":"a","seconds":1.5})", std::nullopt,
                   "\"seconds\" must be an integer"},
        NoticeCase{"effect past int", R"({"text":"a","effect":4294967296})", std::nullopt,
                   "out of range"},
        NoticeCase{"seconds just past int", R"({"text":"a","seconds":2147483648})", std::nullopt,
                   "\"seconds\" is out of range"},
        NoticeCase{"speed just below int", R"({"text":"a","speed":-2147483649})", std::nullopt,
                   "\"speed\" is out of range"},
        NoticeCase{"effect null", R"({"text":"a","effect":null})", std::nullopt,
                   "\"effect\" must be an integer"},
        NoticeCase{"a misspelt key", R"({"text":"a","secs":60})", std::nullopt,
                   "unknown key \"secs\""},
        NoticeCase{"invalid UTF-8", "{\"text\":\"\xff\"}", std::nullopt, "not JSON"},
        NoticeCase{"trailing bytes", R"({"text":"a"} x)", std::nullopt, "not JSON"}),
    caseName);

// An empty string is an expected value like others; only a missing one means refusal.
struct ValueCase {
    std::string name;
    std::string body;
    std::optional<std::string> expected;
    std::string reason = {};
};
LUM_TEST_NAMED_ROWS(ValueCase)

class ValueBodies : public ::testing::TestWithParam<ValueCase> {};

// Follows the same two branches as the notice test, with the plain string as the value read.
TEST_P(ValueBodies, ReadOrRefused) {
    const auto& c = GetParam();
    const auto result = ParseValueBody(c.body);
    if (!c.expected) {
        ASSERT_TRUE(std::holds_alternative<BodyError>(result));
        EXPECT_NE(std::get<BodyError>(result).message.find(c.reason), std::string::npos)
            << std::get<BodyError>(result).message;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), *c.expected);
}

// A value is text as it will be shown, such as 92,50 with its comma, so a JSON number is refused.
// A second key is refused even beside a good value.
INSTANTIATE_TEST_SUITE_P(
    Value, ValueBodies,
    ::testing::Values(ValueCase{"a value", R"({"value":"92,50"})", "92,50"},
                      ValueCase{"an empty value", R"({"value":""})", ""},
                      ValueCase{"a number", R"({"value":92.5})", std::nullopt,
                                "\"value\" must be a string"},
                      ValueCase{"no value", R"({})", std::nullopt, "\"value\" is missing"},
                      ValueCase{"another key too", R"({"value":"1","name":"usd"})", std::nullopt,
                                "unknown key \"name\""},
                      ValueCase{"not JSON", "92,50", std::nullopt, "not JSON"}),
    caseName);

} // namespace
