// The keeper of a helper's run and the helper's tree below it
// (keeper.hpp). The stand-in's side of the run is run.cpp, the signals it
// passes on are signals.cpp's, the notes of the output being placed
// part_notes.cpp's.

#include "keeper.hpp"

#include "descriptors.hpp"
#include "part_notes.hpp"
#include "run_files.hpp"
#include "signals.hpp"
#include "util/part_note.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace standin {

// Each helper runs under a keeper, a fork of the stand-in that is the
// helper's parent and the reaper of what the helper leaves: gcc's drivers
// do not wait for their compilers when a signal ends them. The keeper
// passes on the signals it gets, ends what the helper leaves once the
// helper has ended, and hands the helper's end back through a pipe. A
// stand-in that dies without a word (SIGKILL, a crash) tells its keeper by
// the parent-death signal, and the keeper ends the helper's whole tree and
// removes the run's files before it ends itself; a stand-in whose driver
// is gone passes the signal on, and the keeper kills the helper at once. A
// helper whose keeper dies is killed by its own parent-death signal.

namespace {

// The helper's side: it ends with its keeper (one that died before the
// death signal was set is found by the parent's id), takes the default
// actions back before the signals held across the forks are let through,
// so one that came meanwhile ends it as it would end the helper; then
// exec, and on failure hand errno back.
[[noreturn]] void exec_child(const Launch &launch, int exec_error_fd,
                             pid_t keeper, const sigset_t &mask) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != keeper)
    ::_exit(127);
  if (launch.error_fd == STDERR_FILENO)
    ::fcntl(STDERR_FILENO, F_SETFD, 0);
  else if (launch.error_fd >= 0)
    ::dup2(launch.error_fd, STDERR_FILENO);
  for (int sig : passed_signals)
    if (sigismember(&routed_signals, sig) == 1)
      ::signal(sig, SIG_DFL);
  ::signal(parent_gone, parent_gone_ignored ? SIG_IGN : SIG_DFL);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::execvpe(launch.args[0], launch.args.data(), launch.env.data());
  const int error = errno;
  [[maybe_unused]] const auto ignored =
      ::write(exec_error_fd, &error, sizeof error);
  ::_exit(127);
}

// The keeper's children now.
std::vector<pid_t> own_children() {
  std::ifstream in("/proc/self/task/" + std::to_string(::getpid()) +
                   "/children");
  std::vector<pid_t> pids;
  for (pid_t pid; in >> pid;)
    pids.push_back(pid);
  return pids;
}

// Kills and reaps every child of the keeper, and each orphan that comes to
// it meanwhile, until none is left. A child's id stays its own until the
// keeper reaps it, so no kill here can reach another process.
void end_every_child() {
  for (;;) {
    for (const pid_t pid : own_children())
      ::kill(pid, SIGKILL);
    if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD)
      return;
  }
}

// The stand-in has died without a word: nothing of its run may go on.
[[noreturn]] void end_abandoned_run() {
  end_every_child();
  remove_run_files();
  ::_exit(0);
}

// Starts the helper below the keeper; its id, or -1 with `end` saying why.
pid_t start_helper(const Launch &launch, const sigset_t &mask, HelperEnd &end) {
  // A close-on-exec pipe tells whether the program started: it closes
  // unread on success and carries errno when exec fails.
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) < 0) {
    end.fork_errno = errno;
    return -1;
  }
  const Descriptor exec_error_in(pipe_fds[0]);
  std::optional<Descriptor> exec_error_out(std::in_place, pipe_fds[1]);
  const pid_t keeper = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
    exec_child(launch, pipe_fds[1], keeper, mask);
  if (pid < 0) {
    end.fork_errno = errno;
    return -1;
  }
  exec_error_out.reset();
  int exec_errno = 0;
  ssize_t got;
  do
    got = ::read(exec_error_in.get(), &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof exec_errno))
    end.exec_errno = exec_errno;
  return pid;
}

// Waits for the helper, passing on every signal of `waited` that comes
// meanwhile; once the helper has ended, what it left is ended too. Its wait
// status.
int watch_helper(pid_t helper, pid_t stand_in, const sigset_t &waited) {
  for (;;) {
    siginfo_t info{};
    const int sig = ::sigwaitinfo(&waited, &info);
    if (sig == parent_gone) {
      if (::getppid() != stand_in)
        end_abandoned_run();
      // The stand-in's driver is gone: the helper is killed, as the tool
      // it stands for would be.
      if (info.si_code == SI_USER && info.si_pid == stand_in)
        ::kill(helper, SIGKILL);
    } else if (sig == SIGCHLD) {
      int status = 0;
      for (pid_t got; (got = ::waitpid(-1, &status, WNOHANG)) > 0;)
        if (got == helper) {
          end_every_child();
          return status;
        }
    } else if (sig > 0) {
      ::kill(helper, sig);
    }
  }
}

} // namespace

// Whether the helper made an output that the stand-in now puts in place,
// the keeper standing by meanwhile: the same answer on both sides.
bool output_follows(const Launch &launch, const HelperEnd &end) {
  return launch.notes_in >= 0 && end.fork_errno == 0 && end.exec_errno == 0 &&
         WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
}

namespace {

// The keeper's stand-by while the stand-in puts the helper's output in
// place (a large object takes a while): the stand-in names each part it
// makes (before and after it makes it), and says when it is done and its
// run's files are gone. A stand-in that dies meanwhile (SIGKILL) closes the
// socket unsaid, and the keeper removes the part it named, if it is still
// that file, and the run's scratch directory and files.
[[noreturn]] void stand_by_placing(int notes_in) {
  std::string part;
  PartNote noted{};
  for (PartNote note{}; read_note(notes_in, note, part);) {
    if (note.kind == PartNote::Kind::done)
      ::_exit(0);
    noted = note;
  }
  struct stat found {};
  if (!part.empty() && ::lstat(part.c_str(), &found) == 0 &&
      is_noted_part(
          {part, noted.kind == PartNote::Kind::part, noted.dev, noted.ino},
          found))
    ::unlink(part.c_str());
  remove_run_files();
  ::_exit(0);
}

// The keeper: the passed signals came blocked from the stand-in and stay
// so, to be taken by watch_helper; `mask` is the stand-in's signal mask
// before, which the helper gets back.
[[noreturn]] void keep_helper(const Launch &launch, pid_t stand_in, int end_fd,
                              const sigset_t &mask) {
  sigset_t waited = routed_signals;
  sigaddset(&waited, SIGCHLD);
  sigaddset(&waited, parent_gone);
  ::sigprocmask(SIG_BLOCK, &waited, nullptr);
  ::prctl(PR_SET_PDEATHSIG, parent_gone);
  if (::getppid() != stand_in)
    end_abandoned_run();
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  ::signal(SIGCHLD, SIG_DFL); // an inherited "ignore" would reap the helper
  if (launch.notes_out >= 0)
    ::close(launch.notes_out); // the stand-in's end: its death closes it
  HelperEnd end;
  const pid_t helper = start_helper(launch, mask, end);
  if (helper > 0)
    end.status = watch_helper(helper, stand_in, waited);
  [[maybe_unused]] const bool told =
      write_all(end_fd, reinterpret_cast<const char *>(&end), sizeof end);
  if (output_follows(launch, end))
    stand_by_placing(launch.notes_in);
  ::_exit(0);
}

} // namespace

// Holds the passed signals back while the keeper is made, so that none can
// find it unmade or still running the stand-in's handler; one that came
// meanwhile reaches it once they are let through, and it passes that on to
// the helper. A signal that came before ends the stand-in instead.
pid_t start_keeper(const Launch &launch, int end_fd) {
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &routed_signals, &previous);
  if (signal_received != 0)
    end_by_signal(signal_received);
  std::cout.flush();
  std::cerr.flush();
  const pid_t stand_in = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
    keep_helper(launch, stand_in, end_fd, previous);
  const int fork_errno = errno;
  if (pid > 0)
    keeper_pid = pid;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = fork_errno;
  return pid;
}

// Waits for the keeper to end and reaps it; false with errno set when it
// is lost. Until it is reaped its id stays its own, so a signal passed on
// meanwhile reaches it and no other process.
bool wait_for_keeper(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0)
    if (errno != EINTR)
      break;
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &routed_signals, &previous);
  keeper_pid = 0;
  pid_t reaped;
  do
    reaped = ::waitpid(pid, nullptr, 0);
  while (reaped < 0 && errno == EINTR);
  const int wait_errno = errno;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = wait_errno;
  return reaped == pid;
}

} // namespace standin
