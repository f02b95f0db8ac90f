// The tools' output bound for the diagnostics file: a pipe for each child
// that writes it, read while the driver waits, and the handing on of what
// was read through the engine. The children are started on the pipes by
// spawn.cpp; the waits that read them are orderly_exit.cpp's.

#include "driver/run/tool_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diag/diag.h"
#include "driver/base/drvmsg.h"
#include "driver/run/signal_record.h"

namespace {

std::optional<std::string> diag_file;

// A descriptor of the driver's own, closed when its owner goes.
class owned_fd {
 public:
  owned_fd() = default;
  explicit owned_fd(int fd) : fd_(fd) {}
  owned_fd(owned_fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  owned_fd &operator=(owned_fd &&other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  owned_fd(const owned_fd &) = delete;
  owned_fd &operator=(const owned_fd &) = delete;
  ~owned_fd() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct relay {
  pid_t pid = 0;       // 0 until the child is started
  owned_fd read_end;   // closed once the pipe's end has come
  owned_fd write_end;  // the child's, closed in the driver once it runs
  bool whole = false;  // a parallel job's text, kept until it is reaped
  std::string text;    // read and not yet handed on
};
std::vector<relay> relays;  // in the order the children were started

// Moved above descriptors 0 to 2 (a driver started with one closed gets it
// for a pipe), where the child's redirections could overwrite it.
int above_standard_streams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

// Whole lines of a foreground tool's text go on as they come: after a
// fallback to standard error the text there starts at a line start.
void hand_on_lines(relay &r) {
  if (r.whole) return;
  const size_t end = r.text.rfind('\n');
  if (end == std::string::npos) return;
  DIAG_Write_Text(r.text.data(), end + 1);
  r.text.erase(0, end + 1);
}

// Reads once from the pipe; its end (or a failure other than "no data
// yet") closes it. Returns whether anything came.
bool read_some(relay &r) {
  char buffer[1 << 16];
  const ssize_t n = read(r.read_end.get(), buffer, sizeof buffer);
  if (n > 0) {
    r.text.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) r.read_end.reset();
  return false;
}

// The child has ended, so all it wrote is in the pipe: read up to the end,
// or until it is empty should a helper of the child still hold it open.
void drain(relay &r) {
  r.write_end.reset();
  while (r.read_end.get() >= 0) {
    if (read_some(r)) continue;
    if (errno != EINTR) break;
  }
}

// Taken off the list before it is handed on: an exit while it is under way
// hands on only the others.
void hand_on_entry(std::vector<relay>::iterator entry) {
  relay r = std::move(*entry);
  relays.erase(entry);
  drain(r);
  if (!r.text.empty()) DIAG_Write_Text(r.text.data(), r.text.size());
}

// The started children's pipes still open: each one's end frees a
// descriptor.
size_t pipes_open() {
  size_t open = 0;
  for (const relay &r : relays) open += r.pid != 0 && r.read_end.get() >= 0;
  return open;
}

// Out of descriptors, the run takes fewer jobs at once: it reads the
// running jobs' pipes until one of them ends. Returns false when there is
// none to wait for. A signal meanwhile ends the run.
bool wait_for_a_pipe_end() {
  const size_t open = pipes_open();
  if (open == 0) return false;
  const wait_end end = wait_taking_signals(
      false, pending_signal, [open] { return pipes_open() < open; },
      [] { wait_reading_tool_output(-1); });
  if (end == wait_end::signal) end_run(1);  // the exit acts on the signal
  return true;
}

// Reported as the driver's other errors are, into the diagnostics file
// while it takes them: the reason is told where the user looks.
int relay_not_made() {
  const int cause = errno;
  error(msg::tool_pipe_not_made, std::strerror(cause));
  errno = cause;
  return -1;
}

}  // namespace

void set_tools_diag_file(const char *name) {
  diag_file = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

bool is_tools_diag_file(const char *path) {
  return diag_file.has_value() && path != nullptr && *diag_file == path;
}

int open_tool_relay() {
  int ends[2];
  while (pipe2(ends, O_CLOEXEC) != 0) {
    const bool out_of_descriptors = errno == EMFILE || errno == ENFILE;
    if (!out_of_descriptors || !wait_for_a_pipe_end()) return relay_not_made();
  }
  relay r;
  r.read_end.reset(above_standard_streams(ends[0]));
  r.write_end.reset(above_standard_streams(ends[1]));
  if (r.read_end.get() < 0 || r.write_end.get() < 0) return relay_not_made();
  // Read only when poll finds data, and drained to "empty" after the reap.
  if (fcntl(r.read_end.get(), F_SETFL, O_NONBLOCK) != 0) return relay_not_made();
  relays.push_back(std::move(r));
  return relays.back().write_end.get();
}

void note_tool_relay(pid_t pid, bool whole) {
  relay &r = relays.back();
  r.pid = pid;
  r.whole = whole;
  r.write_end.reset();
}

void wait_reading_tool_output(int timeout_ms) {
  std::vector<pollfd> fds;
  std::vector<relay *> read;
  for (relay &r : relays) {
    if (r.read_end.get() < 0 || r.pid == 0) continue;
    fds.push_back({r.read_end.get(), POLLIN, 0});
    read.push_back(&r);
  }
  if (poll_taking_signals(fds.data(), fds.size(), timeout_ms, true) <= 0) return;
  for (size_t i = 0; i < read.size(); i++) {
    if (fds[i].revents == 0) continue;
    if (read_some(*read[i])) hand_on_lines(*read[i]);
  }
}

void hand_on_tool_output(pid_t pid) {
  for (auto entry = relays.begin(); entry != relays.end(); ++entry) {
    if (entry->pid != pid) continue;
    hand_on_entry(entry);
    return;
  }
}

void hand_on_all_tool_output() {
  while (!relays.empty()) hand_on_entry(relays.begin());
}
