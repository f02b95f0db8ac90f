// The stand-in's tie to its driver (driver_tie.hpp). The signal that the
// driver's end brings, and what it ends, are signals.cpp's.

#include "driver_tie.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace standin {

namespace {

// Set once by tie_to_driver, before `tied`, and read by signal handlers.
pid_t driver_pid = 0;
unsigned long long driver_start = 0;
int driver_fd = -1;    // a pidfd of the driver; -1 without one
char stat_path[40]{};  // /proc/ID/stat of the driver
int parent_signal = 0; // what the watch sends
volatile sig_atomic_t tied = 0;

// The digits of `text` as a number; false for anything else.
bool number_in(std::string_view text, unsigned long long &value) {
  if (text.empty() || text.size() > 19)
    return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  return true;
}

// The driver's start time as /proc gives it now (open and read only, for
// a signal handler); 0 when it is gone or unreadable.
unsigned long long start_time_now() {
  const int fd = ::open(stat_path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  char text[1024];
  const ssize_t got = ::read(fd, text, sizeof text);
  ::close(fd);
  return got > 0 ? start_time_in({text, static_cast<size_t>(got)}) : 0;
}

// The watch of a driver that is not the stand-in's parent: its end brings
// no parent-death signal while the wrapper in between lives on.
extern "C" void *watch_driver(void *) {
  pollfd ended{driver_fd, POLLIN, 0};
  while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
  }
  ::kill(::getpid(), parent_signal);
  return nullptr;
}

// Every signal stays the main thread's: the watch takes none.
void start_watch() {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_t watch;
  if (::pthread_create(&watch, nullptr, watch_driver, nullptr) == 0)
    ::pthread_detach(watch);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

DriverName driver_named(const char *value) {
  if (value == nullptr)
    return {};
  const std::string_view text(value);
  const auto colon = text.find(':');
  unsigned long long pid = 0;
  unsigned long long start = 0;
  if (colon == std::string_view::npos ||
      !number_in(text.substr(0, colon), pid) ||
      !number_in(text.substr(colon + 1), start) || pid <= 1 || pid > INT32_MAX)
    return {};
  return {static_cast<pid_t>(pid), start};
}

// The process's name (field 2) stands in parentheses and may hold any
// bytes, ") " too: the fields after it follow the last ')'.
unsigned long long start_time_in(std::string_view stat) {
  const auto name_end = stat.rfind(')');
  if (name_end == std::string_view::npos)
    return 0;
  std::string_view rest = stat.substr(name_end + 1);
  for (int field = 3; field <= 22; ++field) {
    if (rest.empty() || rest.front() != ' ')
      return 0;
    rest.remove_prefix(1);
    const auto end = rest.find(' ');
    if (end == std::string_view::npos)
      return 0; // the field is cut short, or the last
    const std::string_view value = rest.substr(0, end);
    rest.remove_prefix(end);
    if (field == 3 && (value == "Z" || value == "X"))
      return 0;
    unsigned long long start = 0;
    if (field == 22)
      return number_in(value, start) ? start : 0;
  }
  return 0;
}

bool tie_to_driver(DriverName driver, int sig) {
  if (driver.pid == 0)
    return true;
  std::snprintf(stat_path, sizeof stat_path, "/proc/%d/stat",
                static_cast<int>(driver.pid));
  driver_pid = driver.pid;
  driver_start = driver.start;
  parent_signal = sig;
  driver_fd = static_cast<int>(::syscall(SYS_pidfd_open, driver.pid, 0));
  if (driver_fd < 0 && errno == ESRCH)
    return false;
  // The id may be another process's by now; the pidfd is the driver's when
  // the process under the id started when the driver did.
  if (driver.start != 0 && start_time_now() != driver.start)
    return false;
  tied = 1;
  ::prctl(PR_SET_PDEATHSIG, sig);
  if (driver_gone())
    return false; // it died before the signal was asked for
  if (::getppid() != driver.pid && driver_fd >= 0)
    start_watch();
  return true;
}

bool driver_gone() {
  if (tied == 0)
    return false;
  if (driver_fd >= 0) {
    pollfd ended{driver_fd, POLLIN, 0};
    return ::poll(&ended, 1, 0) == 1;
  }
  if (driver_start != 0)
    return start_time_now() != driver_start;
  return ::kill(driver_pid, 0) < 0 && errno == ESRCH;
}

} // namespace standin
