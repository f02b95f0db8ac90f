// The job table's slots: their names and callbacks, and the reaping that
// finishes a job through its callback. The children are started by
// spawn.cpp and noted for the exit in orderly_exit.cpp.

#include "driver/tools/waitstack.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/tool_output.h"
#include "driver/tools/leftovers.h"

namespace {

struct job_slot {
  bool active;  // from reservation until the child is reaped
  int32_t id;   // ipo_mo_file_number at the start; nothing reads it
  pid_t pid;    // 0 while the slot holds no child, -1 once it is reaped
  int32_t status;
  wait_stack_callback finish;
  const char *srcnam;
  const char *asmnam;
  const char *asmalt;
  const char *objnam;
};

job_slot slots[WAIT_STACK_SLOTS];
int32_t maxslots = WAIT_STACK_SLOTS;

job_slot &slot_at(int32_t slot, error_site where) {
  if (slot < 0 || slot >= WAIT_STACK_SLOTS) fatal(where);
  return slots[slot];
}

const char *copy_of(const char *name) { return name != nullptr ? drv_strdup(name) : nullptr; }

const char *shown(const char *name) { return name != nullptr ? name : "(null)"; }

void dump_slots() {
  std::fputs("Slots::\n", stderr);
  for (int32_t i = 0; i < maxslots; i++) {
    const job_slot &s = slots[i];
    std::fprintf(stderr, "%d:  active=%s; pid=%d; status=%d\n", i, s.active ? "T" : "F",
                 static_cast<int>(s.pid), s.status);
    if (!s.active) continue;
    std::fprintf(stderr, "    src=%s\n    asm=%s\n    alt=%s\n    obj=%s\n", shown(s.srcnam),
                 shown(s.asmnam), shown(s.asmalt), shown(s.objnam));
  }
  std::fputc('\n', stderr);
}

// The child's exit code becomes the status, then the callback's result.
// What the job wrote for the diagnostics file comes before what its end
// reports.
int32_t finish_job(int32_t slot, int32_t code) {
  job_slot &s = slots[slot];
  hand_on_tool_output(s.pid);
  s.status = code;
  s.pid = -1;  // reaped: no process to signal while the callback runs
  if (s.finish != nullptr) {
    wait_stack_callback finish = s.finish;
    s.finish = nullptr;
    s.status = finish(slot);
  }
  signal_hold hold;
  s.active = false;
  s.pid = 0;
  return slot;
}

int32_t slot_of(pid_t pid) {
  for (int32_t i = 0; i < maxslots; i++)
    if (slots[i].active && slots[i].pid == pid) return i;
  return no_slot;
}

// Of the children waited for, the one that no longer exists.
int32_t vanished_slot(const pid_t *pids, int n) {
  for (int i = 0; i < n; i++) {
    int status;
    if (waitpid(pids[i], &status, WNOHANG) < 0 && errno == ECHILD) return slot_of(pids[i]);
  }
  return no_slot;
}

// Reaps one job: any child when every slot is busy, else the child of the
// lowest active slot. A job that ran nothing completes at once.
int32_t reap_one() {
  for (;;) {
    int32_t first = -1;
    bool all_active = true;
    for (int32_t i = 0; i < maxslots; i++) {
      if (!slots[i].active) {
        all_active = false;
        continue;
      }
      if (slots[i].pid == 0) return finish_job(i, 0);
      if (first < 0) first = i;
    }
    pid_t pids[WAIT_STACK_SLOTS];
    int n = 0;
    if (all_active) {
      for (int32_t i = 0; i < maxslots; i++) pids[n++] = slots[i].pid;
    } else {
      pids[n++] = slots[first].pid;
    }
    int status = 0;
    pid_t got = wait_for_children(pids, n, &status);
    if (got < 0) {
      int32_t gone = errno == ECHILD ? vanished_slot(pids, n) : no_slot;
      if (gone >= 0) {
        forget_child(slots[gone].pid);
        return finish_job(gone, 1);  // no status to read: the job failed
      }
      std::fprintf(stderr, "wait exited with error: %s\n", std::strerror(errno));
      dump_slots();
      driver_exit(1);
    }
    forget_child(got);
    int32_t slot = slot_of(got);
    if (slot < 0) continue;
    // A failed job's run ends with it, before its end is reported.
    if (status != 0) end_leftovers();
    if (WIFSIGNALED(status)) {
      std::fprintf(stderr, "            [ wait exited, unknown status %d ]\n", status);
      return finish_job(slot, 1);
    }
    return finish_job(slot, WEXITSTATUS(status));
  }
}

bool any_active() {
  for (int32_t i = 0; i < maxslots; i++)
    if (slots[i].active) return true;
  return false;
}

}  // namespace

void wait_stack_init(int32_t n) {
  if (n >= 1 && n <= WAIT_STACK_SLOTS - 1) maxslots = n;
  signal_hold hold;
  for (int32_t i = 0; i < maxslots; i++) slots[i].active = false;
}

int32_t wait_stack_get_slot() {
  for (int32_t i = 0; i < maxslots; i++)
    if (!slots[i].active) return i;
  return no_slot;
}

void wait_stack_reserve_slot(int32_t slot) {
  job_slot &s = slot_at(slot, site::job_slot_start_out_of_range);
  signal_hold hold;
  s.active = true;
  s.pid = 0;
}

void wait_stack_free_slot(int32_t slot) {
  job_slot &s = slot_at(slot, site::job_slot_free_out_of_range);
  signal_hold hold;
  s.active = false;
  s.pid = 0;
}

int32_t wait_stack_take_slot(int32_t &failed) {
  const int32_t slot = wait_stack_get_slot();
  if (slot >= 0) {
    wait_stack_reserve_slot(slot);
    return slot;
  }
  const int32_t reaped = wait_stack_do_wait();
  if (reaped < 0) fatal(site::no_job_to_reap);  // every slot is busy, so one is active
  if (wait_stack_status(reaped) != 0) failed = wait_stack_status(reaped);
  return no_slot;
}

void wait_stack_srcnam_set(int32_t slot, const char *name) {
  slot_at(slot, site::job_source_set_out_of_range).srcnam = copy_of(name);
}
void wait_stack_asmnam_set(int32_t slot, const char *name) {
  slot_at(slot, site::job_asm_set_out_of_range).asmnam = copy_of(name);
}
void wait_stack_asmalt_set(int32_t slot, const char *name) {
  slot_at(slot, site::job_asm_alt_set_out_of_range).asmalt = copy_of(name);
}
void wait_stack_objnam_set(int32_t slot, const char *name) {
  slot_at(slot, site::job_object_set_out_of_range).objnam = copy_of(name);
}
void wait_stack_finish_set(int32_t slot, wait_stack_callback finish) {
  slot_at(slot, site::job_finish_set_out_of_range).finish = finish;
}

// Reading a slot out of range is the same defect as writing one.
int32_t wait_stack_status(int32_t slot) {
  return slot_at(slot, site::job_slot_read_out_of_range).status;
}
const char *wait_stack_srcnam(int32_t slot) {
  return slot_at(slot, site::job_slot_read_out_of_range).srcnam;
}
const char *wait_stack_asmnam(int32_t slot) {
  return slot_at(slot, site::job_slot_read_out_of_range).asmnam;
}
const char *wait_stack_asmalt(int32_t slot) {
  return slot_at(slot, site::job_slot_read_out_of_range).asmalt;
}
const char *wait_stack_objnam(int32_t slot) {
  return slot_at(slot, site::job_slot_read_out_of_range).objnam;
}

int32_t wait_stack_do_wait() {
  if (maxslots <= 0 || !any_active()) return no_slot;
  return reap_one();
}

void wait_stack_fini() {
  while (any_active()) {
    int32_t slot = reap_one();
    if (slots[slot].status != 0) driver_exit(slots[slot].status);
  }
}

void wait_stack_start(int32_t slot, int32_t id, pid_t pid) {
  job_slot &s = slot_at(slot, site::job_slot_start_out_of_range);
  signal_hold hold;
  s.active = true;
  s.id = id;
  s.pid = pid;
}
