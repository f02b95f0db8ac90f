// The front-end words: the language table (fe_words.def) with its steps,
// and the macro, include and diagnostic families of add_all_qvf_fe_options.
// compiler_proper.cpp builds the command that carries them.

#include "driver/words/fe_words.h"

#include <cstdlib>

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/library_tables.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/words/include_words.h"
#include "driver/words/word_rows.h"
#include "driver/words/word_tables.h"

namespace {

// Value tables of the language words, by setting; entry 0 unused.
constexpr const char *fp_model_opts[] = {nullptr,    "precise", "strict", "fast",   "double",
                                         "extended", "source",  "except", "except-"};
constexpr const char *reentrancy_arg[] = {nullptr, "async", "none", "threaded"};
constexpr const char *stand_arg[] = {nullptr, "none", "f90", "f95", "f03"};
constexpr const char *extend_source_val[] = {nullptr, "72", "80", "132"};
constexpr const char *integer_size_val[] = {nullptr, "16", "32", "64"};
constexpr const char *double_size_val[] = {nullptr, "64", "128"};

// The entry of a macro table by index, or none outside it.
template <size_t N> const char *macro_entry(const char *const (&table)[N], int32_t index) {
  // Null covers both an index outside the table and an entry that is itself null; either way the
  // null goes on to add_nonspace_options. An entry row of the word tables differs: an index
  // outside its table ends the run.
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

// ---- Steps of the language table (fe_words.def) --------------------------

void add_debug_parameter_words(argvect &words, const compile_unit &) {
  // A value of -1 means no parameter setting was given, and without full debug information the
  // setting is dropped. The prefix ends in a blank, so option and value travel as one word.
  if (OPT_debug_param_val != -1 && OPT_debug_info_flag)
    add_qvf_vector(words, OPT_debug_param_vector, "-debug_parameters ");
}

// The user's "-D" and "-U" words keep the kind they were read with.
void add_user_macro_words(argvect &words, const compile_unit &) {
  // The flag drops only the user's macros. The predefined ones come from
  // add_predefined_macro_words, which runs before the table is walked, so the user's words follow
  // them.
  if (!OPT_nodefines_flag) v_append(words, OPT_define_macro_vector);
}

void add_error_limit_word(argvect &words, const compile_unit &) {
  // Only a switch of 0 suppresses the limit; an unset switch lets it through. A limit of 0 is
  // still passed, as "-error_limit 0", because -1 alone stands for no limit.
  if (OPT_error_limit_flag3 != 0 && OPT_error_limit_val != -1)
    add_number_word(words, "-error_limit ", OPT_error_limit_val);
}

void add_fp_model_safety_words(argvect &words, const compile_unit &) {
  // The fast model may carry its own spelling, with "fast" as the fallback. The precise and strict
  // values index fp_model_opts directly, so the fp_safety constants and that table must stay in
  // step. Any other value adds no word.
  if (OPT_fp_model_safety_val == fp_safety::fast)
    v_add_option(words,
                 concat("-fp_model ",
                        OPT_fp_model_fast_string != nullptr ? OPT_fp_model_fast_string : "fast"));
  else if (OPT_fp_model_safety_val == fp_safety::precise ||
           OPT_fp_model_safety_val == fp_safety::strict)
    v_add_option(words, concat("-fp_model ", fp_model_opts[OPT_fp_model_safety_val]));
}

// A strict model keeps the precise library functions.
void add_no_precise_libm_word(argvect &words, const compile_unit &) {
  if (OPT_optim_prec_libm_flag3 == 1 && OPT_fp_model_safety_val != fp_safety::strict)
    v_add_option(words, "-fp_modbits no_precise_libm_functions");
}

void add_prec_div_word(argvect &words, const compile_unit &) {
  // The consistency setting is tested first and so overrides a switch of 0: the two together give
  // prec_div. With the switch unset and no consistency, neither word is added.
  if (OPT_optim_fdiv_prec_flag3 == 1 || OPT_optim_fpimprove_val == fp_improve::consistency)
    v_add_option(words, "-fp_modbits prec_div");
  else if (OPT_optim_fdiv_prec_flag3 == 0)
    v_add_option(words, "-fp_modbits no_prec_div");
}

void add_prec_sqrt_words(argvect &words, const compile_unit &) {
  // Consistency outranks a switch of 0 here too, as for division.
  if (OPT_optim_prec_sqrt_flag3 == 1 || OPT_optim_fpimprove_val == fp_improve::consistency) {
    v_add_option(words, "-fp_modbits prec_sqrt");
    // These three words depend on consistency alone: a square-root switch of 1 without it adds
    // just prec_sqrt.
    if (OPT_optim_fpimprove_val == fp_improve::consistency) {
      v_add_option(words, "-fp_modbits ieee_nan_compares");
      v_add_option(words, "-fp_modbits no_intrin_limited_range");
      v_add_option(words, "-fp_modbits trunc_compares");
    }
  } else if (OPT_optim_prec_sqrt_flag3 == 0) {
    v_add_option(words, "-fp_modbits no_prec_sqrt");
  }
}

void add_gen_interfaces_words(argvect &words, const compile_unit &) {
  // The nosrc setting only refines this option, so it has no effect by itself.
  if (!OPT_gen_interfaces_flag) return;
  v_add_option(words, "-gen_interfaces");
  if (OPT_gen_interfaces_nosrc_flag) v_add_option(words, "-gen_interfaces_nosrc");
}

void add_module_word(argvect &words, const compile_unit &) {
  if (OPT_module_flag) v_add_option(words, concat("-module ", OPT_module_name));
}

void add_opt_level_word(argvect &words, const compile_unit &) {
  // Indexed without a range check: opt_level_number() must stay within 0 to 3, and a new level
  // needs an entry here.
  constexpr const char *level_words[] = {"-O0", "-O1", "-O2", "-O3"};
  v_add_option(words, level_words[opt_level_number()]);
}

// Full debug information, or only line numbers where a report needs them.
void add_debug_info_word(argvect &words, const compile_unit &) {
  // Full information wins over line numbers. Otherwise a parallel report level of 2 is enough for
  // "-g1", while a vectoriser report level of 3 counts only if vectorising is not switched off.
  if (OPT_debug_info_flag)
    v_add_option(words, "-g2");
  else if (OPT_linenum_info_flag || OPT_par_report_val >= 2 ||
           (OPT_vec_verbose_val >= 3 && OPT_optim_vectorize_flag3 != 0))
    v_add_option(words, "-g1");
}

void add_second_what_word(argvect &words, const compile_unit &) {
  if (OPT_what_flag && OPT_version_sign_flag) v_add_option(words, "-what");
}

void add_sharable_words(argvect &words, const compile_unit &) {
  if (!distributed_openmp()) return;
  // The rows refer to the option flags themselves and are tested for exactly 1, so a flag holding
  // another nonzero value adds nothing.
  const struct {
    const uint8_t &flag;
    const char *word;
  } sharable[] = {
      {OPT_komp_sharable_modvars_flag, "-sharable_modvars"},
      {OPT_komp_sharable_commons_flag, "-sharable_commons"},
      {OPT_komp_sharable_localsaves_flag, "-sharable_localsaves"},
      {OPT_komp_sharable_argexprs_flag, "-sharable_argexprs"},
      {OPT_komp_sharable_info_flag, "-sharable_info"},
  };
  for (const auto &s : sharable)
    if (s.flag == 1) v_add_option(words, s.word);
}

// Each macro turns one line of fe_words.def into an array element, comma included. The order of
// the lines there is therefore the order of the words in the command.
#define FE_WORD(test, setting, value, word) WORD_ROW_PLAIN(test, setting, value, word),
#define FE_NUMBER(test, setting, value, word, number)                                              \
  WORD_ROW_NUMBER(test, setting, value, word, number),
// A text row has no setting to test; a null text is what leaves its word out.
#define FE_TEXT(word, text) WORD_ROW_TEXT(word, text),
#define FE_LIST(flag, word, vector) WORD_ROW_LIST(flag, word, vector),
// The row applies from setting 1 upward, so 0 or a negative setting adds nothing and the unused
// entry 0 is never joined. In a table of four entries, setting 3 takes the last one and setting 4
// ends the run.
#define FE_ENTRY(setting, word, table) WORD_ROW_ENTRY(at_least, setting, 1, word, table),
// A step is called on every walk and must make its own test of the options.
#define FE_STEP(fn) WORD_ROW_STEP(fn),
constexpr word_row language_rows[] = {
#include "driver/words/fe_words.def"
};
// Step rows are exempt, since their words are known only when they run.
static_assert(rows_give_option_words(language_rows), "every language word is an option word");

// ---- The families of add_all_qvf_fe_options -----------------------------

void add_compiler_identification_words(argvect &words) {
  if (OPT_vocc_mode_flag3 == 1) add_nonspace_options(words, cfe_morva_define2);
}

void add_predefined_macro_words(argvect &words) {
  add_nonspace_options(words, macro_entry(libc_type_cfe_defs, OPT_libc_type_val));
  add_nonspace_options(words, cfe_def_defines);
  add_nonspace_options(words, cfe_proc_defines);
  v_add_option(words, concat("-D__MORVA_COMPILER_BUILD_DATE=", driver_build_date));
  if (pgo_phase::instruments(OPT_optim_pgo_phase_val)) v_add_option(words, "-D_PGO_INSTRUMENT");
  if (OPT_pic_flag3 == 1) {
    v_add_option(words, "-D__PIC__");
    v_add_option(words, "-D__pic__");
  }
  if (openmp_mode::enabled(OPT_openmp_val)) v_add_option(words, "-D_OPENMP=200805");
  // Either condition gives both macros. The tool-specific macros below are tested separately and
  // can come in addition.
  if (thread_tool::checks_threads(OPT_thread_tool_val) || OPT_kelvane_pname_flag == 1) {
    v_add_option(words, "-D_KELVANE=200104");
    v_add_option(words, "-D_TESSIV=200104");
  }
  if (OPT_thread_tool_val == thread_tool::ombrel) v_add_option(words, "-D_OMBREL=200408");
  if (OPT_thread_tool_val == thread_tool::zephrel) v_add_option(words, "-D_ZEPHREL=200104");
  add_nonspace_options(words, macro_entry(dialect_cfe_defs, OPT_c_dialect_val));
  add_nonspace_options(words, macro_entry(dialect_cfe_proc_defs, OPT_c_dialect_val));
}

// The source's own directory first, then ".", the user's, the install's and
// the system's.
void add_include_dir_words(argvect &words, const char *source) {
  // A source named without a directory may leave this null or empty, and then no word is added. An
  // unset switch keeps the directory; only 0 drops it.
  const char *source_dir = dirname(source);
  if (source_dir != nullptr && source_dir[0] != '\0' && OPT_assume_source_include_flag3 != 0)
    v_add_option(words, concat("-I", source_dir));
  v_add_option(words, "-I.");
  v_append(words, OPT_include_dir_vector);
  v_append(words, prefixincuv);
  add_trace_collector_include_word(words);
  add_system_include_words(words, 0);
  v_append(words, OPT_include_dir_after_vector);
}

// Set once the dump request has gone to a compiler-proper run.
bool diag_has_been_dumped = false;

// Joins the whole list into one word, so items 10 and 20 under "-mGLOB_diag_error=" give
// "-mGLOB_diag_error=10,20". An empty list gives no word rather than a bare prefix.
void add_diag_list_word(argvect &words, const char *prefix, const argvect &list) {
  if (list.cnt == 0) return;
  std::string word = prefix;
  for (int32_t i = 0; i < list.cnt; ++i) {
    if (i > 0) word += ',';
    word += list.items[i];
  }
  // Hands over a duplicate because the local string's buffer is gone on return.
  v_add_option(words, drv_strdup(word.c_str()));
}

}  // namespace

// Nothing is put between prefix and item, so the prefix must bring its own blank or "=".
void add_qvf_vector(argvect &words, const argvect &list, const char *prefix) {
  for (int32_t i = 0; i < list.cnt; ++i) v_add_option(words, concat(prefix, list.items[i]));
}

void add_all_qvf_fe_options(argvect &words, const compile_unit &unit) {
  add_compiler_identification_words(words);
  add_predefined_macro_words(words);
  v_add_option(words, "-mGLOB_pack_sort_init_list");
  add_include_dir_words(words, unit.source);
  add_word_rows(words, language_rows, unit);
}

void add_be_diag_options(argvect &words) {
  add_diag_list_word(words, "-mGLOB_diag_enable_disable=", OPT_diag_enable_disable_vector);
  add_diag_list_word(words, "-mGLOB_diag_error=", OPT_diag_error_vector);
  add_diag_list_word(words, "-mGLOB_diag_warning=", OPT_diag_warning_vector);
  add_diag_list_word(words, "-mGLOB_diag_remark=", OPT_diag_remark_vector);
  // The mark outlives the call, so later compiles of the same driver run leave the request out.
  if (OPT_diag_dump_flag && !diag_has_been_dumped) {
    v_add_option(words, "-mGLOB_diag_dump");
    diag_has_been_dumped = true;
  }
  if (OPT_diag_verbose_flag) v_add_option(words, "-mGLOB_diag_verbose");
  // Only the switched-off state is spelled out; otherwise the compiler proper gets no word about
  // it.
  if (OPT_diag_id_numbers_flag == 0) v_add_option(words, "-mGLOB_diag_use_numbers=FALSE");
  if (OPT_diag_file_name != nullptr)
    v_add_option(words, concat("-mGLOB_diag_file=", OPT_diag_file_name));
  if (OPT_diag_message_catalog_flag == 0)
    v_add_option(words, "-mGLOB_diag_use_message_catalog=FALSE");
}
