// The stand-in's tie to its driver (driver_tie.hpp). The signal that the
// driver's end brings, and what it ends, are signals.cpp's.

#include "driver_tie.hpp"

#include "util/proc_stat.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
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

// The watch of a driver that is not the stand-in's parent: its end brings
// no parent-death signal while the wrapper in between lives on.
extern "C" void *watch_driver(void *) {
  pollfd ended{driver_fd, POLLIN, 0};
  while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
  }
  ::kill(::getpid(), parent_signal);
  return nullptr;
}

// What the stat file under the driver's id says of its process.
enum class start_seen {
  the_drivers, // it started when the driver did
  another,     // another process holds the id, or none does
  unknown,     // no start time to compare, or no file to read it from
};

start_seen process_under_driver_id() {
  if (driver_start == 0)
    return start_seen::unknown;
  unsigned long long start = 0;
  const int failed = read_start_time(stat_path, start);
  if (failed == ENOENT || failed == ESRCH)
    return start_seen::another;
  if (failed != 0)
    return start_seen::unknown;
  return start == driver_start ? start_seen::the_drivers : start_seen::another;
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

bool tie_to_driver(driver_name driver, int sig) {
  if (driver.pid == 0)
    return true;
  std::snprintf(stat_path, sizeof stat_path, "/proc/%d/stat",
                static_cast<int>(driver.pid));
  driver_pid = driver.pid;
  // Where /proc is another namespace's, /proc/ID/stat is another process's.
  driver_start = own_start_time() != 0 ? driver.start : 0;
  parent_signal = sig;
  driver_fd = static_cast<int>(::syscall(SYS_pidfd_open, driver.pid, 0));
  if (driver_fd < 0 && errno == ESRCH)
    return false;
  // The id may be another process's by now; the pidfd is the driver's when
  // the process under the id started when the driver did.
  if (process_under_driver_id() == start_seen::another)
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
  switch (process_under_driver_id()) {
  case start_seen::the_drivers:
    return false;
  case start_seen::another:
    return true;
  case start_seen::unknown:
    break;
  }
  return ::kill(driver_pid, 0) < 0 && errno == ESRCH;
}

} // namespace standin
