// The table-driven option handlers that serve most entries: each reads what
// to store, where and how from its own entry of the option table.
#include "driver/handlers/read_generic.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/base/globals.h"
#include "driver/options/handler_entry.h"
#include "driver/options/optvalue.h"
#include "driver/options/target_values.h"

// Serves option entries whose behaviour is table data: a handler gets its entry's index, finds the
// destination through the target accessors and stores a value taken from the entry or from the
// argument. Numbers go through read_number and mostly parse_option_value, which applies the
// entry's maximum and default. Choices go through store_choice or store_named_choice, which keep
// the option text beside the value so that a later conflict can name the earlier option. Since
// each call compares with what is already stored, handlers depend on running in command-line
// order.
int32_t options_ipo_mo_val_seen;

namespace {

// A handler that must store a value got 0: a defect of the table.
void require_value(int32_t index, error_site where) {
  entry_check(options[index].value != 0, where);
}

// The enumeration store of an entry whose target is the option text and
// whose second target the value.
void store_enum(const char *arg, int32_t index) {
  require_value(index, site::choice_value_missing);
  store_choice(target_text(index), target2_int(index), options[index].value, arg, index);
}

// A tuning choice other than the generic one undoes an earlier
// instruction-set choice that implied a processor.
void processor_follow_up(int32_t value) {
  if (value == tune::generic) return;
  // The generic value has returned before this point and leaves processor_set_flag alone. The i686
  // and veltra4 values keep the earlier instruction-set choice but still set the flag.
  if (value != tune::i686 && value != tune::veltra4 && (OPT_optim_ext_insts_val & 1) != 0) {
    cmdline_warn(msg::option1_disables_option2, "-", OPT_targ_processor_string, "-",
                 OPT_optim_ext_insts_string);
    OPT_optim_ext_insts_val = 0;
    OPT_optim_ext_insts_string = nullptr;
  }
  processor_set_flag = 1;
}

// The name handlers' text: a leading "=" or ":" of a text argument is
// not part of the name.
const char *name_argument(const char *arg, int32_t index) {
  const char *a = or_empty(arg);
  const accepted_arg type = options[index].arg_type;
  // At most one separator is skipped: "=foo" gives "foo" and "==foo" gives "=foo".
  if ((type == accepted_arg::option_or_none || type == accepted_arg::text) &&
      (a[0] == '=' || a[0] == ':'))
    a++;
  return a;
}

void store_name(const char *arg, int32_t index) {
  target_text(index) = drv_strdup(name_argument(arg, index));
}

// A path with backslashes turned into slashes.
char *path_copy(const char *arg) {
  // The conversion writes in place, so it works on a copy and leaves the argument's own text
  // unchanged.
  char *copy = drv_strdup(arg);
  convert_dir_separators(copy);
  return copy;
}

}  // namespace

number_read read_number(const char *text) {
  char *end = nullptr;
  // strtoll reports overflow through errno and does not clear it on success, so a stale ERANGE
  // would mark a good number as out of range.
  errno = 0;
  // Base 0 accepts prefixes: "0x10" reads as 16 and "010" as 8. Text without a number gives 0 with
  // `end` at its start, which callers see as trailing text.
  const long long v = std::strtoll(text, &end, 0);
  const bool fits = errno != ERANGE && v >= INT32_MIN && v <= INT32_MAX;
  return {v, end, fits};
}

bool digit_leads(const char *text) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  // The first character may be a sign, so "-3" passes. The second is read only when the first is
  // not the terminator.
  return is_digit(text[0]) || (text[0] != '\0' && is_digit(text[1]));
}

void store_choice(const char *&text, int32_t &current, int32_t value, const char *arg,
                  int32_t index) {
  const char *name = entry_name(index);
  // The text tells whether a choice was made before, which the value alone cannot. The warning
  // must precede the stores because it quotes the old text; an equal value draws none, but the
  // text still takes the later spelling.
  if (text != nullptr && current != value)
    cmdline_warn(msg::overriding_option1_with_option2arg3, "-", text, "-", name, or_empty(arg));
  current = value;
  text = concat(name, arg);
}

void store_named_choice(const char *&text, int32_t &current, int32_t value, int32_t index,
                        bool earlier_wins) {
  const char *name = entry_name(index);
  // An equal value skips both warnings and reaches the stores even with `earlier_wins`, so only a
  // real conflict can be refused.
  if (text != nullptr && current != value) {
    if (earlier_wins) {
      cmdline_warn(msg::option1_no_effect_due_to_option2, "-", name, "-", text);
      return;
    }
    cmdline_warn(msg::overriding_option1_with_option2, "-", text, "-", name);
  }
  current = value;
  text = drv_strdup(name);
}

void store_output_path(const char *&name, int32_t &mode, const char *arg, int32_t index) {
  const char *option = entry_name(index);
  // Unlike the choice stores, this one warns even when the new name equals the old. After an empty
  // argument the name is null again, so the next name draws no warning.
  if (name != nullptr)
    cmdline_warn(msg::overriding_option1arg2_with_option3arg4, "-", option, name, "-", option,
                 or_empty(arg));
  if (is_empty(arg)) {
    name = nullptr;
    mode = output_kind::empty;
    return;
  }
  name = path_copy(arg);
  mode = last_char_is_dir_separator(arg) ? output_kind::directory : output_kind::file;
}

int32_t parse_option_value(const char *arg, int32_t index) {
  // One table value packs the maximum, the default and whether there is a default. A maximum of 0
  // means no upper limit; any other is exclusive, so with a maximum of 4 the number 3 is accepted
  // and 4 is too big.
  const int32_t packed = options[index].value;
  const uint8_t maximum = val_max(packed);
  const bool has_default = val_has_default(packed);
  const int32_t fallback = val_default(packed);
  if (is_empty(arg)) return has_default ? fallback : 0;

  const char *name = entry_name(index);
  const number_read n = read_number(arg);
  // No lower limit is tested, which lets the "-1" of Read_Trovek_Val through.
  const bool too_big = !n.in_range || (maximum != 0 && n.value >= maximum);
  const bool bad_text = *n.end != '\0';
  // Only an entry with a default discards a number for the text after it: "3abc" then gives the
  // default, while an entry without one warns below and keeps the 3.
  if (has_default && (too_big || bad_text)) {
    if (!n.in_range)  // a value of more than 32 bits is named as typed
      cmdline_warn(msg::invalid_value_str1_for_option2_assuming_int3, arg, "-", name, fallback);
    else if (too_big)
      cmdline_warn(msg::invalid_value_int1_for_option2_assuming_int3, static_cast<int32_t>(n.value),
                   "-", name, fallback);
    else
      cmdline_warn(msg::invalid_value_str1_for_option2_assuming_int3, n.end, "-", name, fallback);
    return fallback;
  }
  if (bad_text) cmdline_warn(msg::extra_text_str1_ignored_in_option2, n.end, "-", name);
  return too_big ? 0 : static_cast<int32_t>(n.value);
}

int32_t Read_Unknown_Option(const char *, int32_t) { return 0; }

int32_t Read_Flag(const char *, int32_t index) {
  target_byte(index) = entry_value_byte(index);
  return 0;
}

int32_t Read_Enum_Option(const char *arg, int32_t index) {
  store_enum(arg, index);
  // The address in target2 marks the processor entries, which therefore need no handler of their
  // own.
  if (options[index].target2 == &OPT_targ_processor_val) processor_follow_up(options[index].value);
  return 0;
}

int32_t Read_Spacetime(const char *, int32_t index) {
  require_value(index, site::spacetime_value_missing);
  store_named_choice(OPT_optim_spacetime_string, OPT_optim_spacetime_val, options[index].value,
                     index, false);
  return 0;
}

// A requested profile merge stays in force against a later profile option.
int32_t Read_Pgopti(const char *, int32_t index) {
  // The last argument is worked out before the call can change the phase. After a merge, a
  // different phase draws the no-effect warning and merge stays.
  store_named_choice(OPT_optim_pgo_phase_string, OPT_optim_pgo_phase_val, options[index].value,
                     index, OPT_optim_pgo_phase_val == pgo_phase::merge);
  return 0;
}

// The smaller IPO phase wins in either order: "-ipo-S" over "-ipo-c".
int32_t Read_IPO_Phase(const char *, int32_t index) {
  require_value(index, site::ipo_phase_value_missing);
  const int32_t value = options[index].value;
  // With value 1 stored, a later 2 is refused; with 2 stored, a later 1 replaces it. Before the
  // first choice the text is null, so store_named_choice stores the value whatever the flag says.
  store_named_choice(OPT_optim_ipo_phase_string, OPT_optim_ipo_phase_val, value, index,
                     OPT_optim_ipo_phase_val < value);
  return 0;
}

// Only the "-ipo-wp" entries name it, and the matcher drops them.
int32_t Read_IPO_Level(const char *, int32_t index) {
  OPT_optim_ipo_level_val = options[index].value;
  OPT_optim_ipo_level_string = drv_strdup(entry_name(index));
  return 0;
}

int32_t Read_Gnu_Debug(const char *, int32_t index) {
  require_value(index, site::gnu_debug_value_missing);
  OPT_gnu_debug_val = options[index].value;
  OPT_debug_info_flag = OPT_gnu_debug_val == gnu_debug::g0 ? 0 : 1;
  return 0;
}

int32_t Read_Asm_Config_Enum(const char *, int32_t index) {
  using namespace asm_config_entry;
  switch (options[index].value) {
    // The parts add up as bits over several options. fno_verbose_asm clears all of them, not just
    // the verbose bit, and later options start again from 0.
    case fcode_asm: OPT_asm_config_val |= asm_listing::code; break;
    case fsource_asm: OPT_asm_config_val |= asm_listing::source; break;
    case fverbose_asm: OPT_asm_config_val |= asm_listing::verbose; break;
    case fno_verbose_asm: OPT_asm_config_val = 0; break;
    default: break;
  }
  return 0;
}

int32_t Read_Par_Schedule(const char *arg, int32_t index) {
  store_enum(arg, index);
  if (!is_empty(arg)) {
    const number_read n = read_number(arg);
    // A size beyond 32 bits leaves the earlier size in place, and text after the number is
    // ignored.
    if (n.in_range) OPT_optim_par_schedule_size_val = static_cast<int32_t>(n.value);
  } else if (OPT_optim_par_schedule_val == par_schedule::static_schedule) {
    OPT_optim_par_schedule_val = par_schedule::static_without_chunk;
  }
  return 0;
}

int32_t Read_Val(const char *arg, int32_t index) {
  target_int(index) = parse_option_value(arg, index);
  return 0;
}

int32_t Read_Inline_Val(const char *arg, int32_t index) {
  Read_Val(arg, index);
  target2_byte(index) = tri_state::not_given;
  return 0;
}

int32_t Read_Prefetch_Val(const char *arg, int32_t index) { return Read_Inline_Val(arg, index); }

int32_t Read_Error_Limit(const char *arg, int32_t index) {
  Read_Val(arg, index);
  target2_byte(index) = 1;
  return 0;
}

int32_t Read_Heap_Arrays(const char *arg, int32_t index) {
  Read_Val(arg, index);
  const char *name = entry_name(index);
  // Either a leading "no" or a trailing "-" in the entry's name turns the setting off. The index
  // strlen - 1 needs a name that is not empty.
  const bool off = name_begins_with(index, "no") || name[std::strlen(name) - 1] == '-';
  target2_byte(index) = off ? 0 : 1;
  return 0;
}

int32_t Read_Mult_Proc_Val(const char *arg, int32_t index) {
  // A missing argument takes the driver-wide default instead of the one packed in the entry.
  target_int(index) =
      is_empty(arg) ? multiple_processes_default_val : parse_option_value(arg, index);
  return 0;
}

int32_t Read_Trovek_Val(const char *arg, int32_t index) {
  const bool all = arg != nullptr && std::strcmp(arg, "all") == 0;
  // "all" is passed on as text so that it takes the same path as a typed "-1".
  return Read_Val(all ? "-1" : arg, index);
}

int32_t Read_Jump_Tables(const char *arg, int32_t index) {
  OPT_jump_tables_val = 0;
  return Read_Val(arg, index);
}

int32_t Read_IPO_Val(const char *arg, int32_t index) {
  const int32_t packed = options[index].value;
  int32_t w = val_has_default(packed) ? val_default(packed) : 0;
  if (!is_empty(arg)) {
    const number_read n = read_number(arg);
    if (n.in_range) w = static_cast<int32_t>(n.value);
  }
  // store_choice must see the old value to warn about a change, so it runs before Read_Val writes
  // the same target. Its `w` skips the maximum check and is then overwritten: with a maximum of 4
  // and a default of 1, "9" is compared as 9 but ends as 1.
  store_choice(*static_cast<const char **>(options[index].target2), target_int(index), w, arg,
               index);
  OPT_optim_ipo_level_val = 1;
  options_ipo_mo_val_seen = 1;
  return Read_Val(arg, index);
}

int32_t Read_Extend_Source(const char *arg, int32_t index) {
  if (is_empty(arg)) {
    OPT_extend_source_val = extend_source::columns_132;
    return 0;
  }
  const number_read n = read_number(arg);
  if (n.value == 72)
    OPT_extend_source_val = extend_source::columns_72;
  else if (n.value == 80)
    OPT_extend_source_val = extend_source::columns_80;
  else if (n.value == 132)
    OPT_extend_source_val = extend_source::columns_132;
  else
    cmdline_warn(msg::invalid_value_str1_for_option, arg, "-", entry_name(index));
  return 0;
}

int32_t Read_Qopt_Level(const char *arg, int32_t index) {
  const char *a = or_empty(arg);
  entry_check(digit_leads(a), site::opt_level_not_numeric);
  const number_read n = read_number(a);
  if (!n.in_range) {  // a level of more than 32 bits is no level
    cmdline_warn(msg::extra_text_str1_ignored_in_option2, a, "-", entry_name(index));
    return 0;
  }
  const int32_t level = static_cast<int32_t>(n.value);
  // A stored 0 counts as no level yet. Level 2 after 0 is accepted; 3 after 2, or 0 after 2, is a
  // conflict.
  if (OPT_qopt_level_val != 0 && level != OPT_qopt_level_val)
    cmdline_error(msg::conflicting_qopt_levels, "-", OPT_qopt_level_val, "-", a, "-");
  OPT_qopt_level_val = level;
  // The flag is read here and not checked again, so it must be settled before this handler runs.
  if (level == 3 && !OPT_cfg_seen_flag) cmdline_error(msg::cfg_option_required);
  if ((level == 1 || level == 2) && OPT_cfg_seen_flag)
    cmdline_error(msg::cfg_not_valid_with_qopt_level, level);
  if (*n.end != '\0') {
    char level_name[16];
    // The longest level, -2147483648, needs 14 bytes with "QO" and the terminator, so 16 are
    // enough.
    std::snprintf(level_name, sizeof level_name, "QO%d", level);
    cmdline_warn(msg::extra_text_str1_ignored_in_option2, n.end, "-", level_name);
  }
  return 0;
}

int32_t Read_Name(const char *arg, int32_t index) {
  store_name(arg, index);
  return 0;
}

int32_t Read_Name_Flag(const char *arg, int32_t index) {
  target2_byte(index) = entry_value_byte(index);
  return Read_Name(arg, index);
}

int32_t Read_Self_Check(const char *arg, int32_t index) {
  target2_byte(index) = entry_value_byte(index);
  // Without an argument the name from an earlier option stays.
  if (!is_empty(arg)) store_name(arg, index);
  return 0;
}

int32_t Read_Output_Name(const char *arg, int32_t index) {
  store_output_path(OPT_exe_output_name, OPT_exe_output_val, arg, index);
  return 0;
}

int32_t Read_Kelvane_Pname(const char *arg, int32_t index) {
  const char *name = entry_name(index);
  if (OPT_kelvane_pname_string != nullptr)
    cmdline_warn(msg::overriding_option1arg2_with_option3arg4, "-", name, OPT_kelvane_pname_string,
                 "-", name, or_empty(arg));
  // An empty argument clears the name but still sets the flag, so "given without a name" differs
  // from "not given".
  OPT_kelvane_pname_string = is_empty(arg) ? nullptr : path_copy(arg);
  OPT_kelvane_pname_flag = 1;
  return 0;
}

int32_t Read_Toggle(const char *arg, int32_t index) {
  if (is_empty(arg)) {
    target_byte(index) = 1;
    return 0;
  }
  entry_check(arg[0] == '-', site::toggle_argument_not_dash);
  // Text after the dash is only warned about: "-x" turns the setting off just as "-" does.
  if (arg[1] != '\0')
    cmdline_warn(msg::extra_text_after_toggle_str1_ignored, "-", entry_name(index));
  target_byte(index) = 0;
  return 0;
}

int32_t Read_Inline_Flag(const char *, int32_t index) {
  const uint8_t value = entry_value_byte(index);
  target2_byte(index) = value;
  // Value 1 keeps the number stored earlier, value 0 replaces it with -1, and any other value
  // changes the flag byte alone.
  if (value == 1)
    cmdline_warn(msg::integer_value_required, "-", entry_name(index));
  else if (value == 0)
    target_int(index) = -1;
  return 0;
}

int32_t Read_Prefetch_Flag(const char *, int32_t index) {
  target2_byte(index) = entry_value_byte(index);
  target_int(index) = -1;
  return 0;
}

int32_t Read_Phase(const char *, int32_t index) {
  require_value(index, site::phase_value_missing);
  OPT_phaselim_val =
      static_cast<int32_t>(set_new_phase_limit(static_cast<uint32_t>(options[index].value)));
  return 0;
}

// "-E" and "-P" together, in either order, strip the line directives.
int32_t Read_Preproc_Phase(const char *arg, int32_t index) {
  require_value(index, site::preproc_phase_value_missing);
  const int32_t value = options[index].value;
  // Compares with the phase of an earlier option, so it has to run before Read_Phase overwrites
  // that limit.
  if ((OPT_phaselim_val == phase::preprocess_to_stdout && value == phase::preprocess_to_file) ||
      (OPT_phaselim_val == phase::preprocess_to_file && value == phase::preprocess_to_stdout))
    OPT_strip_line_dir_flag = 1;
  return Read_Phase(arg, index);
}

int32_t Read_Unsupported_Option(const char *arg, int32_t index) {
  cmdline_warn(msg::ext_inst_option_str_not_supported, "-", entry_name(index), or_empty(arg));
  return 0;
}

int32_t Read_Bad_Arg(const char *arg, int32_t index) {
  warn(msg::arg_not_supported_for_option, or_empty(arg), "-", entry_name(index));
  return 0;
}
