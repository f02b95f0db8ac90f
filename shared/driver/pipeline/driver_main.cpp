// The entry point: starts the services in their fixed order, checks the
// processor, reads the command line, takes the early exits and ends every
// run in driver_exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/cmdline/help.h"
#include "driver/cmdline/prescan.h"
#include "driver/files/tempfiles.h"
#include "driver/host/cpu_check.h"
#include "driver/host/host_setup.h"
#include "driver/host/version.h"
#include "driver/link/link_target.h"
#include "driver/link/tool_queries.h"
#include "driver/options/options.h"
#include "driver/pipeline/compile.h"
#include "driver/pipeline/driver.h"
#include "driver/pipeline/prelink.h"
#include "driver/pipeline/profile_merge.h"
#include "driver/reconcile/reconcile.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/run/std_streams.h"
#include "driver/target/cfg_store.h"
#include "driver/target/install_layout.h"
#include "driver/target/target_cfg.h"
#include "driver/tools/runtool.h"
#include "util/optrpt_base.h"

namespace {

// The service layer reads only its own copies of these settings.
void copy_service_settings() {
  // These are plain copies, so the call must follow the reading of the command line, and a later
  // change to an option does not reach them.
  drv_trace_level = OPT_verbosity_val;
  drv_keep_argfiles_flag = OPT_i_keep_argfiles_flag;
  drv_temp_dir_name = OPT_temp_dir_name;
  drv_ipo_mo = OPT_optim_ipo_mo_val >= ipo_objects::separate ? 1 : 0;
}

// "-tranzel": the option-mapping tool gets the options as typed; its status
// does not matter.
[[noreturn]] void run_option_mapping() {
  argvect cmd{};
  v_add_member(cmd, "tranzel", MT_OPTION);
  v_add_member(cmd, "-tw", MT_OPTION);
  v_add_member(cmd, is_fortran_driver() ? "-lf" : "-lc", MT_OPTION);
  v_add_member(cmd, "-opts", MT_OPTION);
  if (be_glob_options_string != nullptr) {
    // strtok_r writes into the text it splits, so it works on a copy and the option string stays
    // whole. Runs of blanks count as one separator: "-a  -b" gives two words and no empty one.
    char *words = drv_strdup(be_glob_options_string);
    for (char *save = nullptr, *w = strtok_r(words, " \t\n\r", &save); w != nullptr;
         w = strtok_r(nullptr, " \t\n\r", &save))
      v_add_member(cmd, w, MT_OPTION);
  }
  callsys("tranzel", v_getv(cmd), nullptr, nullptr, ARGS_ON_COMMAND_LINE);
  v_free(cmd);
  driver_exit(0);
}

bool print_only_option_given() {
  return OPT_print_file_name != nullptr || OPT_print_prog_name != nullptr || OPT_dumpversion_flag ||
         OPT_dumpmachine_flag || OPT_dump_full_version_flag || OPT_print_search_flag ||
         OPT_print_libgcc_file_flag;
}

// The exits that end a run before anything is compiled, in their order.
void take_early_exits() {
  // The order decides which request wins when several are given: option mapping comes before help,
  // and help before the profile merge.
  if (OPT_map_options_flag) run_option_mapping();
  if (OPT_phaselim_val == phase::help) {
    help_driver_dir = drv_strdup(driver_dir_name);
    output_help();
    driver_exit(0);
  }
  if (OPT_optim_pgo_phase_val == pgo_phase::merge) {
    if (number_of_files > 0) cmdline_warn(msg::tamsel_ignoring_specified_files);
    // Named files only cause a warning here, and the merge tool's status becomes the driver's own
    // exit status.
    driver_exit(do_tool());
  }
  if (OPT_opt_report_help_flag) {
    do_opt_report_help();
    driver_exit(0);
  }
  if (OPT_verbosity_val == echo_level::one_line_and_run) {
    message(msg::name, version_stamp_string());
    // The name line is printed in any case, but the run ends here only when there is nothing to
    // compile and no link was asked for.
    if (number_of_files == 0 && invoke_linker_flag == 0) driver_exit(0);
  }
  if (OPT_version_sign_flag && number_of_files == 0) driver_exit(0);
  // Having no files is accepted when a link will follow or when an option only asks for something
  // to be printed; otherwise it is a command-line error.
  if (number_of_files == 0 && (invoke_linker_flag == 0 || !phase::links(OPT_phaselim_val)) &&
      !print_only_option_given())
    cmdline_error(msg::no_files_specified, clean_prog_name(), "-");
}

// Joins each tool's name to the directory an option or set_tool_dirs gave it.
void join_tool_paths() {
  struct tool_path {
    const char **name;
    const char *dir;
  };
  // The table holds the addresses of the global names, so the loop rewrites them in place. Run it
  // once only: a second pass would put the directory in front of an already joined path.
  const tool_path tools[] = {
      {&ppfe_name, ppfe_dir_name},       {&lumef_name, lumef_dir_name},
      {&be_name, be_dir_name},           {&sv_name, sv_dir_name},
      {&lorrick_name, lorrick_dir_name}, {&OPT_asm_name, asm_dir_name},
      {&OPT_link_name, link_dir_name},
  };
  for (const tool_path &t : tools) *t.name = make_component_name(t.dir, *t.name);
}

// Without linking, every object and library the user named must exist.
int32_t check_files_named_for_link() {
  bool seen = false;
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    int32_t kind = objlibuv.types[i];
    // Objects this run generated are skipped, so the check and the warning concern what the user
    // named.
    bool user_object = kind == MT_OBJECT && !v_is_generated_obj(objlibuv, i);
    if (!user_object && kind != MT_LIBRARY) continue;
    if (!file_exists(objlibuv.items[i])) {
      error(msg::unable_to_open, objlibuv.items[i]);
      return 1;
    }
    seen = true;
  }
  // One warning covers all the files, and it is reached only when none of them was missing.
  if (seen) warn(msg::no_action_performed_for_files);
  return 0;
}

int32_t link_or_check(int32_t status) {
  if (phase::links(OPT_phaselim_val)) {
    if (status != 0) return status;
    if (link_pfn == nullptr) fatal(site::link_hook_unset);
    int32_t pre = do_pre_link();
    // do_post_link runs even after a failed pre-link step and receives that step's status; the
    // link hook itself is called only when the step returned 0.
    return do_post_link(pre != 0 ? pre : link_pfn());
  }
  return status != 0 ? status : check_files_named_for_link();
}

}  // namespace

int main(int argc, char **argv) {
  open_closed_standard_streams();
  set_exit_hooks();
  reopen_console_output_files();
  prog_name = make_name(argv[0], "", 0, 1);
  driver_dir_name = host_prog_dir(argv[0]);
  init_globals();
  // Registered after init_globals because the clean-up walks and frees the global vectors; from
  // here on a normal exit runs it.
  std::atexit(cleanup_driver);
  set_signals();
  link_setup_pfn = init_link_target;
  init_target(init_host());
  init_options();

  if (CPUCheck_Min_V4() != 0) {
    error(msg::min_machine_not_SSE2);
    driver_exit(1);
  }

  prescan_all_options(argc, argv);
  // Only the low byte counts, so a result of 0x100 ends the run with 1 just as 0 does.
  if ((read_command_line(argc, argv) & 0xff) == 0) driver_exit(1);
  cfg_init(options, options_max);
  if (OPT_version_sign_flag) {
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }

  // The directories must be settled before join_tool_paths uses them, and the service settings
  // copied before take_early_exits, which may already run a tool.
  set_tool_dirs(OPT_asm_name);
  copy_service_settings();
  take_early_exits();

  join_tool_paths();
  init_target_dirs_and_defines();
  fix_options_and_globals();
  start_link_tool_queries();
  // With no sources the status is 0, so a command line of objects alone goes straight on to the
  // link or the file check.
  int32_t status = sourcev.cnt > 0 ? do_compile() : 0;
  driver_exit(link_or_check(status));
}
