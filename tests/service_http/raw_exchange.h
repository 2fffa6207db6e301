#pragma once

#include <string>

// Bytes sent as they are to the server on 127.0.0.1, for requests no HTTP
// client would make (a body announced and never sent).
namespace lum::service::http::testing {

// Sends `request`, then reads one answer (what came until the server closed
// the connection or a minute passed, when it is cut short).
std::string rawExchange(int port, const std::string& request);

} // namespace lum::service::http::testing
