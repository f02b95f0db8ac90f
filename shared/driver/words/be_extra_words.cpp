// The profile, IPO and linker words at the end of a full compile's
// back-end words. add_be_options (be_words.cpp) places them; the IPO link
// list they carry is link/ipo_link, the profile file names
// reconcile/profile_ipo_checks.

#include "driver/words/be_extra_words.h"

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/host/gnuquery.h"
#include "driver/link/ipo_link.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/reconcile/profile_ipo_checks.h"
#include "driver/run/run_settings.h"
#include "driver/words/word_rows.h"

#include <string>

argvect ipolinkv{};
const char *sv_source_file_list = nullptr;

namespace {

void add_text_word(argvect &words, const char *prefix, const char *text) {
  if (text != nullptr) v_add_option(words, concat(prefix, text));
}

// Where the profile lives and how its source names are read.
void add_profile_location_words(argvect &words) {
  add_text_word(words, "-mPGOPTI_pgo_dir=", OPT_optim_pgo_dir_name);
  if (OPT_optim_pgo_src_dir_flag3 == 0) v_add_option(words, "-mPGOPTI_pgo_use_src_basenames=TRUE");
  if (OPT_optim_pgo_src_root_cwd_flag) v_add_option(words, "-mPGOPTI_pgo_src_root_cwd=TRUE");
  add_text_word(words, "-mPGOPTI_pgo_src_root=", OPT_optim_pgo_src_root_name);
  add_text_word(words, "-mPGOPTI_pgo_dpi=", dpi_file_name);
}

void add_profile_phase_words(argvect &words, const compile_unit &unit) {
  switch (OPT_optim_pgo_phase_val) {
    case pgo_phase::gen: v_add_option(words, "-mPGOPTI_pgo_gen"); return;
    case pgo_phase::genx:
    case pgo_phase::gen_globdata:
      add_text_word(words, "-mPGOPTI_pgo_spi=", spi_file_name);
      v_add_option(words, "-mPGOPTI_pgo_gen");
      v_add_option(words, "-mPGOPTI_pgo_info");
      return;
    case pgo_phase::use:
      if (unit.merge_profiles != nullptr) unit.merge_profiles();
      v_add_option(words, "-mPGOPTI_pgo_use");
      return;
    default: return;
  }
}

void add_function_order_words(argvect &words) {
  if (OPT_optim_pgo_func_groups_flag3 == 0 || OPT_optim_pgo_func_order_flag3 == 1)
    v_add_option(words, "-mPGOPTI_func_group=FALSE");
  if (OPT_optim_pgo_func_order_flag3 == 0)
    v_add_option(words, "-mPGOPTI_func_order=FALSE");
  else if (OPT_optim_pgo_func_order_flag3 == 1)
    v_add_option(words, "-mPGOPTI_func_order=TRUE");
  add_text_word(words, "-mPGOPTI_instr_itc_filter_file_name=", OPT_zephrel_filter_name);
  if (OPT_optim_pgo_data_order_flag) v_add_option(words, "-mPGOPTI_data_order");
  if (OPT_optim_pgo_hotness_val >= 0)
    add_number_word(words, "-mPGOPTI_hotness_threshold=", OPT_optim_pgo_hotness_val);
}

// The linker's version, asked once; none while the linker gives none.
// Asked once per run: a linker that gives no version is not asked again.
const char *linker_version() {
  static bool asked = false;
  if (!asked && linux_linker_version == nullptr)
    linux_linker_version = unix_get_link_version(OPT_link_name);
  asked = true;
  return linux_linker_version;
}

// How many objects an IPO run makes: the group's number in a group run,
// else what "-ipo" asked for (1 for no count, -1 for "-ipo-separate").
int32_t ipo_object_count(const compile_unit &unit) {
  if (unit.ipo == ipo_run::group) return unit.ipo_group;
  if (OPT_optim_ipo_mo_val == 0) return 1;
  if (OPT_optim_ipo_mo_val == ipo_objects::no_count) return 0;
  return OPT_optim_ipo_mo_val;
}

// The words of a run of the IPO compilation: what it is to do, the control
// files of the whole-program run, and the link it prepares.
void add_ipo_run_words(argvect &words, const compile_unit &unit) {
  v_free(ipolinkv);
  ipolinkv = argvect{};
  if (OPT_optim_ipo_phase_val == ipo_phase::sv_launch ||
      OPT_optim_ipo_phase_val == ipo_phase::with_link)
    v_add_option(words, "-mIPOPT_link");
  v_add_option(words, "-mIPOPT_ipo_activate");
  v_add_option(words, "-mIPOPT_ipo_mo_activate");
  add_number_word(words, "-mIPOPT_ipo_mo_nfiles=", ipo_object_count(unit));
  if (OPT_optim_ipo_mo_val != 0) v_add_option(words, "-mIPOPT_ipo_mo_max_size=0");
  if (unit.ipo == ipo_run::whole_program) {
    add_text_word(words, "-mIPOPT_source_files_list=", unit.ipo_files.source_list);
    add_text_word(words, "-mIPOPT_short_data_info=", unit.ipo_files.short_data_info);
    add_text_word(words, "-mIPOPT_link_script_file=", unit.ipo_files.link_script);
    v_add_option(words, "-mIPOPT_global_data");
  }
  add_text_word(words, "-mIPOPT_link_version=", linker_version());
  uint8_t from_gcc = 0;
  add_link_for_ipo(ipolinkv, &from_gcc);
  if (ipolinkv.cnt > 0) v_add_option(words, concat("-mIPOPT_cmdline_link=", quoted_list(ipolinkv)));
}

// Outside the IPO compilation, an object of an IPO build is a stand-in that
// carries the summary the whole-program run reads. The IPO compilation's own
// runs get their words from it.
void add_ipo_words(argvect &words, const compile_unit &unit) {
  if (unit.ipo != ipo_run::none)
    add_ipo_run_words(words, unit);
  else if (ipo_on() && OPT_optim_spacetime_val != opt_level::O0) {
    v_add_option(words, "-mIPOPT_dummy_obj_gen");
    v_add_option(words, "-mIPOPT_summary");
  }
  if (ipo_on() && OPT_optim_ipo_ilobj_flag3 == 1) v_add_option(words, "-mIPOPT_il_in_obj");
  if (ipo_used_with_link_flag == 0) v_add_option(words, "-mIPOPT_ipo_activate_warn=FALSE");
  add_text_word(words, "-mIPOPT_obj_output_file_name=", unit.object);
  if (OPT_optim_class_analysis_flag == 0)
    v_add_option(words, "-mIPOPT_class_analysis_activate=FALSE");
}

void add_linker_version_word(argvect &words) {
  add_text_word(words, "-mGLOB_linker_version=", linker_version());
}

}  // namespace

void add_be_additional_options(argvect &words, const compile_unit &unit) {
  add_profile_location_words(words);
  add_profile_phase_words(words, unit);
  add_function_order_words(words);
  add_ipo_words(words, unit);
  if (OPT_optim_prof_loop_val != 0)
    add_number_word(words, "-mP2OPT_loop_prof=", OPT_optim_prof_loop_val);
  add_linker_version_word(words);
}

const char *quoted_list(const argvect &items) {
  std::string text;
  for (int32_t i = 0; i < items.cnt; i++) {
    if (i > 0) text += ' ';
    text += '"';
    for (const char *c = items.items[i]; *c != '\0'; c++) {
      if (*c == '"' || *c == '\\') text += '\\';
      text += *c;
    }
    text += '"';
  }
  return drv_strdup(text.c_str());
}

void add_cmdline_objs_for_sv(argvect &words, const argvect &inputs) {
  if (!OPT_sv_launch_flag) return;
  argvect objects{};
  for (int32_t i = 0; i < inputs.cnt; i++)
    if (inputs.types[i] == MT_OBJECT && !v_is_generated_obj(inputs, i))
      v_add_member(objects, inputs.items[i], MT_OBJECT);
  if (objects.cnt > 0) v_add_option(words, concat("-mIPOPT_cmdline_objs=", quoted_list(objects)));
  v_free(objects);
  if (sv_source_file_list != nullptr) return;
  sv_source_file_list = temp_name("lst");
  rmv_add(sv_source_file_list, MT_FILE);
  v_add_option(words, concat("-mSV_source_files_list=", sv_source_file_list));
}
