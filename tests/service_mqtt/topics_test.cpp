/*
 * Tests the topic rules without a broker, as plain functions and one small class. RequestOfTopic
 * sorts an incoming topic into a notice, a value or no request. RetainedTopics remembers what was
 * last published and gives back only the differences, with an empty payload for a topic to clear.
 * WantedRetained builds the full set of topics and payloads from signs and values.
 */
#include "service/mqtt/mqtt_topics.h"
#include "service/mqtt/retained_topics.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

namespace lum::service::mqtt {
namespace {

struct TopicCase {
    std::string name;
    std::string topic;
    // Nothing here means the topic is no request; `target` is then not looked at.
    std::optional<TopicRequest::Kind> kind;
    std::string target;
};
LUM_TEST_NAMED_ROWS(TopicCase)

class RequestTopicTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(RequestTopicTest, NamesTheRequestOrNone) {
    const auto request = RequestOfTopic(GetParam().topic);
    // Must stop the test on a mismatch, as the kind of the row is read below without a further
    // check.
    ASSERT_EQ(request.has_value(), GetParam().kind.has_value());
    if (request) {
        EXPECT_EQ(request->kind, *GetParam().kind);
        EXPECT_EQ(request->name, GetParam().target);
    }
}

using Kind = TopicRequest::Kind;
// The word "data" in the second place decides before the last part does: lumcraft8/data/message
// sets a field called "message" and is no notice for a sign "data". The bridge's own state topics
// give no request, so it does not answer itself. Empty names, extra levels and another root give
// none either.
INSTANTIATE_TEST_SUITE_P(
    Topics, RequestTopicTest,
    ::testing::Values(TopicCase{"notice", "lumcraft8/hall/message", Kind::Notice, "hall"},
                      TopicCase{"value", "lumcraft8/data/usd", Kind::Value, "usd"},
                      TopicCase{"data_is_always_the_fields", "lumcraft8/data/message", Kind::Value,
                                "message"},
                      TopicCase{"own_state", "lumcraft8/hall/state", std::nullopt, ""},
                      TopicCase{"own_value_state", "lumcraft8/data/usd/state", std::nullopt, ""},
                      TopicCase{"empty_sign", "lumcraft8//message", std::nullopt, ""},
                      TopicCase{"empty_field", "lumcraft8/data/", std::nullopt, ""},
                      TopicCase{"deeper", "lumcraft8/hall/message/x", std::nullopt, ""},
                      TopicCase{"other_root", "lumcraft9/hall/message", std::nullopt, ""}),
    ::lum::test::caseName);

TEST(RetainedTopicsTest, PublishesWhatChangedAndClearsWhatIsGone) {
    // Each Update is compared with the one before. Both topics are new at first; then only b
    // differs; then a is missing and is cleared with ""; then nothing has changed.
    RetainedTopics retained;
    EXPECT_EQ(retained.Update({{"a", "1"}, {"b", "2"}}), (Publications{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(retained.Update({{"a", "1"}, {"b", "3"}}), (Publications{{"b", "3"}}));
    EXPECT_EQ(retained.Update({{"b", "3"}}), (Publications{{"a", ""}}));
    EXPECT_EQ(retained.Update({{"b", "3"}}), Publications{});
    // After Forget the same content counts as new and is sent in full, which a broker that has
    // lost its retained messages needs.
    retained.Forget();
    EXPECT_EQ(retained.Update({{"b", "3"}}), (Publications{{"b", "3"}}));
}

TEST(RetainedTopicsTest, SweepsOnlyWhatNothingWants) {
    RetainedTopics retained;
    retained.Update({{"kept", "1"}});
    // Sweep is given topics and compares them with the last Update: "kept" is wanted there and
    // left alone, "left" is not and is cleared.
    EXPECT_EQ(retained.Sweep({"kept", "left"}), (Publications{{"left", ""}}));
}

// A sign called "data" would share its topics with the fields under lumcraft8/data/, so it gets
// none at all, discovery included.
TEST(RetainedTopicsTest, SignNamedDataHasNoTopicsAndEmptyValuesNone) {
    SignState data;
    data.name = "data";
    SignState hall;
    hall.name = "hall";
    const Retained wanted = WantedRetained({data, hall}, {{"usd", ""}, {"eur", "99"}});
    for (const auto& [topic, payload] : wanted)
        EXPECT_EQ(topic.find("sign_data"), std::string::npos) << topic;
    EXPECT_FALSE(wanted.contains("lumcraft8/data/state"));
    // An empty retained payload would mean deletion, so the empty usd gets no state topic. Its
    // configuration stays, and the field can still be set.
    EXPECT_FALSE(wanted.contains("lumcraft8/data/usd/state"));
    EXPECT_EQ(wanted.at("lumcraft8/data/eur/state"), "99");
    EXPECT_TRUE(wanted.contains("lumcraft8/hall/state"));
    EXPECT_TRUE(wanted.contains("homeassistant/text/lumcraft8/field_usd/config"));
}

} // namespace
} // namespace lum::service::mqtt
