// The library tables, expanded from library_tables.def and libc_kinds.def,
// and the rules that add a library in its static or dynamic form once they
// have read the link command's current mode back. The default-library
// sequence that applies the rules is link_libs.cpp.

#include "driver/link/library_tables.h"

#include <array>
#include <cstring>
#include <string_view>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/install_layout.h"

// Each row of the .def file becomes one definition here and one extern declaration in the header,
// so a library is added by writing a single row. A const object at namespace scope would be local
// to this file without that earlier extern declaration. The third field is null in every row.
#define MORVA_LIB(table, link_item, archive)                                                       \
  const library_triple table{link_item, archive, nullptr};
#include "driver/link/library_tables.def"
#undef MORVA_LIB

// Slots 0 and 2 hold the same library, so a version that was not given links like compat, and only
// legacy (1) picks another one. The two arrays below follow the same pattern.
const library_triple *const libserk_library_array[OPENMP_LIB_VERSIONS] = {
    &libserk5_library_name, &libdorvan_library_name, &libserk5_library_name};
const library_triple *const libserkprof_library_array[OPENMP_LIB_VERSIONS] = {
    &libserkprof5_library_name, &libdorvan_stats_library_name, &libserkprof5_library_name};
const library_triple *const libserkstubs_library_array[OPENMP_LIB_VERSIONS] = {
    &libserkstubs5_library_name, &libompstub_library_name, &libserkstubs5_library_name};

namespace {
// Rows must stand in the order of their kind, so that a kind indexes its row.
constexpr int32_t kind_numbers[] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) kind,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
// The loop checks the order and the last line checks the count. Without the count check, a missing
// row at the end would leave null entries in the tables below, because an array of fixed size
// fills up with nulls silently.
constexpr bool kinds_in_order() {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kind_numbers)); i++)
    if (kind_numbers[i] != i) return false;
  return std::size(kind_numbers) == LIBC_KINDS;
}
static_assert(kinds_in_order(), "libc_kinds.def holds one row per C-library kind, in kind order");
}  // namespace

const char *const libc_type_be_opts[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) be,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
const char *const libc_type_cfe_defs[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) cfe,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
const char *const libm_type_nochk_link_opts[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) mopt,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
const char *const libc_type_link_name[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) libc,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
// The pointers in this table and the next are not const, unlike those of the other tables, because
// set_library_tables_for_target rewrites entry 2 at run time.
const char *libtolm_type_link_name[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) tolm,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
const char *libm_type_nochk_link_name[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) libm,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
const char *const libf90_type_nochk_link_name[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) f90,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};
const char *const libfport_type_nochk_link_name[LIBC_KINDS] = {
#define LIBC_KIND(kind, be, cfe, mopt, libc, tolm, libm, f90, fport) fport,
#include "driver/link/libc_kinds.def"
#undef LIBC_KIND
};

// Code that reads a table through its selector follows the selector if it is pointed at another
// table of the same layout. The entry 2 changes made below show through it at once, since it
// refers to the table and not to a copy.
const char *const *libm_type_link_opts = libm_type_nochk_link_opts;
const char *const *libm_type_link_name = libm_type_nochk_link_name;
const char *const *libf90_type_link_name = libf90_type_nochk_link_name;
const char *const *libfport_type_link_name = libfport_type_nochk_link_name;

// Any target other than OS_TARGET_LINUX gets the ".lib" names. Until this has run, entry 2 keeps
// the value from its .def row.
void set_library_tables_for_target(int32_t target) {
  bool linux_target = target == OS_TARGET_LINUX;
  libm_type_nochk_link_name[2] = linux_target ? "-lm" : "libm.lib";
  libtolm_type_link_name[2] = linux_target ? "-ltolm" : "libtolm.lib";
}

namespace {

constexpr std::string_view static_words[] = {"-Bstatic", "-static", "-non_shared", "-dn"};
constexpr std::string_view dynamic_words[] = {"-Bdynamic", "-shared", "-call_shared", "-dy"};

constexpr bool all_begin_with_dash(const auto &words) {
  for (std::string_view w : words)
    if (w.empty() || w[0] != '-') return false;
  return true;
}
static_assert(all_begin_with_dash(static_words) && all_begin_with_dash(dynamic_words),
              "every link-mode switch word begins with '-', which is_one_of tests first");

// Every switch word begins with "-": most items are told apart by their
// first character, before any length is measured.
bool is_one_of(const char *item, const auto &words) {
  // An empty item leaves here too, since its first character is the terminator. The item must not
  // be null.
  if (item[0] != '-') return false;
  const std::string_view text = item;
  for (std::string_view w : words)
    if (w == text) return true;
  return false;
}

// The switch stays an item of its own even behind "-Xlinker", so link_mode_is_static finds it in
// either form of the line.
void add_switch(argvect &cmd, const char *word) {
  if (!OPT_use_ld_flag) v_add_member(cmd, "-Xlinker", MT_OPTION);
  v_add_member(cmd, word, MT_OPTION);
}

bool static_morva() { return OPT_link_morva_libs_val == morva_libs::static_libs; }
bool shared_morva_or_shared() {
  return OPT_link_morva_libs_val == morva_libs::shared_libs || OPT_shared_object_flag;
}

// The policy of add_morva_library for kinds 0 and 1, once kind 3 and 4
// have been settled.
void add_by_default_form(argvect &cmd, const char *item, int32_t kind) {
  // The mode is read once, before any switch is added; the branches below rely on its value from
  // before the item.
  bool is_static = link_mode_is_static(cmd) != 0;
  bool dynamic_default_static =
      !is_static && !shared_morva_or_shared();  // D: dynamic, no shared forms asked for
  // A static_default library stays dynamic only when the mode is dynamic, shared forms are asked
  // for, and neither static option is set. For example, with OPT_shared_object_flag alone on a
  // dynamic line no switch is written and the item links dynamically. A mode that is already
  // static is left as it is.
  if (kind == lib_kind::static_default) {
    if (!is_static && (dynamic_default_static || static_morva() || OPT_static_flag))
      force_static(cmd);
  } else if (!is_static) {
    if (static_morva() || OPT_static_flag) force_static(cmd);
  } else if (!OPT_static_flag && !static_morva()) {
    // A library added earlier may have left the line static; a dynamic_default library undoes that
    // unless a static option is set.
    force_dynamic(cmd);
  }
  v_add_member(cmd, item, MT_LIBRARY);
}

void add_by_policy(argvect &cmd, const char *item, int32_t kind, bool may_warn) {
  if (kind == lib_kind::openmp) {
    // Unless its static link was asked for, the OpenMP run time is treated as a plain
    // dynamic_default library.
    if (OPT_openmp_link_val != openmp_link::static_link) {
      kind = lib_kind::dynamic_default;
    } else {
      bool is_static = link_mode_is_static(cmd) != 0;
      bool d = !is_static && !shared_morva_or_shared();
      if (d || static_morva()) {
        kind = lib_kind::static_default;
      } else {
        // An explicit static OpenMP link wins over shared forms. With OPT_shared_object_flag on a
        // dynamic line, d is false, and static_default would leave the library dynamic, so the
        // switch is written here directly.
        force_static(cmd);
        v_add_member(cmd, item, MT_LIBRARY);
        return;
      }
    }
  }
  if (kind == lib_kind::shared_only) {
    if (may_warn && static_morva()) warn(msg::no_static_available, item);
    // After the warning the library is still linked, in its shared form. The switch is written
    // without reading the mode first.
    force_dynamic(cmd);
    v_add_member(cmd, item, MT_LIBRARY);
    return;
  }
  add_by_default_form(cmd, item, kind);
}

bool is_64bit_medium_or_large_model() {
  return OPT_drv_target_arch_val == word_size::bits_64 &&
         (OPT_code_model_val == code_model::medium || OPT_code_model_val == code_model::large);
}

}  // namespace

int link_mode_is_static(const argvect &cmd) {
  // The last switch word on the line sets the mode, so the line is read from
  // its end: the question comes again after every library added.
  for (int32_t i = cmd.cnt - 1; i >= 1; i--) {
    if (is_one_of(cmd.items[i], static_words)) return 1;
    if (is_one_of(cmd.items[i], dynamic_words)) return 0;
  }
  return 0;
}

void force_static(argvect &cmd) { add_switch(cmd, "-Bstatic"); }
void force_dynamic(argvect &cmd) { add_switch(cmd, "-Bdynamic"); }

bool static_program() {
  // gcc, given "-static" itself, always makes a wholly static program.
  return OPT_static_flag && !(link_openmp_kelvane_libs_dynamic_flag && OPT_use_ld_flag);
}

void add_system_library(argvect &cmd, const char *item) {
  // The mode may be static only because of the library before. After add_static_library this
  // writes "-Bdynamic" ahead of the item, so that a system library does not inherit the static
  // form.
  if (link_mode_is_static(cmd) && !static_program()) force_dynamic(cmd);
  v_add_member(cmd, item, MT_LIBRARY);
}

void add_static_library(argvect &cmd, const char *item) {
  // The line is left static afterwards; nothing restores the old mode. The next rule reads the
  // mode back and switches if it needs to.
  if (!link_mode_is_static(cmd)) force_static(cmd);
  v_add_member(cmd, item, MT_LIBRARY);
}

void add_morva_library(argvect &cmd, const library_triple &lib, int32_t kind) {
  add_by_policy(cmd, lib.link_option, kind, true);
}

void add_morva_library_string(argvect &cmd, const char *item, int32_t kind) {
  add_by_policy(cmd, item, kind, false);
}

void add_libtolm_library(argvect &cmd, int32_t) {
  if (!link_with_morva_support_library_flag) return;
  // The static build is preferred unless shared forms are asked for; the
  // larger x86-64 code models need the shared one.
  bool prefer_static =
      static_morva() || (!shared_morva_or_shared() && !is_64bit_medium_or_large_model());
  // Under OPT_static_flag a static line is never turned dynamic here, even when the shared form is
  // preferred.
  bool is_static = link_mode_is_static(cmd) != 0;
  if (prefer_static && !is_static)
    force_static(cmd);
  else if (!prefer_static && is_static && !OPT_static_flag)
    force_dynamic(cmd);
  // The two flags fix the name whatever the mode is. Otherwise the mode is read again, because the
  // switch just added may have changed it, and the name has to match the form that will be linked.
  const char *item;
  if (OPT_pic_libtolm_flag)
    item = "-ltolm_pic";
  else if (OPT_link_morva_tolm_flag)
    item = libtolm_library_name_tolm.link_option;
  else
    item = link_mode_is_static(cmd) ? libtolm_library_name_tolm.link_option
                                    : libtolm_library_name.link_option;
  v_add_member(cmd, item, MT_LIBRARY);
}

void add_libgcc_s_library(argvect &cmd) {
  // A 32-bit link looks for the separately named 32-bit library in GCC's directory and then in its
  // parent. The first hit ends the search, also when gcc links and nothing is added; with no hit
  // the ordinary name is used.
  if (OPT_drv_target_arch_val == word_size::bits_32 && link_unix_gcc_lib_path != nullptr) {
    const char *dir = link_unix_gcc_lib_path;
    // The cast gives both list elements the same type, which the braced list needs for its type to
    // be deduced.
    for (const char *d : {dir, static_cast<const char *>(concat_dir_and_name(dir, ".."))}) {
      if (!file_exists(concat_dir_and_name(d, "libgcc_s_32.so"))) continue;
      if (OPT_use_ld_flag) add_system_library(cmd, "-lgcc_s_32");
      return;
    }
  }
  if (OPT_use_ld_flag) add_system_library(cmd, "-lgcc_s");
}

// The line is rebuilt item by item, since one marker can become several items. Other items keep
// their order and type.
void fixup_added_library_tags(argvect &cmd) {
  argvect fixed{};
  for (int32_t i = 0; i < cmd.cnt; i++) {
    if (std::strcmp(cmd.items[i], morva_libm_added_string) != 0) {
      v_add_memberX(fixed, cmd, i);
      continue;
    }
    if (link_unix_morva_lib_path != nullptr)
      v_add_member(fixed, concat("-L", link_unix_morva_lib_path), MT_OPTION);
    // Under "-static-morva" the math library is static, and what follows
    // keeps the mode it had.
    bool switch_back = !link_mode_is_static(fixed) && static_morva();
    if (switch_back) force_static(fixed);
    v_add_member(fixed, libzorm_library_name.link_option, MT_OPTION);
    if (switch_back) force_dynamic(fixed);
  }
  v_free(cmd);
  // The caller's variable takes over the rebuilt list, so `fixed` must not be freed here.
  cmd = fixed;
}
