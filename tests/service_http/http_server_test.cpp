#include "service/http/http_server.h"
#include "tests/service_http/http_test_client.h"
#include "tests/service_http/raw_exchange.h"
#include "tests/support/named_case.h"

#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lum::service;
using namespace lum::service::http;
using namespace lum::service::http::testing;
using lum::test::caseName;
using Json = nlohmann::json;

// Needs a result that holds a response. With exceptions turned off, a body that is not JSON parses
// to a discarded value, for which is_object() is false, so the caller gets a text quoting the body
// and its own check fails with that text instead of a parse exception.
std::string errorOf(const httplib::Result& r) {
    const Json j = Json::parse(r->body, nullptr, false);
    return j.is_object() && j.contains("error") && j["error"].is_string()
               ? j["error"].get<std::string>()
               : "(no JSON error in \"" + r->body + "\")";
}

// One request and the answer it must get. Rows fill the fields by position, so the order here is
// part of every row; the two defaults let a success row end after its status.
struct Exchange {
    std::string name;
    std::string method;
    std::string path;
    std::string body;
    int status;
    std::string error = {}; // part of {"error": ...}; empty: a success
    // Sent with POST and PUT only: send() drops the body and the type for a GET.
    std::string type = "application/json";
};
LUM_TEST_NAMED_ROWS(Exchange)

httplib::Result send(httplib::Client& c, const std::string& method, const std::string& path,
                     const std::string& body = {}, const std::string& type = "application/json") {
    if (method == "GET")
        return c.Get(path);
    if (method == "POST")
        return c.Post(path, body, type);
    // Every method other than GET and POST ends here, so a row with another verb would go out as a
    // PUT.
    return c.Put(path, body, type);
}

class Exchanges : public ::testing::TestWithParam<Exchange> {};

TEST_P(Exchanges, AnswerWithTheirStatus) {
    const auto& x = GetParam();
    ServedFake served;
    auto client = served.client();
    const auto r = send(client, x.method, x.path, x.body, x.type);
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, x.status) << r->body;
    // Asked of refusals as well as successes, even under the preview path, where a success would
    // be a GIF.
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    if (!x.error.empty()) {
        // The row holds only a part of the message, so the rest of the wording may change without
        // breaking it.
        EXPECT_NE(errorOf(r).find(x.error), std::string::npos) << r->body;
    } else {
        EXPECT_TRUE(Json::parse(r->body, nullptr, false).is_object()) << r->body;
    }
}

// ServedFake knows the signs hall and window and the fields usd and eur, which makes cellar and
// gbp the unknown ones, and it sets no program, hence the 404 for hall's preview. The form row
// sends the same body as the accepted notice, so only its text/plain type can earn the 415. In the
// last row %2F is an encoded slash, and the answer must be that of any unknown path.
INSTANTIATE_TEST_SUITE_P(
    Api, Exchanges,
    ::testing::Values(
        Exchange{"notice accepted", "POST", "/api/signs/hall/message", R"({"text":"a"})", 202},
        Exchange{"notice to an unknown sign", "POST", "/api/signs/cellar/message",
                 R"({"text":"a"})", 404, "no sign cellar"},
        Exchange{"notice not JSON", "POST", "/api/signs/hall/message", "{text", 400, "not JSON"},
        Exchange{"notice with a wrong type", "POST", "/api/signs/hall/message",
                 R"({"text":"a","effect":"3"})", 400, "\"effect\" must be an integer"},
        Exchange{"notice with an unknown key", "POST", "/api/signs/hall/message",
                 R"({"text":"a","colour":1,"blink":true})", 400, "unknown key"},
        Exchange{"notice as a form", "POST", "/api/signs/hall/message", R"({"text":"a"})", 415,
                 "application/json", "text/plain"},
        Exchange{"value set", "PUT", "/api/data/usd", R"({"value":"93,00"})", 200},
        Exchange{"value of an unknown field", "PUT", "/api/data/gbp", R"({"value":"1"})", 404,
                 "no field gbp"},
        Exchange{"value a number", "PUT", "/api/data/usd", R"({"value":93})", 400,
                 "must be a string"},
        Exchange{"signs read", "GET", "/api/signs", "", 200},
        Exchange{"values read", "GET", "/api/data", "", 200},
        Exchange{"unknown path", "GET", "/api/nothing", "", 404, "no such resource"},
        Exchange{"preview of a sign with no program", "GET", "/signs/hall/preview.gif", "", 404,
                 "holds no program"},
        Exchange{"a path that climbs out", "GET", "/signs/..%2F..%2Fetc/preview.gif", "", 404,
                 "no such resource"}),
    caseName);

TEST(HttpServer, ANoticeReachesTheServiceAsSent) {
    ServedFake served;
    auto client = served.client();
    const auto r =
        client.Post("/api/signs/window/message",
                    R"({"text":"Касса 3 свободна","effect":4,"seconds":120})", "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 202);
    const auto notices = served.fake.Notices();
    // Stops the test here when nothing arrived, since the lines below index the first notice.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].sign, "window");
    EXPECT_EQ(notices[0].notice.text, "Касса 3 свободна");
    EXPECT_EQ(notices[0].notice.effect, 4);
    EXPECT_EQ(notices[0].notice.seconds, 120);
}

TEST(HttpServer, AValueReachesTheService) {
    ServedFake served;
    auto client = served.client();
    const auto r = client.Put("/api/data/usd", R"({"value":"93,10"})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // The list of calls is compared whole, so a second call would fail as well as a changed value.
    // The decimal comma must come through as plain text.
    EXPECT_EQ(served.fake.SetValueCalls(),
              (std::vector<std::pair<std::string, std::string>>{{"usd", "93,10"}}));
}

// A reason the service gives for refusing, and the HTTP status it must turn into.
struct Refusal {
    std::string name;
    ControlError error;
    int status;
};
LUM_TEST_NAMED_ROWS(Refusal)

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, KeepTheServicesReason) {
    ServedFake served;
    // The request below has the form that is accepted elsewhere, so the status can only come from
    // this refusal and not from the server's reading of the body.
    served.fake.AnswerWith({GetParam().error, "the service's reason"});
    auto client = served.client();
    const auto r = client.Post("/api/signs/hall/message", R"({"text":"a"})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, GetParam().status);
    // Compared whole, not in part: the service's text must reach the client with nothing added.
    EXPECT_EQ(errorOf(r), "the service's reason");
}

INSTANTIATE_TEST_SUITE_P(
    Service, Refusals,
    ::testing::Values(Refusal{"a text the sign cannot take", ControlError::BadValue, 400},
                      Refusal{"too many notices", ControlError::TooManyNotices, 429},
                      Refusal{"the service stopping", ControlError::Unavailable, 503}),
    caseName);

TEST(HttpServer, ANoticeFloodSaysWhenToTryAgain) {
    ServedFake served;
    served.fake.AnswerWith({ControlError::TooManyNotices, "more than 10 notices a minute"});
    auto client = served.client();
    const auto r = client.Post("/api/signs/hall/message", R"({"text":"a"})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    // Retry-After counts in seconds, so 60 is the one minute the limit is measured over.
    EXPECT_EQ(r->get_header_value("Retry-After"), "60");
}

TEST(HttpServer, WhileTheScheduleFileFailsWritesWaitAndReadsTellWhy) {
    ServedFake served;
    // From here on the fake reports a schedule that could not be loaded. Writes must then get a
    // 503 that carries this text, while reads go on.
    served.fake.SetReloadProblem("schedule.toml:3: unknown key");
    auto client = served.client();
    const auto post = client.Post("/api/signs/hall/message", R"({"text":"a"})", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 503);
    EXPECT_NE(errorOf(post).find("schedule.toml:3: unknown key"), std::string::npos);
    const auto put = client.Put("/api/data/usd", R"({"value":"1"})", "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 503);
    // A 503 alone would not show that the write was held back; the fake must have recorded neither
    // the notice nor the value.
    EXPECT_TRUE(served.fake.Notices().empty());
    EXPECT_TRUE(served.fake.SetValueCalls().empty());

    const auto signs = client.Get("/api/signs");
    ASSERT_TRUE(signs);
    EXPECT_EQ(signs->status, 200);
    // The same text is a field of a normal 200 answer here, so a reader learns of the problem and
    // still gets the signs.
    EXPECT_EQ(Json::parse(signs->body)["reloadProblem"], "schedule.toml:3: unknown key");
}

TEST(HttpServer, OversizedBodiesAreRefused) {
    ServedFake served;
    auto client = served.client();
    // The text alone is kMaxBodyBytes long. The JSON around it adds 9 bytes in front and 2 behind,
    // so the body is 11 bytes over the limit.
    const std::string text(kMaxBodyBytes, 'a');
    const auto r =
        client.Post("/api/signs/hall/message", R"({"text":")" + text + R"("})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_NE(errorOf(r).find("64 KiB"), std::string::npos);
    EXPECT_TRUE(served.fake.Notices().empty());
}

TEST(HttpServer, ABodyDeclaredTooLongIsRefusedBeforeItComes) {
    // The headers announce 1000000000 bytes and only 8 follow. A server that waited for the rest
    // would leave rawExchange with an empty answer after its minute, and the status check would
    // fail.
    ServedFake served;
    // Only the headers are sent: the answer must not wait for the body.
    const std::string answer =
        rawExchange(served.server->port(), "POST /api/signs/hall/message HTTP/1.1\r\n"
                                           "Host: 127.0.0.1\r\n"
                                           "Content-Type: application/json\r\n"
                                           "Content-Length: 1000000000\r\n\r\n"
                                           "{\"text\":");
    // An empty answer has no line end; find() then gives npos, substr() gives an empty string, and
    // the comparison fails without throwing.
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 413 Payload Too Large");
    // The announced body is never read, so the server could not tell where a next request on this
    // connection starts. It has to close it.
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_TRUE(served.fake.Notices().empty());
}

TEST(HttpServer, SignsCarryTheirStateAndFollowChanges) {
    ServedFake served;
    auto client = served.client();
    ASSERT_TRUE(client.Get("/api/signs")); // fills the cache

    // Sets every field that the answer shows, each to a value of its own, so that two swapped
    // fields would be noticed.
    SignState hall = stateOf("hall");
    hall.entryLine = 12;
    hall.document = "morning.abc";
    hall.since = "2027-01-04T08:00:00";
    hall.nextChange = "2027-01-04T12:00:00";
    hall.lastUpload = "failed";
    hall.lastUploadAt = "2027-01-04T08:00:05";
    hall.lastError = "the sign does not answer";
    hall.progress = UploadProgress{100, 400};
    hall.notice = NoticeState{"Касса 3 свободна", 2, "2027-01-04T08:05:00"};
    hall.programSha256 = "ab";
    // Replaces the two signs of ServedFake by one. An answer kept from the first read would still
    // list two and fail the size check below.
    served.fake.SetSigns({hall});

    const auto r = client.Get("/api/signs");
    ASSERT_TRUE(r);
    const Json j = Json::parse(r->body);
    ASSERT_EQ(j["signs"].size(), 1u);
    const Json& s = j["signs"][0];
    EXPECT_EQ(s["name"], "hall");
    EXPECT_EQ(s["port"], "rfc2217://hall:2217");
    EXPECT_EQ(s["entry"], 12);
    EXPECT_EQ(s["document"], "morning.abc");
    EXPECT_EQ(s["since"], "2027-01-04T08:00:00");
    EXPECT_EQ(s["nextChange"], "2027-01-04T12:00:00");
    // Three fields of SignState, lastUpload, lastUploadAt and lastError, become one object with a
    // result, a time and a reason.
    EXPECT_EQ(s["lastUpload"], (Json{{"result", "failed"},
                                     {"time", "2027-01-04T08:00:05"},
                                     {"reason", "the sign does not answer"}}));
    EXPECT_EQ(s["progress"], (Json{{"sent", 100}, {"total", 400}}));
    EXPECT_EQ(
        s["notice"],
        (Json{{"text", "Касса 3 свободна"}, {"effect", 2}, {"until", "2027-01-04T08:05:00"}}));
    // With no problem the key stays in the answer and holds null.
    EXPECT_EQ(j["reloadProblem"], nullptr);
}

TEST(HttpServer, ASignWithNothingYetHasNulls) {
    ServedFake served;
    auto client = served.client();
    const auto r = client.Get("/api/signs");
    ASSERT_TRUE(r);
    // Index 1 is window, the second sign ServedFake sets, with only its name and port filled. Its
    // other keys must be present and null, not left out: operator[] on a const Json may only be
    // given keys that exist.
    const Json s = Json::parse(r->body)["signs"][1];
    EXPECT_EQ(s["name"], "window");
    for (const char* key : {"entry", "document", "since", "nextChange", "lastUpload", "progress",
                            "notice", "programSha256"})
        EXPECT_EQ(s[key], nullptr) << key;
}

TEST(HttpServer, AnswersAreGzippedForClientsThatTakeIt) {
    ServedFake served;
    auto client = served.client();
    // The client accepts br alone here, and the answer must then come unpacked, not in an encoding
    // it did not ask for.
    const auto plain = client.Get("/api/signs", {{"Accept-Encoding", "br"}});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    // The client unpacks what it is sent.
    const auto packed = client.Get("/api/signs", {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    // Since the client has already unpacked the second answer, equal bodies mean that the
    // compression lost nothing.
    EXPECT_EQ(packed->body, plain->body);
    // Vary tells caches that the answer depends on Accept-Encoding, so that a gzipped copy is not
    // handed to a client that cannot read it.
    EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
}

TEST(HttpServer, ValuesFollowChanges) {
    ServedFake served;
    auto client = served.client();
    // Reads once before the change, so that an answer the server might have kept would show up in
    // the second read.
    ASSERT_TRUE(client.Get("/api/data"));
    served.fake.SetValues({{"usd", "1"}});
    const auto r = client.Get("/api/data");
    ASSERT_TRUE(r);
    // Compared as a whole object: eur, which ServedFake had set, must be gone and usd must have
    // its new value.
    EXPECT_EQ(Json::parse(r->body)["values"], (Json{{"usd", "1"}}));
}

TEST(HttpServer, EffectsAreTheEditorsOutputEffects) {
    ServedFake served;
    auto client = served.client();
    const auto r = client.Get("/api/effects");
    ASSERT_TRUE(r);
    const Json j = Json::parse(r->body);
    ASSERT_EQ(j["effects"].size(), 20u);
    EXPECT_EQ(j["effects"][1], (Json{{"number", 1}, {"name", "Справа"}}));
    // The default is given as an effect's number, here that of the entry checked above.
    EXPECT_EQ(j["default"], 1);
}

TEST(HttpServer, ConcurrentNoticesToOneSignAllArrive) {
    ServedFake served;
    constexpr int kClients = 6;
    constexpr int kEach = 15;
    std::vector<std::thread> clients;
    // Counted from six threads at once, hence atomic. The threads only count, and the checks run
    // after they are joined.
    std::atomic<int> accepted{0};
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Each thread has a client of its own, so the requests come over separate connections
            // and can meet in the server.
            auto client = served.client();
            for (int i = 0; i < kEach; ++i) {
                // Client and turn make each text unique, such as "3-14" for the last notice of
                // client 3.
                const std::string body =
                    R"({"text":")" + std::to_string(c) + "-" + std::to_string(i) + R"("})";
                const auto r = client.Post("/api/signs/hall/message", body, "application/json");
                if (r && r->status == 202)
                    ++accepted;
            }
        });
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(accepted.load(), kClients * kEach);
    const auto notices = served.fake.Notices();
    ASSERT_EQ(notices.size(), static_cast<std::size_t>(kClients * kEach));
    // A set drops repeats. 6 clients with 15 notices each make 90, and 90 different texts among 90
    // notices mean that none was lost, doubled or mixed with another.
    std::set<std::string> texts;
    for (const auto& n : notices)
        texts.insert(n.notice.text);
    EXPECT_EQ(texts.size(), notices.size());
}

// The worked example of a program: an output effect, "Да", a pause, a clear.
const std::vector<std::uint8_t> kProgram = {0x02, 0x01, 0x00, 0x03, 0xC4, 0xE0, 0x00, 0x1F,
                                            0x03, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00};

TEST(HttpServer, APreviewIsAGifKeyedByItsProgram) {
    ServedFake served;
    served.fake.SetProgram("hall", kProgram);
    auto client = served.client();
    const auto r = client.Get("/signs/hall/preview.gif");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), "image/gif");
    // A GIF file starts with these six bytes, its signature and version.
    EXPECT_EQ(r->body.substr(0, 6), "GIF89a");
    const std::string etag = r->get_header_value("ETag");
    EXPECT_EQ(etag.size(), 66u);
    // A client told no-store could not keep the image, and would have nothing to ask about with
    // the ETag below.
    EXPECT_NE(r->get_header_value("Cache-Control"), "no-store");

    // Sends the ETag back. The program has not changed, so the answer is 304 and the image is not
    // sent again.
    const auto again = client.Get("/signs/hall/preview.gif", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
}

TEST(HttpServer, ThePageIsRussianAndSelfContained) {
    ServedFake served;
    auto client = served.client();
    const auto r = client.Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(r->body.find("lang=\"ru\""), std::string::npos);
    // No absolute address may stand anywhere in the page, not even in a comment or a link. The
    // policy checked below complements this: default-src 'none' forbids the browser every source
    // that the page's policy does not name.
    EXPECT_EQ(r->body.find("http://"), std::string::npos);
    EXPECT_EQ(r->body.find("https://"), std::string::npos);
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
}

TEST(HttpServer, WithoutATokenOnlyLoopbackHostsAreAnswered) {
    ServedFake served;
    auto client = served.client();
    // A page of another site whose name points at 127.0.0.1.
    const auto r = client.Get("/api/signs", {{"Host", "signs.example:8080"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403);
    // The connection goes to the same server as before and only the Host header differs, so the
    // header alone decides between 403 and 200.
    const auto local = client.Get("/api/signs", {{"Host", "localhost:8080"}});
    ASSERT_TRUE(local);
    EXPECT_EQ(local->status, 200);
}

struct TokenCase {
    std::string name;
    std::string method;
    std::string path;
    std::string authorization; // empty: none
    int status;
};
LUM_TEST_NAMED_ROWS(TokenCase)

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, GuardEveryRequest) {
    const auto& c = GetParam();
    ServedFake served("s3cret-token");
    auto client = served.client();
    httplib::Headers headers;
    // An empty field sends no header at all, which is a different case from a header with an empty
    // value.
    if (!c.authorization.empty())
        headers.emplace("Authorization", c.authorization);
    httplib::Result r = c.method == "GET"
                            ? client.Get(c.path, headers)
                            : client.Post(c.path, headers, R"({"text":"a"})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
    // A 401 has to name the scheme the client should use; a 403 is not asked for it.
    if (c.status == 401) {
        EXPECT_EQ(r->get_header_value("WWW-Authenticate"), "Bearer");
    }
    EXPECT_EQ(r->body.find("s3cret-token"), std::string::npos);
    // Holds in both directions: a refused request must leave the service untouched, and a notice
    // answered with 202 must have reached it.
    EXPECT_EQ(served.fake.Notices().empty(), c.status != 202);
}

// Without a bearer token, which includes basic authentication, the answer is 401; with a wrong one
// it is 403. One wrong token differs only in its last letter and another is a mere beginning of
// the right one, so the comparison must cover the full length. The scheme's name is matched in
// either case.
INSTANTIATE_TEST_SUITE_P(
    Token, Tokens,
    ::testing::Values(
        TokenCase{"signs without a token", "GET", "/api/signs", "", 401},
        TokenCase{"signs with a wrong token", "GET", "/api/signs", "Bearer s3cret-tokem", 403},
        TokenCase{"signs with a prefix of the token", "GET", "/api/signs", "Bearer s3cret", 403},
        TokenCase{"signs with the token", "GET", "/api/signs", "Bearer s3cret-token", 200},
        TokenCase{"the scheme in small letters", "GET", "/api/signs", "bearer s3cret-token", 200},
        TokenCase{"basic authentication", "GET", "/api/signs", "Basic czNjcmV0LXRva2Vu", 401},
        TokenCase{"a notice without a token", "POST", "/api/signs/hall/message", "", 401},
        TokenCase{"a notice with a wrong token", "POST", "/api/signs/hall/message", "Bearer x",
                  403},
        TokenCase{"a notice with the token", "POST", "/api/signs/hall/message",
                  "Bearer s3cret-token", 202},
        TokenCase{"a preview without a token", "GET", "/signs/hall/preview.gif", "", 401},
        TokenCase{"the page without a token asks for it", "GET", "/", "", 401},
        TokenCase{"the page with the token", "GET", "/", "Bearer s3cret-token", 200}),
    caseName);

TEST(HttpServer, ThePageAnsweredWithoutATokenIsTheTokenPrompt) {
    ServedFake served("s3cret-token");
    auto client = served.client();
    const auto r = client.Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
    // The status is a refusal, yet the body must be a page a person can use, with the Russian
    // label of the token field.
    EXPECT_NE(r->body.find("Ключ доступа"), std::string::npos);
}

TEST(HttpServer, WithoutATokenANonLoopbackAddressIsRefused) {
    lum::service::testing::FakeSignControl fake;
    for (const char* host : {"0.0.0.0", "192.168.1.10", "::", "sign-host"}) {
        ServerOptions options;
        options.address = {host, 0};
        try {
            HttpServer server(fake, options);
            ADD_FAILURE() << host << " was served without a token";
        } catch (const ServerError& e) {
            // The message is checked because a host such as sign-host could also fail for other
            // reasons, such as a name that does not resolve, and that would prove nothing about
            // the token.
            EXPECT_NE(std::string(e.what()).find("without a token"), std::string::npos) << e.what();
        }
    }
}

TEST(HttpServer, AnEmptyTokenIsRefused) {
    lum::service::testing::FakeSignControl fake;
    ServerOptions options;
    // Loopback is served when the token is absent, so the refusal must come from the token that is
    // set here.
    options.address = {"127.0.0.1", 0};
    options.token = "";
    EXPECT_THROW(HttpServer(fake, options), ServerError);
}

TEST(HttpServer, ABusyPortIsSaidSo) {
    ServedFake served;
    ServerOptions options;
    // Takes the port the first server got. That server lives until the end of the test, so the
    // second one cannot bind it.
    options.address = {"127.0.0.1", served.server->port()};
    try {
        HttpServer second(served.fake, options);
        ADD_FAILURE() << "two servers on one port";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
}

TEST(HttpServer, ServesIPv6Loopback) {
    lum::service::testing::FakeSignControl fake;
    ServerOptions options;
    options.address = {"::1", 0};
    // Declared outside the try block so that the server outlives it and can be asked below.
    std::unique_ptr<HttpServer> server;
    try {
        server = std::make_unique<HttpServer>(fake, options);
    } catch (const ServerError& e) {
        // A machine may have no IPv6, so a server that cannot start skips the test instead of
        // failing it.
        GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
    }
    // In a URL an IPv6 address stands in brackets, though the options and the client take it
    // without them. The port is the one really bound, not the 0 asked for.
    EXPECT_EQ(server->url(), "http://[::1]:" + std::to_string(server->port()) + "/");
    httplib::Client client("::1", server->port());
    const auto r = client.Get("/api/signs", {{"Host", "[::1]"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

} // namespace
