// The IPO compilation: the IPO output names, the whole-program run, and
// the group runs its control files list, serially or in job-table slots.
// The words of those runs are words/be_extra_words; main runs it through
// do_pre_link (prelink.cpp) before the link.

#include "driver/pipeline/ipo_compile.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/link/ipo_link.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/pipeline/compile.h"
#include "driver/pipeline/compiler_proper.h"
#include "driver/pipeline/profile_merge.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/tools/waitstack.h"
#include "driver/words/be_extra_words.h"
#include "driver/words/be_words.h"
#include "driver/words/word_rows.h"

const char *be_ipo_obj_name = nullptr;
const char *be_ipo_src_name = nullptr;
const char *be_ipo_asm_name = nullptr;
const char *mo_unique_name = "";
ipo_run ipo_mo_phase_val = ipo_run::none;
const char *ipo_newlink_name = nullptr;
const char *ipo_short_data_info = nullptr;
argvect wl_objectsv{};

namespace {

// A name split at the extension of its base name; `set` once a name gave it.
struct split_name {
  std::string stem;
  std::string ext;
  bool set = false;
};

// The stems and extensions every IPO output name is made from.
struct ipo_stems {
  split_name assembly;
  split_name object;
  split_name report;
};
ipo_stems stems;

// The objects the bisection compiles, as the step settles them for its runs.
object_range bisection{-1, -1};

// The current run's optimisation report file, when the run names its own.
const char *run_report_name = nullptr;

// What each job-table slot runs, for its completion.
compile_unit slot_units[WAIT_STACK_SLOTS];

// The extension starts at the last "." of the base name, unless that "."
// begins the base name.
split_name split(const std::string &name) {
  const size_t slash = name.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot <= base) return {name, "", true};
  return {name.substr(0, dot), name.substr(dot), true};
}

const char *pooled(const std::string &text) { return drv_strdup(text.c_str()); }

bool in_ipo_phase(int32_t p) { return OPT_optim_ipo_phase_val == p; }

bool bisection_limits_set() { return bisection.from != -1 || bisection.to != -1; }

bool exe_output_given() {
  return OPT_exe_output_val != output_kind::none && OPT_exe_output_name != nullptr;
}

// An output option's name for IPO: a directory gets "ipo_out" and `ext`
// inside it.
split_name output_stem(const char *name, int32_t kind, const char *ext) {
  if (name == nullptr || kind == output_kind::none) return {};
  if (kind == output_kind::directory) return {std::string(name) + "ipo_out", ext, true};
  return split(name);
}

// "-ipo-S" without an assembly name writes after the "-o" name, else
// "ipo_out".
void name_assembly_output() {
  const char *name = OPT_asm_output_name;
  int32_t kind = OPT_asm_output_val;
  if (in_ipo_phase(ipo_phase::assembly) && kind == output_kind::none) {
    name = exe_output_given() ? OPT_exe_output_name : concat("ipo_out", asm_ext);
    kind = exe_output_given() ? OPT_exe_output_val : output_kind::file;
  }
  stems.assembly = output_stem(name, kind, asm_ext);
}

// A number of objects to compile sets both ends of the range; with any
// range the objects are "ipo_on" (those outside it "ipo_off").
void settle_bisection() {
  bisection = {OPT_trovek_from_obj_val, OPT_trovek_to_obj_val};
  if (OPT_trovek_num_obj_val >= -1) {
    bisection.to = OPT_trovek_num_obj_val == -1 ? INT_MAX : OPT_trovek_num_obj_val;
    bisection.from = OPT_trovek_comp_obj_flag3 == 1 ? bisection.to : 0;
  }
  if (OPT_trovek_num_obj_val >= -1 || bisection_limits_set()) {
    OPT_obj_output_name = concat("ipo_on", obj_ext);
    OPT_obj_output_val = output_kind::file;
  }
}

// Without an object name the IPO objects are the run's own temporaries,
// in its private directory, unless "-ipo-save" keeps them here.
void name_object_output() {
  if (in_ipo_phase(ipo_phase::objects) && OPT_obj_output_val == output_kind::none) {
    OPT_obj_output_name = exe_output_given() ? OPT_exe_output_name : concat("ipo_out", obj_ext);
    OPT_obj_output_val = exe_output_given() ? OPT_exe_output_val : output_kind::file;
  }
  stems.object = output_stem(OPT_obj_output_name, OPT_obj_output_val, obj_ext);
  if (stems.object.set) return;
  if (OPT_optim_ipo_save_flag) {
    stems.object = {"ipo_out", obj_ext, true};
    return;
  }
  char *tmp = temp_name("");
  std::string base = tmp;
  const size_t slash = base.rfind('/');
  stems.object = {std::string(dirname(tmp)) + "/ipo_" + base.substr(slash + 1), obj_ext, true};
}

void name_program_stem() {
  mo_unique_name = "";
  if (!exe_output_given() || std::strcmp(OPT_exe_output_name, "a.out") == 0) return;
  std::string base = OPT_exe_output_name;
  const size_t slash = base.rfind('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  mo_unique_name = pooled(base.substr(0, base.find('.')));
}

// The names of the next run: its object, its nominal source, and its
// assembly and report files when it names its own.
void set_run_names(const std::string &object, const char *assembly, const char *report) {
  be_ipo_obj_name = pooled(object);
  be_ipo_src_name = make_name(be_ipo_obj_name, ".f", 1, 1);
  be_ipo_asm_name = assembly;
  run_report_name = report;
}

void name_ipo_outputs() {
  name_assembly_output();
  if (OPT_opt_report_file_name != nullptr) stems.report = split(OPT_opt_report_file_name);
  settle_bisection();
  name_object_output();
  name_program_stem();
  const split_name &a = stems.assembly;
  const char *assembly = a.set ? pooled(a.stem + a.ext) : nullptr;
  set_run_names(stems.object.stem + stems.object.ext, assembly, nullptr);
}

// A control file is named once per run, in the private directory, and
// removed at exit.
const char *control_file(const char *&name, const char *suffix) {
  if (name == nullptr) {
    name = temp_name(suffix);
    rmv_add(name, MT_FILE);
  }
  return name;
}

void name_control_files() {
  control_file(OPT_optim_ipo_list_name, "txt");
  control_file(ipo_newlink_name, "txt");
  control_file(ipo_source_file_list, "lst");
  control_file(ipo_short_data_info, "sdata");
  control_file(ipo_link_script_file, "script");
}

int32_t name_conflict(const char *name) {
  error(msg::ipo_obj_name_conflicts_with_input_name, name);
  return 1;
}

// gcc links: objects named inside "-Wl," words take part too.
int32_t add_wl_objects(argvect &objects, const char *word) {
  int32_t counted = 0;
  std::string rest = word + 4;
  size_t from = 0;
  while (from <= rest.size()) {
    size_t comma = rest.find(',', from);
    if (comma == std::string::npos) comma = rest.size();
    const std::string piece = rest.substr(from, comma - from);
    from = comma + 1;
    if (!has_suffix(piece.c_str(), obj_ext) || obj_exists_in_vector(objects, piece.c_str()))
      continue;
    const char *name = pooled(piece);
    v_add_member(objects, name, MT_OBJECT);
    v_add_member(wl_objectsv, name, MT_OBJECT);
    counted++;
  }
  return counted;
}

// The objects of the link for the whole-program run; -1 after error
// `ipo_obj_name_conflicts_with_input_name`.
int32_t gather_link_objects(argvect &objects) {
  int32_t counted = 0;
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    const char *item = objlibuv.items[i];
    const int32_t kind = objlibuv.types[i];
    if (kind == MT_OBJECT || kind == MT_LIBRARY) {
      if (std::strcmp(item, be_ipo_obj_name) == 0) return name_conflict(item), -1;
      if (!obj_exists_in_vector(objects, item)) {
        counted++;
        // The link word goes along: the verifier's launch tells the objects
        // this run made from the user's.
        if (kind == MT_OBJECT) v_add_memberX(objects, objlibuv, i);
      }
    }
    if (!OPT_use_ld_flag && std::strlen(item) > 4 && std::strncmp(item + 1, "Wl,", 3) == 0)
      counted += add_wl_objects(objects, item);
  }
  return counted;
}

bool removes_ipo_object() {
  if (OPT_save_temp_files_flag3 == 1 || OPT_optim_ipo_save_flag) return false;
  return in_ipo_phase(ipo_phase::sv_launch) ||
         (in_ipo_phase(ipo_phase::with_link) && !bisection_limits_set() &&
          OPT_rm_objs_on_link_flag);
}

// The assembly file a finished run left is assembled into its object;
// -ipo-S stops at the assembly file.
int32_t assemble_ipo_output(const char **asm_name, const char *obj) {
  if (*asm_name == nullptr || in_ipo_phase(ipo_phase::assembly)) return 0;
  if (!file_exists(*asm_name)) return 0;
  int32_t status = do_asm(*asm_name, obj, false);
  *asm_name = nullptr;
  OPT_use_asm_flag = 0;
  return status;
}

// What a link-list line stands for: with ld, the kind of the same item on
// the IPO link list; with gcc, an object (those of "-Wl," words are left
// out: gcc passes them already).
int32_t read_item_kind(const char *item) {
  if (!OPT_use_ld_flag) return obj_exists_in_vector(wl_objectsv, item) ? -1 : MT_OBJECT;
  for (int32_t i = 0; i < ipolinkv.cnt; i++)
    if (std::strcmp(ipolinkv.items[i], item) == 0) return ipolinkv.types[i];
  return MT_OBJECT;
}

// The short-data size the compiler proper found: one hexadecimal number
// and no newline; 0 without the file.
int32_t read_short_data() {
  if (ipo_short_data_info == nullptr) fatal(site::short_data_file_unnamed);
  const char *text = read_text_file(ipo_short_data_info);
  if (text == nullptr) return 0;
  if (std::strchr(text, '\n') != nullptr) fatal(site::short_data_has_newline);
  unsigned int value = 0;
  if (std::sscanf(text, "%x", &value) != 1) fatal(site::short_data_not_hex);
  return static_cast<int32_t>(value);
}

// What the group loop keeps across groups and passes.
struct group_loop {
  int32_t short_data = 0;
  argvect group_objects{};
};

// A walk over a source list the compiler proper wrote: each group of its
// lines, ended by a ";;" line or by the end of the file, is one run. The
// IPO groups stop at the first failed run; the verifier's partitions go on,
// and their walk ends with the last failure.
struct list_walk {
  const char *list;
  int32_t *number;    // the run's number, from 1 in each pass
  bool slots_wanted;  // the runs take job-table slots while the level runs them
  bool stop_at_failure;
  bool table_started = false;
  int32_t failed = 0;  // the last failure, when the walk goes on
};

// One run of the walk: its lines, and its slot (no_slot: waited for).
using list_run = std::function<int32_t(const std::vector<std::string> &lines, int32_t slot)>;

// Ends every other run of the table before a failure is returned, so that
// no child outlives the step.
int32_t end_runs(int32_t status) {
  end_running_children();
  return status;
}

// A free slot for the next run, waiting for runs to end until one is. A
// failed run is walk.failed; a walk that stops at failures gets -1 then.
int32_t take_run_slot(list_walk &walk) {
  for (;;) {
    int32_t failed = 0;
    const int32_t slot = wait_stack_take_slot(failed);
    if (failed != 0) {
      walk.failed = failed;
      if (walk.stop_at_failure) return -1;
    }
    if (slot >= 0) return slot;
  }
}

// Waits for the runs still in the table; the walk's status.
int32_t drain_runs(list_walk &walk) {
  for (int32_t slot; (slot = wait_stack_do_wait()) >= 0;) {
    const int32_t status = wait_stack_status(slot);
    if (status == 0) continue;
    if (walk.stop_at_failure) return end_runs(status);
    walk.failed = status;
  }
  return walk.failed;
}

// One pass over the list: walk.failed, or the status that stopped it; 1
// after error `error_reading_source_file_list` for a list without a first
// line. A first line "##" (the compiler proper left nothing to do) silences
// the rest of the run, unless commands are only shown.
int32_t list_pass(list_walk &walk, const list_run &run_one) {
  *walk.number = 0;
  FILE *list = walk.list != nullptr ? std::fopen(walk.list, "r") : nullptr;
  if (list == nullptr) return walk.failed;
  if (drv_trace_level != echo_level::silent_dry_run && !walk.table_started) {
    wait_stack_init(OPT_optim_ipo_jobs_val);
    walk.table_started = true;
  }
  std::string line;
  if (readline(list, line) == EOF) {
    std::fclose(list);
    error(msg::error_reading_source_file_list, walk.list);
    walk.failed = 1;
    return 1;
  }
  bool held = true;  // `line` is the first line of the first group
  if (line == "##" && echo_level::runs(drv_trace_level)) {
    drv_trace_level = echo_level::silent_dry_run;
    held = false;
  }
  const bool parallel = walk.slots_wanted && drv_trace_level != echo_level::silent_dry_run;
  for (bool at_end = false; !at_end;) {
    const int32_t slot = parallel ? take_run_slot(walk) : no_slot;
    if (parallel && slot < 0) return std::fclose(list), end_runs(walk.failed);
    std::vector<std::string> lines;
    for (;;) {
      if (!held && readline(list, line) == EOF) {
        at_end = true;
        break;
      }
      held = false;
      if (line == ";;") break;
      lines.push_back(line);
    }
    ++*walk.number;
    const int32_t status = run_one(lines, slot);
    if (status == 0) continue;
    if (walk.stop_at_failure) return std::fclose(list), parallel ? end_runs(status) : status;
    walk.failed = status;
  }
  std::fclose(list);
  return parallel ? drain_runs(walk) : walk.failed;
}

// With kept argument files, a first pass that runs nothing writes every
// run's argument file; the second runs them, keeping none again. A walk
// that stops at failures skips the second pass after a failed first.
int32_t walk_list(list_walk &walk, const list_run &run_one) {
  if (drv_keep_argfiles_flag != 0) {
    int32_t status;
    {
      run_settings_hold write_only(echo_level::silent_dry_run);
      status = list_pass(walk, run_one);
    }
    if (status != 0 && walk.stop_at_failure) return status;
  }
  run_settings_hold not_kept(drv_trace_level, 0);
  return list_pass(walk, run_one);
}

const char *numbered(const split_name &s, const char *stem, int32_t n) {
  return pooled(std::string(stem) + std::to_string(n) + s.ext);
}

bool group_compiled(int32_t n) {
  if (OPT_trovek_comp_obj_flag3 == 0) return false;
  if (OPT_trovek_comp_obj_flag3 == 1) return n == bisection.to;
  return true;
}

// The words of group `n`: every object of the link, then the group's files
// and limits. -1 after error `ipo_obj_name_conflicts_with_input_name`.
int32_t group_words(argvect &words, const group_loop &loop, const std::string &files, int32_t n) {
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    if (objlibuv.types[i] != MT_OBJECT || obj_exists_in_vector(words, objlibuv.items[i])) continue;
    if (std::strcmp(objlibuv.items[i], be_ipo_obj_name) == 0)
      return name_conflict(objlibuv.items[i]), -1;
    v_add_member(words, objlibuv.items[i], MT_OBJECT);
  }
  v_add_option(words, concat("-mIPOPT_this_file_name=", pooled(files)));
  add_number_word(words, "-mIPOPT_max_short_data_section=", loop.short_data);
  if (bisection.to >= 0) add_number_word(words, "-mGLOB_file_number=", n);
  if (*mo_unique_name != '\0')
    v_add_option(words, concat("-mIPOPT_mo_unique_name=", mo_unique_name));
  return 0;
}

// A started run that the echo-only levels did not start completes at once.
int32_t finish_unstarted(int32_t slot) {
  int32_t status = 0;
  if (!echo_level::runs(drv_trace_level)) {
    status = post_process_ipo_mo(slot);
    wait_stack_free_slot(slot);
  }
  return status;
}

// A group's files in one text, ", " between them.
std::string joined(const std::vector<std::string> &lines) {
  std::string files;
  for (size_t i = 0; i < lines.size(); i++) files += (i == 0 ? "" : ", ") + lines[i];
  return files;
}

int32_t run_group(group_loop &loop, const std::vector<std::string> &lines, int32_t slot) {
  const int32_t n = ipo_mo_file_number;
  const bool outside = bisection_limits_set() && (n < bisection.from || n > bisection.to);
  const split_name &obj = stems.object;
  const char *object = numbered(obj, outside ? "ipo_off" : obj.stem.c_str(), n);
  const char *assembly =
      stems.assembly.set ? numbered(stems.assembly, stems.assembly.stem.c_str(), n) : nullptr;
  const char *report =
      stems.report.set ? numbered(stems.report, stems.report.stem.c_str(), n) : nullptr;
  set_run_names(object, assembly, report);
  argvect words{};
  if (group_words(words, loop, joined(lines), n) != 0) return 1;
  int32_t status = 0;
  if (group_compiled(n)) {
    status = compile_ipo(words, slot);
    if (status == 0 && slot != no_slot) status = finish_unstarted(slot);
  } else {
    v_free(words);
    if (slot != no_slot) wait_stack_free_slot(slot);
  }
  if (drv_trace_level != echo_level::silent_dry_run)
    v_add_member(loop.group_objects, object, MT_OBJECT);
  return status;
}

// Every group of the source list, in job-table slots with "-ipo-jobs".
int32_t run_groups(group_loop &loop) {
  list_walk walk{ipo_source_file_list, &ipo_mo_file_number, OPT_optim_ipo_jobs_val != 0, true};
  const int32_t status =
      walk_list(walk, [&loop](const std::vector<std::string> &lines, int32_t slot) {
        return run_group(loop, lines, slot);
      });
  if (status == 0 && walk.table_started) wait_stack_fini();
  return status;
}

// The object of partition `k`: a fresh temporary name with "ipo_" before
// its base name and the number after it.
const char *partition_object(int32_t k) {
  std::string tmp = temp_name("");
  const size_t slash = tmp.rfind('/');
  return pooled(tmp.substr(0, slash) + "/ipo_" + tmp.substr(slash + 1) + std::to_string(k) +
                obj_ext);
}

// A partition's files are the whole vector of its run.
int32_t run_partition(const std::vector<std::string> &lines, int32_t slot) {
  argvect files{};
  for (const std::string &line : lines) v_add_member(files, pooled(line), MT_OBJECT);
  set_run_names(partition_object(sv_part_number), nullptr, nullptr);
  int32_t status = compile_ipo(files, slot);
  if (status == 0 && slot != no_slot) status = finish_unstarted(slot);
  if (OPT_sv_res_file_type_val != 0) OPT_sv_res_file_type_val = diag_file_type::append;
  return status;
}

// The static-verification launch: every partition of the program through
// the job table; the run ends here, with the last failure.
[[noreturn]] void partition_loop() {
  sv_partitioning = 1;
  list_walk walk{sv_source_file_list, &sv_part_number, true, false};
  walk_list(walk, run_partition);
  if (walk.table_started) wait_stack_fini();
  driver_exit(walk.failed);
}

// The link list after IPO: the compiler proper's full list around the
// objects, or the objects with every other item of the old list after
// them, then the group objects. Objects compiled only for this link go
// when the run ends.
void rebuild_link_list(const argvect &first, const argvect &objects, const argvect &second,
                       const argvect &group_objects) {
  const bool link_follows = OPT_phaselim_val == phase::link &&
                            OPT_obj_output_val == output_kind::none && OPT_rm_objs_on_link_flag;
  argvect carried{};
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    if (link_follows && v_is_generated_obj(objlibuv, i)) {
      rmv_add(objlibuv.items[i], objlibuv.types[i]);
      rmv_add(make_name(objlibuv.items[i], ".il", 1, 1), MT_FILE);
    }
    if (!ipo_provided_full_link && objlibuv.types[i] != MT_OBJECT)
      v_add_memberX(carried, objlibuv, i);
  }
  v_free(objlibuv);
  objlibuv = argvect{};
  if (ipo_provided_full_link) v_append(objlibuv, first);
  v_append(objlibuv, objects);
  v_append(objlibuv, carried);
  v_append(objlibuv, group_objects);
  if (ipo_provided_full_link) v_append(objlibuv, second);
  v_free(carried);
}

int32_t whole_program_run() {
  argvect words{};
  const int32_t counted = gather_link_objects(words);
  if (counted < 0) return 1;
  if (counted == 0) {
    if (ipo_used_with_link_flag) warn(msg::no_file_specified_for_IPO_opts);
    v_free(words);
    return -1;
  }
  name_control_files();
  ipo_mo_phase_val = ipo_run::whole_program;
  if (*mo_unique_name != '\0')
    v_add_option(words, concat("-mIPOPT_mo_unique_name=", mo_unique_name));
  v_add_option(words, concat("-mIPOPT_object_files=", OPT_optim_ipo_list_name));
  v_add_option(words, concat("-mIPOPT_cmdline_link_new=", ipo_newlink_name));
  const int32_t status = compile_ipo(words, no_slot);
  if (status == 0 && OPT_sv_launch_flag) partition_loop();
  return status;
}

int32_t run_group_lists(argvect &first, argvect &second, argvect &objects, group_loop &loop) {
  if (read_ipo_list_name(ipo_newlink_name, first, second, true) != 0) return 1;
  if (read_ipo_list_name(OPT_optim_ipo_list_name, objects, objects, false) != 0) return 1;
  ipo_provided_full_link = first.cnt > 0 ? 1 : 0;
  loop.short_data = read_short_data();
  if (const int32_t status = run_groups(loop); status != 0) return status;
  if (in_ipo_phase(ipo_phase::assembly) || in_ipo_phase(ipo_phase::objects)) return 0;
  rebuild_link_list(first, objects, second, loop.group_objects);
  return 0;
}

// The link list keeps copies of the lists' items; the lists go with the step.
int32_t group_step() {
  ipo_mo_phase_val = ipo_run::group;
  argvect first{}, second{}, objects{};
  group_loop loop;
  const int32_t status = run_group_lists(first, second, objects, loop);
  for (argvect *v : {&first, &second, &objects, &loop.group_objects}) v_free(*v);
  return status;
}

// The compile of the current run: its names, where it stops, and which run
// of the step it is (every run before the group step is the whole-program
// one, the verifier's partitions included).
compile_unit ipo_unit() {
  compile_unit unit = compile_of(be_ipo_src_name, MT_FILE, be_ipo_obj_name, &be_ipo_asm_name);
  if (be_ipo_asm_name != nullptr) unit.assembly_output = {be_ipo_asm_name, output_kind::file};
  if (run_report_name != nullptr) unit.report_file = run_report_name;
  unit.bisection = bisection;
  unit.ipo = ipo_mo_phase_val == ipo_run::group ? ipo_run::group : ipo_run::whole_program;
  unit.ipo_group = ipo_mo_file_number;
  if (unit.ipo == ipo_run::whole_program)
    unit.ipo_files = {ipo_source_file_list, ipo_short_data_info, ipo_link_script_file};
  unit.merge_profiles = merge_profiles_once;
  return unit;
}

}  // namespace

int32_t read_ipo_list_name(const char *path, argvect &first, argvect &second, bool split_list) {
  FILE *f = path != nullptr ? std::fopen(path, "r") : nullptr;
  if (f == nullptr) {
    if (OPT_verbosity_val == echo_level::dry_run) {
      warn(msg::error_opening_IPO_object_list);
      return 0;
    }
    error(msg::error_opening_IPO_object_list);
    return 1;
  }
  argvect *into = &first;
  bool switched = false;
  std::string line;
  while (readline(f, line) != EOF) {
    if (split_list && !switched && line == ";;") {
      into = &second;
      switched = true;
      continue;
    }
    const char *item = pooled(line);
    const int32_t kind = read_item_kind(item);
    if (kind >= 0) v_add_member(*into, item, kind);
  }
  std::fclose(f);
  return 0;
}

int32_t compile_ipo(argvect &words, int32_t slot) {
  compiling_ipo_flag = 1;
  // From the first run on the whole run stops at the assembly files: the
  // link step and the clean-up read the phase limit too.
  if (in_ipo_phase(ipo_phase::assembly)) OPT_phaselim_val = phase::assembly;
  if (removes_ipo_object()) rmv_add(be_ipo_obj_name, MT_OBJECT);
  const compile_unit unit = ipo_unit();
  int32_t status = do_bren(words, unit, slot);
  if (slot != no_slot) {
    slot_units[slot] = unit;
    wait_stack_finish_set(slot, post_process_ipo_mo);
  } else {
    if (status == 0) status = assemble_ipo_output(&be_ipo_asm_name, be_ipo_obj_name);
    if (status == 0) status = self_check_compare(be_ipo_obj_name);
    if (status == 0) forget_partial_outputs(unit, be_ipo_asm_name);
  }
  v_free(words);
  compiling_ipo_flag = 0;
  if (slot == no_slot && status != 0) error(msg::error_during_IPO_compilation, status);
  return status;
}

int32_t post_process_ipo_mo(int32_t slot) {
  const int32_t status = wait_stack_status(slot);
  const char *assembly = wait_stack_asmnam(slot);
  compile_unit unit = slot_units[slot];
  unit.asm_store = &assembly;
  be_asm_backup_file_name = wait_stack_asmalt(slot);
  if (status != 0) {
    error(msg::error_during_IPO_compilation, status);
    return status;
  }
  if (const int32_t finished = do_bren_finish(unit, be_asm_backup_file_name, 0); finished != 0)
    return finished;
  const int32_t assembled = assemble_ipo_output(&assembly, unit.object);
  if (assembled == 0) forget_partial_outputs(unit, assembly);
  return assembled;
}

int32_t do_ipo_compile() {
  name_ipo_outputs();
  const int32_t status = whole_program_run();
  if (status != 0) return status < 0 ? 0 : status;
  return group_step();
}
