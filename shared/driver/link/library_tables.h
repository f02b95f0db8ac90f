// The compiler's library tables and the static or dynamic form of each
// library on a link line. A link command carries its own mode: every switch
// between static and dynamic linking is written into it ("-Bstatic",
// "-Bdynamic", after "-Xlinker" when the GNU driver links), and each rule
// here reads the mode back from the command before it adds a library. The
// default-library sequence that applies the rules is link_libs.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// One library of the compiler: the link item ("-l" and the name, the only
// field the Linux link reads), the static archive, and a shared-library
// name of another platform (not read).
struct library_triple {
  const char *link_option;
  const char *archive_name;
  const char *dylib_name;
};

#define MORVA_LIB(table, link_item, archive) extern const library_triple table;
#include "driver/link/library_tables.def"
#undef MORVA_LIB

// The OpenMP run time, its profiling build and its stubs, indexed by the
// OpenMP library version OPT_openmp_lib_ver_val (0 not given, 1 legacy,
// 2 compat).
inline constexpr int32_t OPENMP_LIB_VERSIONS = 3;
extern const library_triple *const libserk_library_array[OPENMP_LIB_VERSIONS];
extern const library_triple *const libserkprof_library_array[OPENMP_LIB_VERSIONS];
extern const library_triple *const libserkstubs_library_array[OPENMP_LIB_VERSIONS];

// The C-library kind tables, indexed by OPT_libc_type_val (the reconciliation
// makes it 3, STATIC_MULTITHREAD). Read by the back-end words
// (libc_type_be_opts), the preprocessor and front-end defines
// (libc_type_cfe_defs), the Linux default libraries (libm_type_link_opts)
// and the Windows-target link (the rest, through the selectors).
inline constexpr int32_t LIBC_KINDS = 9;
extern const char *const libc_type_be_opts[LIBC_KINDS];
extern const char *const libc_type_cfe_defs[LIBC_KINDS];
extern const char *const libm_type_nochk_link_opts[LIBC_KINDS];
extern const char *const libc_type_link_name[LIBC_KINDS];
extern const char *libtolm_type_link_name[LIBC_KINDS];     // entry 2 set by the target
extern const char *libm_type_nochk_link_name[LIBC_KINDS];  // entry 2 set by the target
extern const char *const libf90_type_nochk_link_name[LIBC_KINDS];
extern const char *const libfport_type_nochk_link_name[LIBC_KINDS];
// The selectors the links read, pointing at the tables above.
extern const char *const *libm_type_link_opts;
extern const char *const *libm_type_link_name;
extern const char *const *libf90_type_link_name;
extern const char *const *libfport_type_link_name;

// Entry 2 of the support and math library tables for OS_TARGET_LINUX or
// OS_TARGET_WIN32; init_link_target calls it.
void set_library_tables_for_target(int32_t os_target);

// Kinds of the policy of add_morva_library.
namespace lib_kind {
inline constexpr int32_t static_default = 0;   // static unless shared forms are asked for
inline constexpr int32_t dynamic_default = 1;  // dynamic unless static forms are asked for
inline constexpr int32_t shared_only = 3;      // exists only in shared form
inline constexpr int32_t openmp = 4;           // the OpenMP run time
}  // namespace lib_kind

// 1 when the command's mode after its last item is static: the items from
// index 1 on are read, the static and dynamic words switching the mode;
// dynamic when none is found.
int link_mode_is_static(const argvect &cmd);
// Append "-Bstatic" or "-Bdynamic", after "-Xlinker" when the GNU driver links.
void force_static(argvect &cmd);
void force_dynamic(argvect &cmd);
// True when the program is linked wholly static: "-static", and not an ld
// link kept dynamic for the run-time libraries. Such a link still runs
// under the dynamic linker, which cannot start a program holding the
// static C library, so its system libraries stay dynamic.
bool static_program();
// A system library: dynamic first when the mode is static and the program
// is not wholly static, then the item.
void add_system_library(argvect &cmd, const char *item);
// A library taken statically: static first when the mode is dynamic.
void add_static_library(argvect &cmd, const char *item);

// The compiler's library `lib` of the policy kind `kind`, its switch word
// first when one is needed; reports warning `no_static_available` for a
// shared-only library under "-static-morva".
void add_morva_library(argvect &cmd, const library_triple &lib, int32_t kind);
// The same policy for a library without a table (kind 0 or 1), never warning.
void add_morva_library_string(argvect &cmd, const char *item, int32_t kind);
// The compiler support library, in the form the mode and options choose;
// nothing when the support library is switched off. `unused` is not read.
void add_libtolm_library(argvect &cmd, int32_t unused);
// GCC's shared support library, as a system library when ld links.
void add_libgcc_s_library(argvect &cmd);
// Replaces every math-library marker of the command by the compiler's
// library directory and its math library (static under "-static-morva").
void fixup_added_library_tags(argvect &cmd);
