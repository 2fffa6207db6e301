/*
 * Turns the outcome of one close call into 0 or an errno.
 */
#include "common/posix/file_descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace lum::posix {

int CloseDescriptor(int fd) noexcept {
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}

} // namespace lum::posix
