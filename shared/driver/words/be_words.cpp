// The back-end table (be_words.def) with its steps, and add_be_options,
// which puts the optimisation words (be_opt_words.cpp), the profile, IPO
// and linker words (be_extra_words.cpp) and the user's own in their order.
// compiler_proper.cpp builds the command that carries them.

#include "driver/words/be_words.h"

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/files/kept_files.h"
#include "driver/files/tempfiles.h"
#include "driver/host/host_setup.h"
#include "driver/link/library_tables.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/output_guard.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/target/assembler.h"
#include "driver/words/be_extra_words.h"
#include "driver/words/be_opt_words.h"
#include "driver/words/word_rows.h"
#include "driver/words/word_tables.h"

// Starts as "not given" and is settled by the first compile that needs it; a value set before then
// is kept.
flag3 gas_workaround_flag3 = tri_state::not_given;
// Set by add_asm_backup_word and replaced by each later compile that asks for a backup; null until
// the first one.
const char *be_asm_backup_file_name = nullptr;
// Both names are set by add_assembly_words: this one by a normal compile and the next by the
// self-check rerun, so that the two assembly files can be compared afterwards.
const char *self_check_asm_file = nullptr;
const char *self_check_asm_check_file = nullptr;

namespace {

// Value tables of the back-end words, by setting; entry 0 unused.
constexpr const char *libdorvan_type_be_opts[] = {nullptr,   nullptr,  "DEFAULT",
                                                  "PROFILE", "KOLVET", "KOLVET_PROFILE"};
// Unlike its neighbours, this table has a real entry at index 0, so a library version of 0 is a
// valid setting.
constexpr const char *libserk_opt_extension[] = {"_5", "", "_5"};  // from index 0
constexpr const char *debug_target_opts[] = {nullptr, "ALL", "GDB", "VORDB"};
constexpr const char *code_model_opts[] = {nullptr, "2", "3", "4", "5"};
// Settings 1 and 7 share one name. add_call_convention_word skips the plain UNIX convention before
// it gets to the table.
constexpr const char *call_conv_be_opts[] = {nullptr,      "UNIX_ABI",    "SCO_UNIX", "MS_CDECL",
                                             "MS_STDCALL", "MS_FASTCALL", "EFI",      "UNIX_ABI"};
constexpr const char *os_target_be_opts[] = {nullptr, "WINNT", "SVR4", "SCO", "MACH", "QNX"};
constexpr const char *asm_target_be_opts[] = {nullptr, "MASM5", "SVR4", "SVR3",
                                              "TAHOE", "GAS",   "MACH"};
constexpr const char *obj_target_be_opts[] = {nullptr, "NTCOFF", "SVR4ELF", "SCOCOFF"};
constexpr const char *visibility_val[] = {nullptr, "1", "2", "3", "4", "5"};

// The largest 32-bit signed number, sent where a range has no upper end.
constexpr int32_t no_upper_bound = 2147483647;

// ---- Steps of the back-end table (be_words.def) --------------------------

void add_gas_workaround_word(argvect &words, const compile_unit &) {
  // The target is asked once and the answer is kept in the global, so later compiles of the run
  // reuse it and agree with the first.
  if (gas_workaround_flag3 == tri_state::not_given)
    gas_workaround_flag3 = target_is_gas_workaround_required() != 0 ? 1 : 0;
  v_add_option(words, gas_workaround_flag3 == 1 ? "-mCG_use_gas_got_workaround=T"
                                                : "-mCG_use_gas_got_workaround=F");
}

void add_threads_library_word(argvect &words) {
  // Three things call for a threaded library: an enabled OpenMP mode, unless the tci check is on,
  // automatic parallelisation, or the OpenMP profile mode.
  const bool threads =
      (openmp_mode::enabled(OPT_openmp_val) && OPT_thread_tool_val != thread_tool::checking_tci) ||
      OPT_optim_parallel_flag3 == 1 || OPT_openmp_val == openmp_mode::profile;
  if (!threads) return;
  const char *word =
      concat("-mP3OPT_defaultlibs_threads=P3OPT_DEFAULTLIBS_THREADS_",
             entry_of(libdorvan_type_be_opts, OPT_openmp_val, site::be_word_entry_out_of_range));
  // The library's version is appended to the name for these two modes only; the others in the
  // table use the bare name.
  if (OPT_openmp_val == openmp_mode::openmp || OPT_openmp_val == openmp_mode::profile)
    word = concat(word, entry_of(libserk_opt_extension, OPT_openmp_lib_ver_val,
                                 site::be_word_entry_out_of_range));
  v_add_option(words, word);
}

// The libraries the object asks the linker for, on targets whose objects
// name their default libraries.
void add_default_library_words(argvect &words, const compile_unit &) {
  if (!defaultlibs_support_flag) return;
  v_add_option(words, "-mP3OPT_defaultlibs_omit=FALSE");
  v_add_option(words, concat("-mP3OPT_defaultlibs=P3OPT_DEFAULTLIBS_",
                             entry_of(libc_type_be_opts, OPT_libc_type_val,
                                      site::be_word_entry_out_of_range)));
  if (OPT_openmp_link_val == openmp_link::static_link)
    v_add_option(words, "-mP3OPT_defaultlibs_libdorvan_static=TRUE");
  add_threads_library_word(words);
  // The tci check is missing from this list and gets no library word here. A project name alone is
  // enough to ask for this library, and it outranks the ombrel one.
  if (OPT_thread_tool_val == thread_tool::checking_default ||
      OPT_thread_tool_val == thread_tool::checking_api ||
      OPT_thread_tool_val == thread_tool::checking_tcd || OPT_kelvane_pname_flag == 1)
    v_add_option(words, "-mP3OPT_defaultlibs_kelvane");
  else if (OPT_thread_tool_val == thread_tool::ombrel)
    v_add_option(words, "-mP3OPT_defaultlibs_ombrel");
  if (link_with_morva_pgo_library_flag == 1) v_add_option(words, "-mGLOB_libpelk_required");
  if (link_with_decimal_fp_library_flag == 1) v_add_option(words, "-mGLOB_libdecimal_required");
  v_add_option(words, "-mP3OPT_defaultlibs_select=P3OPT_DEFAULTLIBS_SELECT_F90_QVF");
  if (OPT_portlib_flag) v_add_option(words, "-mP3OPT_defaultlibs_f90_port");
  if (OPT_debug_parallel_flag == 1) v_add_option(words, "-mP3OPT_defaultlibs_debug_parallel");
}

void add_debug_words(argvect &words, const compile_unit &) {
  // Line numbers without full debug information are a case of their own: they get the "only" word
  // below and then share the rest of the words.
  if (!OPT_debug_info_flag && !OPT_linenum_info_flag) return;
  if (!OPT_debug_info_flag) v_add_option(words, "-mP3OPT_debug_linenum_only");
  v_add_option(words, "-mP3OPT_emit_line_numbers");
  // With global optimisation explicitly off, locals that are never referenced are kept visible to
  // the debugger.
  if (OPT_optim_global_flag3 == 0)
    v_add_option(words, "-mP2OPT_suppress_unreferenced_locals=FALSE");
  if (OPT_debug_target_val != 0)
    v_add_option(words, concat("-mGLOB_debug_target=GLOB_DEBUG_TARGET_",
                               entry_of(debug_target_opts, OPT_debug_target_val,
                                        site::be_word_entry_out_of_range)));
  if (OPT_debug_semantic_stepping_flag) v_add_option(words, "-mCG_semantic_stepping=TRUE");
  if (OPT_emit_column_numbers_flag) v_add_option(words, "-mP3OPT_emit_column_numbers");
  if (OPT_debug_variable_locations_flag) v_add_option(words, "-mGLOB_emit_varloc_info=TRUE");
  if (OPT_gnu_debug_val == gnu_debug::g1) v_add_option(words, "-mDEBUG_gcc_g1=TRUE");
  if (OPT_debug_biendian_flag == 1) v_add_option(words, "-mDEBUG_biendian=TRUE");
  // Either option is enough. Both words go together, one for the inliner and one for the debug
  // writer.
  if (OPT_debug_inline_debug_info_flag || OPT_inline_debug_info_flag) {
    v_add_option(words, "-mIPOPT_ninl_debug_info=TRUE");
    v_add_option(words, "-mDEBUG_emit_dwarf_inline_info=TRUE");
  }
  add_debug_format_word(words);
}

// True when the compile goes past assembly and no separate assembler runs. The backup word and the
// object word share this test, so a backup is named only for a compile that also names its object.
bool compiler_writes_object(const compile_unit &unit) {
  return unit.phase_limit > phase::assembly && !unit.use_asm;
}

// Where the compiler proper may leave an assembly file to fall back on: a
// temporary, which "-save-temps" keeps beside the first object once it is
// assembled.
void add_asm_backup_word(argvect &words, const compile_unit &unit) {
  if (!be_asm_backup_file_flag || !compiler_writes_object(unit)) return;
  be_asm_backup_file_name = temp_name("as_.s");
  // The file is registered for removal whether or not a copy is kept; the kept copy is planned
  // separately just below.
  rmv_add(be_asm_backup_file_name, MT_FILE);
  if (OPT_save_temp_files_flag3 == 1)
    plan_kept_copy(be_asm_backup_file_name, kept_backup_assembly_name());
  v_add_option(words, concat("-mGLOB_as_output_backup_file_name=", be_asm_backup_file_name));
}

// "-ftrapuv" also asks the code generator for its debug bit 2.
void note_trapuv_debug_bit(argvect &, const compile_unit &) {
  // This step adds no word. It changes a setting, so whatever sends debug_gz_val has to come after
  // it. The other bits survive: 4 becomes 6.
  if (OPT_trapuv_flag) debug_gz_val |= 2;
}

void add_address_model_words(argvect &words, const compile_unit &) {
  const bool bits_64 = OPT_drv_target_arch_val == word_size::bits_64;
  // The three words here concern 64-bit Windows alone; the last test below covers the opposite
  // corner, a 32-bit target that is not Windows.
  if (bits_64 && os_target == OS_TARGET_WIN32) {
    v_add_option(words, "-mP3OPT_inline_alloca");
    v_add_option(words, "-mGLOB_routine_pointer_size_64");
    v_add_option(words, "-mGLOB_split_functions=0");
  }
  // 0 means that no code model was chosen. The number sent is one more than the setting: 1 sends
  // "2".
  if (bits_64 && OPT_code_model_val != 0)
    v_add_option(words,
                 concat("-mGLOB_address_model=", entry_of(code_model_opts, OPT_code_model_val,
                                                          site::be_word_entry_out_of_range)));
  if (!bits_64 && os_target != OS_TARGET_WIN32) v_add_option(words, "-mGLOB_lp64=FALSE");
}

// A bisection range: the upper end open when only the lower one is given.
// The object range is the compile's: its open end settled with the options
// (settle_bisection_range), and by the IPO compilation for its runs.
void add_bisection_words(argvect &words, const compile_unit &unit) {
  if (OPT_optim_ipo_mo_val != ipo_objects::off) {
    // A negative end means that it is not set, so either end can go without the other.
    if (unit.bisection.from >= 0) add_number_word(words, "-mGLOB_from_obj=", unit.bisection.from);
    if (unit.bisection.to >= 0) add_number_word(words, "-mGLOB_to_obj=", unit.bisection.to);
  }
  int32_t to_rtn = OPT_trovek_to_rtn_val;
  // In the count settings -1 means "given without a number", and anything lower means not given. A
  // count outranks the from and to settings: 50 sends from 1 to 50, or from 0 to 50 in an IPO run.
  if (OPT_trovek_num_rtn_val >= -1) {
    to_rtn = OPT_trovek_num_rtn_val == -1 ? no_upper_bound : OPT_trovek_num_rtn_val;
    add_number_word(words, "-mGLOB_from_rtn=", unit.ipo != ipo_run::none ? 0 : 1);
  } else if (OPT_trovek_from_rtn_val >= 0) {
    // A lower end of 10 with no upper one becomes 10 to 2147483647. When only the upper end is
    // given, both branches are skipped and it is sent alone below.
    if (to_rtn < 0) to_rtn = no_upper_bound;
    add_number_word(words, "-mGLOB_from_rtn=", OPT_trovek_from_rtn_val);
  }
  if (to_rtn >= 0) add_number_word(words, "-mGLOB_to_rtn=", to_rtn);
  // The same rule as for routines applies to the optimisation and case counts: -1 sends the open
  // upper bound, 0 is sent as it is, and a lower value sends no word.
  if (OPT_trovek_num_opt_val >= -1)
    add_number_word(words, "-mGLOB_num_opt=",
                    OPT_trovek_num_opt_val == -1 ? no_upper_bound : OPT_trovek_num_opt_val);
  if (OPT_trovek_num_case_val >= -1)
    add_number_word(words, "-mGLOB_num_case=",
                    OPT_trovek_num_case_val == -1 ? no_upper_bound : OPT_trovek_num_case_val);
  if (sourcev.cnt > 0 && phase::links(unit.phase_limit) && OPT_optim_ipo_level_val != 0)
    v_add_option(words, "-mGLOB_trovek_ipo_link_only");
}

void add_additional_words(argvect &words, const compile_unit &unit) {
  add_be_additional_options(words, unit);
}

void add_openmp_stub_words(argvect &words, const compile_unit &) {
  if (OPT_openmp_stub_flag != 1) return;
  v_add_option(words, "-mPAROPT_openmp_stubs=TRUE");
  // A thread checker keeps the stubs word above but not the request for the stub library.
  if (!thread_tool::checks_threads(OPT_thread_tool_val))
    v_add_option(words, "-mGLOB_openmp_stub_lib");
}

void add_call_convention_word(argvect &words, const compile_unit &) {
  if (OPT_call_conv_val != call_conv::unix_abi && OPT_call_conv_val != call_conv::none)
    v_add_option(words, concat("-mP1OPT_call_name_convention=P1OPT_CALL_NAME_",
                               entry_of(call_conv_be_opts, OPT_call_conv_val,
                                        site::be_word_entry_out_of_range)));
}

// Which assembly file the compiler proper writes, and which one the driver
// assembles afterwards (none when the compiler proper writes the object).
void add_assembly_words(argvect &words, const compile_unit &unit) {
  // The user gets the assembly file when the compile reaches the back end and either an output was
  // named for it, the compile stops at assembly, or the IPO phase setting asks for assembly.
  const bool for_user =
      unit.phase_limit >= phase::back_end &&
      (unit.assembly_output.kind != output_kind::none || unit.phase_limit == phase::assembly ||
       OPT_optim_ipo_phase_val == ipo_phase::assembly);
  const char *name;
  if (for_user)
    name = user_assembly_name(unit);
  else if (unit.use_asm)
    name = temp_name(asm_ext);
  else {
    *unit.asm_store = nullptr;
    return;
  }
  // A self-check rerun writes its own assembly file, compared with the first.
  if (unit.self_check)
    name = temp_name(asm_ext);
  else if (!for_user && OPT_save_temp_files_flag3 == 1)
    plan_kept_copy(name, assembly_in_current_dir(unit.source));  // once it is assembled
  *unit.asm_store = name;
  if (OPT_optim_lprof_flag) {
    // The line-profiling tool reads the compiler's output and writes the
    // assembly file the driver assembles.
    name = temp_name("com");
    lorrick_asm_name = name;
  }
  // The self-check drops debug information from the assembly text; otherwise the host's assembly
  // layout option applies. Neither word is needed for a file the user does not see.
  if (for_user) {
    if (OPT_self_check_flag)
      v_add_option(words, "-mP3OPT_emit_asm_debug_info=0");
    else
      host_add_be_asm_config_opt(words, OPT_asm_config_val);
  } else {
    rmv_add(*unit.asm_store, MT_ASSEMBLY_SOURCE);
  }
  // This must follow the removal entry above, which needs the name. The file is then left to the
  // user or the backup rules, and the null store keeps the driver from assembling it.
  if (!unit.use_asm && !OPT_optim_lprof_flag) *unit.asm_store = nullptr;
  v_add_option(words, concat("-mGLOB_as_output_file=", name));
  (unit.self_check ? self_check_asm_check_file : self_check_asm_file) = drv_strdup(name);
}

void add_object_word(argvect &words, const compile_unit &unit) {
  if (compiler_writes_object(unit))
    v_add_option(words, concat("-mGLOB_obj_output_file=", unit.object));
}

void add_source_dialect_word(argvect &words, const compile_unit &unit) {
  // Preprocessed, header and standard-input kinds share the word of their language. For a kind
  // that is not listed, the step adds no word and reports nothing.
  switch (unit.kind) {
    case MT_PREPROC_CXX_SOURCE:
    case MT_CXX_HEADER_SOURCE:
    case MT_CXX_SOURCE:
    case MT_PREPROC_CXX_SOURCE_STDIN:
    case MT_CXX_SOURCE_STDIN:
      v_add_option(words, "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_C_PLUS_PLUS");
      return;
    case MT_PREPROC_C_SOURCE:
    case MT_C_HEADER_SOURCE:
    case MT_C_SOURCE:
    case MT_PREPROC_C_SOURCE_STDIN:
    case MT_C_SOURCE_STDIN:
      v_add_option(words, "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_C");
      return;
    case MT_FORTRAN_PREPROC_IN:
    case MT_FORTRAN_90_PREPROC_IN:
    case MT_FORTRAN_SOURCE:
    case MT_FORTRAN_90_SOURCE:
    case MT_VMS_FORTRAN_SOURCE:
      v_add_option(words, "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN");
      return;
    default: return;
  }
}

void add_source_name_word(argvect &words, const compile_unit &unit) {
  v_add_option(words, concat("-mP1OPT_source_file_name=", unit.source));
}

// The user's own back-end words come last, unchanged, so that they win.
void add_user_back_end_words(argvect &words, const compile_unit &) {
  v_append(words, OPT_back_end_opts_vector);
}

// Unlike the optimisation table, this .def file is read once, so one set of macros is enough. The
// steps above must be defined before it is included.
#define BE_ALWAYS(word) WORD_ROW_ALWAYS(word),
#define BE_WORD(test, setting, value, word) WORD_ROW_PLAIN(test, setting, value, word),
#define BE_NUMBER(test, setting, value, word, number)                                              \
  WORD_ROW_NUMBER(test, setting, value, word, number),
#define BE_TEXT(word, text) WORD_ROW_TEXT(word, text),
#define BE_ENTRY(test, setting, value, word, table)                                                \
  WORD_ROW_ENTRY(test, setting, value, word, table),
#define BE_STEP(fn) WORD_ROW_STEP(fn),
constexpr word_row back_end_rows[] = {
#include "driver/words/be_words.def"
};
static_assert(rows_give_back_end_words(back_end_rows),
              "every row of the back-end table gives back-end words");

}  // namespace

// The walk does more than add words: its steps create temporary names, register files for removal,
// write unit.asm_store and update the globals at the top. A second call for the same unit would
// repeat those effects.
void add_be_options(argvect &words, const compile_unit &unit) {
  add_word_rows(words, back_end_rows, unit);
}
