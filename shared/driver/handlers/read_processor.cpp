// Handlers of the options that choose a processor, an instruction-set
// extension level or a floating-point model, of -fast, and of the hidden
// option that re-targets the whole driver.
#include <cstdint>
#include <cstring>

#include "driver/handlers/read_generic.h"
#include "driver/host/host_setup.h"
#include "driver/options/handler_entry.h"
#include "driver/options/optargs.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"

namespace {

// Instruction-set bits, named by the keyword or letter that sets them.
constexpr int32_t EXT_SSE = 0x4;           // "SSE", K
constexpr int32_t EXT_W = 0x8;             // W, -msse2
constexpr int32_t EXT_B = 0x10;            // B
constexpr int32_t EXT_SSE3 = 0x20;         // "SSE3", P, O
constexpr int32_t EXT_SSE2_32 = 0x40;      // "SSE2" on 32-bit targets, N
constexpr int32_t EXT_SSSE3 = 0x80;        // "SSSE3", T
constexpr int32_t EXT_SSE4_1 = 0x100;      // "SSE4.1", S
constexpr int32_t EXT_SSE3_MIREL = 0x200;  // "BETA_B", "SSE3_MIREL", L
constexpr int32_t EXT_SSE4_2 = 0x400;      // "SSE4.2", H

// The host processor's bits, with what the choice implies for the options.
int32_t host_cpu() {
  return get_host_cpu_type(OPT_optim_advanced_flag3, OPT_optim_ext_insts_clear_flag);
}

bool target_is_32bit() { return OPT_drv_target_arch_val == word_size::bits_32; }

// The -x and -ax keywords, whole words compared without regard to case.
// Returns whether the item counts as a keyword found.
bool add_arch_keyword(char *item, const char *arg, int32_t index, int32_t &set) {
  for (char *p = item; *p; ++p)
    if (*p == '-') *p = '_';
  using K = arch_kw;
  const int32_t found = optargs_find_exact(item, optargs_arch_args, optargs_arch_numargs);
  if (found < 0) return false;
  switch (static_cast<K>(found)) {
    case K::host: set |= host_cpu(); return true;
    case K::SSE:
    case K::SSE2:
      if (!target_is_32bit())
        cmdline_error(msg::arch_option_not_supported, "-", entry_name(index), " ", arg);
      if (static_cast<K>(found) == K::SSE)
        set |= EXT_SSE;
      else
        set = (set | EXT_SSE2_32) & ~EXT_W;
      return true;
    case K::SSE3: set |= EXT_SSE3; return true;
    case K::SSSE3: set |= EXT_SSSE3; return true;
    case K::SSE4_1: set |= EXT_SSE4_1; return true;
    case K::SSE4_2: set |= EXT_SSE4_2; return true;
    case K::BETA_B:
    case K::SSE3_MIREL: set |= EXT_SSE3_MIREL; return true;
    default: return false;  // generic, vn1 to vn4, MA32, BETA_G name no extension
  }
}

// The one-letter codes of -x and -ax, read when no keyword was found.
int32_t letter_codes(const char *arg, int32_t index) {
  const char *name = entry_name(index);
  const bool is32 = target_is_32bit();
  int32_t set = 0;
  for (const char *p = arg; *p; ++p) {
    const char c = *p;
    switch (c) {
      case 'A':
        if (!is32) {  // no such letter for x86-64
          cmdline_warn(msg::unknown_extension_char1_ignored_in_option2, c, "-", name);
          break;
        }
        OPT_optim_ext_insts_clear_flag = 1;
        set = 0;
        break;
      case 'B':
        if (!is32) cmdline_error(msg::ext_inst_option_not_supported, "-", name, c);
        set |= EXT_B;
        cmdline_remark(msg::ext_inst_deprecated_option, "-", name, c, "-");
        break;
      case 'H': set |= EXT_SSE4_2; break;
      case 'K':
        if (!is32) cmdline_error(msg::ext_inst_option_not_supported, "-", name, c);
        set |= EXT_SSE;
        break;
      case 'L': set |= EXT_SSE3_MIREL; break;
      case 'M':
      case 'i':
        cmdline_warn(msg::unsupported_extension_char1_ignored_in_option2, c, "-", name);
        break;
      case 'N':
        if (!is32) cmdline_error(msg::ext_inst_option_not_supported, "-", name, c);
        set = (set | EXT_SSE2_32) & ~EXT_W;
        break;
      case 'O':
        OPT_optim_advanced_flag3 = 0;
        set |= EXT_SSE3;
        break;
      case 'P': set |= EXT_SSE3; break;
      case 'S': set |= EXT_SSE4_1; break;
      case 'T': set |= EXT_SSSE3; break;
      case 'W': set |= EXT_W; break;
      default: cmdline_warn(msg::unknown_extension_char1_ignored_in_option2, c, "-", name); break;
    }
  }
  return set;
}

}  // namespace

int32_t Read_Ext_Insts(const char *arg, int32_t index) {
  entry_check(!is_empty(arg), site::ext_insts_argument_missing);
  int32_t set = 0;
  bool found = false;
  optargs_for_each_item(
      arg, [&](char *item) { found = add_arch_keyword(item, arg, index, set) || found; });
  if (!found) set = letter_codes(arg, index);

  store_choice(target_text(index), target2_int(index), set, arg, index);
  return 0;
}

int32_t Read_Arch_Opt(const char *arg, int32_t index) {
  OPT_optim_advanced_flag3 = 0;
  char *keyword = drv_strdup(is_empty(arg) ? "generic" : arg);
  const auto kw =
      static_cast<arch_kw>(optargs_lookup(keyword, optargs_arch_args, optargs_arch_numargs, index));
  const int32_t old_processor = OPT_targ_processor_val;
  int32_t processor = old_processor;
  int32_t ext = 0;
  using K = arch_kw;
  switch (kw) {
    case K::generic:
    case K::host:
    case K::vn2:
    case K::vn3: processor = tune::i686; break;
    case K::vn1: processor = tune::i586; break;
    case K::vn4: processor = tune::veltra4; break;
    case K::MA32:
    case K::SSE:
      if (!target_is_32bit())
        cmdline_error(msg::arch_option_not_supported, "-", entry_name(index), " ", keyword);
      OPT_optim_ext_insts_clear_flag = 1;
      break;
    case K::SSE2:
      if (!target_is_32bit())
        cmdline_error(msg::arch_option_not_supported, "-", entry_name(index), " ", keyword);
      ext = EXT_W;
      break;
    case K::SSE3: ext = EXT_SSE3; break;
    case K::SSSE3: ext = EXT_SSSE3; break;
    case K::SSE4_1: ext = EXT_SSE4_1; break;
    case K::SSE4_2:
    case K::BETA_G:
    case K::BETA_B:
    case K::SSE3_MIREL: optargs_unrecognized(keyword, index);
  }
  // The setting is the processor and the instruction set together; an
  // option that repeats both draws no warning.
  if (OPT_targ_processor_string != nullptr &&
      (processor != old_processor || ext != OPT_optim_ext_insts_val))
    cmdline_warn(msg::overriding_option1_with_option2arg3, "-", OPT_targ_processor_string, "-",
                 entry_name(index), keyword);
  OPT_targ_processor_val = processor;
  OPT_optim_ext_insts_val = ext;
  OPT_targ_processor_string = concat(entry_name(index), keyword);
  return 0;
}

int32_t Read_Ext_Insts_Gcc(const char *arg, int32_t index) {
  entry_check(!is_empty(arg), site::ext_insts_gcc_argument_missing);
  const int32_t value = entry_of(index).value;
  store_choice(OPT_optim_ext_insts_string, OPT_optim_ext_insts_val, value, arg, index);
  if (value == 0) OPT_optim_ext_insts_clear_flag = 1;
  // Bit 0 asks for the sixth-generation processor to tune for.
  if ((value & 1) != 0 && OPT_targ_processor_val != tune::generic &&
      OPT_targ_processor_val != tune::i686 && OPT_targ_processor_val != tune::veltra4) {
    cmdline_warn(msg::option1_enables_option2, "-", OPT_optim_ext_insts_string, "-", "tpp6");
    OPT_targ_processor_val = tune::i686;
    OPT_targ_processor_string = "tpp6";
  }
  return 0;
}

int32_t Read_Ext_Insts_Gcc_No_Arg(const char *, int32_t index) {
  const char *name = entry_name(index);
  int32_t value = entry_of(index).value;
  if (std::strcmp(name, "mma32") == 0 || std::strcmp(name, "msse") == 0) {
    value = 0;
    OPT_optim_ext_insts_clear_flag = 1;
  }
  OPT_optim_advanced_flag3 = 0;
  store_named_choice(OPT_optim_ext_insts_string, OPT_optim_ext_insts_val, value, index, false);
  return 0;
}

int32_t Read_Fast_Opt(const char *, int32_t) {
  OPT_optim_fast_flag = 1;
  OPT_optim_spacetime_val = opt_level::O3;  // its option text is not written
  OPT_optim_ipo_level_val = 1;
  OPT_optim_ipo_mo_val = 0;
  options_ipo_mo_val_seen = 0;
  OPT_static_flag = 1;
  const int32_t host = host_cpu();
  if (host != 0) {
    OPT_optim_ext_insts_val = host;
    OPT_optim_fast_ext_inst_failed_flag = 0;
  } else {
    OPT_optim_fast_ext_inst_failed_flag = 1;
  }
  if (OPT_optim_fdiv_prec_flag3 == tri_state::not_given) OPT_optim_fdiv_prec_flag3 = 0;
  return 0;
}

int32_t Read_Fp_Model(const char *arg, int32_t index) {
  Read_Enum_Option(arg, index);
  cmdline_warn(msg::no_fp_double_fp_extended, "-", "-model ", "-", "-model ", "-", "-model ");
  OPT_fp_model_safety_val = fp_safety::fast;
  return 0;
}

int32_t Read_Fp_Model_Fast(const char *arg, int32_t index) {
  Read_Enum_Option(arg, index);
  const char *eq = arg ? std::strchr(arg, '=') : nullptr;
  if (eq == nullptr) {
    OPT_fp_model_fast_string = "fast";
    return 0;
  }
  const char *digits = eq + 1;
  if (digits[0] >= '0' && digits[0] <= '9' && digits[1] == '\0') {
    if (digits[0] == '1')
      OPT_fp_model_fast_string = "fast";
    else if (digits[0] == '2')
      OPT_fp_model_fast_string = "very_fast";
    else
      cmdline_error(msg::fp_fast_only_single_digit, digits);
  }
  return 0;
}

int32_t Read_FP_Improve(const char *arg, int32_t index) {
  if (is_empty(arg)) {
    OPT_optim_fpimprove_val = fp_improve::consistency;
    return 0;
  }
  entry_check(digit_leads(arg), site::fp_improve_not_numeric);
  const number_read n = read_number(arg);
  // A number outside 32 bits is not wrapped into one: the option is ignored.
  if (!n.in_range) {
    cmdline_warn(msg::invalid_value_str1_for_option, arg, "-", entry_name(index));
    return 0;
  }
  OPT_optim_fpimprove_val = static_cast<int32_t>(n.value);
  if (*n.end != '\0')
    cmdline_warn(msg::extra_text_str1_ignored_in_option2, n.end, "-", entry_name(index));
  return 0;
}

int32_t Read_OS_Target(const char *, int32_t index) {
  const int32_t target = entry_of(index).value;
  entry_check(target == OS_TARGET_WIN32 || target == OS_TARGET_LINUX, site::os_target_unknown);
  // Every option read so far is forgotten: the globals are reset for the
  // new target, whose defaults now apply.
  if (retarget_pfn == nullptr) fatal(site::retarget_hook_unset);
  retarget_pfn(target);
  return 0;
}
