// A new file under a name of its own (new_file.h).
#include "util/new_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

constexpr size_t kDrawn = 6;

// Fills the last kDrawn characters of `path` with letters and digits of a
// random draw; false when the system gives no random bytes.
bool draw_name(std::string &path) {
  static constexpr std::string_view letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[kDrawn];
  if (path.size() < kDrawn) {
    errno = EINVAL;
    return false;
  }
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
  for (size_t i = 0; i < kDrawn; i++)
    path[path.size() - kDrawn + i] = letters[bytes[i] % letters.size()];
  return true;
}

}  // namespace

int make_new_file(std::string &path, void (*before_open)(const std::string &)) {
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!draw_name(path)) return -1;
    if (before_open != nullptr) before_open(path);
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
