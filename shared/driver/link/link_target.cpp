// The link hook and library names of the target being compiled for.
#include "driver/link/link_target.h"

#include "driver/link/library_tables.h"
#include "driver/link/link.h"
#include "driver/link/win32_link.h"
#include "driver/options/target_values.h"

link_hook link_pfn;

void init_link_target(int32_t target) {
  set_library_tables_for_target(target);
  if (target == OS_TARGET_LINUX)
    link_pfn = do_unix_link;
  else if (target == OS_TARGET_WIN32)
    link_pfn = do_win32_link;
}
