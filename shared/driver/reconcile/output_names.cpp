// The output-names step: the print-only answers, the object, executable,
// link-map and diagnostic names, and the names a source's own outputs
// take. reconcile.cpp runs the step; the per-target name forms are
// target/target_fixups, the check of the names output_guard.cpp.

#include "driver/reconcile/output_names.h"

#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/files/kept_files.h"
#include "driver/files/tempfiles.h"
#include "driver/host/host_setup.h"
#include "driver/host/version.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/run/orderly_exit.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/target_fixups.h"

const char *numerical_version_str = nullptr;

namespace {

// The version number out of the stamp "Version 1.0 ": without the word and
// the blanks after it, and without one trailing blank.
const char *version_number_text(const char *stamp) {
  std::string text = stamp;
  if (text.compare(0, 7, "Version") == 0) {
    size_t from = 7;
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) from++;
    text.erase(0, from);
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return drv_strdup(text.c_str());
}

bool compile_runs() { return OPT_phaselim_val >= phase::compile; }

// Whether the sources' objects are made for the link: no object name was
// given, the run links, and it is no "-ipo-c" run at "-O0".
bool objects_for_link() {
  return OPT_obj_output_name == nullptr && phase::links(OPT_phaselim_val) &&
         !(OPT_optim_ipo_phase_val == ipo_phase::objects &&
           OPT_optim_spacetime_val == opt_level::O0);
}

// Made only for the link, under temporary names, and removed after it.
bool objects_only_for_link() { return objects_for_link() && OPT_rm_objs_on_link_flag; }

// Kept by "-save-temps": made under temporary names all the same, so that
// the link reads this run's own, and copied to the sources' names.
bool objects_kept() {
  return objects_for_link() && !OPT_rm_objs_on_link_flag && OPT_save_temp_files_flag3 == 1;
}

// The object a source gets in the current directory: its base name with the
// object suffix.
char *object_in_current_dir(const char *source) { return make_name(source, obj_ext, 0, 1); }

// An object made for the link, whose copy the step that makes it keeps.
char *kept_object_for_link(const char *source) {
  char *name = temp_name(obj_ext);
  rmv_add(name, MT_FILE);
  if (OPT_optim_ipo_level_val != 0) rmv_add(make_name(name, ".il", 1, 1), MT_FILE);
  plan_kept_copy(name, object_in_current_dir(source));
  return name;
}

// The name an objlibuv item stands for when it names the outputs: an object
// this run makes under a temporary name stands for the source's own object
// name, so "tulvo -shared a.f90" writes a.so.
const char *name_for_outputs(int32_t index) {
  if (!v_is_generated_obj(objlibuv, index) || !(objects_only_for_link() || objects_kept()))
    return objlibuv.items[index];
  for (int32_t s = 0; s < sourcev.cnt; s++)
    if (sourcev.links[s] == index) return object_in_current_dir(sourcev.items[s]);
  return objlibuv.items[index];
}

const char *base_name_for_link_outputs() {
  for (int32_t i = 0; i < objlibuv.cnt; i++)
    if (objlibuv.types[i] == MT_OBJECT || objlibuv.types[i] == MT_FILE) return name_for_outputs(i);
  if (objlibuv.cnt > 0) return name_for_outputs(0);
  if (first_def_file_name != nullptr) return first_def_file_name;
  fatal(site::link_base_name_missing);
}

}  // namespace

void refuse_output_names_for_several_sources() {
  if (OPT_asm_output_name != nullptr && number_of_cmplr_sources > 1)
    target_error_output_multiple_sources("asm");
  if (OPT_obj_output_name != nullptr && number_of_sources > 1)
    target_error_output_multiple_sources("obj");
  if (OPT_exe_output_val == output_kind::directory) check_dir_exists(OPT_exe_output_name);
}

int32_t answer_print_only_option() {
  if (OPT_dump_full_version_flag) {
    numerical_version_str = version_number_text(version_stamp_string());
    std::string line = std::string(clean_prog_name()) + " (TULVO) " + numerical_version_str + " " +
                       (driver_build_date != nullptr ? driver_build_date : "");
    message_stdout(msg::name, line.c_str());
    message_stdout(msg::name, version_protection_string());
    return 1;
  }
  if (OPT_print_multi_lib_flag) {
    message_stdout(msg::name, ".;");
    return 1;
  }
  if (OPT_dumpmachine_flag) {
    // Discovery ends the run when it finds no GCC, so the name is known here.
    if (cxx_gcc_configuration == nullptr) fatal(site::gcc_configuration_unknown);
    message_stdout(msg::name, cxx_gcc_configuration);
    return 1;
  }
  return 0;
}

void name_objects() {
  if (!compile_runs()) return;
  for (int32_t s = 0; s < sourcev.cnt; s++) {
    const int32_t slot = sourcev.links[s];
    if (slot < 0 || slot >= objlibuv.cnt) fatal(site::object_slot_missing);
    char *name;
    if (OPT_obj_output_name != nullptr)
      name = make_name(OPT_obj_output_name, force_ext_on_output_names_flag ? obj_ext : "", 1, 0);
    else if (objects_kept())
      name = kept_object_for_link(sourcev.items[s]);
    else if (objects_only_for_link())
      name = temp_name(obj_ext);
    else
      name = object_in_current_dir(sourcev.items[s]);
    objlibuv.items[slot] = name;
  }
}

void name_link_outputs() {
  if (!compile_runs()) return;
  const char *base = base_name_for_link_outputs();
  OPT_exe_output_name = make_link_exe_name(base);
  OPT_map_output_name = make_link_map_name(OPT_exe_output_name);
  OPT_diag_file_name = OPT_diag_driver_output_file_string != nullptr
                           ? drv_strdup(OPT_diag_driver_output_file_string)
                           : make_diag_file_name(base);
}

void end_after_print_only_option() {
  if (answer_print_only_option()) driver_exit(0);
}

void name_outputs() {
  name_objects();
  name_link_outputs();
}

bool is_free_form_kind(int32_t kind) {
  return kind == MT_FORTRAN_90_PREPROC_IN || kind == MT_FORTRAN_90_SOURCE;
}

bool preprocessed_before_compile(int32_t kind) {
  const int32_t cpp = OPT_cpp_fortran_src_val;
  return cpp > 0 ||
         (cpp < 0 && (kind == MT_FORTRAN_PREPROC_IN || kind == MT_FORTRAN_90_PREPROC_IN));
}

const char *kept_preprocessed_name(const char *source, int32_t kind) {
  if (OPT_save_temp_files_flag3 != 1 && OPT_keep_preprocessed_flag != 1) return nullptr;
  if (!preprocessed_before_compile(kind)) return nullptr;
  const char *name = make_name(source, is_free_form_kind(kind) ? ".i90" : ".i", 0, 1);
  // A kept name that is the source itself would truncate it.
  return is_same_file(source, name) ? nullptr : name;
}

// The preprocessed output name of "-P": the "-o" name, or the base name
// with the suffix of the source's form; null for a kind cardo does not read.
const char *preprocess_only_output(const char *source, int32_t kind) {
  const char *suffix = nullptr;
  if (kind == MT_FORTRAN_PREPROC_IN || kind == MT_FORTRAN_SOURCE) suffix = ".i";
  if (kind == MT_FORTRAN_90_PREPROC_IN || kind == MT_FORTRAN_90_SOURCE) suffix = ".i90";
  if (suffix == nullptr) return nullptr;
  return cfe_preproc_file_name != nullptr ? cfe_preproc_file_name : make_name(source, suffix, 0, 1);
}

const char *user_assembly_name(const char *source) {
  return user_assembly_name(OPT_asm_output_name, OPT_asm_output_val, source);
}

const char *user_assembly_name(const char *name, int32_t kind, const char *source) {
  if (name != nullptr) return make_output_name(name, source, asm_ext, kind);
  return assembly_in_current_dir(source);
}

const char *assembly_in_current_dir(const char *source) { return make_name(source, asm_ext, 0, 1); }

const char *kept_object_name(int32_t s) {
  return objects_kept() ? object_in_current_dir(sourcev.items[s]) : nullptr;
}

const char *kept_backup_assembly_name() {
  if (objlibuv.cnt == 0) fatal(site::asm_backup_without_object);
  return make_name(name_for_outputs(0), concat("_as_", asm_ext), 1, 1);
}
