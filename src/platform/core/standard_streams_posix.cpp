#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/core/standard_streams.h"

int FillClosedStandardStreams() {
    int closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        closed |= 1 << fd;
        // The lowest free number: the lower ones are open by now.
        const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            close(opened);
        }
    }
    return closed;
}
