// The bodies of the stand-ins' shared services (toolkit.hpp): a helper run
// in the stand-in's job under a keeper that passes signals on and ends the
// helper's tree with the stand-in, its output and messages kept private
// until it has succeeded or failed, response files for long commands, the
// private scratch directory, and the word and file helpers. README.md
// describes the tools that use them.

#include "toolkit.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <linux/magic.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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

// A write past the file-size limit fails and is reported rather than
// ending the stand-in by SIGXFSZ with its file left behind.
class FileSizeSignalIgnored {
public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &saved_);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
  FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &saved_, nullptr); }

private:
  struct sigaction saved_ {};
};

// A stand-in is one tool to the driver, as the real one is a single
// process, and its helpers belong to its job as the compiler's own
// programs belong to gfortran's: they stay in the stand-in's process group,
// so that they write to its terminal, stop and continue with its job, and
// get what the terminal sends the group. Every signal that ends a run
// (interrupt, termination, hang-up, quit, broken pipe) that reaches the
// stand-in is passed on to the helper by process id, and the stand-in then
// ends by the first of them once every helper is gone. A signal ignored
// when the stand-in started (a background job's interrupt) stays ignored,
// by the helpers too.
constexpr int passed_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
sigset_t routed_signals; // those of them that reach pass_on, and parent_gone
volatile sig_atomic_t keeper_pid = 0;
volatile sig_atomic_t signal_received = 0;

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
//
// A process of the run whose parent is gone ends with it: the stand-in
// when its driver dies, however it died (SIGKILL, a crash), and a keeper
// when its stand-in does. Each learns of it by this parent-death signal,
// checked against the parent's id, since the signal also comes when a
// thread of the parent ends, or from anyone at all.
constexpr int parent_gone = SIGUSR1;
volatile sig_atomic_t driver_pid = 0; // 0: a stand-in run by hand
bool parent_gone_ignored = false; // as the stand-in found it, for its helpers

void remove_part();

// The routed signals are blocked while it runs (sa_mask), so the first one
// to come is the one recorded. A signal that ends the run also takes away
// an output being put in place, so that the rename that would put it there
// fails.
extern "C" void pass_on(int sig) {
  const int saved_errno = errno;
  if (sig != parent_gone || (driver_pid != 0 && ::getppid() != driver_pid)) {
    if (signal_received == 0)
      signal_received = sig;
    remove_part();
    if (keeper_pid > 0)
      ::kill(keeper_pid, sig);
  }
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
  struct sigaction sa {};
  sa.sa_handler = pass_on;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : passed_signals)
    sigaddset(&sa.sa_mask, sig);
  sigaddset(&sa.sa_mask, parent_gone);
  sigemptyset(&routed_signals);
  for (int sig : passed_signals) {
    struct sigaction inherited {};
    if (::sigaction(sig, nullptr, &inherited) == 0 &&
        inherited.sa_handler == SIG_IGN)
      continue;
    if (::sigaction(sig, &sa, nullptr) == 0)
      sigaddset(&routed_signals, sig);
  }
  // Taken whatever the stand-in inherited: only the parent's death acts.
  struct sigaction inherited {};
  if (::sigaction(parent_gone, &sa, &inherited) == 0) {
    sigaddset(&routed_signals, parent_gone);
    parent_gone_ignored = inherited.sa_handler == SIG_IGN;
  }
  // Made before the exit hook is registered, so they are still there
  // when it runs.
  live_temp_files();
  live_scratch_dir();
  std::atexit(end_if_signalled);
}

void remove_scratch_dir();

// The run's files: the scratch directory, the temporary files alive and an
// output being put in place.
void remove_run_files() {
  remove_part();
  remove_scratch_dir();
  for (const std::string &path : live_temp_files())
    ::unlink(path.c_str());
}

// Every helper has ended and been reaped by its keeper when this runs.
[[noreturn]] void end_by_signal(int sig) {
  remove_run_files();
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

// How a copy from one descriptor to another ended.
enum class Pour { done, read_failed, write_failed };

// Copies everything in_fd holds to out_fd; errno is set on a failure.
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

// An output's content: the text, or all that a descriptor holds.
struct Content {
  std::string_view text = {};
  int fd = -1;                // read to its end in place of the text
  std::string_view from = {}; // the descriptor's file, named when a read fails
};

// Writes the content into fd; reports a failure.
bool write_content(std::string_view tool, const std::string &name, int fd,
                   const Content &content) {
  if (content.fd < 0) {
    if (write_all(fd, content.text.data(), content.text.size()))
      return true;
  } else {
    switch (pour(content.fd, fd)) {
    case Pour::done:
      return true;
    case Pour::read_failed:
      report(tool, "cannot read '" + std::string(content.from) +
                       "': " + errno_text());
      return false;
    case Pour::write_failed:
      break;
    }
  }
  report(tool, "cannot write '" + name + "': " + errno_text());
  return false;
}

// The output being written beside its name, for pass_on to remove: a
// stand-in that a signal ends leaves none in the user's directory.
std::atomic<const char *> placing_part{nullptr};
static_assert(std::atomic<const char *>::is_always_lock_free);

void remove_part() {
  if (const char *part = placing_part.exchange(nullptr))
    ::unlink(part);
}

// Fills the last six characters of `path` with letters and digits of a
// random draw; false when the system gives no random bytes.
bool draw_name(std::string &path) {
  static constexpr std::string_view letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    return false;
  for (size_t i = 0; i < sizeof bytes; ++i)
    path[path.size() - sizeof bytes + i] = letters[bytes[i] % letters.size()];
  return true;
}

// Makes a new file under `path` ("...XXXXXX", the last six drawn afresh
// until a name is free) as any program makes a new file: mode 0666, from
// which the kernel takes what the umask, or the directory's default ACL,
// takes away. Its descriptor, or -1 with errno set.
int make_new_file(std::string &path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!draw_name(path))
      return -1;
    const int fd =
        ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// What the stand-in tells the keeper that stands by while it puts a
// helper's output in place: the part it has made (its name follows the
// note), or that it is done.
struct PartNote {
  enum class Kind : unsigned char { part, done };
  Kind kind = Kind::done;
  dev_t dev = 0;
  ino_t ino = 0;
  size_t length = 0; // of the name that follows
};

// The pipe to the keeper that stands by, while an output is placed.
int placing_notes = -1;

// Reads all of `size` bytes; false at the end of the input or on a failure.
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

// Tells the keeper standing by which part is made, so that it removes it
// should the stand-in die (the window before this is a few calls long).
void note_part(const std::string &path, int fd) {
  struct stat made {};
  if (placing_notes < 0 || ::fstat(fd, &made) != 0)
    return;
  const PartNote note{PartNote::Kind::part, made.st_dev, made.st_ino,
                      path.size()};
  std::string message(reinterpret_cast<const char *>(&note), sizeof note);
  message += path;
  [[maybe_unused]] const bool told =
      write_all(placing_notes, message.data(), message.size());
}

// Tells the keeper standing by that the output is placed, or failed.
void tell_placed() {
  const PartNote done{};
  [[maybe_unused]] const bool told = write_all(
      placing_notes, reinterpret_cast<const char *>(&done), sizeof done);
  placing_notes = -1;
}

// A note and the name that follows it; false once the stand-in has gone.
bool read_note(int fd, PartNote &note, std::string &name) {
  if (!read_all(fd, &note, sizeof note))
    return false;
  if (note.kind == PartNote::Kind::done)
    return true;
  std::string text(note.length, '\0');
  if (note.length > 4096 || !read_all(fd, text.data(), text.size()))
    return false;
  name = std::move(text);
  return true;
}

// A file of the stand-in's own beside an output name, to be renamed over
// it: a short name of its own (so that it fits wherever the output's name
// does) that no other process can have made, removed unless it was put in
// place. It is made and published with the signals held, so that one that
// comes finds it to remove.
class Part {
public:
  Part(std::string_view tool, const std::string &name) {
    const auto slash = name.rfind('/');
    path_ = (slash == std::string::npos ? "" : name.substr(0, slash + 1)) +
            "." + std::string(tool) + "XXXXXX";
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &routed_signals, &previous);
    fd_ = make_new_file(path_);
    const int made_errno = errno;
    if (fd_ >= 0) {
      placing_part = path_.c_str();
      note_part(path_, fd_);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = made_errno;
  }
  Part(const Part &) = delete;
  Part &operator=(const Part &) = delete;
  ~Part() {
    if (fd_ >= 0)
      ::close(fd_);
    remove_part();
  }
  bool made() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Closes the file, whose last writes may fail only now; errno says why.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

  bool rename_to(const std::string &name) {
    if (::rename(path_.c_str(), name.c_str()) != 0)
      return false;
    placing_part = nullptr;
    return true;
  }

private:
  std::string path_;
  int fd_ = -1;
};

// How putting an output in place by a file of its own ended: the
// directory may refuse a new file, or the old one's replacement (errno
// says which).
enum class Replaced { done, failed, refused };

// Writes the output beside its name and renames it over the name, so that
// a link is replaced and never written through, and a read-only file in a
// writable directory is replaced too. A run that a signal cuts short puts
// nothing in place.
Replaced replace_output(std::string_view tool, const std::string &name,
                        const Content &content) {
  Part part(tool, name);
  if (!part.made()) {
    if (errno == EACCES)
      return Replaced::refused;
    report(tool, "can't create " + name + ": " + errno_text());
    return Replaced::failed;
  }
  if (!write_content(tool, name, part.fd(), content))
    return Replaced::failed;
  if (!part.close()) {
    report(tool, "cannot write '" + name + "': " + errno_text());
    return Replaced::failed;
  }
  end_if_signalled();
  if (part.rename_to(name))
    return Replaced::done;
  end_if_signalled(); // pass_on took the part away
  // Another user's file in a sticky directory may be written, not replaced.
  if (errno == EPERM)
    return Replaced::refused;
  report(tool, "can't create " + name + ": " + errno_text());
  return Replaced::failed;
}

// Writes a name where it is: a device or a pipe, opened so that a pipe
// without a reader (or a socket) fails at once rather than waiting; or a
// regular file that a descriptor stands for or whose directory takes no
// new file, truncated as GNU as writes it then. A directory or a block
// device is refused.
bool write_in_place(std::string_view tool, const std::string &name, mode_t kind,
                    const Content &content) {
  const bool regular = S_ISREG(kind);
  if (S_ISDIR(kind) || S_ISBLK(kind)) {
    report(tool,
           "can't create " + name + ": " +
               (S_ISDIR(kind) ? std::strerror(EISDIR) : "Is a block device"));
    return false;
  }
  const Descriptor out(::open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK |
                                                (regular ? O_TRUNC : 0) |
                                                O_CLOEXEC));
  struct stat found {};
  if (out.get() < 0 || ::fstat(out.get(), &found) != 0) {
    report(tool, "can't create " + name + ": " + errno_text());
    return false;
  }
  if (!regular && S_ISREG(found.st_mode)) {
    report(tool, "can't create " + name + ": it changed while it was opened");
    return false;
  }
  // Written as any output is once open: a reader that waits gets it all.
  ::fcntl(out.get(), F_SETFL, ::fcntl(out.get(), F_GETFL) & ~O_NONBLOCK);
  return write_content(tool, name, out.get(), content);
}

// Whether the name reaches its file through a descriptor of the process
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N): it stands for that descriptor
// (standard output sent into a file), and renaming a file over it would
// replace the system's link, or fail, rather than write the descriptor.
bool names_a_descriptor(std::filesystem::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code failed;
    const auto dir = std::filesystem::canonical(
        path.has_parent_path() ? path.parent_path() : ".", failed);
    struct statfs fs {};
    if (failed || ::statfs(dir.c_str(), &fs) != 0)
      return false;
    if (fs.f_type == PROC_SUPER_MAGIC)
      return true;
    const auto target = std::filesystem::read_symlink(path, failed);
    if (failed)
      return false;
    path = target.is_absolute() ? target : dir / target;
  }
  return false;
}

// Whether the name is a symbolic link to a directory: gfortran replaces
// such a link by the file it writes, as it replaces any other link.
bool links_to_directory(const std::string &name) {
  struct stat link {};
  struct stat target {};
  return ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
         ::stat(name.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

// Puts an output in place under the name it was given, in the form that
// suits what the name is (README.md): a regular file, or a name that is not
// there, is replaced by a new file, and anything else is written where it
// is or refused. A run already cut short by a signal writes nothing.
bool put_output(std::string_view tool, const std::string &name,
                const Content &content) {
  end_if_signalled();
  const FileSizeSignalIgnored no_size_signal;
  struct stat found {};
  const bool exists = ::stat(name.c_str(), &found) == 0;
  if (exists && !S_ISREG(found.st_mode) && !links_to_directory(name))
    return write_in_place(tool, name, found.st_mode, content);
  if (exists && S_ISREG(found.st_mode) && names_a_descriptor(name))
    return write_in_place(tool, name, found.st_mode, content);
  const off_t start =
      content.fd >= 0 ? ::lseek(content.fd, 0, SEEK_CUR) : off_t{0};
  switch (replace_output(tool, name, content)) {
  case Replaced::done:
    return true;
  case Replaced::failed:
    return false;
  case Replaced::refused:
    break;
  }
  const int refused_errno = errno;
  // The part may have taken the content already: it is read again.
  if (exists && content.fd >= 0 &&
      (start < 0 || ::lseek(content.fd, start, SEEK_SET) != start)) {
    report(tool, "can't create " + name + ": " + std::strerror(refused_errno));
    return false;
  }
  if (exists)
    return write_in_place(tool, name, found.st_mode, content);
  report(tool, "can't create " + name + ": " + std::strerror(refused_errno));
  return false;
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
bool write_response_file(std::string_view tool, const TempFile &file,
                         const Words &argv) {
  std::string text;
  for (size_t i = 1; i < argv.size(); ++i)
    text += response_file_word(argv[i]) + "\n";
  const FileSizeSignalIgnored no_size_signal;
  Descriptor fd(::open(file.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  const bool written =
      fd.get() >= 0 && write_all(fd.get(), text.data(), text.size());
  const int write_errno = errno;
  if (!written)
    report(tool, "cannot write response file '" + file.path() +
                     "': " + std::strerror(write_errno));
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

// The variable in which the driver names itself to the stand-ins it runs.
constexpr std::string_view driver_variable = "__MORVA_COMPILER_DRIVER_PID";

// The driver's id as the variable gives it; 0 when the variable is unset
// or no process id, as for a stand-in run by hand.
pid_t named_driver() {
  const char *value = std::getenv(std::string(driver_variable).c_str());
  if (value == nullptr || *value == '\0')
    return 0;
  char *end = nullptr;
  const long pid = std::strtol(value, &end, 10);
  return *end == '\0' && pid > 1 && pid <= INT32_MAX ? static_cast<pid_t>(pid)
                                                     : 0;
}

// The stand-in's environment with TMPDIR naming the scratch directory.
// The driver's name of itself is the stand-in's alone: a helper's helper
// that is a stand-in again (or a driver) has another parent.
Words helper_environment() {
  const std::string driver_entry = std::string(driver_variable) + "=";
  Words env;
  for (char **entry = environ; *entry != nullptr; ++entry)
    if ((!starts_with(*entry, "TMPDIR=") || live_scratch_dir().empty()) &&
        !starts_with(*entry, driver_entry))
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

// What the keeper starts: the command, its environment, and the file its
// standard error goes to (-1: the stand-in's own).
struct Launch {
  std::vector<char *> args;
  std::vector<char *> env;
  int error_fd = -1;
  // The pipe over which the stand-in names the part it places the helper's
  // output from (placing_notes), both ends; -1 when no output is placed.
  int notes_in = -1;
  int notes_out = -1;
};

// How a helper ended, as the keeper hands it back.
struct HelperEnd {
  int fork_errno = 0; // the helper could not be made
  int exec_errno = 0; // it could not run the program
  int status = 0;     // its wait status
};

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

// Whether the helper made an output that the stand-in now puts in place,
// the keeper standing by meanwhile: the same answer on both sides.
bool output_follows(const Launch &launch, const HelperEnd &end) {
  return launch.notes_in >= 0 && end.fork_errno == 0 && end.exec_errno == 0 &&
         WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
}

// The keeper's stand-by while the stand-in puts the helper's output in
// place (a large object takes a while): the stand-in names each part it
// makes, and says when it is done. A stand-in that dies meanwhile (SIGKILL)
// closes the pipe unsaid, and the keeper removes the part it named, if it
// is still that file, and the run's scratch directory and files.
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
      found.st_dev == noted.dev && found.st_ino == noted.ino)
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

// Where the helper writes the file the command names: a file of the same
// name in the run's scratch directory. None without one, or for standard
// output ("-"): the helper then writes where the command says.
std::string private_output(const Words &argv, const RunOptions &options) {
  if (options.output_word == 0 || options.output_word >= argv.size() ||
      argv[options.output_word] == "-" || live_scratch_dir().empty())
    return {};
  std::string name =
      std::filesystem::path(argv[options.output_word]).filename();
  if (name.empty() || name == "." || name == "..")
    name = "output";
  return live_scratch_dir() + "/" + name;
}

// Puts the file the command names in place from the helper's private one.
bool place_output(std::string_view tool, const Words &argv,
                  const std::string &output, size_t output_word) {
  const std::string &target = argv[output_word];
  const Descriptor in(::open(output.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    report(tool, "'" + argv[0] + "' wrote no '" + target + "'");
    return false;
  }
  return put_output(tool, target, Content{{}, in.get(), output});
}

RunResult result_of(const HelperEnd &end) {
  RunResult result;
  if (WIFSIGNALED(end.status)) {
    result.end = RunResult::End::signalled;
    result.code = WTERMSIG(end.status);
  } else {
    result.end = RunResult::End::exited;
    result.code = WEXITSTATUS(end.status);
  }
  return result;
}

} // namespace

TempFile::TempFile(std::string_view tool, std::string_view suffix) {
  // A signal from here on is passed on and the file removed, also before
  // the first helper runs.
  pass_signals_on();
  const std::string dir = temp_dir();
  std::string name =
      dir + "/" + std::string(tool) + "XXXXXX" + std::string(suffix);
  Descriptor fd(
      ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
  if (fd.get() < 0) {
    report(tool,
           "cannot create a temporary file in '" + dir + "': " + errno_text());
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

void report_killed(std::string_view tool, std::string_view helper, int sig) {
  report(tool,
         std::string(helper) + " was killed by signal " + std::to_string(sig));
}

void end_with_driver() {
  pass_signals_on();
  driver_pid = named_driver();
  if (driver_pid == 0)
    return; // run by hand: it runs to its end, as cpp does
  ::prctl(PR_SET_PDEATHSIG, parent_gone);
  if (::getppid() != driver_pid)
    end_by_signal(parent_gone); // it died before the signal was asked for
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
  const auto base =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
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

RunResult run(std::string_view tool, const Words &argv,
              const RunOptions &options) {
  RunResult result;
  if (argv.empty())
    return result;
  // Before the first file is made: a signal meanwhile must find the
  // handler that lets the file be removed.
  pass_signals_on();
  const ScratchDir scratch(tool);
  Words command = argv;
  const std::string output = private_output(argv, options);
  if (!output.empty())
    command[options.output_word] = output;
  std::optional<TempFile> response_file;
  if (argument_bytes(command) > response_file_threshold) {
    response_file.emplace(tool);
    if (!response_file->made() ||
        !write_response_file(tool, *response_file, command))
      return result;
    command = {argv.front(), "@" + response_file->path()};
  }
  // Kept messages go to a private file; without one they are shown.
  std::optional<TempFile> errors;
  if (options.errors_on_failure_only)
    errors.emplace(tool, ".err");
  const Descriptor errors_fd(
      errors && errors->made()
          ? ::open(errors->path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
          : -1);
  const Words env = helper_environment();
  Launch launch{pointers_to(command), pointers_to(env), errors_fd.get()};
  // The keeper stands by while the output is placed.
  int notes_fds[2] = {-1, -1};
  if (!output.empty() && ::pipe2(notes_fds, O_CLOEXEC) < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  std::optional<Descriptor> notes_in(std::in_place, notes_fds[0]);
  const Descriptor notes_out(notes_fds[1]);
  launch.notes_in = notes_fds[0];
  launch.notes_out = notes_fds[1];

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  const Descriptor end_in(pipe_fds[0]);
  std::optional<Descriptor> end_out(std::in_place, pipe_fds[1]);
  const pid_t pid = start_keeper(launch, pipe_fds[1]);
  if (pid < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  end_out.reset();
  notes_in.reset();

  HelperEnd end;
  const bool told = read_all(end_in.get(), &end, sizeof end);
  if (told && output_follows(launch, end)) {
    if (signal_received != 0)
      end_by_signal(signal_received); // the keeper removes what is left
    result = result_of(end);
    placing_notes = notes_out.get();
    if (!place_output(tool, argv, output, options.output_word))
      result = RunResult{RunResult::End::exited, 1};
    tell_placed();
  }
  if (!wait_for_keeper(pid)) {
    report(tool, "lost '" + argv[0] + "': " + errno_text());
    return result;
  }
  if (signal_received != 0)
    end_by_signal(signal_received);
  if (!told) {
    report(tool, "lost '" + argv[0] + "'");
    return result;
  }
  if (output_follows(launch, end))
    return result;
  if (end.fork_errno != 0) {
    report(tool,
           "cannot start '" + argv[0] + "': " + std::strerror(end.fork_errno));
    return result;
  }
  if (end.exec_errno != 0) {
    report(tool,
           "cannot run '" + argv[0] + "': " + std::strerror(end.exec_errno));
    return result;
  }
  result = result_of(end);
  if (!result.ok() && errors_fd.get() >= 0)
    print_file(errors->path(), STDERR_FILENO);
  return result;
}

bool write_file(std::string_view tool, const std::string &path,
                std::string_view text) {
  return put_output(tool, path, Content{.text = text});
}

bool copy_stream(std::string_view tool, const std::string &from,
                 const std::string &to) {
  const bool from_stdin = from == "-";
  const Descriptor in(from_stdin ? -1
                                 : ::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from_stdin && in.get() < 0) {
    report(tool, "cannot read '" + from + "': " + errno_text());
    return false;
  }
  const Content content{{}, from_stdin ? STDIN_FILENO : in.get(), from};
  if (to.empty())
    return write_content(tool, "standard output", STDOUT_FILENO, content);
  return put_output(tool, to, content);
}

} // namespace standin
