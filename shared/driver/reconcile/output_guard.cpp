// The output guard: the run's output and input names gathered from the
// settled options, compared by file identity, and refused before any tool
// runs. output_names.cpp calls it once the names are made.

#include "driver/reconcile/output_guard.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/output_names.h"
#include "driver/run/orderly_exit.h"

namespace {

bool only_separators(const char *name) {
  for (const char *p = name; *p != '\0'; p++)
    if (!is_dir_separator(*p)) return false;
  return true;
}

// Where a file that does not exist yet would be: its directory resolved,
// its own name as given.
std::string resolved_path(const char *name) {
  const char *slash = std::strrchr(name, '/');
  std::string dir = slash == nullptr ? "." : slash == name ? "/" : std::string(name, slash);
  const char *base = slash == nullptr ? name : slash + 1;
  char resolved[PATH_MAX];
  if (realpath(dir.c_str(), resolved) == nullptr) return name;
  return std::string(resolved) + "/" + base;
}

struct file_identity {
  const char *name;
  bool exists;
  dev_t dev;
  ino_t ino;
  std::string path;  // resolved, for a file that does not exist; made when needed
};

file_identity identify(const char *name) {
  struct stat st;
  if (stat(name, &st) == 0) return {name, true, st.st_dev, st.st_ino, {}};
  return {name, false, 0, 0, {}};
}

void add(std::vector<const char *> &names, const char *name) {
  if (name != nullptr && name[0] != '\0') names.push_back(name);
}

bool saves_temps() { return OPT_save_temp_files_flag3 == 1; }

// The name source s's object takes in the user's files: the copy
// "-save-temps" keeps of an object made for the link, else its own.
const char *object_under_user_name(int32_t s) {
  const char *kept = kept_object_name(s);
  return kept != nullptr ? kept : objlibuv.items[sourcev.links[s]];
}

// What "-save-temps" and "-keep" keep of source s in the current directory.
void add_kept_intermediates(std::vector<const char *> &out, int32_t s) {
  const char *source = sourcev.items[s];
  const int32_t kind = sourcev.types[s];
  if (!phase::full_compile(OPT_phaselim_val) || is_assembly_kind(kind)) return;
  add(out, kept_preprocessed_name(source, kind));
  if (!saves_temps() || !phase::assembles(OPT_phaselim_val)) return;
  if (OPT_use_asm_flag) add(out, assembly_in_current_dir(source));
}

// The files the steps of source s write under names of the user's.
void add_source_outputs(std::vector<const char *> &out, int32_t s) {
  const char *source = sourcev.items[s];
  const int32_t kind = sourcev.types[s];
  const int32_t limit = OPT_phaselim_val;
  if (limit == phase::preprocess_to_file) {
    // Onto its own source: the preprocessing step refuses that in its words.
    const char *preprocessed = preprocess_only_output(source, kind);
    if (preprocessed != nullptr && !is_same_file(source, preprocessed)) add(out, preprocessed);
  }
  if (!phase::full_compile(limit)) return;
  if (phase::assembles(limit)) add(out, object_under_user_name(s));
  if (is_assembly_kind(kind)) return;
  if (limit == phase::assembly && kind <= MT_VMS_FORTRAN_SOURCE)
    add(out, user_assembly_name(source));
  add_kept_intermediates(out, s);
}

std::vector<const char *> user_outputs() {
  std::vector<const char *> out;
  if (phase::preprocessing_only(OPT_phaselim_val)) add(out, cfe_preproc_file_name);
  for (int32_t s = 0; s < sourcev.cnt; s++) add_source_outputs(out, s);
  if (phase::links(OPT_phaselim_val)) add(out, OPT_exe_output_name);
  if (OPT_diag_file_val != 0 && phase::full_compile(OPT_phaselim_val)) add(out, OPT_diag_file_name);
  return out;
}

// Every file named to be read: sources, the user's objects and libraries,
// the options and response files.
std::vector<file_identity> user_inputs() {
  std::vector<file_identity> in;
  for (int32_t i = 0; i < sourcev.cnt; i++) in.push_back(identify(sourcev.items[i]));
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    const int32_t type = objlibuv.types[i];
    const bool made_here = v_is_generated_obj(objlibuv, i);
    if (!made_here && (type == MT_OBJECT || type == MT_LIBRARY || type == MT_FILE))
      in.push_back(identify(objlibuv.items[i]));
  }
  for (int32_t i = 0; i < rspv.cnt; i++) in.push_back(identify(rspv.items[i]));
  return in;
}

// Two names that do not exist yet are one file to be when they resolve to
// one path.
bool same_path(file_identity &a, file_identity &b) {
  if (a.path.empty()) a.path = resolved_path(a.name);
  if (b.path.empty()) b.path = resolved_path(b.name);
  return a.path == b.path;
}

}  // namespace

void refuse_empty_output_names() {
  for (const char *name :
       {OPT_exe_output_name, OPT_obj_output_name, OPT_asm_output_name, cfe_preproc_file_name})
    if (name != nullptr && name[0] != '\0' && only_separators(name))
      cmdline_error(msg::output_names_no_file1, name);
}

void refuse_outputs_onto_inputs() {
  const std::vector<const char *> outputs = user_outputs();
  if (outputs.empty()) return;
  std::vector<file_identity> inputs = user_inputs();
  for (const char *name : outputs) {
    file_identity out = identify(name);
    for (file_identity &in : inputs) {
      const bool same = out.exists ? in.exists && in.dev == out.dev && in.ino == out.ino
                                   : !in.exists && same_path(out, in);
      if (same) cmdline_error(msg::input_is_output1, in.name);
    }
  }
}

void refuse_planted_links() {
  std::vector<const char *> kept;
  for (int32_t s = 0; s < sourcev.cnt; s++) add_kept_intermediates(kept, s);
  if (saves_temps() && phase::assembles(OPT_phaselim_val)) {
    if (OPT_obj_output_name == nullptr)
      for (int32_t s = 0; s < sourcev.cnt; s++) add(kept, object_under_user_name(s));
    if (be_asm_backup_file_flag && !OPT_use_asm_flag && sourcev.cnt > 0)
      add(kept, kept_backup_assembly_name());
  }
  for (const char *name : kept) {
    struct stat st;
    if (lstat(name, &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    error(msg::kept_intermediate_is_link1, name);
    driver_exit(1);
  }
}
