// The run of the profile merge tool tamsel: its command from the profile
// options, once in a profile-use run (merge_profiles_once) or alone for
// "-prof-merge" (do_tool). The profile file names are
// reconcile/profile_ipo_checks; compile.cpp and ipo_compile.cpp ask.

#include "driver/pipeline/profile_merge.h"

#include "driver/base/argvects.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/host/host_setup.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/pipeline/driver.h"
#include "driver/reconcile/profile_ipo_checks.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/run/orderly_exit.h"
#include "driver/tools/runtool.h"

namespace {

bool merge_done = false;

void add_pair(argvect &v, const char *word, const char *value) {
  v_add_option(v, word);
  v_add_option(v, value);
}

// The merge's words, in the order the tool reads them.
void build_merge_command(argvect &cmd, const char *tool) {
  v_add_member(cmd, tool, MT_UNKNOWN);
  if (os_target == OS_TARGET_WIN32) v_add_option(cmd, "-nologo");
  v_add_option(cmd, "-ia");
  v_add_option(cmd, OPT_drv_target_arch_val == word_size::bits_64 ? "-lp64" : "-ilp32");
  if (OPT_optim_pgo_dir_name != nullptr) {
    check_dir_exists(OPT_optim_pgo_dir_name);
    add_pair(cmd, "-prof_dir", OPT_optim_pgo_dir_name);
  }
  if (OPT_optim_pgo_src_root_name != nullptr) {
    check_dir_exists(OPT_optim_pgo_src_root_name);
    add_pair(cmd, "-src_root", OPT_optim_pgo_src_root_name);
  }
  if (OPT_optim_pgo_src_dir_flag3 == 0) v_add_option(cmd, "-no_src_dir");
  // The merge-only run ends before the reconciliation names the profile
  // file, so it names it here the same way.
  if (dpi_file_name == nullptr && OPT_optim_pgo_file_name != nullptr)
    dpi_file_name = make_name(OPT_optim_pgo_file_name, ".dpi", 1, 1);
  if (dpi_file_name != nullptr) add_pair(cmd, "-prof_file", dpi_file_name);
  if (OPT_optim_pgo_weighted_flag) v_add_option(cmd, "-weighted");
}

}  // namespace

int32_t do_tool() {
  const char *tool = make_component_name(prof_dir_name, "tamsel");
  argvect cmd{};
  build_merge_command(cmd, tool);
  const int32_t status = callsys(tool, cmd.items, nullptr, nullptr, ARGS_ON_COMMAND_LINE);
  v_free(cmd);
  return status;
}

void merge_profiles_once() {
  if (merge_done) return;
  merge_done = true;
  if (number_of_cmplr_sources == 0 || OPT_optim_pgo_merge_flag3 == 0) return;
  const int32_t status = do_tool();
  if (status != 0) driver_exit(status);
}
