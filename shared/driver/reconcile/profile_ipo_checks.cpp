// The profile and IPO step (fix_additional_options): instrumentation, the
// profile file names, source directories, the hotness threshold and the
// IPO phase, in that order. reconcile_late.cpp runs it; the profile words
// that read it are words/be_extra_words. Beside it, the rule of the IPO
// level and of a link of objects alone, which settle_ipo_level and the
// early tool questions both read.

#include "driver/reconcile/profile_ipo_checks.h"

#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/host/host_setup.h"
#include "driver/link/tool_queries.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/reconcile_state.h"

const char *dpi_file_name = nullptr;
const char *spi_file_name = nullptr;

namespace {

// Instrumenting the program rules out what would change its shape.
void settle_instrumentation() {
  // Without an instrumenting phase nothing here changes, so the library flags and the optimisation
  // settings pass through as they were.
  if (!pgo_phase::instruments(OPT_optim_pgo_phase_val)) return;
  link_with_morva_support_library_flag = 1;
  link_with_morva_pgo_library_flag = 1;
  // The warnings come before the resets below because they test the same values; ipo_on() would
  // already be false once the level is 0.
  if (ipo_on() && number_of_sources > 0) warn(msg::profile_instrumentation_disables_IPO_opts);
  if (OPT_optim_interproc_flag3 == 1 && number_of_sources > 0 && user_set_ip_flag)
    warn(msg::profile_instrumentation_disables_IP_opts);
  if (OPT_optim_acs_insts_val != 0) warn(msg::profile_instrumentation_disables_auto_cpu_opts);
  if (OPT_optim_memory_flag3 == 1) warn(msg::profile_instrumentation_disables_memopts);
  OPT_optim_memory_flag3 = 0;
  // A level of 0 makes ipo_on() false, so settle_ipo_phase, which runs later, returns early and
  // does not turn the interprocedural flag back on.
  OPT_optim_ipo_level_val = 0;
  OPT_optim_interproc_flag3 = 0;
  OPT_optim_acs_insts_val = 0;
}

void name_profile_files() {
  if (OPT_optim_pgo_file_name == nullptr) return;
  dpi_file_name = make_name(OPT_optim_pgo_file_name, ".dpi", 1, 1);
  spi_file_name = make_name(OPT_optim_pgo_file_name, ".spi", 1, 1);
}

void settle_source_directories() {
  // Only an explicit 0 under the use phase goes on. The two warnings are independent, so both can
  // appear, and neither root setting is changed here.
  if (OPT_optim_pgo_phase_val != pgo_phase::use || OPT_optim_pgo_src_dir_flag3 != 0) return;
  if (OPT_optim_pgo_src_root_cwd_flag)
    cmdline_warn(msg::overriding_option1_with_option2, "-", "prof-src-root-cwd", "-",
                 "no-prof-src-dir");
  if (OPT_optim_pgo_src_root_name != nullptr)
    cmdline_warn(msg::overriding_option1_with_option2, "-", "prof-src-root", "-",
                 "no-prof-src-dir");
}

void settle_hotness_threshold() {
  // A negative threshold means none was given, which is also the value the reset below restores.
  if (OPT_optim_pgo_hotness_val < 0) return;
  const bool grouping = OPT_optim_pgo_func_groups_flag3 == 1 || OPT_optim_pgo_func_order_flag3 == 1;
  // The threshold survives only when the profile is being used and function grouping or ordering
  // is on; for example, 50 with neither is warned about and becomes -1.
  if (OPT_optim_pgo_phase_val == pgo_phase::use && grouping) return;
  cmdline_warn(msg::option_requires_prof_use_and_prof_func_linux, "-", "prof-hotness-threshold",
               "-", "-", "-");
  OPT_optim_pgo_hotness_val = -1;
}

void settle_ipo_phase() {
  if ((OPT_optim_pgo_data_order_flag || OPT_optim_pgo_func_order_flag3 == 1) && ipo_on() &&
      number_of_sources > 0)
    warn(msg::func_data_ordering_disables_IPO_opts);
  if (!ipo_on()) return;
  OPT_optim_interproc_flag3 = 1;
  // A phase chosen earlier, such as sv_launch from settle_static_verification, is kept; only off
  // is replaced.
  if (OPT_optim_ipo_phase_val == ipo_phase::off) OPT_optim_ipo_phase_val = ipo_phase::with_link;
  // From here on the object setting is exactly 0: a run that stops at assembly raises it to 1, any
  // other is at most warned.
  if (OPT_optim_ipo_obj_flag3 != 0) return;
  if (OPT_phaselim_val == phase::assembly)
    OPT_optim_ipo_obj_flag3 = 1;
  else if (OPT_asm_output_val != output_kind::none && number_of_cmplr_sources > 0)
    warn(msg::IPO_enabled_assembly_options_may_produce_dummy1_files, "-", "-", asm_ext);
}

}  // namespace

// This reads the level as it stands at the call, so the answer can change once settle_ipo_level or
// settle_instrumentation has run.
bool ipo_on() { return OPT_optim_ipo_level_val != 0; }

bool ipo_settles_on() {
  // settle_static_verification gives the launch its phase.
  if (OPT_sv_launch_flag || OPT_optim_ipo_phase_val != ipo_phase::off) return true;
  return OPT_optim_ipo_off_flag != 1 && (OPT_optim_ipo_level_val != 0 || number_of_sources == 0);
}

bool named_as_object(const char *item) {
  return has_suffix(item, obj_ext_ndot) && std::strncmp(item, "-Wl,", 4) != 0;
}

bool link_of_objects_alone() {
  if (!phase::links(OPT_phaselim_val) || number_of_sources != 0) return false;
  // One matching item is enough. The name is tested beside the type because settle_ipo_level marks
  // such items MT_OBJECT only later, while discover_gcc asks before that.
  for (int32_t i = 0; i < objlibuv.cnt; i++)
    if (objlibuv.types[i] == MT_OBJECT || objlibuv.types[i] == MT_LIBRARY ||
        named_as_object(objlibuv.items[i]))
      return true;
  return false;
}

bool link_runs_whole_program() {
  return link_of_objects_alone() && ipo_settles_on() &&
         !pgo_phase::instruments(OPT_optim_pgo_phase_val) && !answered_by_printing();
}

// Instrumentation must be settled before the IPO phase, which depends on the level it may clear.
void fix_additional_options() {
  if (OPT_optim_pgo_weighted_flag && OPT_optim_pgo_merge_flag3 == 0)
    cmdline_warn(msg::weighted_prof_use_ignored_prof_nomerge, "-");
  settle_instrumentation();
  if (OPT_optim_pgo_dir_name != nullptr) check_dir_exists(OPT_optim_pgo_dir_name);
  name_profile_files();
  settle_source_directories();
  settle_hotness_threshold();
  settle_ipo_phase();
  if (OPT_optim_prof_loop_val != 0) link_with_morva_pgo_library_flag = 1;
}
