// The per-source pipeline: a source_job for each source, routed by the
// phase limit and its kind, serially or in job-table slots. The tool runs
// it routes to are preprocess.cpp and compiler_proper.cpp; main calls
// do_compile before the link.

#include "driver/pipeline/compile.h"

#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/kept_files.h"
#include "driver/files/tempfiles.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/pipeline/compiler_proper.h"
#include "driver/pipeline/preprocess.h"
#include "driver/pipeline/profile_merge.h"
#include "driver/reconcile/output_guard.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/target/target_cfg.h"
#include "driver/target/target_fixups.h"
#include "driver/tools/runtool.h"
#include "driver/tools/waitstack.h"
#include "driver/words/be_words.h"

namespace {

// What the steps of one source keep.
struct source_job {
  const char *name;  // the file the steps read: the source, or the GNU preprocessor's output
  int32_t kind;
  const char *obj;       // its object slot in objlibuv
  const char *asm_file;  // what the assembler step reads, or null
  bool asm_source;       // asm_file is the user's assembly source
  int32_t slot;          // no_slot in the foreground
  bool started_in_slot;  // the compiler proper runs in the slot
};

bool is_cxx_kind(int32_t kind) {
  switch (kind) {
    case MT_PREPROC_CXX_SOURCE:
    case MT_CXX_HEADER_SOURCE:
    case MT_CXX_SOURCE:
    case MT_PREPROC_CXX_SOURCE_STDIN:
    case MT_CXX_SOURCE_STDIN: return true;
    default: return false;
  }
}

bool is_c_kind(int32_t kind) {
  return kind == MT_PREPROC_C_SOURCE || kind == MT_C_HEADER_SOURCE || kind == MT_C_SOURCE ||
         kind == MT_PREPROC_C_SOURCE_STDIN || kind == MT_C_SOURCE_STDIN;
}

bool needs_gnu_cpp(int32_t kind) {
  return kind == MT_ASSEMBLY_PREPROC_IN || kind == MT_ASSEMBLY_PREPROC_IN_STDIN;
}

// A C++ source, or a C source given to the C++ driver, makes the whole run C++.
void note_cxx_source(int32_t kind) {
  bool cxx_driver = prog_name != nullptr && std::strstr(prog_name, "cpc") != nullptr;
  if (!is_cxx_kind(kind) && !(is_c_kind(kind) && cxx_driver)) return;
  OPT_cxxeh_model_val = cxxeh_model::cxx;
  cxx_compilation_flag = 1;
  cxx_enabled_flag = 1;
}

// The GNU preprocessor's type macros are C's, not the assembler's: once it
// has run, no later predefinition list carries them.
void clear_gnu_type_macros() {
  cfe_ptrdiff_define = nullptr;
  cfe_sizetype_define = nullptr;
  cfe_wchartype_define = nullptr;
  cfe_winttype_define = nullptr;
  cfe_apple_cc_define = nullptr;
  cfe_user_label_prefix_define = nullptr;
}

int32_t run_gnu_cpp(source_job &job) {
  gnu_cpp_outfile = nullptr;
  clear_gnu_type_macros();
  if (OPT_phaselim_val >= phase::compile && OPT_phaselim_val != phase::assembly) {
    gnu_cpp_outfile = temp_name(".s");
    rmv_add(gnu_cpp_outfile, MT_FILE);
  }
  int32_t status = host_invoke_gnu_cpp(job.name, job.kind);
  // A driver that skips the GNU preprocessor keeps the source's own name.
  if (status == 0 && gnu_cpp_outfile != nullptr && gnu_cpp_runs()) job.name = gnu_cpp_outfile;
  return status;
}

// cardo reads "-MD" in its own two words; ppfeuv gets its words back after
// the source.
argvect rewrite_dependency_words() {
  argvect saved = ppfeuv;
  ppfeuv = argvect{};
  for (int32_t i = 0; i < saved.cnt; i++) {
    if (begins_with(saved.items[i], "-MD")) {
      v_add_member(ppfeuv, "--compile_dependencies", MT_OPTION);
      v_add_member(ppfeuv, "--dependency_file_name", MT_OPTION);
    } else {
      v_add_member(ppfeuv, saved.items[i], MT_OPTION);
    }
  }
  return saved;
}

void restore_dependency_words(argvect &saved) {
  v_free(ppfeuv);
  ppfeuv = saved;
}

int32_t run_line_profiler(const source_job &job) {
  if (lorrick_asm_name == nullptr) fatal(site::line_profiler_asm_unnamed);
  if (v_nodup(rmv, lorrick_asm_name))
    rmv_add(lorrick_asm_name, MT_ASSEMBLY_SOURCE);
  else
    rmv_add(job.asm_file, MT_ASSEMBLY_SOURCE);
  argvect cmd{};
  v_add_member(cmd, lorrick_name, MT_UNKNOWN);
  v_add_member(cmd, "-l", MT_OPTION);
  v_append(cmd, bbuv);
  v_add_member(cmd, lorrick_asm_name, MT_ASSEMBLY_SOURCE);
  v_add_member(cmd, job.asm_file, MT_ASSEMBLY_SOURCE);
  int32_t status = callsys(lorrick_name, cmd.items, nullptr, nullptr, ARGS_ON_COMMAND_LINE);
  v_free(cmd);
  return status;
}

int32_t assemble(const source_job &job) {
  if (job.asm_file == nullptr || !phase::assembles(OPT_phaselim_val)) return 0;
  int32_t status = do_asm(job.asm_file, job.obj, job.asm_source);
  if (OPT_optim_ipo_level_val != 0) v_add_member(ipoobjiv, job.obj, MT_OBJECT);
  return status;
}

// The preprocess-only route.
int32_t preprocess_route(const source_job &job, bool gnu_preprocessed) {
  return gnu_preprocessed ? 0 : do_cardo(job.name, job.kind);
}

// The front end alone, whatever the kind.
int32_t front_end_route(const source_job &job) { return do_ffe(job.name, job.kind); }

// An assembly source: straight to the assembler, in the foreground.
int32_t assembly_source_route(source_job &job) {
  job.asm_file = job.name;
  job.asm_source = true;
  int32_t status = assemble(job);
  if (status != 0) return status;
  forget_output(job.obj);  // whole, whatever the comparison finds
  place_kept_copy(job.obj);
  return self_check_compare(job.obj);
}

// The full compile: the compiler proper, the line profiler, the assembler
// and the self-check comparison; with a slot, only the compiler proper's
// start (post_process finishes it).
int32_t compile_route(source_job &job) {
  const compile_start start = do_ffe_fbe(job.name, job.kind, &job.asm_file, job.obj, job.slot);
  int32_t status = start.status;
  job.started_in_slot = start.in_slot;
  if (status != 0 || job.started_in_slot) return status;
  if (job.asm_file != nullptr && OPT_optim_lprof_flag) {
    status = run_line_profiler(job);
    if (status != 0) return status;
  }
  status = assemble(job);
  if (status != 0) return status;
  // Whole, whatever the comparison finds.
  forget_partial_outputs(compile_of(job.name, job.kind, job.obj, nullptr), nullptr);
  place_kept_copy(job.obj);
  return self_check_compare(job.obj);
}

int32_t route_by_phase(source_job &job, bool gnu_preprocessed) {
  const int32_t limit = OPT_phaselim_val;
  if (phase::preprocessing_only(limit)) return preprocess_route(job, gnu_preprocessed);
  if (phase::front_end_only(limit)) return front_end_route(job);
  stdin_asm_source_flag = job.kind == MT_ASSEMBLY_SOURCE_STDIN ? 1 : 0;
  return is_assembly_kind(job.kind) ? assembly_source_route(job) : compile_route(job);
}

// The compile a slot ran, from the names the slot keeps (its kind is no
// longer known, and nothing that completes a run reads it).
int32_t finish_slot_job(int32_t slot, int32_t status) {
  const char *asm_name = wait_stack_asmnam(slot);
  const compile_unit unit =
      compile_of(wait_stack_srcnam(slot), MT_UNKNOWN, wait_stack_objnam(slot), &asm_name);
  if (status != 0) {
    error(msg::post_processing_problem);
    do_bren_finish(unit, wait_stack_asmalt(slot), status);
    return status;
  }
  do_bren_finish(unit, wait_stack_asmalt(slot), 0);
  if (asm_name != nullptr && file_exists(asm_name) && phase::assembles(OPT_phaselim_val)) {
    status = do_asm(asm_name, unit.object, false);
  }
  if (status == 0) {
    forget_partial_outputs(unit, nullptr);
    place_kept_copy(unit.object);
  }
  return status;
}

// A slot that started no child is free again; at the echo-only levels the
// job that was echoed completes at once, so nothing is waited for.
int32_t release_slot(const source_job &job, int32_t status) {
  if (job.slot == no_slot) return status;
  if (job.started_in_slot && echo_level::runs(drv_trace_level)) return status;
  if (job.started_in_slot) status = finish_slot_job(job.slot, 0);
  wait_stack_free_slot(job.slot);
  return status;
}

int32_t source_steps(source_job &job) {
  const int32_t limit = OPT_phaselim_val;
  note_cxx_source(job.kind);
  if (job.kind == MT_STDIN && limit > phase::compile) {
    error(msg::stdin_requires_preproc_opt);
    driver_exit(1);
  }
  target_fix_linux_cxx_options_and_globals();
  if (job.kind == MT_ASSEMBLY_SOURCE && limit >= phase::compile && limit <= phase::assembly) {
    cmdline_warn(msg::no_action_performed_for_file1, job.name);
    return 0;
  }
  if (OPT_show_filename_flag) verbose_echo(job.name);
  bool gnu_preprocessed = false;
  if (needs_gnu_cpp(job.kind)) {
    int32_t status = run_gnu_cpp(job);
    if (status != 0) return status;
    gnu_preprocessed = true;
  }
  if (ppfeuv.cnt == 0) return route_by_phase(job, gnu_preprocessed);
  argvect saved = rewrite_dependency_words();
  int32_t status = route_by_phase(job, gnu_preprocessed);
  restore_dependency_words(saved);
  return status;
}

int32_t compile_source(int32_t index, int32_t slot) {
  source_job job{sourcev.items[index],
                 sourcev.types[index],
                 objlibuv.items[sourcev.links[index]],
                 nullptr,
                 false,
                 slot,
                 false};
  // The object is the user's until the run is over: a step cut short by a
  // signal must not leave half of it. The route that makes it whole, or
  // the slot job's completion, forgets it.
  if (phase::assembles(OPT_phaselim_val)) note_output(job.obj);
  int32_t status = release_slot(job, source_steps(job));
  if (status != 0 && OPT_sv_launch_flag) warn(msg::sv_not_called);
  return status;
}

// The parallel loop ends early: no child outlives it, so the clean-up never
// deletes a file a job still writes. The jobs are ended as a signal ends
// them, so that each compiler proper can end its own helpers first.
int32_t end_parallel_loop(int32_t status) {
  end_running_children();
  return status;
}

// With the self-check rerun or the line profiler the compile loop runs
// serially: the rerun would share a running slot, and a slot job never runs
// the profiler.
bool runs_in_parallel() {
  return OPT_multiple_processes_val != 0 && !OPT_self_check_flag && !OPT_optim_lprof_flag;
}

}  // namespace

compile_start do_ffe_fbe(const char *source, int32_t kind, const char **asm_store, const char *obj,
                         int32_t slot) {
  const bool free_form = is_free_form_kind(kind);
  const char *suffix = free_form ? ".i90" : ".i";
  const int32_t pp_kind = free_form ? MT_FORTRAN_90_SOURCE : MT_FORTRAN_SOURCE;
  argvect tail{};
  if (preprocessed_before_compile(kind)) {
    // The compiler proper reads this run's own file; the kept one is a copy.
    const char *out = temp_name(suffix);
    rmv_add(out, pp_kind);
    if (const char *kept = kept_preprocessed_name(source, kind); kept != nullptr)
      plan_kept_copy(out, kept);
    int32_t status = run_cardo(source, kind, out);
    if (status != 0) return {status, false};
    place_kept_copy(out);
    v_add_member(tail, out, pp_kind);
  } else {
    v_add_member(tail, source, kind);
  }
  compile_unit unit = compile_of(source, kind, obj, asm_store);
  unit.merge_profiles = merge_profiles_once;
  int32_t status = do_bren(tail, unit, slot);
  if (slot != no_slot) wait_stack_finish_set(slot, post_process);
  v_free(tail);
  return {status, slot != no_slot};
}

int32_t post_process(int32_t slot) { return finish_slot_job(slot, wait_stack_status(slot)); }

int32_t self_check_compare(const char *obj) {
  if (!OPT_self_check_flag) return 0;
  int32_t status =
      compare_output(self_check_stderr_file, self_check_stderr_check_file, compare_kind::text);
  status |=
      compare_output(self_check_stdout_file, self_check_stdout_check_file, compare_kind::text);
  status |= compare_output(self_check_asm_file, self_check_asm_check_file, compare_kind::text);
  status |= compare_output(obj, self_check_obj_check_file, compare_kind::bytes);
  return status;
}

void verbose_echo(const char *name) { target_verbose_echo(name); }

int32_t do_compile() {
  const bool parallel = runs_in_parallel();
  wait_stack_init(OPT_multiple_processes_val);
  int32_t result = 0;
  for (int32_t i = 0; i < sourcev.cnt; i++) {
    int32_t slot = no_slot;
    if (parallel) {
      int32_t failed = 0;
      // None when no slot was free: the source then runs in the foreground.
      slot = wait_stack_take_slot(failed);
      if (failed != 0) return end_parallel_loop(failed);
    }
    int32_t status = compile_source(i, slot);
    if (status != 0 && result == 0) result = status;
  }
  if (parallel) {
    for (int32_t slot; (slot = wait_stack_do_wait()) >= 0;)
      if (wait_stack_status(slot) != 0) return end_parallel_loop(wait_stack_status(slot));
  }
  wait_stack_fini();
  return result;
}
