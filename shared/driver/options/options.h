// The option table: one record per accepted form or keyword of an option,
// and the registry of the option globals the handlers write (their data is
// options_table.cpp); the option reset and the phase-limit setter
// (options.cpp).
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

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

struct option_rec {
  const char *name;          // the option without its leading "-"
  int32_t name_len;
  const char *arg_keyword;   // the one keyword of forms 6, 7, 8 and 10, else ""
  int64_t arg_keyword_len;
  option_handler handler;
  int64_t target_kind;
  void *target;
  int64_t target2_kind;
  void *target2;
  uint32_t arg_type;         // 0 none, 1 option-like or none, 2 number, 3 any text
  int32_t value;
  uint8_t match_mode;        // 0 prefix, 2 abbreviation, 3 case-blind abbreviation
  uint8_t arg_kind;          // argument form 0 to 10
  uint8_t avail;             // availability 0 to 7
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
extern int32_t options_index[256];
extern const optglob_rec optglobs[];
extern const int32_t optglobs_max;

// The handlers named by the table, declared from handlers.def.
#define HANDLER(fn) int32_t fn(const char *arg, int32_t index);
#include "driver/options/handlers.def"
#undef HANDLER

// The option globals, declared from optglobs.def.
using flag3 = uint8_t;
#define OPTGLOB_flag(g) extern uint8_t g;
#define OPTGLOB_flag3(g) extern flag3 g;
#define OPTGLOB_val(g) extern int32_t g;
#define OPTGLOB_name(g) extern const char *g;
#define OPTGLOB_string(g) extern const char *g;
#define OPTGLOB_vector(g) extern argvect g;
#define OPTGLOB(kind, g) OPTGLOB_##kind(g)
#include "driver/options/optglobs.def"
#undef OPTGLOB

// Builds the option index, resets every option global and sets the defaults.
// The re-targeting option calls it again for the Windows target.
void init_options();
// The defaults that depend on the target word size the prescan chose.
void init_arch_specific_options();

// Argument classes of a text: 0 none (null), 1 option-like, 2 number,
// 3 any other text (the empty text included).
int32_t arg_to_type(const char *text);
// 1 when an entry of this arg_type accepts an argument of this class.
int32_t option_type_matches_arg_type(uint32_t arg_type, int32_t arg_class);

// The phase limit a request leaves: the smaller nonzero stop wins, so the
// order of the phase options does not matter. The caller stores it.
uint32_t set_new_phase_limit(uint32_t requested);

// ---- Values of the option globals that code compares --------------------
// The globals stay plain integers, since the table stores raw values; these
// name the values that code reads or writes, a short family whole.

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
inline constexpr int32_t front_end_output = 7;      // -i_edgil
inline constexpr int32_t host_hook = 8;
inline constexpr int32_t syntax_check = 9;          // -syntax-only, -y
inline constexpr int32_t back_end = 10;
inline constexpr int32_t assembly = 11;             // -S, and the IPO assembly output
inline constexpr int32_t object = 12;               // -c
inline constexpr int32_t link = 14;                 // the default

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
inline constexpr int32_t i586 = 4;     // also -tune vn1
inline constexpr int32_t i686 = 5;     // "tpp6"; also -tune generic, host, vn2 and vn3
inline constexpr int32_t veltra4 = 6;  // also -tune vn4
}  // namespace tune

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
inline constexpr int32_t off = -2;       // multi-file IPO is not in effect
inline constexpr int32_t separate = -1;  // -ipo-separate: one object per source
}  // namespace ipo_objects

// OPT_optim_pgo_phase_val, the profile-guided optimisation step.
namespace pgo_phase {
inline constexpr int32_t gen = 2;           // -prof-gen
inline constexpr int32_t genx = 3;          // -prof-genx, -prof-gen=srcpos
inline constexpr int32_t merge = 4;         // -prof-merge: only the profile-merge tool runs
inline constexpr int32_t use = 5;           // -prof-use
inline constexpr int32_t gen_globdata = 6;  // -prof-gen=globdata

// The modes that instrument the program.
constexpr bool instruments(int32_t mode) { return mode == gen || mode == genx || mode == gen_globdata; }
}  // namespace pgo_phase

// OPT_src_unk_files_val: how inputs are classified regardless of suffix.
namespace src_unk_files {
inline constexpr int32_t cxx = 2;  // -Kc++: every compiler input is a C++ source
}  // namespace src_unk_files

// OPT_diag_driver_output_file_type_val and OPT_sv_res_file_type_val: how a
// diagnostic output file is opened.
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

// OPT_optim_par_schedule_val, the schedule of parallel loops.
namespace par_schedule {
inline constexpr int32_t static_schedule = 6;       // -par-schedule-static
inline constexpr int32_t static_without_chunk = 8;  // the same without a chunk size
}  // namespace par_schedule

// OPT_gnu_debug_val, the GNU-style debug option.
namespace gnu_debug {
inline constexpr int32_t g0 = 2;  // -g0: no debug information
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
inline constexpr int32_t noautomatic = 1;
inline constexpr int32_t automatic = 2;  // -auto, -recursive, and OpenMP's default
inline constexpr int32_t auto_scalar = 3;
inline constexpr int32_t save = 4;
}  // namespace local_alloc

// OPT_stand_val, the language standard diagnosed.
namespace standard {
inline constexpr int32_t none = 1;  // -nostand, -stand none
inline constexpr int32_t f03 = 4;   // -std, -stand f03
}  // namespace standard

// OPT_libc_type_val, the C library kind; every reconciled run has the one.
namespace libc_type {
inline constexpr int32_t static_multithread = 3;
}  // namespace libc_type

// OPT_debug_target_val, the debugger the information is for.
namespace debug_target {
inline constexpr int32_t all = 1;
}  // namespace debug_target

// OPT_fp_speculation_val.
namespace fp_speculation {
inline constexpr int32_t not_given = 0;
inline constexpr int32_t safe = 2;
inline constexpr int32_t strict = 3;
}  // namespace fp_speculation

// Bits of the instruction-set sets OPT_optim_ext_insts_val and
// OPT_optim_acs_insts_val.
namespace isa_bit {
inline constexpr int32_t march = 0x2;  // set only by a -march processor
inline constexpr int32_t sse2 = 0x8;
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

// OPT_thread_tool_val, the threading tool the link prepares for.
namespace thread_tool {
inline constexpr int32_t last_checking_mode = 4;  // 1 to 4: the thread-checking modes
inline constexpr int32_t zephrel = 5;             // -zephrel, the tracing tool
inline constexpr int32_t ombrel = 6;              // -ombrel
constexpr bool checks_threads(int32_t v) { return v >= 1 && v <= last_checking_mode; }
}  // namespace thread_tool

// OPT_reentrancy_val, the reentrancy of the Fortran run time.
namespace reentrancy {
inline constexpr int32_t fortran_default = -1;  // the reconciliation's default for a Fortran link
inline constexpr int32_t not_given = 0;
inline constexpr int32_t none = 2;  // -reentrancy none
inline constexpr int32_t threaded = 3;  // -reentrancy threaded
// The single-threaded Fortran run time serves these settings.
constexpr bool single_threaded(int32_t v) { return v == fortran_default || v == not_given || v == none; }
}  // namespace reentrancy

// OPT_code_model_val, the x86-64 code model.
namespace code_model {
inline constexpr int32_t medium = 3;  // -mcmodel=medium
inline constexpr int32_t large = 4;   // -mcmodel=large
}  // namespace code_model

// OPT_link_type_val, the link kind words of the reader.
namespace link_type {
inline constexpr int32_t call_shared = 1;  // -call-shared, -dy
}  // namespace link_type

// OPT_data_init_val, the kind of data initialisation the reconciliation chose.
namespace data_init {
inline constexpr int32_t dynamic_runtime = 3;  // initialised at run time by the start and end objects
}  // namespace data_init
