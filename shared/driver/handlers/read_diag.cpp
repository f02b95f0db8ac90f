// The Read_ handlers of the diagnostic-control options. The list steps they
// share with the prescan are diag_ids.cpp; the catalogue rows that name the
// handlers are options_catalog.txt.

#include "driver/handlers/read_diag.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/diag_ids.h"
#include "driver/handlers/read_generic.h"
#include "driver/options/handler_entry.h"
#include "driver/options/optargs.h"
#include "driver/options/options.h"

// Turns the diagnostic-control options into vector entries and flags for later steps. The enable
// and disable handlers walk the argument item by item and append to one shared vector with an "E:"
// or "D:" prefix, so the order of the command line survives there. The error, warning and remark
// handlers pass their three vectors to one shared helper. Items that begin with "sv" also switch
// the launch flag of the static verifier.
uint8_t sv_error_flag;

namespace {

void add_prefixed(argvect &v, const char *prefix, const char *item) {
  v_add_member(v, concat(prefix, item), 0);
}

// The static verifier's own messages, which "-diag-disable" also suppresses
// in its result file.
bool is_sv_message_number(const char *item) {
  // Only the leading digits count: strtol stops at the first other character, so "12345abc" passes
  // as 12345, while "x12345" fails on its first character.
  if (std::isdigit(static_cast<unsigned char>(item[0])) == 0) return false;
  const long n = std::strtol(item, nullptr, 10);
  return n >= 12000 && n <= 12999;
}

}  // namespace

int32_t Read_Diag_Control_Enable(const char *arg, int32_t) {
  optargs_for_each_item(arg, [](const char *item) {
    if (begins_with(item, "sv")) {
      OPT_sv_launch_flag = 1;
      // begins_with has matched two characters, so item[2] is at worst the terminator. "sv2" gives
      // level 2; "sv" and "sv-include" leave the level as it was.
      if (item[2] >= '1' && item[2] <= '3') OPT_sv_level_val = item[2] - '0';
    }
    if (std::strcmp(item, "sv-include") == 0) OPT_sv_include_flag = 1;
    add_prefixed(OPT_diag_enable_disable_vector, "E:", item);
  });
  return 0;
}

int32_t Read_Diag_Control_Disable(const char *arg, int32_t) {
  optargs_for_each_item(arg, [](const char *item) {
    if (begins_with(item, "sv")) {
      OPT_sv_launch_flag = 0;
    } else if (std::strcmp(item, "warn") == 0) {
      sv_error_flag = 1;
    } else if (is_sv_message_number(item)) {
      OPT_sv_diags_ctrl_flag = 1;
      v_add_member(OPT_sv_diags_ctrl_vector, item, 0);
    }
    // Reached by every item, also by those the branches above have handled: 12005 lands in both
    // vectors.
    add_prefixed(OPT_diag_enable_disable_vector, "D:", item);
  });
  return 0;
}

int32_t Read_Diag_Control_Error(const char *arg, int32_t) {
  // The option's own vector stands first, the two others after it, in all three handlers.
  update_diag_vectors_3(OPT_diag_error_vector, OPT_diag_warning_vector, OPT_diag_remark_vector,
                        arg);
  return 0;
}

int32_t Read_Diag_Control_Warning(const char *arg, int32_t) {
  update_diag_vectors_3(OPT_diag_warning_vector, OPT_diag_error_vector, OPT_diag_remark_vector,
                        arg);
  return 0;
}

int32_t Read_Diag_Control_Remark(const char *arg, int32_t) {
  update_diag_vectors_3(OPT_diag_remark_vector, OPT_diag_error_vector, OPT_diag_warning_vector,
                        arg);
  return 0;
}

// "-diag-once" and "-diag-always": accepted; nothing in the run depends on them.
int32_t Read_Diag_Control(const char *, int32_t) { return 0; }

int32_t Read_Diag_File(const char *arg, int32_t index) {
  store_output_path(OPT_diag_file_name, OPT_diag_file_val, arg, index);
  return 0;
}

int32_t Read_Diag_Suppress_Sys(const char *, int32_t) { return 0; }

int32_t Read_Sv_Diags_Ctrl(const char *arg, int32_t) {
  OPT_sv_diags_ctrl_flag = 1;
  optargs_split_list(arg, OPT_sv_diags_ctrl_vector, MT_UNKNOWN);
  return 0;
}
