// The Linux target's final link (do_unix_link): the linking program, the
// items of the line from link_items.cpp, the tail of an IPO link and the run.
// The default libraries and end files come from link_libs.cpp, the library
// forms from library_tables.cpp; link_target.cpp installs the step as
// link_pfn.

#include "driver/link/link.h"

#include <cctype>
#include <cstdlib>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/link/gnu_driver.h"
#include "driver/link/ipo_link.h"
#include "driver/link/link_items.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/tools/runtool.h"

namespace {

// The oldest ld that sorts sections by name itself.
constexpr const char *kSortSectionLdVersion = "2.15.94.0.1";

bool version_below(const char *version, const char *limit) {
  return compare_ld_versions(version, limit) < 0;
}

// The section-order tail of an IPO link; stops the run after its warnings
// when the IPO phase ends before the link. Its words are the linker's own,
// so when gcc links each goes after "-Xlinker".
void add_ipo_tail(argvect &cmd) {
  bool final_link = OPT_optim_ipo_phase_val != ipo_phase::assembly &&
                    OPT_optim_ipo_phase_val != ipo_phase::objects;
  int32_t script = 0, sorted = 0;
  bool recent_ld = linux_linker_version != nullptr &&
                   !version_below(linux_linker_version, kSortSectionLdVersion);
  argvect tail{};
  if (OPT_optim_ipo_mo_val != ipo_objects::off) {
    if (!recent_ld)
      script = generate_unix_link_script(cmd, tail, final_link ? 1 : 0);
    else
      sorted = add_sort_section_if_needed(tail, final_link ? 1 : 0);
  }
  bool order_asked = OPT_optim_pgo_func_order_flag3 == 1 ||
                     (OPT_optim_pgo_phase_val == pgo_phase::use && OPT_optim_pgo_data_order_flag);
  if (sorted == 0 && order_asked && recent_ld && final_link) {
    v_add_option(tail, "--sort-section");
    v_add_option(tail, "name");
  }
  for (int32_t i = 0; i < tail.cnt; i++) add_link_kind_word(cmd, tail.items[i]);
  v_free(tail);
  if (final_link) return;
  warn(msg::intermediate_IPO_file_produced,
       OPT_optim_ipo_phase_val == ipo_phase::assembly ? asm_ext : obj_ext);
  if (script == 1)
    warn(msg::link_script_leftover);
  else if (sorted == 1)
    warn(msg::link_sort_leftover);
  driver_exit(0);
}

int32_t run_link(const char *program, argvect &cmd) {
  drv_ipo_mo = 0;
  if (drv_keep_argfiles_flag) {
    // The kept argument file is written without running anything.
    run_settings_hold write_only(echo_level::silent_dry_run);
    callsys(program, v_getv(cmd), nullptr, nullptr, ARGS_IN_FILE);
  }
  note_output(OPT_exe_output_name);
  // ld and gcc read "@file": a link too long for exec gets a response file.
  int32_t status = callsys(program, v_getv(cmd), nullptr, nullptr, ARGS_IN_RESPONSE_FILE_WHEN_LONG);
  if (status == 0) forget_output(OPT_exe_output_name);
  v_free(cmd);
  return status;
}

}  // namespace

int32_t do_unix_link() {
  const char *program = OPT_use_ld_flag ? OPT_link_name : gnu_driver_path();
  compute_link_switches();
  argvect cmd{};
  v_add_member(cmd, program, MT_UNKNOWN);
  if (ipo_provided_full_link)
    v_append(cmd, objlibuv);
  else
    add_link_items(cmd, OPT_use_ld_flag != 0);
  add_ipo_tail(cmd);
  return run_link(program, cmd);
}

int compare_ld_versions(const char *a, const char *b) {
  // Each text is numbers joined by "."; what follows them does not count.
  auto next_part = [](const char *&p) -> long {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
    long n = std::strtol(p, const_cast<char **>(&p), 10);
    if (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1]))) p++;
    return n;
  };
  for (;;) {
    long x = next_part(a), y = next_part(b);
    if (x < 0 && y < 0) return 0;
    // A missing part counts as 0: "2.15" equals "2.15.0".
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x != y) return x < y ? -1 : 1;
  }
}
