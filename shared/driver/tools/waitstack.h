// The job table: the child compilations that run at once (at most 32), each
// in a slot with the names its completion callback needs.
#pragma once

#include <sys/types.h>

#include <cstdint>

inline constexpr int32_t WAIT_STACK_SLOTS = 32;

// No slot of the table: a run given it is waited for in the foreground, and
// a search that finds no slot returns it.
inline constexpr int32_t no_slot = -1;

// Finishes the job of a reaped slot; its result replaces the slot's status.
using wait_stack_callback = int32_t (*)(int32_t slot);

// Slots in use: 1 to 31 set the count, anything else keeps it; frees them.
void wait_stack_init(int32_t n);
int32_t wait_stack_get_slot();  // lowest free slot, or no_slot
// A reserved slot that gets no child (the echo-only levels) completes with
// status 0 when reaped.
void wait_stack_reserve_slot(int32_t slot);
void wait_stack_free_slot(int32_t slot);  // a reserved slot that got no child
// The lowest free slot, reserved. When every slot is busy, one job is reaped
// and finished instead and no_slot returned; a nonzero status of that job is
// stored in `failed`.
int32_t wait_stack_take_slot(int32_t &failed);

void wait_stack_srcnam_set(int32_t slot, const char *name);
void wait_stack_asmnam_set(int32_t slot, const char *name);
void wait_stack_asmalt_set(int32_t slot, const char *name);
void wait_stack_objnam_set(int32_t slot, const char *name);
void wait_stack_finish_set(int32_t slot, wait_stack_callback finish);

int32_t wait_stack_status(int32_t slot);
const char *wait_stack_srcnam(int32_t slot);
const char *wait_stack_asmnam(int32_t slot);
const char *wait_stack_asmalt(int32_t slot);
const char *wait_stack_objnam(int32_t slot);

// Reaps one job and finishes it; returns its slot, or no_slot when none is
// active.
int32_t wait_stack_do_wait();
// Reaps every job; a job with a nonzero status ends the driver with it.
void wait_stack_fini();

// Used by the spawn layer: a child started in a slot.
void wait_stack_start(int32_t slot, int32_t id, pid_t pid);
