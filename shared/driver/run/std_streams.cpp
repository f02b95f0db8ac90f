// Opens /dev/null on whichever of descriptors 0 to 2 is closed. main calls
// it first thing, before any file is opened.

#include "driver/run/std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void open_closed_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: fd itself, as those below it are open.
    int f = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (f < 0 || f == fd) continue;
    dup2(f, fd);
    close(f);
  }
}
