// The page's server for the browser test: the HTTP API over a fake service
// whose signs show the states the page must draw. It prints "port N" once it
// answers, then one line for each notice and value the page sends
// ("notice SIGN EFFECT SECONDS TEXT", "value FIELD VALUE"), and ends when
// its standard input closes. With "--token T" every request needs that
// token; with "--signs N" it serves N more signs, for a load by hand (wrk).
#include "service/http/http_server.h"
#include "tests/support/fake_sign_control.h"

#include <iostream>
#include <mutex>
#include <string>

namespace {

using namespace lum::service;

class ReportingControl : public testing::FakeSignControl {
public:
    ControlResult PostNotice(const std::string& sign, const NoticeRequest& notice) override {
        auto result = FakeSignControl::PostNotice(sign, notice);
        if (result)
            say("notice " + sign + " " + std::to_string(notice.effect) + " " +
                std::to_string(notice.seconds) + " " + notice.text);
        return result;
    }
    ControlResult SetValue(const std::string& field, const std::string& value) override {
        auto result = FakeSignControl::SetValue(field, value);
        if (result)
            say("value " + field + " " + value);
        return result;
    }

private:
    void say(const std::string& line) {
        std::lock_guard lock(out_);
        std::cout << line << std::endl;
    }
    std::mutex out_;
};

SignState sign(std::string name, std::string port) {
    SignState s;
    s.name = std::move(name);
    s.port = std::move(port);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    // An output effect, "Да", a pause, a clear.
    const std::vector<std::uint8_t> program = {0x02, 0x01, 0x00, 0x03, 0xC4, 0xE0, 0x00, 0x1F,
                                               0x03, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00};
    ReportingControl control;

    SignState hall = sign("hall", "rfc2217://sign-hall:2217");
    hall.entryLine = 12;
    hall.document = "morning.abc";
    hall.since = "2027-01-04T08:00:00";
    hall.nextChange = "2027-01-04T12:00:00";
    hall.lastUpload = "ok";
    hall.lastUploadAt = "2027-01-03T08:00:04";
    hall.progress = UploadProgress{300, 1200};
    hall.programSha256 = "1111";

    SignState window = sign("window", "/dev/ttyUSB0");
    window.entryLine = 20;
    window.document = "default.abc";
    window.since = "2027-01-04T07:00:00";
    window.nextChange = "2027-01-05T08:00:00";
    window.lastUpload = "failed";
    window.lastUploadAt = "2027-01-04T07:00:31";
    window.lastError = "the sign does not answer";
    window.programSha256 = "2222";

    SignState kassa = sign("kassa", "socket://10.0.0.7:4001");
    kassa.entryLine = 20;
    kassa.document = "default.abc";
    kassa.since = "2027-01-04T08:01:00";
    kassa.nextChange = "2027-01-04T12:00:00";
    kassa.lastUpload = "ok";
    kassa.lastUploadAt = "2027-01-04T08:01:02";
    kassa.notice = NoticeState{"Касса 3 свободна", 1, "2027-01-04T08:06:00"};
    kassa.programSha256 = "3333";

    for (const char* name : {"hall", "window", "kassa"})
        control.SetProgram(name, program);
    std::vector<SignState> signs = {hall, window, kassa};
    http::ServerOptions options;
    options.address = {"127.0.0.1", 0};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--token") {
            options.token = argv[i + 1];
        } else if (option == "--signs") {
            for (int k = 0, n = std::stoi(argv[i + 1]); k < n; ++k) {
                SignState more = window;
                more.name = "sign-" + std::to_string(k);
                signs.push_back(more);
            }
        }
    }
    control.SetSigns(signs);
    control.SetValues({{"eur", "99,10"}, {"usd", "92,50"}});

    http::HttpServer server(control, options);
    std::cout << "port " << server.port() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
