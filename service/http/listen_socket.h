#pragma once

// The options of the server's listening socket.
namespace lum::service::http {

// SO_REUSEADDR alone: the service binds again at once after a restart, while
// a port another process listens on stays busy.
void allowRebinding(int socket);

} // namespace lum::service::http
