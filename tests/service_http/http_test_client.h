#pragma once

#include "service/http/http_server.h"
#include "service/runner/sign_control.h"
#include "tests/support/fake_sign_control.h"

#include <httplib.h>
#include <memory>
#include <optional>
#include <string>

// A server over a fake service on a free port of 127.0.0.1, and a client of
// it, for the tests of the HTTP API.
namespace lum::service::http::testing {

inline SignState stateOf(const std::string& name) {
    SignState s;
    s.name = name;
    s.port = "rfc2217://" + name + ":2217";
    return s;
}

struct ServedFake {
    explicit ServedFake(std::optional<std::string> token = std::nullopt) {
        fake.SetSigns({stateOf("hall"), stateOf("window")});
        fake.SetValues({{"usd", "92,50"}, {"eur", ""}});
        ServerOptions options;
        options.address = {"127.0.0.1", 0};
        options.token = std::move(token);
        server = std::make_unique<HttpServer>(fake, std::move(options));
    }

    httplib::Client client(const std::string& bearer = {}) const {
        httplib::Client c("127.0.0.1", server->port());
        if (!bearer.empty())
            c.set_default_headers({{"Authorization", "Bearer " + bearer}});
        return c;
    }

    service::testing::FakeSignControl fake;
    std::unique_ptr<HttpServer> server;
};

} // namespace lum::service::http::testing
