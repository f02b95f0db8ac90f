// Descriptors and whole writes and reads on them (descriptors.hpp). The
// outputs written through them are put in place in place_output.cpp.

#include "descriptors.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>

namespace standin {

std::string errno_text() { return std::strerror(errno); }

FileSizeSignalIgnored::FileSizeSignalIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &saved_);
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
  ::sigaction(SIGXFSZ, &saved_, nullptr);
}

bool write_all(int fd, const char *data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

bool read_all(int fd, void *data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t got =
        ::read(fd, static_cast<char *>(data) + done, size - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

Pour pour(int in_fd, int out_fd) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in_fd, buffer, sizeof buffer);
    if (got == 0)
      return Pour::done;
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return Pour::read_failed;
    }
    if (!write_all(out_fd, buffer, static_cast<size_t>(got)))
      return Pour::write_failed;
  }
}

// Prints a helper's kept messages; there is nothing to say when that fails.
void print_file(const std::string &path, int out_fd) {
  const Descriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() >= 0)
    pour(in.get(), out_fd);
}

} // namespace standin
