// The option table: one record per accepted form or keyword of an option,
// and the registry of the option globals the handlers write (their data is
// options_table.cpp); the option reset and the phase-limit setter
// (options.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/options/flag3.h"

// A handler gets the argument text (null when the form takes none) and the
// index of its entry; it returns 0, and the reader stops at anything else.
using option_handler = int32_t (*)(const char *arg, int32_t index);

// Kinds of option globals, and of an entry's targets.
enum target_kind : int64_t {
  TK_NONE = 0,
  TK_FLAG = 1,
  TK_FLAG3 = 2,
  TK_VAL = 3,
  TK_NAME = 4,
  TK_STRING = 5,
  TK_VECTOR = 6,
};

// The words of an entry's fields, as options_catalog.txt spells them (its
// header says what each does); gen_options_def.py writes these enumerators
// into the table. The first of each is the field of the two empty entries.

// How the argument is written: "joined" to the name or the "separate" word
// after it; the keyword forms take only the entry's one keyword.
enum class arg_form : uint8_t {
  no_arg,
  joined_or_missing,
  separate_or_missing,  // separate when the next word looks like no option or file
  joined,
  separate,
  joined_or_separate,
  keyword_joined_or_separate,
  keyword_joined,
  keyword_separate,
  keyword_prefix_separate,  // separate, the keyword then nothing or "="
};

// The forms that compare their argument with the entry's keyword.
constexpr bool is_keyword_form(arg_form f) {
  return f == arg_form::keyword_joined_or_separate || f == arg_form::keyword_joined ||
         f == arg_form::keyword_separate || f == arg_form::keyword_prefix_separate;
}
// The forms whose attached argument may begin with one ":" or "=".
constexpr bool may_be_joined(arg_form f) {
  return f == arg_form::joined_or_missing || f == arg_form::joined ||
         f == arg_form::joined_or_separate || f == arg_form::keyword_joined_or_separate ||
         f == arg_form::keyword_joined;
}

// What the argument of a form without keyword may be (the catalogue's "type").
enum class accepted_arg : uint32_t {
  none,
  option_or_none,  // none, or a word that starts with "-" and no digit
  number,          // a word that starts with a digit, or with "-" and a digit
  text,            // any argument
};

// How the option word names the entry (the catalogue's "mode").
enum class name_match : uint8_t {
  whole,             // the whole name starts the word
  abbrev,            // the word before any ":" or "=" may abbreviate the name
  caseblind_abbrev,  // the same, without regard to case
};

// What choosing the entry does (the catalogue's "avail").
enum class availability : uint8_t {
  ignored,      // dropped silently
  unsupported,  // dropped, with a remark
  deprecated,   // kept, with a remark
  refused,      // an error
  supported,    // kept
  only_64bit,   // kept for the 64-bit target, else dropped with a warning
  only_32bit,   // kept for the 32-bit target, else dropped with a warning
};

struct option_rec {
  const char *name;  // the option without its leading "-"
  int32_t name_len;
  const char *arg_keyword;  // the one keyword of the keyword forms, else ""
  int64_t arg_keyword_len;
  option_handler handler;
  int64_t target_kind;
  void *target;
  int64_t target2_kind;
  void *target2;
  accepted_arg arg_type;
  int32_t value;
  name_match match_mode;
  arg_form arg_kind;
  availability avail;
  uint8_t tag;
  uint32_t feature_required;
  uint32_t feature_excluded;
};

struct optglob_rec {
  void *global;
  int32_t kind;
};

extern option_rec options[];
extern const int32_t options_max;
// The first entry of each first character (0: none), made at compile time.
extern const std::array<int32_t, 256> options_index;
extern const optglob_rec optglobs[];
extern const int32_t optglobs_max;

// The handlers named by the table, declared from handlers.def.
#define HANDLER(fn) int32_t fn(const char *arg, int32_t index);
#include "driver/options/handlers.def"
#undef HANDLER

// The option globals, declared from option_globals.def (written from the
// catalogue and optglobs.def).
#define OPTGLOB_flag(g) extern uint8_t g;
#define OPTGLOB_flag3(g) extern flag3 g;
#define OPTGLOB_val(g) extern int32_t g;
#define OPTGLOB_name(g) extern const char *g;
#define OPTGLOB_string(g) extern const char *g;
#define OPTGLOB_vector(g) extern argvect g;
#define OPTGLOB(kind, g) OPTGLOB_##kind(g)
#include "driver/options/option_globals.def"
#undef OPTGLOB

// Resets every option global and sets the defaults.
// The re-targeting option calls it again for the Windows target.
void init_options();
// The defaults that depend on the target word size the prescan chose.
void init_arch_specific_options();

// Argument classes of a text.
namespace arg_class {
inline constexpr int32_t none = 0;         // no text (null)
inline constexpr int32_t option_like = 1;  // "-" and no digit after it
inline constexpr int32_t number = 2;       // a digit, or "-" and a digit
inline constexpr int32_t other_text = 3;   // any other text, the empty text included
}  // namespace arg_class

// The argument class of a text.
int32_t arg_to_type(const char *text);
// 1 when an entry of this argument type accepts an argument of this class.
int32_t option_type_matches_arg_type(accepted_arg type, int32_t cls);

// The phase limit a request leaves: the smaller nonzero stop wins, so the
// order of the phase options does not matter. The caller stores it.
uint32_t set_new_phase_limit(uint32_t requested);

// ---- Values the entries hand their handlers ------------------------------
// The value field of these entries is a code that the handler reads, not a
// value it stores; the catalogue names them as it names the values below.

// The entries of Read_Asm_Config_Enum, one per option.
namespace asm_config_entry {
inline constexpr int32_t fcode_asm = 1;
inline constexpr int32_t fno_verbose_asm = 2;
inline constexpr int32_t fsource_asm = 3;
inline constexpr int32_t fverbose_asm = 4;
}  // namespace asm_config_entry

// The language of the source a Read_Source_Lang entry names (-Tf).
namespace source_language {
inline constexpr int32_t c = 1;
inline constexpr int32_t cxx = 2;
inline constexpr int32_t fortran = 3;
}  // namespace source_language

// ---- Values of the option globals that code compares --------------------
// The globals stay plain integers, since the table stores raw values; these
// name the values that code reads or writes, a short family whole. Each
// family's comment opens with the option globals that hold it ("OPT_a_val,"
// or "OPT_a_val and OPT_b_val:", "*" standing for any part of a name):
// tests/check_option_values.py reads them there, and fails where code under
// shared/driver compares or assigns one of those globals with a number other
// than 0 and 1, or switches on it with a numeric case. Quantities (versions,
// counts, and the levels the user gives as numbers) are no family here and
// stay numbers.

// OPT_*_flag3, every tri-state option global: 0 off, 1 on, or not given.
namespace tri_state {
inline constexpr flag3 not_given = 255;  // the reset value: no option chose
}  // namespace tri_state

// OPT_phaselim_val, where a run stops. An earlier stop has a smaller value,
// so the setter's "smaller nonzero request wins" keeps the earliest stop.
// No option sets compile, host_hook or back_end: compile is the lowest stop
// at which a source is compiled, back_end the lowest at which the back end
// runs, and at host_hook the pipeline hands sources to host_invoke_msvc.
namespace phase {
inline constexpr int32_t help = 1;                  // -help: print the help and stop
inline constexpr int32_t preprocess_to_stdout = 3;  // -E, -EP
inline constexpr int32_t preprocess_to_file = 4;    // -P, -preprocess_only
inline constexpr int32_t compile = 5;
inline constexpr int32_t front_end_output = 7;  // -i_edgil
inline constexpr int32_t host_hook = 8;
inline constexpr int32_t syntax_check = 9;  // -syntax-only, -y
inline constexpr int32_t back_end = 10;
inline constexpr int32_t assembly = 11;  // -S, and the IPO assembly output
inline constexpr int32_t object = 12;    // -c
inline constexpr int32_t link = 14;      // the default

// The ranges the steps test.
constexpr bool preprocessing_only(int32_t limit) { return limit < compile; }
constexpr bool front_end_only(int32_t limit) { return limit > compile && limit < back_end; }
constexpr bool full_compile(int32_t limit) { return limit == compile || limit >= back_end; }
constexpr bool assembles(int32_t limit) { return limit > assembly; }
constexpr bool links(int32_t limit) { return limit >= link; }
}  // namespace phase

// OPT_drv_target_arch_val, the target word size; the prescan sets it.
namespace word_size {
inline constexpr int32_t bits_64 = 2;  // x86-64, the default
inline constexpr int32_t bits_32 = 3;
}  // namespace word_size

// OPT_optim_spacetime_val, the optimisation level once the reconciliation
// has run.
namespace opt_level {
inline constexpr int32_t unset = 0;  // before the reconciliation: no level given
inline constexpr int32_t O0 = 1;
inline constexpr int32_t O1 = 3;
inline constexpr int32_t O2 = 4;  // also -O, and the default
inline constexpr int32_t O3 = 5;  // also -O4, -O5 and -fast
}  // namespace opt_level

// OPT_targ_processor_val, the processor to tune for: 1 generic, 2 to 6
// older to newer, named here by one of the -mtune keywords that choose each.
namespace tune {
inline constexpr int32_t generic = 1;
inline constexpr int32_t i386 = 2;
inline constexpr int32_t i486 = 3;
inline constexpr int32_t i586 = 4;     // also -tune vn1
inline constexpr int32_t i686 = 5;     // "tpp6"; also -tune generic, host, vn2 and vn3
inline constexpr int32_t veltra4 = 6;  // also -tune vn4
}  // namespace tune

// OPT_optim_ipo_level_val, the IPO level of the "-ipo-wp" entries.
namespace ipo_level {
inline constexpr int32_t whole_program = 1;
}  // namespace ipo_level

// OPT_optim_ipo_phase_val, where an IPO run stops.
namespace ipo_phase {
inline constexpr int32_t off = 0;
inline constexpr int32_t sv_launch = 2;  // -diag-sv: the static-verification launch
inline constexpr int32_t assembly = 3;   // -ipo-S
inline constexpr int32_t objects = 4;    // -ipo-c
inline constexpr int32_t with_link = 5;  // IPO on and no other phase chosen
}  // namespace ipo_phase

// OPT_optim_ipo_mo_val: the number given to -ipo (0 without one), or the
// request for separate objects.
namespace ipo_objects {
inline constexpr int32_t no_count = -3;  // -ipo-3: the IPO run is given the count 0
inline constexpr int32_t off = -2;       // multi-file IPO is not in effect
inline constexpr int32_t separate = -1;  // -ipo-separate: one object per source
}  // namespace ipo_objects

// OPT_optim_pgo_phase_val, the profile-guided optimisation step.
namespace pgo_phase {
inline constexpr int32_t off = 0;           // -no-prof-gen, -no-prof-use
inline constexpr int32_t gen = 2;           // -prof-gen
inline constexpr int32_t genx = 3;          // -prof-genx, -prof-gen=srcpos
inline constexpr int32_t merge = 4;         // -prof-merge: only the profile-merge tool runs
inline constexpr int32_t use = 5;           // -prof-use
inline constexpr int32_t gen_globdata = 6;  // -prof-gen=globdata

// The modes that instrument the program.
constexpr bool instruments(int32_t mode) {
  return mode == gen || mode == genx || mode == gen_globdata;
}
}  // namespace pgo_phase

// OPT_src_unk_files_val: how inputs are classified regardless of suffix.
namespace src_unk_files {
inline constexpr int32_t cxx = 2;  // -Kc++: every compiler input is a C++ source
}  // namespace src_unk_files

// OPT_diag_file_val, OPT_diag_driver_output_file_type_val and
// OPT_sv_res_file_type_val: how a diagnostic output file is opened.
namespace diag_file_type {
inline constexpr int32_t write = 1;   // -diag-file
inline constexpr int32_t append = 2;  // -diag-file-append
}  // namespace diag_file_type

// OPT_extend_source_val, the fixed-form line length.
namespace extend_source {
inline constexpr int32_t columns_72 = 1;
inline constexpr int32_t columns_80 = 2;
inline constexpr int32_t columns_132 = 3;  // also -extend-source without a number
}  // namespace extend_source

// OPT_optim_par_schedule_val, the schedule of parallel loops (-par-schedule-).
namespace par_schedule {
inline constexpr int32_t auto_schedule = 1;
inline constexpr int32_t dynamic_schedule = 2;
inline constexpr int32_t guided = 3;
inline constexpr int32_t guided_analytical = 4;
inline constexpr int32_t runtime = 5;
inline constexpr int32_t static_schedule = 6;
inline constexpr int32_t static_balanced = 7;
inline constexpr int32_t static_without_chunk = 8;  // -par-schedule-static without a chunk size
inline constexpr int32_t static_steal = 9;
}  // namespace par_schedule

// OPT_gnu_debug_val, the GNU-style debug option.
namespace gnu_debug {
inline constexpr int32_t g = 1;
inline constexpr int32_t g0 = 2;  // no debug information
inline constexpr int32_t g1 = 3;
inline constexpr int32_t g2 = 4;
inline constexpr int32_t g3 = 5;
inline constexpr int32_t gdwarf_2 = 6;
}  // namespace gnu_debug

// OPT_debug_arg_val, the level the -debug keywords choose.
namespace debug_level {
inline constexpr int32_t full = 2;
inline constexpr int32_t minimal = 3;  // line numbers only
inline constexpr int32_t none = 4;
}  // namespace debug_level

// OPT_asm_config_val, a bit set of what the assembly listing shows.
namespace asm_listing {
inline constexpr int32_t code = 0x1;     // -fcode-asm
inline constexpr int32_t source = 0x2;   // -fsource-asm
inline constexpr int32_t verbose = 0x4;  // -fverbose-asm, the default
}  // namespace asm_listing

// OPT_fp_model_safety_val, the floating-point model's safety.
namespace fp_safety {
inline constexpr int32_t precise = 1;
inline constexpr int32_t strict = 2;
inline constexpr int32_t fast = 3;
}  // namespace fp_safety

// OPT_fp_model_eval_val, the precision floating-point expressions are
// evaluated in (-fp-model double, extended, source).
namespace fp_eval {
inline constexpr int32_t double_precision = 4;
inline constexpr int32_t extended_precision = 5;
inline constexpr int32_t source_precision = 6;
}  // namespace fp_eval

// OPT_openmp_val, the OpenMP mode.
namespace openmp_mode {
inline constexpr int32_t off = 1;             // -openmp-
inline constexpr int32_t openmp = 2;          // -openmp
inline constexpr int32_t profile = 3;         // -openmp-profile
inline constexpr int32_t kolvet = 4;          // -kolvet-openmp, distributed memory
inline constexpr int32_t kolvet_profile = 5;  // -kolvet-openmp-profile

// Any OpenMP mode (0 is "not given").
constexpr bool enabled(int32_t mode) { return mode > off; }
}  // namespace openmp_mode

// OPT_local_alloc_val, where local variables live.
namespace local_alloc {
inline constexpr int32_t not_given = 0;
inline constexpr int32_t noautomatic = 1;
inline constexpr int32_t automatic = 2;  // -auto, -recursive, and OpenMP's default
inline constexpr int32_t auto_scalar = 3;
inline constexpr int32_t save = 4;
}  // namespace local_alloc

// OPT_stand_val, the language standard diagnosed.
namespace standard {
inline constexpr int32_t none = 1;  // -nostand, -stand none
inline constexpr int32_t f90 = 2;
inline constexpr int32_t f95 = 3;
inline constexpr int32_t f03 = 4;  // -std, -stand f03
}  // namespace standard

// OPT_libc_type_val, the C library kind; every reconciled run has the one.
namespace libc_type {
inline constexpr int32_t static_singlethread = 2;  // -ml
inline constexpr int32_t static_multithread = 3;   // -mt
}  // namespace libc_type

// OPT_debug_target_val, the debugger the information is for.
namespace debug_target {
inline constexpr int32_t all = 1;    // debug information without a -g option of a debugger
inline constexpr int32_t gdb = 2;    // -ggdb
inline constexpr int32_t vordb = 3;  // -gvordb, -vordb
}  // namespace debug_target

// OPT_fp_speculation_val.
namespace fp_speculation {
inline constexpr int32_t not_given = 0;
inline constexpr int32_t fast = 1;
inline constexpr int32_t safe = 2;
inline constexpr int32_t strict = 3;
inline constexpr int32_t off = 4;
}  // namespace fp_speculation

// OPT_optim_ext_insts_val and OPT_optim_acs_insts_val, instruction-set sets:
// their bits.
namespace isa_bit {
inline constexpr int32_t none = 0;     // -march i386: no extension
inline constexpr int32_t tpp6 = 0x1;   // the sixth-generation processor to tune for
inline constexpr int32_t march = 0x2;  // set only by a -march processor
inline constexpr int32_t sse = 0x4;
inline constexpr int32_t sse2 = 0x8;
inline constexpr int32_t sse3 = 0x20;
inline constexpr int32_t ssse3 = 0x80;
inline constexpr int32_t sse41 = 0x100;
inline constexpr int32_t sse42 = 0x400;
}  // namespace isa_bit

// OPT_use_cxx_lib_val, the C++ library set.
namespace cxx_lib {
inline constexpr int32_t not_chosen = 0;  // GCC discovery chooses
inline constexpr int32_t none = 1;
inline constexpr int32_t morva = 2;       // the compiler's own C++ library headers
inline constexpr int32_t morva_ecpp = 3;  // the same, with the embedded C++ headers
inline constexpr int32_t gnu = 4;         // -cxxlib: GNU's C++ libraries
}  // namespace cxx_lib

// OPT_openmp_lib_ver_val, the OpenMP run time's interface (-openmp-lib).
namespace openmp_lib {
inline constexpr int32_t legacy = 1;  // also -openmp-lib 4
inline constexpr int32_t compat = 2;  // also -openmp-lib 5
}  // namespace openmp_lib

// OPT_openmp_link_val, how the OpenMP run time is linked.
namespace openmp_link {
inline constexpr int32_t static_link = 1;   // -openmp-link static
inline constexpr int32_t dynamic_link = 2;  // -openmp-link dynamic
}  // namespace openmp_link

// OPT_link_morva_libs_val, the form of the compiler's own run-time libraries.
namespace morva_libs {
inline constexpr int32_t static_libs = 1;  // -static-morva
inline constexpr int32_t shared_libs = 2;  // -shared-morva
}  // namespace morva_libs

// OPT_thread_tool_val, the threading tool the compile and the link prepare
// for: the four thread-checking modes of -tessiv, then the other tools.
namespace thread_tool {
inline constexpr int32_t checking_default = 1;  // -kelvane, -tessiv default
inline constexpr int32_t checking_api = 2;      // -tessiv api
inline constexpr int32_t checking_tci = 3;      // -tessiv tci
inline constexpr int32_t checking_tcd = 4;      // -tessiv tcd
inline constexpr int32_t zephrel = 5;           // -zephrel, the tracing tool
inline constexpr int32_t ombrel = 6;            // -ombrel
constexpr bool checks_threads(int32_t v) { return v >= checking_default && v <= checking_tcd; }
}  // namespace thread_tool

// OPT_reentrancy_val, the reentrancy of the Fortran run time.
namespace reentrancy {
inline constexpr int32_t fortran_default = -1;  // the reconciliation's default for a Fortran link
inline constexpr int32_t not_given = 0;
inline constexpr int32_t none = 2;      // -reentrancy none
inline constexpr int32_t threaded = 3;  // -reentrancy threaded
// The single-threaded Fortran run time serves these settings.
constexpr bool single_threaded(int32_t v) {
  return v == fortran_default || v == not_given || v == none;
}
}  // namespace reentrancy

// OPT_code_model_val, the x86-64 code model.
namespace code_model {
inline constexpr int32_t small = 1;   // -mcmodel=small
inline constexpr int32_t kernel = 2;  // -mcmodel=kernel
inline constexpr int32_t medium = 3;  // -mcmodel=medium
inline constexpr int32_t large = 4;   // -mcmodel=large
}  // namespace code_model

// OPT_link_type_val, the link kind words of the reader.
namespace link_type {
inline constexpr int32_t call_shared = 1;  // -call-shared, -dy
}  // namespace link_type

// OPT_data_init_val, the kind of data initialisation the reconciliation chose.
namespace data_init {
inline constexpr int32_t dynamic_runtime =
    3;  // initialised at run time by the start and end objects
}  // namespace data_init

// OPT_streaming_stores_val, the stores that bypass the cache
// (-opt-streaming-stores).
namespace streaming_stores {
inline constexpr int32_t always = 1;
inline constexpr int32_t automatic = 2;  // "auto"
inline constexpr int32_t never = 3;      // also -no-opt-streaming-stores
}  // namespace streaming_stores

// OPT_ra_region_strategy_val, the register allocator's regions
// (-opt-ra-region-strategy).
namespace ra_region {
inline constexpr int32_t block = 1;
inline constexpr int32_t standard = 2;  // "default", and the option without a keyword
inline constexpr int32_t loop = 3;
inline constexpr int32_t routine = 4;
inline constexpr int32_t trace = 5;
}  // namespace ra_region

// OPT_jump_tables_val, how switches become jump tables (-opt-jump-tables=).
namespace jump_tables {
inline constexpr int32_t standard = 1;  // "default"
inline constexpr int32_t large = 2;
inline constexpr int32_t never = 3;  // also -no-opt-jump-tables
}  // namespace jump_tables

// OPT_openmp_thread_ver_val, the threadprivate implementation
// (-openmp-threadprivate).
namespace threadprivate {
inline constexpr int32_t legacy = 1;
inline constexpr int32_t compat = 2;
}  // namespace threadprivate

// OPT_cxxeh_model_val, the exception model; 0 until a C++ source or the
// reconciliation chooses.
namespace cxxeh_model {
inline constexpr int32_t c_only = 1;  // no C++ exceptions: the reconciliation's default
inline constexpr int32_t cxx = 2;     // a C++ source was met
}  // namespace cxxeh_model

// OPT_source_casemap_val, the case of external names (-names); -names
// stores the index of its keyword in source_casemap_arg (optargs.def).
namespace source_case {
inline constexpr int32_t as_is = 1;
inline constexpr int32_t uppercase = 2;
inline constexpr int32_t lowercase = 3;
}  // namespace source_case

// OPT_def_real_size_val, the default REAL kind in bits (-real-size).
namespace real_size {
inline constexpr int32_t bits_32 = 1;
inline constexpr int32_t bits_64 = 2;   // also -r8, -autodouble
inline constexpr int32_t bits_80 = 3;   // also -r10
inline constexpr int32_t bits_128 = 4;  // also -r16
}  // namespace real_size

// OPT_def_int_size_val, the default INTEGER kind in bits (-integer-size).
namespace int_size {
inline constexpr int32_t bits_16 = 1;  // also -i2
inline constexpr int32_t bits_32 = 2;  // also -i4
inline constexpr int32_t bits_64 = 3;  // also -i8
}  // namespace int_size

// OPT_double_size_val, the DOUBLE PRECISION kind in bits (-double-size).
namespace double_size {
inline constexpr int32_t bits_64 = 1;
inline constexpr int32_t bits_128 = 2;
}  // namespace double_size

// OPT_ilp_size_val, the data model.
namespace ilp_size {
inline constexpr int32_t llp64 = 5;  // -size-llp64, which the reconciliation drops
}  // namespace ilp_size

// OPT_align_functions_val, the alignment of functions (-falign-functions).
namespace align_functions {
inline constexpr int32_t off = 1;  // -fno-align-functions
inline constexpr int32_t bytes_2 = 2;
inline constexpr int32_t bytes_16 = 3;  // also -falign-functions without a keyword
}  // namespace align_functions

// OPT_align_stack_val, what code assumes of the stack's alignment
// (-falign-stack).
namespace align_stack {
inline constexpr int32_t standard = 1;  // "default"
inline constexpr int32_t maintain_16_byte = 2;
inline constexpr int32_t assume_16_byte = 3;
}  // namespace align_stack

// OPT_struct_packing_val, the packing of structures.
namespace struct_packing {
inline constexpr int32_t packed = 1;  // -fpack-struct
}  // namespace struct_packing

// OPT_visibility_val, the default visibility of symbols (-fvisibility).
namespace visibility {
inline constexpr int32_t internal_symbols = 1;
inline constexpr int32_t hidden_symbols = 2;
inline constexpr int32_t protected_symbols = 3;
inline constexpr int32_t default_symbols = 4;
inline constexpr int32_t extern_symbols = 5;
}  // namespace visibility

// OPT_optim_spacetimejr_val, the size optimisation.
namespace opt_size {
inline constexpr int32_t Os = 1;
}  // namespace opt_size

// OPT_call_conv_val, the calling convention; the target sets it and no
// option changes it.
namespace call_conv {
inline constexpr int32_t unix_abi = 1;  // the targets' default
inline constexpr int32_t none = 8;      // a convention the back end is not told of
}  // namespace call_conv

// OPT_optim_str_pool_val, string pooling, in the back end's numbers. No
// option sets it: the optimisation level chooses, and a kept or assembled
// assembly file takes the plain setting.
namespace str_pool {
inline constexpr int32_t plain = 1;      // -O0
inline constexpr int32_t read_only = 3;  // -O1 to -O3; the Windows target tells the back end
}  // namespace str_pool

// OPT_optim_fpu_rc_val, the rounding the x87 control word asks for.
namespace fpu_rounding {
inline constexpr int32_t chop = 4;      // toward zero: -rct, -rounding-mode chopped
inline constexpr int32_t fast_int = 7;  // nearest, with fast float-to-integer conversion: -rcd
}  // namespace fpu_rounding

// OPT_optim_fpu_pc_val, the precision the x87 control word asks for (-pc).
namespace fpu_precision {
inline constexpr int32_t bits_32 = 1;
inline constexpr int32_t bits_64 = 2;
inline constexpr int32_t bits_80 = 3;
}  // namespace fpu_precision

// OPT_optim_fpimprove_val, a bit set of the floating-point consistency the
// back end keeps ("-mp1" with a number gives the bits themselves).
namespace fp_improve {
inline constexpr int32_t prec_div = 0x8;      // -prec-div
inline constexpr int32_t prec_sqrt = 0x10;    // -prec-sqrt
inline constexpr int32_t consistency = 0x1f;  // -mp1 without a number: the five bits
inline constexpr int32_t every_bit = -1;      // -fltconsistency, -mieee-fp, and -O0's default
}  // namespace fp_improve
