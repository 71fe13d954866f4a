#include "common/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace StandardStreams {

namespace {

// Opens /dev/null as fd when fd is closed; whether it was.
bool fillIfClosed(int fd, int mode)
{
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        return false;
    // The lowest free number comes first: fd itself when the ones below
    // are open, which they are by now.
    const int opened = ::open("/dev/null", mode);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
    return true;
}

} // namespace

Closed openClosedOnDevNull()
{
    Closed closed;
    closed.in = fillIfClosed(STDIN_FILENO, O_RDONLY);
    closed.out = fillIfClosed(STDOUT_FILENO, O_WRONLY);
    closed.err = fillIfClosed(STDERR_FILENO, O_WRONLY);
    return closed;
}

} // namespace StandardStreams
