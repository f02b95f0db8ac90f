// Handlers of the keyword options: each keyword of the argument is looked
// up in its table, sets the globals it stands for and, for most options, is
// kept in the option's vector so that later stages can pass it on.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "driver/options/handler_entry.h"
#include "driver/options/optargs.h"
#include "driver/run/run_settings.h"

namespace {

// Runs every item of a list argument (or of the default list when the
// argument is empty) through the table and `act`, which returns whether
// the item, as rewritten by the lookup, goes to `vec`.
template <typename Kw, size_t N, typename Act>
void for_each_keyword(const char *arg, const char *default_list, const char *const (&table)[N],
                      int32_t index, argvect *vec, Act act) {
  // Items take effect in the order of the list, so the last of two opposite keywords wins. The
  // default list stands in only for an empty argument and is not merged with one that was given.
  optargs_for_each_item(is_empty(arg) ? default_list : arg, [&](char *item) {
    // The index from the lookup is cast straight to the enumeration, so the enumerators must stand
    // in the order of the table's strings. A keyword added to one needs its place in the other.
    auto kw = static_cast<Kw>(optargs_lookup(item, table, static_cast<int32_t>(N), index));
    // `act` runs first and also when `vec` is null, because the flags are its main effect.
    // Anything it appends to the vector itself therefore stands before the item.
    if (act(kw, item) && vec) v_add_member(*vec, item, MT_OPTION);
  });
}

// The whole argument as one keyword; returns its index.
template <typename Kw, size_t N>
Kw single_keyword(const char *arg, const char *const (&table)[N], int32_t index) {
  // The lookup may rewrite its text, so it gets a copy; callers pass string literals such as
  // "as_is" here. The rewritten spelling is lost, so a handler that has to pass it on calls
  // optargs_lookup itself.
  return static_cast<Kw>(
      optargs_lookup(drv_strdup(or_empty(arg)), table, static_cast<int32_t>(N), index));
}

// -check and its short forms share one keyword effect.
bool apply_check(check_kw kw, const char *item, int32_t index) {
  using K = check_kw;
  // Most keywords come in pairs that write 1 or 0 to one flag: "bounds,nobounds" leaves the bounds
  // flag at 0, and the reverse order leaves it at 1. The function returns true for both, so both
  // keywords are also kept in the vector, in that order.
  switch (kw) {
    case K::all:
      // "all" raises its own flag and does not touch the flags of the single checks. In
      // "all,nobounds" the bounds flag ends at 0 while the all-check flag stays 1, so a reader of
      // these flags has to weigh the two together.
      OPT_check_all_flag = 1;
      OPT_rtc_var_init_flag = 1;
      break;
    case K::arg_temp_created: OPT_check_arg_temp_created_flag = 1; break;
    case K::noarg_temp_created: OPT_check_arg_temp_created_flag = 0; break;
    case K::args: OPT_check_args_flag = 1; break;
    case K::noargs: OPT_check_args_flag = 0; break;
    case K::bounds: OPT_check_bounds_flag = 1; break;
    case K::nobounds: OPT_check_bounds_flag = 0; break;
    case K::format: OPT_check_format_flag = 1; break;
    case K::noformat: OPT_check_format_flag = 0; break;
    case K::omp_bindings: OPT_check_omp_bindings_flag = 1; break;
    case K::noomp_bindings: OPT_check_omp_bindings_flag = 0; break;
    case K::output_conversion: OPT_check_output_conversion_flag = 1; break;
    case K::nooutput_conversion: OPT_check_output_conversion_flag = 0; break;
    case K::overflow: OPT_check_overflow_flag = 1; break;
    case K::nooverflow: OPT_check_overflow_flag = 0; break;
    case K::pointers: OPT_check_pointer_flag = 1; break;
    case K::nopointers: OPT_check_pointer_flag = 0; break;
    case K::power: OPT_check_power_flag = 1; break;
    case K::nopower: OPT_check_power_flag = 0; break;
    case K::shape: OPT_check_shape_flag = 1; break;
    case K::noshape: OPT_check_shape_flag = 0; break;
    case K::uninitialized:
      // Two flags move together here. "all" also raises the second, so "all,nouninitialized" takes
      // it back to 0.
      OPT_check_uninit_flag = 1;
      OPT_rtc_var_init_flag = 1;
      break;
    case K::nouninitialized:
      OPT_check_uninit_flag = 0;
      OPT_rtc_var_init_flag = 0;
      break;
    case K::none:
      // "none" leaves the all-check and format flags as they are.
      OPT_check_none_flag = 1;
      // The flags are cleared one by one. A new check needs its flag in this list, or "none" would
      // leave it on after an earlier keyword had set it.
      OPT_check_omp_bindings_flag = OPT_check_arg_temp_created_flag = OPT_check_args_flag = 0;
      OPT_check_bounds_flag = OPT_check_output_conversion_flag = OPT_check_overflow_flag = 0;
      OPT_check_pointer_flag = OPT_check_power_flag = OPT_check_shape_flag = 0;
      OPT_check_uninit_flag = OPT_rtc_var_init_flag = 0;
      break;
    // The table knows these two names, so the lookup finds them, but they are reported as
    // unrecognized all the same.
    case K::flawed_veltra:
    case K::noflawed_veltra: optargs_unrecognized(item, index);
  }
  return true;
}

// -warn and its short forms.
bool apply_warn(warn_kw kw, const char *item, int32_t index) {
  using K = warn_kw;
  // The return value decides whether the keyword goes into the option's vector. The errors and
  // stderrors pairs return false: their flags carry the whole effect and the keyword is held back.
  // All other accepted keywords return true, even where a flag is set as well.
  switch (kw) {
    // Raises one summary flag and leaves the single warnings as they are, so "all,nounused" ends
    // with the summary flag at 1 and the unused flag at 0.
    case K::all: OPT_warn_all_flag3 = 1; break;
    case K::alignments: OPT_warn_alignments_flag = 1; break;
    case K::noalignments: OPT_warn_alignments_flag = 0; break;
    case K::argument_checking: OPT_warn_argument_checking_flag = 1; break;
    case K::noargument_checking: OPT_warn_argument_checking_flag = 0; break;
    case K::declarations: OPT_warn_declarations_flag = 1; break;
    case K::nodeclarations: OPT_warn_declarations_flag = 0; break;
    case K::errors: OPT_warn_errors_flag = 1; return false;
    case K::noerrors: OPT_warn_errors_flag = 0; return false;
    case K::general: OPT_warn_general_flag = 1; break;
    case K::nogeneral: OPT_warn_general_flag = 0; break;
    // Sets no flag; the keyword is only passed on through the vector.
    case K::hpf: break;
    case K::ignore_loc: OPT_warn_ignore_loc_flag = 1; break;
    case K::noignore_loc: OPT_warn_ignore_loc_flag = 0; break;
    case K::interfaces: OPT_warn_interfaces_flag = 1; break;
    case K::nointerfaces: OPT_warn_interfaces_flag = 0; break;
    // There is no opposite keyword in this switch, and "none" does not reset this flag either:
    // once set here, it stays set.
    case K::nostand: OPT_warn_nostand_flag = 1; break;
    case K::stderrors: OPT_warn_stderrors_flag = 1; return false;
    case K::nostderrors: OPT_warn_stderrors_flag = 0; return false;
    case K::truncated_source: OPT_warn_truncated_source_flag = 1; break;
    case K::notruncated_source: OPT_warn_truncated_source_flag = 0; break;
    case K::uncalled: OPT_warn_uncalled_flag = 1; break;
    case K::nouncalled: OPT_warn_uncalled_flag = 0; break;
    case K::uninitialized: OPT_warn_uninitialized_flag = 1; break;
    case K::nouninitialized: OPT_warn_uninitialized_flag = 0; break;
    case K::unused: OPT_warn_unused_flag = 1; break;
    case K::nounused: OPT_warn_unused_flag = 0; break;
    case K::usage: OPT_warn_usage_flag = 1; break;
    case K::nousage: OPT_warn_usage_flag = 0; break;
    case K::none:
      // Unlike the check and align forms, "none" has no flag of its own here: its effect is the
      // zeros below and the keyword in the vector. It also clears the two error flags, whose own
      // keywords are not passed on.
      OPT_warn_all_flag3 = 0;
      OPT_warn_alignments_flag = OPT_warn_argument_checking_flag = OPT_warn_declarations_flag = 0;
      OPT_warn_errors_flag = OPT_warn_general_flag = OPT_warn_ignore_loc_flag = 0;
      OPT_warn_interfaces_flag = OPT_warn_stderrors_flag = OPT_warn_truncated_source_flag = 0;
      OPT_warn_uncalled_flag = OPT_warn_uninitialized_flag = OPT_warn_unused_flag = 0;
      OPT_warn_usage_flag = 0;
      break;
    // Known to the table, and so found by the lookup, but reported as unrecognized.
    case K::fileopt:
    case K::nofileopt:
    case K::granularity:
    case K::nogranularity: optargs_unrecognized(item, index);
  }
  return true;
}

// -align and its short forms.
bool apply_align(align_kw kw) {
  using K = align_kw;
  // The record sizes have no opposite keywords and do not exclude each other: "rec4byte,rec8byte"
  // leaves both flags at 1. "norecords" clears the records flag alone; only "none" resets the
  // sizes.
  switch (kw) {
    case K::all: OPT_align_all_flag = 1; break;
    case K::commons: OPT_align_commons_flag = 1; break;
    case K::nocommons: OPT_align_commons_flag = 0; break;
    case K::dcommons: OPT_align_dcommons_flag = 1; break;
    case K::nodcommons: OPT_align_dcommons_flag = 0; break;
    case K::records: OPT_align_records_flag = 1; break;
    case K::norecords: OPT_align_records_flag = 0; break;
    case K::sequence: OPT_align_sequence_flag = 1; break;
    case K::nosequence: OPT_align_sequence_flag = 0; break;
    case K::rec1byte: OPT_align_rec1byte_flag = 1; break;
    case K::rec2byte: OPT_align_rec2byte_flag = 1; break;
    case K::rec4byte: OPT_align_rec4byte_flag = 1; break;
    case K::rec8byte: OPT_align_rec8byte_flag = 1; break;
    case K::rec16byte: OPT_align_rec16byte_flag = 1; break;
    case K::none:
      // "none" leaves the sequence flag as it is.
      OPT_align_none_flag = 1;
      // A new alignment keyword needs its flag in this list, or "none" would not undo it.
      OPT_align_all_flag = OPT_align_commons_flag = OPT_align_dcommons_flag = 0;
      OPT_align_rec1byte_flag = OPT_align_rec2byte_flag = OPT_align_rec4byte_flag = 0;
      OPT_align_rec8byte_flag = OPT_align_rec16byte_flag = OPT_align_records_flag = 0;
      break;
  }
  return true;
}

// -assume and its short forms.
bool apply_assume(assume_kw kw) {
  using K = assume_kw;
  switch (kw) {
    case K::dummy_aliases: OPT_assume_dummy_aliases_flag = 1; break;
    case K::nodummy_aliases: OPT_assume_dummy_aliases_flag = 0; break;
    case K::underscore: OPT_assume_underscore_flag = 1; break;
    case K::nounderscore: OPT_assume_underscore_flag = 0; break;
    case K::source_include: OPT_assume_source_include_flag3 = 1; break;
    case K::nosource_include: OPT_assume_source_include_flag3 = 0; break;
    // The flag carries the whole effect, so false keeps the keyword out of the vector. "none"
    // clears this flag too but is itself passed on.
    case K::writeable_strings: OPT_writable_strings_flag = 1; return false;
    case K::nowriteable_strings: OPT_writable_strings_flag = 0; return false;
    case K::none:
      OPT_assume_dummy_aliases_flag = OPT_assume_underscore_flag = 0;
      OPT_assume_source_include_flag3 = 0;
      OPT_writable_strings_flag = 0;
      break;
    default: break;  // passed on to the compiler proper only
  }
  return true;
}

// Appends a keyword that the entry itself names to the entry's vector.
void add_entry_keyword(int32_t index, const char *keyword) {
  v_add_member(target_vector(index), keyword, MT_OPTION);
}

}  // namespace

int32_t Read_Check_Opt(const char *arg, int32_t index) {
  // Set before the list is read, so the byte is 1 for "none" as well: it records that the option
  // was given, not that a check is on.
  target2_byte(index) = 1;
  for_each_keyword<check_kw>(
      arg, "all", optargs_check_args, index, &target_vector(index),
      [index](check_kw kw, const char *item) { return apply_check(kw, item, index); });
  return 0;
}

int32_t Read_Check_Opt2(const char *, int32_t index) {
  target2_byte(index) = 1;
  const char *keyword = "all";
  // The second letter of the entry's name picks the check, so a name ending in "B" as its second
  // letter means "bounds". A one-letter name yields the terminator here and falls to "all", as
  // does any letter not listed.
  switch (entry_name(index)[1]) {
    case 'A': keyword = "pointer"; break;
    case 'B': keyword = "bounds"; break;
    case 'S': keyword = "shape"; break;
    case 'U': keyword = "uninit"; break;
    case 'V': keyword = "args"; break;
    default: break;
  }
  // single_keyword looks up a copy, so `keyword` keeps the short spelling. The vector therefore
  // receives "pointer" or "uninit" as written above, not a form rewritten by the lookup.
  apply_check(single_keyword<check_kw>(keyword, optargs_check_args, index), keyword, index);
  add_entry_keyword(index, keyword);
  return 0;
}

int32_t Read_Warn_Opt(const char *arg, int32_t index) {
  target2_byte(index) = 1;
  for_each_keyword<warn_kw>(
      arg, "all", optargs_warn_args, index, &target_vector(index),
      [index](warn_kw kw, const char *item) { return apply_warn(kw, item, index); });
  return 0;
}

int32_t Read_Warn_Opt2(const char *, int32_t index) {
  target2_byte(index) = 1;
  const char *name = entry_name(index);
  if (name[0] == 'e') {
    // -e90, -e95, -e03 choose the standard to check against and report
    // departures from it as errors.
    const auto stand = std::strcmp(name, "e90") == 0   ? stand_kw::f90
                       : std::strcmp(name, "e95") == 0 ? stand_kw::f95
                                                       : stand_kw::f03;
    // No keyword goes into the vector on this path; the standard and the flag carry the choice.
    // Any entry name that begins with "e" and is neither "e90" nor "e95" is taken as the 2003
    // standard.
    OPT_stand_val = static_cast<int32_t>(stand);
    OPT_warn_stderrors_flag = 1;
    return 0;
  }
  // Every name that does not begin with "e" lands here, so an entry added for another warning
  // would need a branch of its own.
  OPT_warn_declarations_flag = 1;
  add_entry_keyword(index, "declarations");
  return 0;
}

int32_t Read_Align_Opt(const char *arg, int32_t index) {
  target2_byte(index) = 1;
  for_each_keyword<align_kw>(arg, "all", optargs_align_args, index, &target_vector(index),
                             [](align_kw kw, const char *) { return apply_align(kw); });
  return 0;
}

int32_t Read_Align_Opt2(const char *arg, int32_t index) {
  target2_byte(index) = 1;
  const char *name = entry_name(index);
  align_kw kw;
  const char *keyword;
  if (std::strcmp(name, "pad") == 0) {
    kw = align_kw::records, keyword = "records";
  } else if (std::strcmp(name, "nopad") == 0) {
    kw = align_kw::norecords, keyword = "norecords";
  } else {
    // -Zp with a record alignment in bytes; alone it means 16.
    static constexpr struct {
      const char *bytes;
      align_kw kw;
    } sizes[] = {
        {"", align_kw::rec16byte}, {"1", align_kw::rec1byte}, {"2", align_kw::rec2byte},
        {"4", align_kw::rec4byte}, {"8", align_kw::rec8byte}, {"16", align_kw::rec16byte},
    };
    // Sizes are compared as text, not as numbers: "8" matches, while "08" and "8x" do not. The
    // empty string in the table covers the missing argument.
    const char *bytes = or_empty(arg);
    const auto *match = std::find_if(std::begin(sizes), std::end(sizes), [bytes](const auto &s) {
      return std::strcmp(s.bytes, bytes) == 0;
    });
    if (match == std::end(sizes)) optargs_unrecognized(bytes, index);
    kw = match->kw;
    // The vector gets the long keyword and not the typed size: "8" is passed on as the table's
    // string for rec8byte. This holds only while the enumeration and optargs_align_args keep the
    // same order.
    keyword = optargs_align_args[static_cast<int32_t>(kw)];
  }
  apply_align(kw);
  add_entry_keyword(index, keyword);
  return 0;
}

int32_t Read_Assume_Opt(const char *arg, int32_t index) {
  // The byte comes from the entry and not from a fixed 1, so entries that share this handler can
  // record different values.
  target2_byte(index) = entry_value_byte(index);
  // There is no default list: unlike -check or -align, an empty argument stands for no keyword.
  for_each_keyword<assume_kw>(arg, nullptr, optargs_assume_args, index, &target_vector(index),
                              [](assume_kw kw, const char *) { return apply_assume(kw); });
  return 0;
}

int32_t Read_Assume_Opt2(const char *, int32_t index) {
  target2_byte(index) = 1;
  const char *name = entry_name(index);
  // Any name other than the three tested means dummy_aliases, so a new short form must be added
  // above that last case or it would silently take its meaning.
  assume_kw kw = std::strcmp(name, "nbs") == 0   ? assume_kw::nobscc
                 : std::strcmp(name, "nus") == 0 ? assume_kw::nounderscore
                 : std::strcmp(name, "us") == 0  ? assume_kw::underscore
                                                 : assume_kw::dummy_aliases;
  // The result can be ignored because none of the four keywords is one that apply_assume holds
  // back. "nobscc" sets no flag there, so the vector entry below is its whole effect.
  apply_assume(kw);
  add_entry_keyword(index, optargs_assume_args[static_cast<int32_t>(kw)]);
  return 0;
}

int32_t Read_Fp_Reorder_Opt(const char *, int32_t index) {
  target2_byte(index) = 1;
  // The keyword is fixed and no flag goes with it beyond the byte above, so the vector is what
  // tells later stages which reordering was asked for.
  add_entry_keyword(index, "noaccuracy_sensitive");
  return 0;
}

int32_t Read_Default_Arg(const char *, int32_t index) {
  // The option stands for the list "none"; earlier items are dropped but
  // the flags they set are not touched.
  target2_byte(index) = 1;
  argvect &v = target_vector(index);
  // The old members are released before v_init starts the vector afresh. After this it holds the
  // one item "none", whatever was given before; options that follow append to it.
  v_free(v);
  v_init(v);
  v_add_member(v, default_arg[static_cast<int32_t>(default_kw::none)], MT_OPTION);
  return 0;
}

int32_t Read_Fpscomp_Opt(const char *arg, int32_t index) {
  OPT_fpscomp_flag = 1;
  // Held by reference because the callback below appends to the same vector while the list is
  // being read.
  argvect &vec = target_vector(index);
  // The "no" form changes only what an empty argument means. An argument that was given is read
  // the same way under both names.
  const char *default_list = name_begins_with(index, "no") ? "none" : "all";
  for_each_keyword<fpscomp_kw>(
      arg, default_list, optargs_fpscomp_args, index, &vec, [&vec](fpscomp_kw kw, const char *) {
        using K = fpscomp_kw;
        switch (kw) {
          case K::all:
            // Also turns on the portability library flag, which the "libs" keyword controls alone.
            // "all,nolibs" therefore ends with the all flag at 1 and the library flag at 0.
            OPT_fpscomp_all_flag = 1;
            OPT_portlib_flag = 1;
            break;
          case K::filesfromcmd: OPT_fpscomp_filesfromcmd_flag = 1; break;
          case K::nofilesfromcmd: OPT_fpscomp_filesfromcmd_flag = 0; break;
          case K::general:
            // "general" brings list-directed spacing with it, as a flag and as an extra keyword.
            // for_each_keyword adds the item after this callback, so "general" alone leaves
            // "ldio_spacing", "general" in the vector. "nogeneral" does not take the spacing back;
            // that needs "noldio_spacing" or "none".
            OPT_fpscomp_general_flag = 1;
            OPT_fpscomp_ldio_spacing_flag = 1;
            v_add_member(vec, "ldio_spacing", MT_OPTION);
            break;
          case K::nogeneral: OPT_fpscomp_general_flag = 0; break;
          case K::ioformat: OPT_fpscomp_ioformat_flag = 1; break;
          case K::noioformat: OPT_fpscomp_ioformat_flag = 0; break;
          case K::ldio_spacing: OPT_fpscomp_ldio_spacing_flag = 1; break;
          case K::noldio_spacing: OPT_fpscomp_ldio_spacing_flag = 0; break;
          // Works through the portability library flag and not through OPT_fpscomp_libs_flag,
          // which only "none" writes here. The keyword pair is not passed on.
          case K::libs: OPT_portlib_flag = 1; return false;
          case K::nolibs: OPT_portlib_flag = 0; return false;
          case K::logicals: OPT_fpscomp_logicals_flag = 1; break;
          case K::nologicals: OPT_fpscomp_logicals_flag = 0; break;
          // The symbols pair is kept out of the vector as well; its flag alone carries the
          // setting.
          case K::symbols: OPT_fpscomp_symbols_flag = 1; return false;
          case K::nosymbols: OPT_fpscomp_symbols_flag = 0; return false;
          case K::none:
            // Clears the single flags and the library flag, but leaves OPT_fpscomp_all_flag and
            // OPT_fpscomp_flag as they are.
            OPT_fpscomp_symbols_flag = OPT_fpscomp_logicals_flag = OPT_fpscomp_libs_flag = 0;
            OPT_fpscomp_ldio_spacing_flag = OPT_fpscomp_ioformat_flag = OPT_fpscomp_general_flag =
                0;
            OPT_fpscomp_filesfromcmd_flag = OPT_portlib_flag = 0;
            break;
        }
        return true;
      });
  return 0;
}

int32_t Read_Show_Opt(const char *arg, int32_t index) {
  target2_byte(index) = 1;
  for_each_keyword<show_kw>(
      arg, "all", optargs_show_args, index, &target_vector(index), [](show_kw kw, const char *) {
        using K = show_kw;
        switch (kw) {
          case K::all: OPT_show_all_flag = 1; break;
          // "code" is held back from the vector while "nocode" is passed on, so the flag is the
          // only trace of a request for the code listing.
          case K::code: OPT_show_code_flag = 1; return false;
          case K::nocode: OPT_show_code_flag = 0; break;
          case K::include: OPT_show_include_flag = 1; break;
          case K::noinclude: OPT_show_include_flag = 0; break;
          case K::map: OPT_show_map_flag = 1; break;
          case K::nomap: OPT_show_map_flag = 0; break;
          case K::none:
            OPT_show_none_flag = 1;
            // Unlike "none" of -check, this one clears the all flag too, so "all,none" leaves just
            // the none flag set.
            OPT_show_all_flag = OPT_show_code_flag = OPT_show_map_flag = OPT_show_include_flag = 0;
            break;
          default: break;  // the hpf listings set nothing
        }
        return true;
      });
  return 0;
}

int32_t Read_Debug_Arg_Opt(const char *arg, int32_t index) {
  // Starts from the level already stored, so a keyword that only changes a flag keeps it: after
  // "minimal", a later "noemit_column" leaves the level minimal. The result is written back once,
  // after the whole list.
  int32_t level = target2_int(index);
  for_each_keyword<debug_kw>(
      arg, "full", optargs_debug_args, index, &target_vector(index),
      [&level](debug_kw kw, const char *) {
        using K = debug_kw;
        // The level follows the last keyword that sets one. "minimal,emit_column" ends at full
        // because emit_column raises it, while "emit_column,minimal" ends at minimal with the
        // column flag still 1.
        switch (kw) {
          case K::all:
          case K::full: level = debug_level::full; break;
          case K::minimal: level = debug_level::minimal; break;
          case K::none:
            level = debug_level::none;
            // Only these four flags are reset. The biendian, expr_source_pos and parallel flags
            // keep their values and need their own opposite keywords.
            OPT_debug_inline_debug_info_flag = OPT_debug_semantic_stepping_flag = 0;
            OPT_debug_variable_locations_flag = OPT_emit_column_numbers_flag = 0;
            break;
          case K::biendian:
            OPT_debug_biendian_flag = 1;
            level = debug_level::full;
            break;
          case K::no_biendian: OPT_debug_biendian_flag = 0; break;
          case K::emit_column:
            OPT_emit_column_numbers_flag = 1;
            level = debug_level::full;
            break;
          case K::noemit_column: OPT_emit_column_numbers_flag = 0; break;
          case K::expr_source_pos:
            OPT_debug_expr_source_pos_flag = 1;
            level = debug_level::full;
            break;
          case K::noexpr_source_pos:
            // Both forms of this keyword raise the level to full; the other opposite keywords in
            // this switch leave the level alone.
            OPT_debug_expr_source_pos_flag = 0;
            level = debug_level::full;
            break;
          case K::extended:
            // Shorthand for semantic_stepping, variable_locations and emit_column together. Each
            // can be taken back by a later opposite keyword, which does not lower the level again.
            OPT_debug_semantic_stepping_flag = OPT_debug_variable_locations_flag = 1;
            OPT_emit_column_numbers_flag = 1;
            level = debug_level::full;
            break;
          case K::inline_debug_info:
            OPT_debug_inline_debug_info_flag = 1;
            level = debug_level::full;
            break;
          case K::noinline_debug_info: OPT_debug_inline_debug_info_flag = 0; break;
          case K::semantic_stepping:
            OPT_debug_semantic_stepping_flag = 1;
            level = debug_level::full;
            break;
          case K::nosemantic_stepping: OPT_debug_semantic_stepping_flag = 0; break;
          case K::variable_locations:
            OPT_debug_variable_locations_flag = 1;
            level = debug_level::full;
            break;
          case K::novariable_locations: OPT_debug_variable_locations_flag = 0; break;
          // Changes its flag only; unlike the other features it does not raise the level, so
          // "none,parallel" stays at none.
          case K::parallel: OPT_debug_parallel_flag = 1; break;
          case K::noparallel: OPT_debug_parallel_flag = 0; break;
          case K::partial:
            // After the warning the keyword counts as full, and it is still added to the vector.
            cmdline_warn(msg::debug_arg_not_supported, "-", "partial", "-");
            level = debug_level::full;
            break;
        }
        return true;
      });
  target2_int(index) = level;
  return 0;
}

int32_t Read_Debug_Param_Opt(const char *arg, int32_t index) {
  int32_t level = 1;
  // With an empty argument, a name that begins with "node" stores 3 for "none" and any other name
  // stores 2 for "used".
  const char *default_list = name_begins_with(index, "node") ? "none" : "used";
  for_each_keyword<debug_param_kw>(arg, default_list, optargs_debug_param_args, index,
                                   &target_vector(index),
                                   [&level](debug_param_kw kw, const char *) {
                                     // Each keyword replaces the level, so the last one counts:
                                     // "all,none" stores 3. The sum relies on the enumerators
                                     // starting at 0 in the order all, used, none.
                                     level = static_cast<int32_t>(kw) + 1;  // all 1, used 2, none 3
                                     return true;
                                   });
  target2_int(index) = level;
  return 0;
}

int32_t Read_GenInt_Opt(const char *arg, int32_t index) {
  // Holds only until the first keyword, since the callback rewrites it for each one.
  OPT_gen_interfaces_flag = 1;
  const char *default_list = name_begins_with(index, "no") ? "none" : "source";
  for_each_keyword<gen_interfaces_kw>(arg, default_list, optargs_gen_interfaces_args, index,
                                      nullptr, [](gen_interfaces_kw kw, const char *) {
                                        using K = gen_interfaces_kw;
                                        // Both flags are rewritten together, so nothing of an
                                        // earlier keyword remains: "source" gives 1 and 0,
                                        // "nosource" gives 1 and 1, "none" gives 0 and 0. Nothing
                                        // is passed on, as there is no vector.
                                        OPT_gen_interfaces_flag = kw == K::none ? 0 : 1;
                                        OPT_gen_interfaces_nosrc_flag = kw == K::nosource ? 1 : 0;
                                        return false;
                                      });
  return 0;
}

int32_t Read_Ccdefault_Opt(const char *arg, int32_t index) {
  target2_byte(index) = entry_value_byte(index);
  for_each_keyword<ccdefault_kw>(arg, nullptr, optargs_ccdefault_args, index, &target_vector(index),
                                 [](ccdefault_kw kw, const char *) {
                                   using K = ccdefault_kw;
                                   // The keywords add up, so "fortran,list" sets both flags; there
                                   // are no opposites, and only "none" clears them. The none flag
                                   // itself is not reset by a keyword that follows it.
                                   switch (kw) {
                                     case K::dflt: OPT_ccdefault_default_flag = 1; break;
                                     case K::fortran: OPT_ccdefault_fortran_flag = 1; break;
                                     case K::list: OPT_ccdefault_list_flag = 1; break;
                                     case K::none:
                                       OPT_ccdefault_none_flag = 1;
                                       OPT_ccdefault_default_flag = OPT_ccdefault_fortran_flag = 0;
                                       OPT_ccdefault_list_flag = 0;
                                       break;
                                   }
                                   return true;
                                 });
  return 0;
}

int32_t Read_Prof_Use_Opt(const char *arg, int32_t index) {
  // The phase is stored directly and not through store_named_choice, so this handler neither warns
  // about an earlier, different phase nor lets that one win.
  target2_int(index) = pgo_phase::use;  // the option text is not written
  for_each_keyword<prof_use_kw>(arg, nullptr, optargs_prof_use_args, index, nullptr,
                                [](prof_use_kw kw, const char *) {
                                  using K = prof_use_kw;
                                  switch (kw) {
                                    // Weighting and merging are independent: "default" only
                                    // switches weighting off and leaves the merge flag alone, so
                                    // "merge,default" still merges.
                                    case K::dflt: OPT_optim_pgo_weighted_flag = 0; break;
                                    case K::weighted: OPT_optim_pgo_weighted_flag = 1; break;
                                    case K::merge: OPT_optim_pgo_merge_flag3 = 1; break;
                                    case K::nomerge: OPT_optim_pgo_merge_flag3 = 0; break;
                                  }
                                  return false;
                                });
  return 0;
}

int32_t Read_Instruction_Opt(const char *arg, int32_t index) {
  OPT_instruction_flag3 = 1;
  for_each_keyword<instruction_kw>(arg, nullptr, optargs_instruction_args, index,
                                   &target_vector(index), [](instruction_kw kw, const char *) {
                                     // The last keyword decides: the flag is 1 for movbe and 0 for
                                     // anything else the table accepts. All of them are still
                                     // passed on, in order.
                                     OPT_instruction_movbe_flag3 =
                                         kw == instruction_kw::movbe ? 1 : 0;
                                     return true;
                                   });
  return 0;
}

int32_t Read_Watch_Opt(const char *arg, int32_t index) {
  // target2 is the driver's echo level; the option text is not written.
  int32_t &verbosity = target2_int(index);
  const char *default_list = name_begins_with(index, "no") ? "none" : "all";
  for_each_keyword<watch_kw>(arg, default_list, optargs_watch_args, index, nullptr,
                             [&verbosity](watch_kw kw, const char *) {
                               using K = watch_kw;
                               // Echoing of commands and showing of file names are two separate
                               // settings. "cmd" and "source" each touch one of them, "all" and
                               // "none" both, so "all,nocmd" shows the file names alone.
                               switch (kw) {
                                 case K::all:
                                   verbosity = echo_level::echo_and_run;
                                   OPT_show_filename_flag = 1;
                                   break;
                                 case K::cmd: verbosity = echo_level::echo_and_run; break;
                                 case K::nocmd: verbosity = echo_level::silent; break;
                                 case K::none:
                                   verbosity = echo_level::silent;
                                   OPT_show_filename_flag = 0;
                                   break;
                                 case K::source: OPT_show_filename_flag = 1; break;
                                 case K::nosource: OPT_show_filename_flag = 0; break;
                               }
                               return false;
                             });
  return 0;
}

int32_t Read_Allow_Opt(const char *arg, int32_t index) {
  target2_byte(index) = 1;
  // The whole argument is one keyword and is not split at commas. single_keyword would not do
  // here, because the spelling that the lookup leaves in `text` is what goes into the vector.
  char *text = drv_strdup(or_empty(arg));
  const auto kw =
      static_cast<allow_kw>(optargs_lookup(text, optargs_allow_args, optargs_allow_numargs, index));
  // Written on each use, so a later option with another keyword sets it back to 0.
  OPT_allow_cardo_comments_flag3 = kw == allow_kw::cardo_comments ? 1 : 0;
  v_add_member(target_vector(index), text, MT_OPTION);
  return 0;
}

int32_t Read_Iface_Opt2(const char *, int32_t index) {
  target2_byte(index) = 1;
  // The entry's name alone decides; an argument is not looked at and no keyword is passed on.
  OPT_iface_mixed_str_len_arg_flag3 = name_begins_with(index, "no") ? 0 : 1;
  return 0;
}

// -names stores its keyword's index as the source_case value.
static_assert(static_cast<int32_t>(source_casemap_kw::as_is) == source_case::as_is &&
                  static_cast<int32_t>(source_casemap_kw::uppercase) == source_case::uppercase &&
                  static_cast<int32_t>(source_casemap_kw::lowercase) == source_case::lowercase,
              "the -names keywords must stand at the indexes their source_case values name");

int32_t Read_Names_Opt(const char *arg, int32_t index) {
  // A missing argument means "as_is". The index is stored without a look at the earlier value, so
  // the last option wins and no warning is drawn.
  target2_int(index) = static_cast<int32_t>(
      single_keyword<source_casemap_kw>(is_empty(arg) ? "as_is" : arg, source_casemap_arg, index));
  return 0;
}

int32_t Read_Reentrancy_Opt(const char *arg, int32_t index) {
  // The index itself is the stored setting, so the order of the strings in reentrancy_arg is part
  // of its meaning. A missing argument means "threaded".
  target2_int(index) = static_cast<int32_t>(
      single_keyword<reentrancy_kw>(is_empty(arg) ? "threaded" : arg, reentrancy_arg, index));
  return 0;
}

// The handler below stores the keyword's index as it is, so a change in the enumeration that
// breaks the match stops the build here.
static_assert(static_cast<int32_t>(optim_fpu_rc_kw::chopped) == fpu_rounding::chop,
              "-rounding-mode chopped must store the fpu_rounding value of -rct");

int32_t Read_Round_Mode_Opt(const char *arg, int32_t index) {
  // Unlike the -names handler, this one gives an empty argument no default: the empty text goes to
  // the lookup. The copy is kept because the report below needs it.
  char *text = drv_strdup(or_empty(arg));
  const auto kw = static_cast<optim_fpu_rc_kw>(
      optargs_lookup(text, optim_fpu_rc_arg, optim_fpu_rc_numarg, index));
  // Every keyword but "chopped" is reported as unrecognized, even one that the lookup has found in
  // its table.
  if (kw != optim_fpu_rc_kw::chopped) optargs_unrecognized(text, index);
  target2_int(index) = static_cast<int32_t>(kw);
  return 0;
}

int32_t Read_Multi_Opt(const char *arg, int32_t index) {
  target2_byte(index) = entry_value_byte(index);
  const char *text = or_empty(arg);
  if (std::strchr(text, ',') != nullptr)
    cmdline_error(msg::list_argument_not_allowed, "-", entry_name(index));
  // The text becomes one member as it stands, which is why a comma is an error above. A missing
  // argument still adds a member, an empty one.
  v_add_member(target_vector(index), text, MT_OPTION);
  return 0;
}

int32_t Read_Multi_Opt_List(const char *arg, int32_t index) {
  target2_byte(index) = entry_value_byte(index);
  // The counterpart for entries that do take lists: "a,b" is split here, where Read_Multi_Opt
  // reports an error.
  optargs_split_list(arg, target_vector(index));
  return 0;
}
