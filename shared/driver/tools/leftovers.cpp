// The processes a tool leaves behind (leftovers.h). The children the driver
// started itself are orderly_exit.cpp's.

#include "driver/tools/leftovers.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "driver/files/tempfiles.h"
#include "driver/run/orderly_exit.h"

namespace {

// At most this many are ended at once; the rest in the next round.
constexpr int kRound = 64;

// The driver's children now that it did not start and that share its
// session, at most kRound of them; their count.
int left_behind(pid_t *pids) {
  std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/children");
  const pid_t session = getsid(0);
  int n = 0;
  for (pid_t pid; n < kRound && in >> pid;)
    if (pid > 0 && !is_noted_child(pid) && getsid(pid) == session) pids[n++] = pid;
  return n;
}

}  // namespace

void adopt_leftovers() {
  static bool adopted = false;
  if (adopted) return;
  adopted = true;
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void end_leftovers() {
  // A child's id stays its own until the driver reaps it, so no signal
  // here reaches another process; each round's ends may leave the next
  // round's orphans (a stand-in's keeper).
  pid_t pids[kRound];
  for (int n; (n = left_behind(pids)) > 0;) end_children(pids, n);
  remove_parts_left();
}
