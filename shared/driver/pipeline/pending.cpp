// Placeholders for the steps whose modules have not landed yet: the option
// reconciliation, the link steps, the profile tools and the compiler
// proper's words. Each is weak, so the module that provides the real
// function replaces it at link time; until then a run that reaches one of
// the steps that would produce files stops with an internal error instead of
// reporting a success it did not earn.
#include "driver/pipeline/pending.h"

#include "driver/base/drvmsg.h"
#include "driver/base/drvutils.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"

#define PENDING __attribute__((weak))

namespace {
[[noreturn]] void step_missing(int line) {
  fatal(msg::assert_msg_format, "shared/driver/driver", line);
}
}  // namespace

PENDING void fix_options_and_globals() {}
PENDING int32_t do_pre_link() { step_missing(2102); }
PENDING int32_t do_post_link(int32_t) { step_missing(2103); }
PENDING int32_t do_tool() { step_missing(2104); }

PENDING const char *drv_stdout = nullptr;
PENDING const char *drv_stderr = nullptr;
PENDING uint8_t saved_use_asm_flag = 0;
PENDING const char *driver_build_date = nullptr;

PENDING void add_all_qvf_fe_options(argvect &, const char *) {}
PENDING void add_be_diag_options(argvect &) {}
// STAND-IN, to delete at the merge: only the output words a real compile
// needs, the assembly file of "-S" and the object.
PENDING void add_be_options(argvect &words, const char *source, int32_t, const char **asm_store,
                            const char *obj) {
  *asm_store = nullptr;
  if (OPT_phaselim_val == phase::assembly) {
    *asm_store = make_name(source, asm_ext, 0, 1);
    v_add_member(words, concat("-mGLOB_as_output_file=", *asm_store), MT_OPTION);
  }
  if (phase::assembles(OPT_phaselim_val) && OPT_use_asm_flag == 0 && obj != nullptr)
    v_add_member(words, concat("-mGLOB_obj_output_file=", obj), MT_OPTION);
}
PENDING const char *be_asm_backup_file_name = nullptr;
PENDING int is_self_check_compile = 0;
PENDING const char *self_check_asm_file = nullptr;
PENDING const char *self_check_asm_check_file = nullptr;
PENDING void add_cmdline_objs_for_sv(argvect &, const argvect &) {}
