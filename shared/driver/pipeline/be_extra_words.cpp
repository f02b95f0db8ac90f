/*
 * Turns the profile, IPO and linker settings into option words for the back end, appended to the
 * caller's vector. The single entry point runs the helpers in a fixed order, and each reads the
 * option globals directly, so these must be final before the call. A setting that is off or a name
 * that is null usually just leaves its word out. The one state kept between calls is
 * linux_linker_version.
 */
#include "driver/pipeline/be_extra_words.h"

#include "driver/base/drvutils.h"
#include "driver/base/globals.h"
#include "driver/options/options.h"
#include "driver/pipeline/pending.h"
#include "driver/pipeline/word_rows.h"
#include "driver/services/gnuquery.h"
#include "driver/target/link.h"
#include "driver/pipeline/prelink.h"

namespace {

// OPT_optim_pgo_phase_val values beside those of options.h.
constexpr int32_t pgo_gen = 2;           // -prof-gen
constexpr int32_t pgo_gen_srcpos = 3;    // -prof-genx, -prof-gen=srcpos
constexpr int32_t pgo_gen_globdata = 6;  // -prof-gen=globdata

void add_word(argvect &words, const char *word) { v_add_member(words, word, MT_OPTION); }

// A null text means the setting was not given, and no word is added, since a bare prefix would
// pass the back end an empty value.
void add_text_word(argvect &words, const char *prefix, const char *text) {
  if (text != nullptr) add_word(words, concat(prefix, text));
}

bool ipo_on() { return OPT_optim_ipo_level_val != 0; }

// Where the profile lives and how its source names are read.
void add_profile_location_words(argvect &words) {
  add_text_word(words, "-mPGOPTI_pgo_dir=", OPT_optim_pgo_dir_name);
  // Only an explicit 0 switches to base names; a setting that is merely not given adds no word.
  if (OPT_optim_pgo_src_dir_flag3 == 0) add_word(words, "-mPGOPTI_pgo_use_src_basenames=TRUE");
  if (OPT_optim_pgo_src_root_cwd_flag) add_word(words, "-mPGOPTI_pgo_src_root_cwd=TRUE");
  add_text_word(words, "-mPGOPTI_pgo_src_root=", OPT_optim_pgo_src_root_name);
  add_text_word(words, "-mPGOPTI_pgo_dpi=", dpi_file_name);
}

void add_profile_phase_words(argvect &words) {
  switch (OPT_optim_pgo_phase_val) {
    case pgo_gen: add_word(words, "-mPGOPTI_pgo_gen"); return;
    // These two phases also name the spi file, if there is one, and ask for the profile
    // information; plain pgo_gen adds a single word.
    case pgo_gen_srcpos:
    case pgo_gen_globdata:
      add_text_word(words, "-mPGOPTI_pgo_spi=", spi_file_name);
      add_word(words, "-mPGOPTI_pgo_gen");
      add_word(words, "-mPGOPTI_pgo_info");
      return;
    case pgo_phase::use: add_word(words, "-mPGOPTI_pgo_use"); return;
    default: return;
  }
}

void add_function_order_words(argvect &words) {
  // An explicit function order turns grouping off, even if groups were requested. With order 1 the
  // words are func_group=FALSE and func_order=TRUE; with order 0 and groups 0 both are FALSE; if
  // neither option is 0 or 1, no word is added.
  if (OPT_optim_pgo_func_groups_flag3 == 0 || OPT_optim_pgo_func_order_flag3 == 1)
    add_word(words, "-mPGOPTI_func_group=FALSE");
  if (OPT_optim_pgo_func_order_flag3 == 0)
    add_word(words, "-mPGOPTI_func_order=FALSE");
  else if (OPT_optim_pgo_func_order_flag3 == 1)
    add_word(words, "-mPGOPTI_func_order=TRUE");
  add_text_word(words, "-mPGOPTI_instr_itc_filter_file_name=", OPT_zephrel_filter_name);
  if (OPT_optim_pgo_data_order_flag) add_word(words, "-mPGOPTI_data_order");
  // Zero is a real threshold and is passed on; a negative value means none.
  if (OPT_optim_pgo_hotness_val >= 0) add_number_word(words, "-mPGOPTI_hotness_threshold=", OPT_optim_pgo_hotness_val);
}

// Outside the IPO compilation, an object of an IPO build is a stand-in that
// carries the summary the whole-program run reads. The IPO compilation's own
// runs get their words from it.
void add_ipo_words(argvect &words, const char *object) {
  // All three conditions must hold, so at O0 a compile with IPO on gets neither of these two
  // words, though the tests below still apply.
  if (!compiling_ipo_flag && ipo_on() && OPT_optim_spacetime_val != opt_level::O0) {
    add_word(words, "-mIPOPT_dummy_obj_gen");
    add_word(words, "-mIPOPT_summary");
  }
  if (ipo_on() && OPT_optim_ipo_ilobj_flag3 == 1) add_word(words, "-mIPOPT_il_in_obj");
  if (ipo_used_with_link_flag == 0) add_word(words, "-mIPOPT_ipo_activate_warn=FALSE");
  add_text_word(words, "-mIPOPT_obj_output_file_name=", object);
  if (OPT_optim_class_analysis_flag == 0) add_word(words, "-mIPOPT_class_analysis_activate=FALSE");
}

// The linker's version, asked once; none while the linker gives none.
void add_linker_version_word(argvect &words) {
  // A version found stays in the global, so later compiles reuse it; a null answer is not
  // remembered, and the next call asks again.
  if (linux_linker_version == nullptr) linux_linker_version = unix_get_link_version(OPT_link_name);
  add_text_word(words, "-mGLOB_linker_version=", linux_linker_version);
}

}  // namespace

void add_be_additional_options(argvect &words, const char *object) {
  add_profile_location_words(words);
  add_profile_phase_words(words);
  add_function_order_words(words);
  add_ipo_words(words, object);
  if (OPT_optim_prof_loop_val != 0) add_number_word(words, "-mP2OPT_loop_prof=", OPT_optim_prof_loop_val);
  add_linker_version_word(words);
}
