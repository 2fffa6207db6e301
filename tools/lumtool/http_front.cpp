// The sign service's HTTP API and page as a front of `schedule run`: started
// when --http HOST:PORT (which wins) or the file's [http] listen names an
// address, stopped when the service ends.
#include "service/http/http_server.h"
#include "service/http/listen_address.h"
#include "tools/lumtool/service_fronts.h"

#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

using namespace lum::tool;
namespace http = lum::service::http;

class HttpFront final : public ServiceFront {
public:
    HttpFront(lum::service::SignControl& control, http::ServerOptions options)
        : server_(control, std::move(options)) {}
    const http::HttpServer& server() const { return server_; }

private:
    http::HttpServer server_;
};

std::unique_ptr<ServiceFront> startHttp(const FrontSettings& settings,
                                        lum::service::SignControl& control) {
    const auto& address = settings.httpOption ? settings.httpOption : settings.httpListen;
    if (!address)
        return nullptr;
    http::ServerOptions options;
    try {
        options.address = http::parseListenAddress(*address);
    } catch (const http::AddressError& e) {
        throw std::runtime_error(std::string("HTTP API: ") + e.what());
    }
    options.token = settings.httpToken;
    std::unique_ptr<HttpFront> front;
    try {
        front = std::make_unique<HttpFront>(control, std::move(options));
    } catch (const http::ServerError& e) {
        throw std::runtime_error(std::string("HTTP API: ") + e.what());
    }
    if (settings.log)
        *settings.log << settings.logPrefix << "HTTP API on " << front->server().url() << std::endl;
    return front;
}

const ServiceFrontRegistrar reg{startHttp};

} // namespace
