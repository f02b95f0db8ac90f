/*
 * Cleans up at exit and combines phase limits.
 */
#include "driver/driver.h"

#include "driver/globals.h"
#include "driver/options.h"
#include "driver/tempfiles.h"

void cleanup_driver() {
  remove_files();
  free_global_vectors();
}

uint32_t set_new_phase_limit(uint32_t requested) {
  const uint32_t current = static_cast<uint32_t>(OPT_phaselim_val);
  // Zero means no limit yet: current 0, requested 3 gives 3; current 2 stays 2.
  return current != 0 && current <= requested ? current : requested;
}
