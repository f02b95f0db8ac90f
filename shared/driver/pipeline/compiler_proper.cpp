// The runs of the compiler proper: its command from the front- and back-end
// words, the statuses that mean a rejected source, the partial outputs a
// rejection removes, the backup assembly file and the self-check rerun. The
// words are words/; compile.cpp and ipo_compile.cpp start the runs.

#include "driver/pipeline/compiler_proper.h"

#include <cstdio>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/kept_files.h"
#include "driver/files/tempfiles.h"
#include "driver/host/version.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/pipeline/driver.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/target/target_cfg.h"
#include "driver/tools/runtool.h"
#include "driver/tools/waitstack.h"
#include "driver/words/be_extra_words.h"
#include "driver/words/be_words.h"
#include "driver/words/fe_words.h"

// Builds the compiler proper's command lines, runs them and settles what is left on disk for each
// exit status. A full compile enters at do_bren, which works on its own copy of the unit:
// do_bren_extra builds the words, notes the outputs and starts the tool, then either handles the
// status at once or records the names in the slot for do_bren_finish. Building the words also
// fills the unit's assembly store, so code that reads the store has to come after
// build_full_command. The runs share drv_stdout, drv_stderr and be_asm_backup_file_name, which the
// self-check rerun redirects or later compiles may change.
const char *self_check_stderr_check_file = nullptr;
const char *self_check_stdout_check_file = nullptr;
const char *self_check_obj_check_file = nullptr;

namespace {

// Statuses of a compiler proper that rejected its source: the pipeline
// goes on with the next one.
bool is_rejection(int32_t status) { return status == 1 || status == 3; }

// A plain compile with the launch flag gets the single target word and nothing more; the remaining
// words are for IPO runs, or for plain compiles without the launch flag.
void add_sv_words(argvect &v, const compile_unit &unit) {
  if (unit.ipo == ipo_run::none && OPT_sv_launch_flag) {
    v_add_option(v, "-sv");  // the Fortran language target
    return;
  }
  if (OPT_sv_launch_flag) {
    // The default is written back to the option itself, so later runs in this process see level 2
    // as well.
    if (OPT_sv_level_val == 0) OPT_sv_level_val = 2;
    // A 32-bit number needs at most 11 characters and the terminator, so 24 bytes cannot truncate
    // it.
    char level[24];
    std::snprintf(level, sizeof level, "%d", OPT_sv_level_val);
    v_add_option(v, concat("-mSV_verbose_level=", level));
    if (OPT_sv_res_name != nullptr) {
      v_add_option(v, concat("-mSV_output_file=", OPT_sv_res_name));
      // The partition loop changes the type to append after a partition has run, so later
      // partitions add to the results file instead of replacing it.
      if (OPT_sv_res_file_type_val == diag_file_type::append)
        v_add_option(v, "-mSV_output_file_append");
    }
    v_add_option(v, "-mIPOPT_link_silent");
  }
  if (OPT_sv_error_flag) v_add_option(v, "-mSV_suppress_all_warnings");
  if (OPT_sv_diags_ctrl_flag) {
    const char *joined = "-mSV_suppress_diags=";
    // Items "a" and "b" give "-mSV_suppress_diags=a,b"; the comma goes before each item but the
    // first.
    for (int32_t i = 0; i < OPT_sv_diags_ctrl_vector.cnt; i++)
      joined = concat(concat(joined, i == 0 ? "" : ","), OPT_sv_diags_ctrl_vector.items[i]);
    v_add_option(v, joined);
  }
  if (OPT_sv_include_flag) v_add_option(v, "-mSV_list_includes");
  if (sv_partitioning) v_add_option(v, "-mSV_processing_parts");
}

// The words every full compile carries between the front end's and the
// back end's.
void add_language_words(argvect &v) {
  v_add_option(v, concat("-mP1OPT_version=", version_check_string()));
  add_be_diag_options(v);
  v_add_option(v, "-mGLOB_source_language=GLOB_SOURCE_LANGUAGE_F90");
  v_add_option(v, "-mGLOB_tune_for_fort");
  if (OPT_nofor_main_flag) v_add_option(v, "-mGLOB_nofor_main");
  v_add_option(v, "-mGLOB_use_fort_dope_vector");
  if (OPT_optim_statprom_flag3 != 0) v_add_option(v, "-mP2OPT_static_promotion");
  if (OPT_no_exceptions_flag3 == 0) v_add_option(v, "-mGLOB_eh_c_linux");
}

void build_full_command(argvect &v, const argvect &tail, const compile_unit &unit,
                        const char *tool) {
  // The tool's name must be the first member, because it becomes the child's argv[0]; the tail
  // with the compiled files comes last.
  v_add_member(v, tool, MT_UNKNOWN);
  if (unit.ipo == ipo_run::none) add_all_qvf_fe_options(v, unit);
  add_sv_words(v, unit);
  add_language_words(v);
  add_be_options(v, unit);
  add_cmdline_objs_for_sv(v, tail);
  v_append(v, tail);
}

// The backup "-save-temps" kept of an earlier compile goes: the name holds
// this compile's backup when it leaves one, else none.
void remove_stale_backup() {
  // The stale copy has to go before the tool starts: afterwards it could not be told from a backup
  // this compile left.
  const char *kept = kept_copy_of(be_asm_backup_file_name);
  if (kept != nullptr && file_exists(kept)) std::remove(kept);
}

// Each partial output of a rejected compile goes, if the compile made or
// changed it; whatever else the name stands for stays.
void remove_partial_outputs(const compile_unit &unit) {
  const partial_outputs out = partial_outputs_of(unit, *unit.asm_store);
  for (int32_t i = 0; i < out.count; i++) remove_unfinished_output(out.names[i]);
}

// The IPO compilation reports its failed runs itself.
void abort_handling(const compile_unit &unit, int32_t status, bool say_aborted) {
  remove_partial_outputs(unit);
  if (say_aborted && unit.ipo == ipo_run::none)
    message(msg::compilation_aborted_for_source1_code2, unit.source, status);
}

// The slot takes the current value of the assembly store and of the global backup name. Both can
// change when the next compile is prepared, so a completion must read them from the slot.
void record_slot(int32_t slot, const char *source, const char *const *asm_store, const char *obj) {
  wait_stack_srcnam_set(slot, source);
  wait_stack_asmnam_set(slot, *asm_store);
  wait_stack_asmalt_set(slot, be_asm_backup_file_name);
  wait_stack_objnam_set(slot, obj);
}

}  // namespace

// The result depends on the phase limit. With an IPO level set, a plain compile to "x.o" yields
// two names, the object and its ".il" file; the same unit as an IPO run yields one, and a unit
// that stops before the back end yields none. The array holds two names, which is the most these
// paths add.
partial_outputs partial_outputs_of(const compile_unit &unit, const char *asm_name) {
  partial_outputs out{};
  if (unit.phase_limit < phase::back_end) return out;
  const char *name = unit.object;
  if (unit.phase_limit == phase::assembly) {
    name = asm_name != nullptr ? asm_name : user_assembly_name(unit);
  } else if (name == nullptr) {
    // Without an object name the assembly name stands in for it, so at least one of the two must
    // be known here.
    if (asm_name == nullptr) fatal(site::partial_output_unnamed);
    name = asm_name;
  }
  if (is_unnamed_object(name)) return out;
  out.names[out.count++] = name;
  if (unit.ipo == ipo_run::none && OPT_optim_ipo_level_val != 0)
    out.names[out.count++] = make_name(name, ".il", 1, 1);
  return out;
}

void note_partial_outputs(const compile_unit &unit, const char *asm_name) {
  const partial_outputs out = partial_outputs_of(unit, asm_name);
  for (int32_t i = 0; i < out.count; i++) note_output(out.names[i]);
}

// Pass the unit and assembly name that describe the same outputs as when they were noted, since
// the list is worked out afresh and not remembered.
void forget_partial_outputs(const compile_unit &unit, const char *asm_name) {
  const partial_outputs out = partial_outputs_of(unit, asm_name);
  for (int32_t i = 0; i < out.count; i++) forget_output(out.names[i]);
}

int32_t do_ffe(const char *source, int32_t kind) {
  argvect cmd{};
  v_add_member(cmd, be_name, MT_UNKNOWN);
  // The unit has neither an object nor an assembly store here, so it must not reach helpers that
  // dereference asm_store, such as remove_partial_outputs.
  add_all_qvf_fe_options(cmd, compile_of(source, kind, nullptr, nullptr));
  v_add_option(cmd, "-mGLOB_source_language=GLOB_SOURCE_LANGUAGE_F90");
  v_add_option(cmd, concat("-mP1OPT_version=", version_check_string()));
  add_be_diag_options(cmd);
  v_add_member(cmd, source, kind);
  int32_t status = callsys(cmd.items[0], cmd.items, drv_stdout, drv_stderr, ARGS_IN_FILE);
  v_free(cmd);
  return status;
}

// The store receives the backup pointer itself, not a copy, so the name must outlive the store's
// use. On false the store is left untouched.
bool switch_to_backup_assembly(const char **asm_store, const char *backup) {
  if (!be_asm_backup_file_flag || OPT_phaselim_val <= phase::assembly || OPT_use_asm_flag != 0 ||
      backup == nullptr || !file_exists(backup))
    return false;
  *asm_store = backup;
  return true;
}

int32_t do_bren_extra(const argvect &tail, compile_unit &unit, const char *tool, int32_t slot) {
  argvect cmd{};
  build_full_command(cmd, tail, unit, tool);
  remove_stale_backup();
  // This follows build_full_command because the assembly name is chosen there, and precedes the
  // start so that the outputs are known before the tool can write them.
  note_partial_outputs(unit, *unit.asm_store);
  int32_t status = callsys_nowait(tool, cmd.items, drv_stdout, drv_stderr, ARGS_IN_FILE, slot);
  // The slot test comes first because the status of a started child says nothing yet about the
  // compile; its real status is handled on completion.
  if (slot != no_slot) {
    record_slot(slot, unit.source, unit.asm_store, unit.object);
  } else if (status == 0) {
    // The flag is set on the caller's unit, which is how do_bren passes the switch on to the
    // self-check rerun.
    if (switch_to_backup_assembly(unit.asm_store, be_asm_backup_file_name)) unit.use_asm = true;
  } else if (is_rejection(status)) {
    abort_handling(unit, status, true);
  } else {
    error(msg::fatal_error_terminated_code, be_name, status);
    driver_exit(status);
  }
  v_free(cmd);
  return status;
}

void self_check_rerun(const argvect &tail, const compile_unit &unit, int32_t slot) {
  const char *check_obj = temp_name(obj_ext);
  const char *saved_err = drv_stderr;
  const char *saved_out = drv_stdout;
  // The tool runner is handed these globals, so they point at the check files only for the rerun
  // and are put back right after it.
  drv_stderr = self_check_stderr_check_file = temp_name("stderr");
  rmv_add(drv_stderr, MT_FILE);
  drv_stdout = self_check_stdout_check_file = temp_name("stdout");
  rmv_add(drv_stdout, MT_FILE);
  const char *check_asm = nullptr;
  compile_unit check = unit;
  check.object = check_obj;
  // The check run gets its own assembly store; sharing the unit's would overwrite the assembly
  // name the main run still has to assemble.
  check.asm_store = &check_asm;
  check.self_check = true;
  // Straight to the command: the rerun's status is no result to handle.
  argvect cmd{};
  build_full_command(cmd, tail, check, self_check_be_name);
  int32_t status =
      callsys_nowait(self_check_be_name, cmd.items, drv_stdout, drv_stderr, ARGS_IN_FILE, slot);
  v_free(cmd);
  drv_stderr = saved_err;
  drv_stdout = saved_out;
  // Assembling is needed only if the rerun chose an assembly file and the unit goes beyond
  // assembly; otherwise there is nothing to turn into the check object.
  if (status == 0 && check_asm != nullptr && unit.phase_limit > phase::assembly)
    do_asm(check_asm, check_obj, is_assembly_kind(unit.kind));
  self_check_obj_check_file = drv_strdup(check_obj);
  rmv_add(self_check_obj_check_file, MT_FILE);
}

int32_t do_bren(const argvect &tail, const compile_unit &unit, int32_t slot) {
  // The copy keeps the use_asm change away from the caller, but its asm_store is the same pointer,
  // so a switch to the backup assembly does reach the caller.
  compile_unit run = unit;
  int32_t status = do_bren_extra(tail, run, be_name, slot);
  if (OPT_self_check_flag == 1) self_check_rerun(tail, run, slot);
  return status;
}

// Any nonzero status removes the partial outputs here, not just 1 and 3, and none ends the run;
// that decision stays with the caller.
int32_t do_bren_finish(const compile_unit &unit, const char *backup, int32_t status) {
  if (status == 0)
    switch_to_backup_assembly(unit.asm_store, backup);
  else
    abort_handling(unit, status, false);
  return status;
}

int32_t do_asm(const char *asm_file, const char *obj_file, bool user_asm_source) {
  if (asm_pfn == nullptr) fatal(site::asm_hook_unset);
  place_kept_copy(asm_file);  // the steps that wrote it have succeeded
  return asm_pfn(asm_file, obj_file, user_asm_source);
}
