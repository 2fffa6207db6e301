/*
 * Wraps two socket calls: SO_REUSEADDR must be set before bind, the backlog widened after
 * listening starts.
 */
#include "service/http/listen_socket.h"

#include <sys/socket.h>

namespace lum::service::http {

void allowRebinding(int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void widenBacklog(int socket) {
    listen(socket, SOMAXCONN);
}

} // namespace lum::service::http
