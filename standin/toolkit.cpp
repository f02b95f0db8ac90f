#include "toolkit.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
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
// process: a helper runs in a process group of its own, an interrupt or
// termination of the stand-in is passed on to that whole group (gfortran's
// compiler and assembler included), and the stand-in then ends by the same
// signal once the helper is gone.
volatile sig_atomic_t helper_group = 0;
volatile sig_atomic_t signal_received = 0;

extern "C" void pass_on(int sig) {
  signal_received = sig;
  if (helper_group > 0)
    ::kill(-helper_group, sig);
}

void pass_signals_on() {
  struct sigaction sa {};
  sa.sa_handler = pass_on;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM})
    ::sigaction(sig, &sa, nullptr);
}

[[noreturn]] void end_by_signal(int sig) {
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  ::_exit(128 + sig);
}

// The child's side of `run`: exec, and on failure hand errno back.
[[noreturn]] void exec_child(const std::vector<char *> &args, int exec_error_fd) {
  ::setpgid(0, 0);
  ::execvp(args[0], args.data());
  const int error = errno;
  [[maybe_unused]] const auto ignored = ::write(exec_error_fd, &error, sizeof error);
  ::_exit(127);
}

} // namespace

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
  std::vector<char *> args;
  args.reserve(argv.size() + 1);
  for (const auto &word : argv)
    args.push_back(const_cast<char *>(word.c_str()));
  args.push_back(nullptr);

  // A close-on-exec pipe tells the parent whether the program started: it
  // closes unread on success and carries errno when exec fails.
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  Descriptor exec_error_in(pipe_fds[0]);
  std::optional<Descriptor> exec_error_out(std::in_place, pipe_fds[1]);

  std::cout.flush();
  std::cerr.flush();
  pass_signals_on();
  const pid_t pid = ::fork();
  if (pid < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  if (pid == 0)
    exec_child(args, pipe_fds[1]);
  ::setpgid(pid, pid); // also here: no signal may find the group unmade
  helper_group = pid;
  if (signal_received != 0)
    ::kill(-pid, signal_received);
  exec_error_out.reset();

  int exec_errno = 0;
  ssize_t got;
  do
    got = ::read(exec_error_in.get(), &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      report(tool, "lost '" + argv[0] + "': " + errno_text());
      return result;
    }
  }
  helper_group = 0;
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
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out_fd, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR)
          continue;
        report(tool, "cannot write '" + (to_stdout ? std::string("standard output") : to) +
                         "': " + errno_text());
        return false;
      }
      done += put;
    }
  }
}

} // namespace standin
