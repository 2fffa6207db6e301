#pragma once

// The options of the server's listening socket.
namespace lum::service::http {

// SO_REUSEADDR alone: the service binds again at once after a restart, while
// a port another process listens on stays busy.
void allowRebinding(int socket);

// cpp-httplib listens with a backlog of 5: 50 clients connecting at once
// would wait a second for the SYNs dropped. Linux takes a second listen()
// on a listening socket as a new backlog.
void widenBacklog(int socket);

} // namespace lum::service::http
