// The bodies of the stand-ins' shared services (toolkit.hpp): a helper run
// in its own process group with signals passed on, response files for long
// commands, the private scratch directory, and the word and file helpers.
// README.md describes the tools that use them.

#include "toolkit.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace standin {

namespace {

// Owns a file descriptor for the lifetime of a scope.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }

private:
  int fd_;
};

std::string errno_text() { return std::strerror(errno); }

// A stand-in is one tool to the driver, as the real one is a single
// process: a helper runs in a process group of its own, every signal that
// ends a run (interrupt, termination, hang-up, quit, broken pipe) is passed
// on to that whole group (gfortran's compiler and assembler included), and
// the stand-in then ends by the first of them once every helper is gone.
// A signal ignored when the stand-in started (a background job's
// interrupt) stays ignored, by the helpers too.
constexpr int passed_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
sigset_t routed_signals; // those of them that reach pass_on
volatile sig_atomic_t helper_group = 0;
volatile sig_atomic_t signal_received = 0;

// The routed signals are blocked while it runs (sa_mask), so the first one
// to come is the one recorded.
extern "C" void pass_on(int sig) {
  const int saved_errno = errno;
  if (signal_received == 0)
    signal_received = sig;
  if (helper_group > 0)
    ::kill(-helper_group, sig);
  errno = saved_errno;
}

std::vector<std::string> &live_temp_files();
std::string &live_scratch_dir();
[[noreturn]] void end_by_signal(int sig);

// A signal that came while no helper ran ends the stand-in when it would
// otherwise end with a status: the run was cut short, whatever it wrote.
void end_if_signalled() {
  if (signal_received != 0)
    end_by_signal(signal_received);
}

void pass_signals_on() {
  static bool routed = false;
  if (routed)
    return;
  routed = true;
  // Orphans of the helpers become this process's children, so that none
  // outlives the stand-in when it ends by a signal.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction sa {};
  sa.sa_handler = pass_on;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : passed_signals)
    sigaddset(&sa.sa_mask, sig);
  sigemptyset(&routed_signals);
  for (int sig : passed_signals) {
    struct sigaction inherited {};
    if (::sigaction(sig, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
      continue;
    if (::sigaction(sig, &sa, nullptr) == 0)
      sigaddset(&routed_signals, sig);
  }
  // Made before the exit hook is registered, so they are still there
  // when it runs.
  live_temp_files();
  live_scratch_dir();
  std::atexit(end_if_signalled);
}

// Waits for every helper's helper too: gfortran ends without waiting for
// the compiler it started, which this process then reaps as a subreaper.
void reap_every_child() {
  for (;;) {
    if (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR)
      continue;
    return;
  }
}

void remove_scratch_dir();

[[noreturn]] void end_by_signal(int sig) {
  reap_every_child();
  remove_scratch_dir();
  for (const std::string &path : live_temp_files())
    ::unlink(path.c_str());
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

// Writes all of `size` bytes to fd; false with errno set when it cannot.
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

// Above this many bytes of arguments a helper gets its words through a
// response file: far below the kernel's limit on an exec's arguments and
// environment (2 MiB with the usual stack) and below the largest single
// word it takes (128 KiB). Shorter commands stay on the command line.
constexpr size_t response_file_threshold = 64 * 1024;

size_t argument_bytes(const Words &argv) {
  size_t bytes = 0;
  for (const auto &word : argv)
    bytes += word.size() + 1 + sizeof(char *);
  return bytes;
}

// A word as the GNU tools read it back from "@file": they split at white
// space and take quotes and backslashes as quoting, so each of those is
// escaped by a backslash; an empty word is a pair of quotes.
std::string response_file_word(std::string_view word) {
  if (word.empty())
    return "\"\"";
  std::string escaped;
  escaped.reserve(word.size() + 1);
  for (const char c : word) {
    if (std::string_view(" \t\n\v\f\r'\"\\").find(c) != std::string_view::npos)
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The private temporary files alive now: a stand-in that ends by a signal
// runs no destructor, so it removes them itself first.
std::vector<std::string> &live_temp_files() {
  static std::vector<std::string> files;
  return files;
}

// Writes every word after the program's name into `file`; reports a failure.
bool write_response_file(std::string_view tool, const TempFile &file, const Words &argv) {
  std::string text;
  for (size_t i = 1; i < argv.size(); ++i)
    text += response_file_word(argv[i]) + "\n";
  // A write past the file-size limit fails and is reported here rather
  // than ending the stand-in by SIGXFSZ with the file left behind.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &saved);
  Descriptor fd(::open(file.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  const bool written = fd.get() >= 0 && write_all(fd.get(), text.data(), text.size());
  const int write_errno = errno;
  ::sigaction(SIGXFSZ, &saved, nullptr);
  if (!written)
    report(tool, "cannot write response file '" + file.path() + "': " + std::strerror(write_errno));
  return written;
}

// $TMPDIR, or /tmp when that is unset.
std::string temp_dir() {
  const char *tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

// The helpers' own temporary files (gfortran's assembly files among them)
// go into a private directory: a helper that a signal ends can leave one,
// or make one after its own driver has removed what it knew of, and the
// stand-in removes the directory whole once every helper is gone.
std::string &live_scratch_dir() {
  static std::string dir;
  return dir;
}

void remove_scratch_dir() {
  std::string &dir = live_scratch_dir();
  if (dir.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  dir.clear();
}

// The directory of one helper's run; without one (TMPDIR not writable)
// the helper uses TMPDIR as it finds it.
class ScratchDir {
public:
  explicit ScratchDir(std::string_view tool) {
    std::string name = temp_dir() + "/" + std::string(tool) + "XXXXXX";
    if (::mkdtemp(name.data()) != nullptr)
      live_scratch_dir() = name;
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  ~ScratchDir() { remove_scratch_dir(); }
};

// The stand-in's environment with TMPDIR naming the scratch directory.
Words helper_environment() {
  Words env;
  for (char **entry = environ; *entry != nullptr; ++entry)
    if (!starts_with(*entry, "TMPDIR=") || live_scratch_dir().empty())
      env.emplace_back(*entry);
  if (!live_scratch_dir().empty())
    env.push_back("TMPDIR=" + live_scratch_dir());
  return env;
}

std::vector<char *> pointers_to(const Words &words) {
  std::vector<char *> pointers;
  pointers.reserve(words.size() + 1);
  for (const auto &word : words)
    pointers.push_back(const_cast<char *>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The child's side of `run`: it takes the default actions back before the
// signals held across the fork are let through, so one that came meanwhile
// ends it as it would end the helper; then exec, and on failure hand errno
// back.
[[noreturn]] void exec_child(const std::vector<char *> &args, const std::vector<char *> &env,
                             int exec_error_fd, const sigset_t &mask) {
  ::setpgid(0, 0);
  for (int sig : passed_signals)
    if (sigismember(&routed_signals, sig) == 1)
      ::signal(sig, SIG_DFL);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::execvpe(args[0], args.data(), env.data());
  const int error = errno;
  [[maybe_unused]] const auto ignored = ::write(exec_error_fd, &error, sizeof error);
  ::_exit(127);
}

// Holds the passed signals back while the helper and its group are made,
// so that none can find the group unmade or the helper still running the
// stand-in's handler; one that came meanwhile reaches the group once they
// are let through. A signal that came before ends the stand-in instead.
pid_t start_helper(const std::vector<char *> &args, const std::vector<char *> &env,
                   int exec_error_fd) {
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &routed_signals, &previous);
  if (signal_received != 0)
    end_by_signal(signal_received);
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = ::fork();
  if (pid == 0)
    exec_child(args, env, exec_error_fd, previous);
  const int fork_errno = errno;
  if (pid > 0) {
    ::setpgid(pid, pid); // also here: the child may not have run yet
    helper_group = pid;
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = fork_errno;
  return pid;
}

// Waits for the helper to end and reaps it; false with errno set when it
// is lost. Until it is reaped its id stays its own, so a signal passed on
// meanwhile reaches its group and no other.
bool wait_for_helper(pid_t pid, int &status) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0)
    if (errno != EINTR)
      break;
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &routed_signals, &previous);
  helper_group = 0;
  pid_t reaped;
  do
    reaped = ::waitpid(pid, &status, 0);
  while (reaped < 0 && errno == EINTR);
  const int wait_errno = errno;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = wait_errno;
  return reaped == pid;
}

} // namespace

TempFile::TempFile(std::string_view tool, std::string_view suffix) {
  // A signal from here on is passed on and the file removed, also before
  // the first helper runs.
  pass_signals_on();
  const std::string dir = temp_dir();
  std::string name = dir + "/" + std::string(tool) + "XXXXXX" + std::string(suffix);
  Descriptor fd(::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
  if (fd.get() < 0) {
    report(tool, "cannot create a temporary file in '" + dir + "': " + errno_text());
    return;
  }
  path_ = name;
  live_temp_files().push_back(path_);
}

TempFile::~TempFile() {
  if (path_.empty())
    return;
  ::unlink(path_.c_str());
  std::erase(live_temp_files(), path_);
}

void report(std::string_view tool, std::string_view message) {
  std::cerr << tool << ": " << message << '\n';
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::string> value_after(std::string_view word,
                                       std::string_view prefix) {
  if (!starts_with(word, prefix))
    return std::nullopt;
  return std::string(word.substr(prefix.size()));
}

std::string_view suffix_of(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0)
    return {};
  return base.substr(dot + 1);
}

std::optional<Words> read_words(std::string_view tool, int argc, char **argv) {
  Words words;
  if (argc == 2 && argv[1][0] == '@') {
    const std::string path = argv[1] + 1;
    std::ifstream in(path);
    if (!in) {
      report(tool, "cannot read argument file '" + path + "': " + errno_text());
      return std::nullopt;
    }
    for (std::string line; std::getline(in, line);)
      if (!line.empty())
        words.push_back(line);
    return words;
  }
  for (int i = 1; i < argc; ++i)
    words.emplace_back(argv[i]);
  return words;
}

RunResult run(std::string_view tool, const Words &argv) {
  RunResult result;
  if (argv.empty())
    return result;
  // Before the response file is made: a signal meanwhile must find the
  // handler that lets the file be removed.
  pass_signals_on();
  std::optional<TempFile> response_file;
  Words long_command;
  if (argument_bytes(argv) > response_file_threshold) {
    response_file.emplace(tool);
    if (!response_file->made() || !write_response_file(tool, *response_file, argv))
      return result;
    long_command = {argv.front(), "@" + response_file->path()};
  }
  const Words &command = long_command.empty() ? argv : long_command;
  const ScratchDir scratch(tool);
  const Words env = helper_environment();
  const std::vector<char *> args = pointers_to(command);
  const std::vector<char *> env_pointers = pointers_to(env);

  // A close-on-exec pipe tells the parent whether the program started: it
  // closes unread on success and carries errno when exec fails.
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  Descriptor exec_error_in(pipe_fds[0]);
  std::optional<Descriptor> exec_error_out(std::in_place, pipe_fds[1]);

  const pid_t pid = start_helper(args, env_pointers, pipe_fds[1]);
  if (pid < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  exec_error_out.reset();

  int exec_errno = 0;
  ssize_t got;
  do
    got = ::read(exec_error_in.get(), &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);

  int status = 0;
  if (!wait_for_helper(pid, status)) {
    report(tool, "lost '" + argv[0] + "': " + errno_text());
    return result;
  }
  if (signal_received != 0)
    end_by_signal(signal_received);
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    report(tool, "cannot run '" + argv[0] + "': " + std::strerror(exec_errno));
    return result;
  }
  if (WIFSIGNALED(status)) {
    result.end = RunResult::End::signalled;
    result.code = WTERMSIG(status);
  } else {
    result.end = RunResult::End::exited;
    result.code = WEXITSTATUS(status);
  }
  return result;
}

bool write_file(std::string_view tool, const std::string &path,
                std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out)
    out << text;
  if (!out || !out.flush()) {
    report(tool, "cannot write '" + path + "': " + errno_text());
    return false;
  }
  return true;
}

bool copy_stream(std::string_view tool, const std::string &from,
                 const std::string &to) {
  const bool from_stdin = from == "-";
  const bool to_stdout = to.empty();
  Descriptor in(from_stdin ? -1 : ::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from_stdin && in.get() < 0) {
    report(tool, "cannot read '" + from + "': " + errno_text());
    return false;
  }
  Descriptor out(to_stdout ? -1
                           : ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!to_stdout && out.get() < 0) {
    report(tool, "cannot write '" + to + "': " + errno_text());
    return false;
  }
  const int in_fd = from_stdin ? STDIN_FILENO : in.get();
  const int out_fd = to_stdout ? STDOUT_FILENO : out.get();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in_fd, buffer, sizeof buffer);
    if (got == 0)
      return true;
    if (got < 0) {
      if (errno == EINTR)
        continue;
      report(tool, "cannot read '" + from + "': " + errno_text());
      return false;
    }
    if (!write_all(out_fd, buffer, static_cast<size_t>(got))) {
      report(tool, "cannot write '" + (to_stdout ? std::string("standard output") : to) +
                       "': " + errno_text());
      return false;
    }
  }
}

} // namespace standin
