// Handlers of the options that hand words on to the tools the driver runs,
// tell it where its tools and libraries are, or record the settings of the
// thread tools and of the optimisation report.
#include <cstring>

#include "driver/base/globals.h"
#include "driver/base/include_dir_words.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/host/host_setup.h"
#include "driver/options/handler_entry.h"
#include "driver/options/optargs.h"
#include "driver/options/target_values.h"
#include "util/optrpt_base.h"

namespace {

// Each item that optargs_for_each_item finds in the list becomes a separate word at the end of v,
// so one option can give a tool several words.
void add_list(argvect &v, const char *list) {
  optargs_for_each_item(list, [&v](const char *item) { v_add_option(v, item); });
}

// The phase mask of the optimisation report, made on first use.
char *report_phase_mask() {
  // The mask is initialised before the global points to it. Later calls return the same buffer, so
  // phases chosen by separate options add up in one mask instead of replacing each other.
  if (OPT_opt_report_phase_name == nullptr) {
    char *mask = static_cast<char *>(drv_malloc(OPTRPT_MASK_SIZE));
    OPTRPT_Init_Phases(mask);
    OPT_opt_report_phase_name = mask;
  }
  // The mask is the driver's own allocation, written only here.
  return const_cast<char *>(OPT_opt_report_phase_name);
}

// A -Qoption word for the compiler proper: the short optimiser and IPO
// forms become the compiler proper's own family words.
const char *compiler_proper_word(const char *item) {
  // Skipping three characters drops the hyphen and the two letters but keeps the underscore:
  // "-mo_x" becomes "-mP2OPT_x", and "-ip_x" becomes "-mIPOPT_x".
  if (begins_with(item, "-mo_")) return concat("-mP2OPT", item + 3);
  if (begins_with(item, "-ip_")) return concat("-mIPOPT", item + 3);
  // The short forms count only with their hyphen. Without it the item is reported as an error, not
  // completed; items of other families pass through unchanged.
  if (begins_with(item, "mo_") || begins_with(item, "ip_"))
    cmdline_error(msg::hyphen_required_before_option1, item);
  return item;
}

// A prefix whose last component is "stage" and one digit.
bool is_stage_dir(const char *prefix) {
  // Only the text from the last slash is tested, so "/b/stage1" matches, while "stage1",
  // "/b/stage12" and "/b/stage1/" do not. The tests run left to right, so a character is read only
  // once the ones before it have matched.
  const char *slash = std::strrchr(prefix, '/');
  if (slash == nullptr) return false;
  return std::strncmp(slash, "/stage", 6) == 0 && slash[6] >= '0' && slash[6] <= '9' &&
         slash[7] == '\0';
}

}  // namespace

// Definitions and include directories.

int32_t Read_Define_Macro(const char *arg, int32_t) {
  v_add_option(OPT_define_macro_vector, concat("-D", or_empty(arg)));
  return 0;
}

// The -U words share a vector with the -D words, which keeps their relative order: defining X and
// then undefining it yields -DX followed by -UX, and swapping them would change the result.
int32_t Read_Undefine_Macro(const char *arg, int32_t) {
  // The Fortran preprocessor never defines __cplusplus; undefining it is
  // dropped.
  if (std::strcmp(or_empty(arg), "__cplusplus") != 0)
    v_add_option(OPT_define_macro_vector, concat("-U", or_empty(arg)));
  return 0;
}

int32_t Read_Include_Dir(const char *arg, int32_t) {
  v_add_option(OPT_include_dir_vector, concat("-I", or_empty(arg)));
  return 0;
}

// The word is spelled -I just as in Read_Include_Dir; only the separate vector marks the directory
// as one of the later ones.
int32_t Read_Include_Dir_2(const char *arg, int32_t) {
  v_add_option(OPT_include_dir_after_vector, concat("-I", or_empty(arg)));
  return 0;
}

int32_t Read_Include_Dir_System(const char *arg, int32_t) {
  add_sys_include_fe_option(OPT_include_dir_system_vector, arg, 1);
  return 0;
}

// Linker words, kept in command-line order among the objects and libraries.

int32_t Read_Direct_Link_Opt(const char *, int32_t index) {
  // The word is rebuilt from the option's table name, since the option takes no argument.
  v_add_option(objlibuv, concat("-", entry_name(index)));
  return 0;
}

int32_t Read_Direct_Link_Opt_Flag(const char *, int32_t index) {
  OPT_relocatable_obj_flag = 1;
  v_add_option(objlibuv, concat("-", entry_name(index)));
  return 0;
}

int32_t Read_Linker_Opt_Arg_Concat(const char *arg, int32_t) {
  v_add_option(objlibuv, concat("-L", or_empty(arg)));
  return 0;
}

// Option and value go in as two neighbouring words. Nothing may be added between them, because the
// linker takes the second as the value of the first.
int32_t Read_Linker_Opt_Arg(const char *arg, int32_t index) {
  v_add_option(objlibuv, concat("-", entry_name(index)));
  v_add_option(objlibuv, arg);
  return 0;
}

int32_t Read_Linker_Option(const char *arg, int32_t) {
  // The GNU driver needs -Xlinker before each single word meant for ld, while ld itself takes the
  // word bare. The flag is read while this option is handled, so changing it later does not alter
  // words already added.
  if (OPT_use_ld_flag == 0) v_add_option(objlibuv, "-Xlinker");
  v_add_option(objlibuv, arg);
  invoke_linker_flag = 1;
  return 0;
}

int32_t Read_Linker_Option_List(const char *arg, int32_t) {
  // ld takes the items as words of its own; the GNU driver takes the list.
  if (OPT_use_ld_flag == 1)
    add_list(objlibuv, arg);
  else
    v_add_option(objlibuv, concat("-Wl,", or_empty(arg)));
  invoke_linker_flag = 1;
  return 0;
}

int32_t Read_Library(const char *arg, int32_t) {
  invoke_linker_flag = 1;
  v_add_option(objlibuv, concat("-l", or_empty(arg)));
  return 0;
}

int32_t Read_Gnu_Library(const char *, int32_t) {
  invoke_linker_flag = 1;
  OPT_libstdcpp_static_flag = 1;
  v_add_option(objlibuv, "-lstdc++-static");
  return 0;
}

int32_t Read_Morva_Library(const char *, int32_t index) {
  const char *name = entry_name(index);
  if (std::strcmp(name, "lm") == 0) {
    // The marker stands where the link step puts the math-library items.
    const char *dir_item = nullptr;
    const char *lib_item = nullptr;
    // The directory item is optional: if it stays null, only the marker and the library item are
    // added. The marker always comes directly before the library item.
    target_get_morva_libm_option(&dir_item, &lib_item);
    if (dir_item != nullptr) v_add_option(objlibuv, dir_item);
    v_add_option(objlibuv, morva_libm_added_string);
    v_add_option(objlibuv, lib_item);
    return 0;
  }
  if (std::strcmp(name, "lm-chk") == 0 || std::strcmp(name, "lm_chk") == 0) {
    // A library directory, such as the one Read_Install_Dir records, is put ahead of the library
    // word so that the linker knows it when it searches for that library. Both spellings then
    // continue to the general case below.
    if (link_unix_lib_option != nullptr) v_add_option(objlibuv, link_unix_lib_option);
  }
  v_add_option(objlibuv, concat("-", name));
  return 0;
}

// Option lists and words for one tool.

int32_t Read_Assembler_Option_List(const char *arg, int32_t) {
  add_list(asmuv, arg);
  return 0;
}

int32_t Read_Cpp_Option_List(const char *arg, int32_t) {
  add_list(ppfeuv, arg);
  return 0;
}

// Name and argument are joined into one word, so name "x" with argument "y" gives "-xy".
int32_t Read_Back_End_Opt(const char *arg, int32_t index) {
  v_add_option(OPT_back_end_opts_vector, concat(concat("-", entry_name(index)), or_empty(arg)));
  return 0;
}

int32_t Read_Component_Opt(const char *arg, int32_t index) {
  char code = '\0';
  const char *rest = nullptr;
  get_component_remainder(or_empty(arg), &code, &rest);
  argvect *vec = nullptr;
  switch (code) {
    case '2': vec = &OPT_back_end_opts_vector; break;
    case 'a': vec = &asmuv; break;
    case 'b': vec = &bbuv; break;
    case 'k': vec = &lumefuv; break;
    case 'l': vec = &linkuv; break;
    case 'p': vec = &ppfeuv; break;
    default: break;
  }
  // An unknown component letter leaves vec null. The whole option is then dropped with a warning,
  // and no tool receives part of it.
  if (vec == nullptr) {
    cmdline_warn(msg::invalid_component_in_option1arg2, "-", entry_name(index), or_empty(arg));
    return 0;
  }
  optargs_for_each_item(rest, [vec, code](const char *item) {
    // Only component '2' has its items rewritten; "-mo_x" given for 'l' reaches the linker words
    // as it stands.
    v_add_option(*vec, code == '2' ? compiler_proper_word(item) : item);
  });
  return 0;
}

// Tool locations and names.

int32_t Read_Component_Loc(const char *arg, int32_t index) {
  // The letter's case matters: 'a' and 'l' change only the directory, while 'A' and 'L' also
  // switch the tool's name to the GNU one.
  char code = '\0';
  const char *dir = nullptr;
  get_component_remainder(or_empty(arg), &code, &dir);
  switch (code) {
    case '2': be_dir_name = dir; break;
    case 'a': asm_dir_name = dir; break;
    case 'A':
      OPT_asm_name = "gas";
      asm_dir_name = dir;
      break;
    case 'l':
      link_dir_name = dir;
      link_dir_name_location_set_flag = 1;
      break;
    case 'L':
      OPT_link_name = "gld";
      link_dir_name = dir;
      link_dir_name_location_set_flag = 1;
      break;
    case 'p':
      ppfe_dir_name = dir;
      // The preprocessor's default name keeps its last component but moves under the new
      // directory, so that it agrees with ppfe_dir_name.
      if (gnu_preproc_default_name != nullptr)
        gnu_preproc_default_name =
            concat_dir_and_name(dir, drv_basename(drv_strdup(gnu_preproc_default_name)));
      break;
    case 'b': lorrick_dir_name = dir; break;
    case 'k': lumef_dir_name = dir; break;
    case 't': prof_dir_name = dir; break;
    case 'H': cfe_def_cxx_include_dir = dir; break;
    case 'I': cfe_def_include_dir = dir; break;
    case 'P':
      link_unix_lib_path = dir;
      link_unix_lib_path_set_flag = 1;
      break;
    case 'S':
      link_unix_objs_dir_name = dir;
      link_unix_objs_dir_set_flag = 1;
      break;
    default:
      cmdline_warn(msg::invalid_component_in_option1arg2, "-", entry_name(index), or_empty(arg));
      break;
  }
  return 0;
}

int32_t Read_Prefix_Dir(const char *arg, int32_t) {
  const char *prefix = or_empty(arg);
  OPT_gcc_prefix_flag = 1;
  // For "/b/stage1" the parent's "/b/include" is added first, then "/b/stage1/include".
  if (is_stage_dir(prefix))
    add_sys_include_fe_option(prefixincuv, concat(dirname(prefix), "/include"), 1);
  add_sys_include_fe_option(prefixincuv, concat(prefix, "/include"), 1);
  v_add_option(prefixlibuv, concat("-L", prefix));
  // The prefix takes over as assembler or linker directory only if a file with the tool's current
  // name exists there. An earlier option that changed the name therefore changes which file is
  // looked for.
  if (OPT_asm_name != nullptr && file_exists(concat_dir_and_name(prefix, OPT_asm_name)))
    asm_dir_name = prefix;
  if (OPT_link_name != nullptr && file_exists(concat_dir_and_name(prefix, OPT_link_name)))
    link_dir_name = prefix;
  return 0;
}

int32_t Read_Install_Dir(const char *arg, int32_t) {
  const char *dir = or_empty(arg);
  // With "/opt/c" the compiler proper is sought in "/opt/c/bin", the link option is
  // "-L/opt/c/lib", and the library path lists "/opt/c/lib" after the two system directories.
  be_dir_name = concat(dir, "/bin");
  link_unix_lib_option = concat(concat("-L", dir), "/lib");
  link_unix_lib_path = concat(concat("/usr/ccs/lib:/usr/lib:", dir), "/lib");
  return 0;
}

int32_t Read_Be_Name(const char *arg, int32_t) {
  be_name = drv_strdup(or_empty(arg));
  return 0;
}

int32_t Read_Gcc_Root(const char *arg, int32_t index) {
  Read_Enum_Option(arg, index);
  // Only an argument of two or more characters is recorded as the root name; a shorter one, such
  // as "3", is left to Read_Enum_Option alone.
  if (arg != nullptr && std::strlen(arg) >= 2) OPT_gcc_root_name = drv_strdup(arg);
  return 0;
}

// Input and preprocessing.

int32_t Read_Source_Lang(const char *arg, int32_t index) {
  const int32_t value = entry_of(index).value;
  // The range is checked first because the value indexes the kinds table directly.
  entry_check(value >= source_language::c && value <= source_language::fortran,
              site::source_language_unknown);
  static constexpr int32_t kinds[] = {0, MT_C_SOURCE, MT_CXX_SOURCE, MT_FORTRAN_SOURCE};
  static_assert(kinds[source_language::c] == MT_C_SOURCE &&
                kinds[source_language::fortran] == MT_FORTRAN_SOURCE);
  add_file(or_empty(arg), kinds[value]);
  // The count must rise with each add_file call here to stay in step with the files added.
  number_of_files += 1;
  return 0;
}

int32_t Read_Cardo_Opt(const char *arg, int32_t index) {
  // The setting starts as on. Only an empty argument under a name beginning "nocardo" turns it
  // off; a non-empty argument leaves it on and passes its items to the preprocessor.
  target_int(index) = 1;
  if (!is_empty(arg))
    add_list(ppfeuv, arg);
  else if (name_begins_with(index, "nocardo"))
    target_int(index) = 0;
  return 0;
}

// Thread-checking and trace-collection tools.

int32_t Read_Tessiv_Opt(const char *arg, int32_t index) {
  static constexpr struct {
    const char *word;
    int32_t tool;
  } modes[] = {{"default", thread_tool::checking_default},
               {"api", thread_tool::checking_api},
               {"tci", thread_tool::checking_tci},
               {"tcd", thread_tool::checking_tcd}};
  // A missing argument means "default". Words must match exactly, and an unknown one draws a
  // warning and leaves the earlier tool choice in place.
  const char *mode = is_empty(arg) ? "default" : arg;
  for (const auto &m : modes) {
    if (std::strcmp(mode, m.word) == 0) {
      OPT_thread_tool_val = m.tool;
      return 0;
    }
  }
  cmdline_warn(msg::unknown_argument_for_option, mode, "-", entry_name(index));
  return 0;
}

int32_t Read_Zephrel_Opt(const char *arg, int32_t index) {
  Read_Enum_Option(arg, index);
  if (!is_empty(arg)) OPT_thread_collect_lib_name = drv_strdup(arg);
  return 0;
}

// Optimisation report.

int32_t Read_Opt_Report(const char *arg, int32_t index) {
  // A result of 0 means the phase was not accepted, which only draws a warning.
  if (OPTRPT_Set_Phase(report_phase_mask(), or_empty(arg)) == 0)
    cmdline_warn(msg::invalid_value_str1_for_option, or_empty(arg), "-", entry_name(index));
  return 0;
}

int32_t Read_Warn_Inline(const char *, int32_t) {
  OPT_opt_report_flag = 1;
  OPTRPT_Set_Phase(report_phase_mask(), "ipo_inl");
  // This replaces a level set by an earlier option; a later level option can raise it again.
  opt_report_level_val = 0;
  return 0;
}

int32_t Read_Opt_Report_Level(const char *arg, int32_t index) {
  const char *level = or_empty(arg);
  // "0" returns before the table is searched, so the report is turned off but the stored level is
  // kept.
  if (std::strcmp(level, "0") == 0) {
    OPT_opt_report_flag = 0;
    return 0;
  }
  // The stored level is one below the digit given: "1" gives 0 and "3" gives 2. No argument counts
  // as "med", level 1.
  static constexpr struct {
    const char *word;
    int32_t level;
  } levels[] = {
      {"", 1}, {"min", 0}, {"1", 0}, {"med", 1}, {"2", 1}, {"max", 2}, {"3", 2},
  };
  bool known = false;
  for (const auto &l : levels) {
    if (std::strcmp(level, l.word) == 0) {
      opt_report_level_val = l.level;
      known = true;
      break;
    }
  }
  // An unknown word keeps the previous level, yet the report is still turned on.
  if (!known) cmdline_warn(msg::invalid_value_str1_for_option, level, "-", entry_name(index));
  OPT_opt_report_flag = 1;
  return 0;
}
