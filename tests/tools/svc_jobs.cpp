// Runs jobs through the job table as the parallel compile does:
//   svc_jobs [-slots N] [-level L] [-K] [-mode M] [-pass] [-fini] -- JOB + JOB + ...
// each JOB a program and its arguments. The completion callback prints
// "finish slot=S status=N job=PROGRAM" and returns the status (0 with -pass).
// Reaped slots print "reaped slot=S status=N"; with -fini the remaining
// jobs are left to wait_stack_fini.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/tools/runtool.h"
#include "driver/tools/waitstack.h"
#include "svc_common.h"

namespace {

bool forgive = false;

int32_t finish(int32_t slot) {
  std::printf("finish slot=%d status=%d job=%s\n", slot, wait_stack_status(slot),
              wait_stack_srcnam(slot));
  std::fflush(stdout);
  return forgive ? 0 : wait_stack_status(slot);
}

void report(int32_t slot) {
  if (slot < 0) return;
  std::printf("reaped slot=%d status=%d\n", slot, wait_stack_status(slot));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  svc_start(argv[0]);
  int32_t slots = 0, mode = 0;
  bool fini = false;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
    if (!std::strcmp(argv[i], "-slots")) slots = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "-level")) drv_trace_level = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "-mode")) mode = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "-K")) drv_keep_argfiles_flag = 1;
    if (!std::strcmp(argv[i], "-pass")) forgive = true;
    if (!std::strcmp(argv[i], "-fini")) fini = true;
  }
  wait_stack_init(slots);
  std::vector<std::vector<char *>> jobs(1);
  for (i++; i < argc; i++) {
    if (!std::strcmp(argv[i], "+")) {
      jobs.emplace_back();
      continue;
    }
    jobs.back().push_back(argv[i]);
  }
  for (std::vector<char *> &job : jobs) {
    if (job.empty()) continue;
    job.push_back(nullptr);
    int32_t slot = wait_stack_get_slot();
    while (slot < 0) {
      report(wait_stack_do_wait());
      slot = wait_stack_get_slot();
    }
    wait_stack_reserve_slot(slot);
    callsys_nowait(job[0], job.data(), nullptr, nullptr, mode, slot);
    wait_stack_srcnam_set(slot, job[0]);
    wait_stack_finish_set(slot, finish);
  }
  if (fini) {
    wait_stack_fini();
    std::printf("fini done\n");
  } else {
    for (int32_t s = wait_stack_do_wait(); s >= 0; s = wait_stack_do_wait()) report(s);
  }
  std::fflush(stdout);
  driver_exit(0);
}
