// Fork, exec and wait: the child's descriptors and environment, the signal
// names of signal_msgs.def, and the decoding of a wait status. The child
// list the exit ends is orderly_exit.cpp; the job table is waitstack.cpp.

#include "driver/tools/spawn.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/run/tool_output.h"
#include "driver/tools/leftovers.h"
#include "driver/tools/waitstack.h"
#include "env/env_vars.h"
#include "util/driver_name.h"
#include "util/proc_stat.h"

namespace {

struct signal_message {
  int signal;
  msg::number meaning;
};

constexpr signal_message signal_messages[] = {
#define SIGNAL_MSG(sig, mnemonic) {sig, msg::mnemonic},
#include "driver/tools/signal_msgs.def"
#undef SIGNAL_MSG
};

// The variables a query's child sees in English, when they are set at all.
constexpr struct {
  env_var var;
  const char *value;
} english_locale[] = {
    {env_var::language, "en_US"},
    {env_var::lang, "en_US.UTF-8"},
    {env_var::lc_all, "en_US"},
    {env_var::lc_messages, "en_US"},
};

void use_english_messages() {
  for (const auto &v : english_locale) {
    const char *old = env_value(v.var);
    if (old != nullptr && old[0] != '\0') setenv(env_name(v.var), v.value, 1);
  }
}

// Opens `path` for appending on descriptor `fd`. With `fd` closed the
// file may open on `fd` itself: it then stays, without close-on-exec.
bool append_to(const char *path, int fd) {
  int f = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (f < 0) return false;
  if (f == fd) return fcntl(fd, F_SETFD, 0) >= 0;
  bool ok = dup2(f, fd) >= 0;
  close(f);
  return ok;
}

// A redirection in the child: to the diagnostics file through the relay's
// pipe (a descriptor of the driver's, tool_output.h), else appended to.
bool redirect(const char *path, int fd, int relay) {
  if (relay < 0 || !is_tools_diag_file(path)) return append_to(path, fd);
  return dup2(relay, fd) >= 0;
}

// The compiler's own tools end with the driver that runs them, and with no
// other process: they find it here, by its id and its start time, since by
// their start their parent may already be another (or a wrapper that runs
// them), and its id another process's. Where /proc is not the namespace's
// whose ids getpid() gives, the start time is left out (0), and the tools
// know the driver by its id alone. Made once, before the first fork.
const char *own_name() {
  static char name[kDriverNameSize];
  if (name[0] == '\0') write_driver_name({getpid(), own_start_time()}, name);
  return name;
}

// The TMPDIR of the child about to start: the tools' temporary directory,
// so that what a tool killed before it could remove its own temporaries
// leaves goes with the run; null to leave the inherited one.
const char *child_tmpdir = nullptr;

// In the child: never returns, and never runs the driver's exit processing.
[[noreturn]] void run_child(const char *program, char *const *argv, const char *out,
                            const char *err, int relay, child_role role, const sigset_t &mask,
                            const char *driver) {
  restore_inherited_signals();
  setenv(kDriverNameVariable, driver, 1);
  if (child_tmpdir != nullptr) setenv("TMPDIR", child_tmpdir, 1);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  const char *failed = nullptr;
  if (out != nullptr && !redirect(out, STDOUT_FILENO, relay)) failed = out;
  if (failed == nullptr && err != nullptr) {
    if (out != nullptr && std::strcmp(err, out) == 0) {
      if (dup2(STDOUT_FILENO, STDERR_FILENO) < 0) failed = err;
    } else if (!redirect(err, STDERR_FILENO, relay)) {
      failed = err;
    }
  }
  if (failed != nullptr) {
    error(msg::unable_to_open, failed);
    std::fflush(nullptr);
    _exit(1);
  }
  if (role == child_role::english_query) use_english_messages();
  if (std::strchr(program, '/') != nullptr)
    execv(program, argv);
  else
    execvp(program, argv);
  if (role != child_role::probe) std::perror(program);
  std::fflush(nullptr);
  _exit(SPAWN_EXEC_FAILED);
}

}  // namespace

int32_t my_wait(int32_t pid, int *status) {
  pid_t p = pid;
  if (wait_for_children(&p, 1, status) < 0) {
    if (errno != ECHILD) {
      std::fprintf(stderr, "my_wait waitpid exited with error: %s\n", std::strerror(errno));
      driver_exit(1);
    }
    // The child is gone without a status: the run counts as failed.
    *status = 1 << 8;
  }
  forget_child(pid);
  return pid;
}

const char *signal_name(int s) {
  for (const signal_message &m : signal_messages)
    if (m.signal == s) return get_drv_text(m.meaning);
  char *text = static_cast<char *>(drv_malloc(64));
  std::snprintf(text, 64, get_drv_text(msg::unknown_signal), s);
  return text;
}

int32_t decode_wait_status(const char *program, int status) {
  if (WIFSIGNALED(status) && WCOREDUMP(status)) error(msg::core_dumped, program);
  if (status == 0) return 0;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    int s = WTERMSIG(status);
    if (s != SIGINT && s != SIGQUIT) error(msg::fatal_error_terminated, program, signal_name(s));
  }
  return 1;
}

namespace {

// Forks and execs `program`, its redirections to the diagnostics file on
// descriptor `relay` when that is not negative; the child is noted so that
// the orderly exit ends it, and with a slot other than no_slot recorded in
// the job table.
pid_t start_child(const char *program, char *const *argv, const char *out, const char *err,
                  int relay, int32_t slot, child_role role) {
  handle_pending_signal();
  std::fflush(nullptr);  // nothing buffered may be written twice
  adopt_leftovers();
  child_tmpdir = tools_temp_dir();
  signal_hold hold;
  const char *driver = own_name();
  pid_t pid = fork();
  if (pid == 0) run_child(program, argv, out, err, relay, role, hold.previous_mask(), driver);
  if (pid < 0) {
    error(msg::cant_fork_process);
    driver_exit(1);
  }
  note_child(pid, be_name != nullptr && std::strcmp(be_name, program) == 0);
  if (slot != no_slot) wait_stack_start(slot, ipo_mo_file_number, pid);
  return pid;
}

// What the tool writes for the diagnostics file goes into a pipe that the
// driver reads while it waits (tool_output.h): a job's text is handed on
// whole when it is reaped, a foreground tool's as it comes. A pipe that
// cannot be had ends the run; open_tool_relay has said why.
pid_t start_tool(const char *program, char *const *argv, const char *out, const char *err,
                 int32_t slot, child_role role) {
  if (!is_tools_diag_file(out) && !is_tools_diag_file(err))
    return start_child(program, argv, out, err, -1, slot, role);
  const int relay = open_tool_relay();
  if (relay < 0) driver_exit(1);
  const pid_t pid = start_child(program, argv, out, err, relay, slot, role);
  note_tool_relay(pid, slot != no_slot);
  return pid;
}

}  // namespace

int32_t unix_spawn(const char *program, char *const *argv, const char *out, const char *err,
                   int32_t slot, child_role role) {
  pid_t pid = start_tool(program, argv, out, err, slot, role);
  if (slot != no_slot) return 0;
  int status = 0;
  my_wait(pid, &status);
  // A failed tool's run ends with it, before its end is reported.
  if (status != 0) end_leftovers();
  hand_on_tool_output(pid);
  return decode_wait_status(program, status);
}

int32_t unix_spawn_started(const char *program, char *const *argv, const char *out, const char *err,
                           child_role role) {
  return start_child(program, argv, out, err, -1, no_slot, role);
}
