// Keeping a file under the user's fixed name: made whole beside it and
// renamed into place, and the planned copies of temporaries that wait for
// their steps. The argument files come from runtool.cpp, the intermediates
// from the pipeline; the rules are in kept_files.h.

#include "driver/files/kept_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "util/new_file.h"

namespace {

// The temporaries whose kept copies wait for their steps.
std::vector<std::pair<std::string, std::string>> plans;

bool is_symbolic_link(const char *name) {
  struct stat st;
  return lstat(name, &st) == 0 && S_ISLNK(st.st_mode);
}

// A signal is acted on at the driver's next wait, fork or exit; a write it
// interrupts goes on.
bool write_all(int fd, const char *data, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;  // no progress and no cause named
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool copy_into(int fd, const char *from) {
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!write_all(fd, buffer, static_cast<size_t>(got))) {
      ok = false;
      break;
    }
  }
  close(in);
  return ok;
}

// The part: a short name of its own in the kept name's directory, so that
// it fits wherever the kept name does, however long that one is.
std::string part_template(const char *name) {
  const char *slash = std::strrchr(name, '/');
  std::string part = slash == nullptr ? std::string() : std::string(name, slash + 1);
  return part + ".tulvoXXXXXX";
}

// Makes the file whole beside `name` under a name of its own, then renames
// it into place; the part never outlives a failure, and errno keeps the
// cause of one.
template <typename Fill> kept_result keep_with(const char *name, Fill fill) {
  if (is_symbolic_link(name)) {
    errno = ELOOP;
    return kept_result::is_link;
  }
  std::string part = part_template(name);
  // Made as a new file is made (make_new_file), so that a kept file has
  // the access of the compiler's own outputs beside it.
  const int fd = make_new_file(part);
  if (fd < 0) return kept_result::not_opened;
  bool ok = fill(fd);
  int cause = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (ok && rename(part.c_str(), name) == 0) return kept_result::placed;
  if (ok) cause = errno;
  unlink(part.c_str());
  errno = cause;
  return kept_result::not_written;
}

}  // namespace

kept_result keep_text(const char *name, std::string_view text) {
  return keep_with(name, [text](int fd) { return write_all(fd, text.data(), text.size()); });
}

kept_result keep_copy(const char *name, const char *from) {
  return keep_with(name, [from](int fd) { return copy_into(fd, from); });
}

void plan_kept_copy(const char *temp, const char *kept) { plans.emplace_back(temp, kept); }

const char *kept_copy_of(const char *temp) {
  if (temp == nullptr) return nullptr;
  for (const auto &[from, to] : plans)
    if (from == temp) return to.c_str();
  return nullptr;
}

void place_kept_copy(const char *temp) {
  if (temp == nullptr) return;
  auto plan = plans.begin();
  while (plan != plans.end() && plan->first != temp) ++plan;
  if (plan == plans.end()) return;
  const std::string from = std::move(plan->first), to = std::move(plan->second);
  plans.erase(plan);
  if (echo_level::echoes(drv_trace_level))
    std::fprintf(stderr, "cp %s %s\n\n", from.c_str(), to.c_str());
  if (!echo_level::runs(drv_trace_level)) return;
  const kept_result result = keep_copy(to.c_str(), from.c_str());
  if (result == kept_result::placed) return;
  const int cause = errno;
  if (result == kept_result::is_link) {
    error(msg::kept_intermediate_is_link1, to.c_str());
  } else {
    error(msg::file_not_writable, to.c_str());
    remark(msg::file_not_written_cause, to.c_str(), std::strerror(cause));
  }
  driver_exit(1);
}
