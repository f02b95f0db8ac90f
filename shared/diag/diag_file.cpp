// The diagnostics file: opened at start-up, each text written to it whole
// and checked, given up for standard error when it takes no more, closed
// at the end. The engine holds the file as a descriptor of its own: every
// text goes straight to it, with nothing buffered between.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "diag/diag.h"
#include "diag/diag_internal.h"

namespace {

// The file while it takes the reports; -1 when they go to standard error.
int file_fd = -1;
// DIAG_Init has chosen where the reports go; before it, a report flushes
// every open stream.
bool started = false;

diag_output_failed_hook output_failed = nullptr;

bool poll_writable(int fd) {
  pollfd out{fd, POLLOUT, 0};
  poll(&out, 1, -1);
  return true;
}
diag_write_wait_hook write_wait = poll_writable;

// A reader that has gone makes a write fail with EPIPE and raise SIGPIPE:
// that signal is the file's news, told as its failure, not an end of the
// run. The writes are made with SIGPIPE held back, and the one that a
// write raised is taken back. One that was already pending as that write
// began (sent from outside, or held back by the caller) stays, the two
// being then one; one sent from outside during the write is told apart by
// its sender, since the kernel sends a write's SIGPIPE from the writer
// itself, and is put back.
class broken_pipe_hold {
 public:
  broken_pipe_hold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~broken_pipe_hold() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  broken_pipe_hold(const broken_pipe_hold &) = delete;
  broken_pipe_hold &operator=(const broken_pipe_hold &) = delete;

  // Before each write: a wait for the file may have taken one meanwhile.
  void look_before_write() {
    sigset_t pending;
    pending_before_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }

  // After a write that failed with EPIPE; keeps errno.
  void take_back_own() {
    if (pending_before_) return;
    const int saved = errno;
    siginfo_t info{};
    const timespec now{0, 0};
    if (sigtimedwait(&pipe_, &info, &now) == SIGPIPE &&
        !(info.si_code == SI_USER && info.si_pid == getpid()))
      raise(SIGPIPE);  // from outside: it ends the run as it would have
    errno = saved;
  }

 private:
  sigset_t pipe_;
  sigset_t before_;
  bool pending_before_ = false;
};

enum class write_end { whole, dropped, failed };

// A write that would wait, or that a signal broke, is no broken file: the
// hook decides whether to go on.
write_end write_whole(int fd, const char *text, size_t size) {
  broken_pipe_hold hold;
  while (size > 0) {
    hold.look_before_write();
    const ssize_t n = write(fd, text, size);
    if (n > 0) {
      text += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!write_wait(fd)) return write_end::dropped;
      continue;
    }
    if (n < 0 && errno == EPIPE) hold.take_back_own();
    if (n == 0) errno = EIO;
    return write_end::failed;
  }
  return write_end::whole;
}

// Called once the reports go to standard error, where the hook's report
// goes.
void tell_output_failed(int cause) {
  if (output_failed != nullptr) output_failed(diag_output_file_name, cause != 0 ? cause : EIO);
}

// The file is given up: the reports go to standard error from now on.
void give_up_file(int cause) {
  close(file_fd);
  file_fd = -1;
  tell_output_failed(cause);
}

// As fopen's "w" and "a+" make it.
int open_file(const char *name, bool append) {
  const int how = append ? O_RDWR | O_CREAT | O_APPEND : O_WRONLY | O_CREAT | O_TRUNC;
  return open(name, how | O_CLOEXEC, 0666);
}

}  // namespace

void diag_open_output_file() {
  started = true;
  if (!diag_output_file_name) return;
  const int fd = open_file(diag_output_file_name, diag_output_file_append_flag != 0);
  if (fd < 0) {
    // A signal that broke the wait for a FIFO's reader is no failed file:
    // the caller acts on its signal.
    if (errno != EINTR)
      DIAG_Message(DIAG_SEV_ERROR, nullptr, -1, -1, nullptr, DIAG_output_file_not_opened,
                   diag_output_file_name);
    return;
  }
  file_fd = fd;
  // A reader that stalls must not stall the writer beyond what the
  // write-wait hook allows. The description is the engine's own.
  struct stat st;
  if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode))
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void diag_flush_reports() {
  if (!started)
    std::fflush(nullptr);
  else if (file_fd < 0)
    std::fflush(stderr);
}

void DIAG_Set_Output_Failed(diag_output_failed_hook hook) { output_failed = hook; }

void DIAG_Set_Write_Wait(diag_write_wait_hook hook) {
  write_wait = hook != nullptr ? hook : poll_writable;
}

// Each text is checked as it is written: a full disk is found at the first
// text it refuses, which then goes to standard error whole (whatever part
// of it the file took stays there too).
void DIAG_Write_Text(const char *text, size_t size) {
  if (file_fd >= 0) {
    errno = 0;
    if (write_whole(file_fd, text, size) != write_end::failed) return;
    give_up_file(errno);
  }
  std::fwrite(text, 1, size, stderr);
  std::fflush(stderr);
}

void DIAG_End() {
  const int fd = file_fd;
  file_fd = -1;
  if (fd < 0) return;
  // A file system that writes back late (NFS, a quota) may refuse the
  // reports only now.
  errno = 0;
  if (close(fd) != 0) tell_output_failed(errno);
}

int DIAG_Output_File_Open() { return file_fd >= 0 ? 1 : 0; }
