// The two edges a reader of /proc meets, made in a child of a test: a pid
// namespace that shares its parent's /proc (as a sandbox makes one without
// a /proc of its own), and no descriptor free. Each changes what the whole
// process has, so only a forked child (or a death test's) may call them.
#pragma once

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "util/proc_stat.h"

// Moves the caller's next children into a new pid namespace: with the
// superuser's rights alone, or in a new user namespace as well. False when
// neither is allowed here.
inline bool new_pid_namespace() {
  return unshare(CLONE_NEWPID) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0;
}

// The exit status of a finished child, or 128 and its signal; -1 when
// there is no such child.
inline int status_of(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether a child may make a pid namespace here.
inline bool pid_namespaces_allowed() {
  const pid_t child = fork();
  if (child == 0) _exit(new_pid_namespace() ? 0 : 1);
  return child > 0 && status_of(child) == 0;
}

// Runs `body` as pid 1 of a new pid namespace, in a child, and gives its
// exit status; 99 when no namespace could be made.
template <typename Body> int in_new_pid_namespace(Body body) {
  const pid_t outer = fork();
  if (outer == 0) {
    if (!new_pid_namespace()) _exit(99);
    const pid_t first = fork();
    if (first == 0) _exit(body());
    _exit(first > 0 ? status_of(first) : 99);
  }
  return status_of(outer);
}

// Whether /proc is the namespace's whose ids getpid() gives, as on a
// machine without sandboxes: a test of the start times compared runs only
// there.
inline bool proc_is_own() { return own_start_time() != 0; }

// Takes every descriptor free but `left` of them, by copies of standard
// error; gives the copies.
inline std::vector<int> take_descriptors(int left = 0) {
  std::vector<int> taken;
  for (int fd = dup(2); fd >= 0; fd = dup(2)) taken.push_back(fd);
  for (; left > 0 && !taken.empty(); left--) {
    close(taken.back());
    taken.pop_back();
  }
  return taken;
}
