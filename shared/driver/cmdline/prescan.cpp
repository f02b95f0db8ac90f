// The early prescan: rows of diagnostic options tested against every word
// of the command line and its top-level response files, and the few other
// settings that must hold before the reader (cmdline.cpp) matches anything.
// main runs it first; the list steps it shares are diag_ids.cpp.

#include "driver/cmdline/prescan.h"

#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/classify.h"
#include "driver/cmdline/cmdline.h"
#include "driver/cmdline/diag_ids.h"
#include "driver/cmdline/prescan.h"
#include "driver/options/optargs.h"
#include "driver/options/options.h"

namespace {

enum class diag_action {
  enable_list,
  disable_list,
  error_list,
  warning_list,
  remark_list,
  id_numbers,
  output_file,
  sv_file,
  catalog,
  verbose,
};

// Where a list-taking row finds its list.
enum class list_from { none, next_word, attached };

// `setting` is what a switch row stores: 1 or 0 for a flag, and for a file
// row its diag_file_type.
struct diag_row {
  const char *prefix;
  diag_action action;
  list_from list;
  uint8_t setting;
};

// Prefix tests in order; the first that the text passes decides, so
// "diag-error-limit" counts as "diag-error".
constexpr diag_row diag_rows[] = {
    {"diag-enable", diag_action::enable_list, list_from::next_word, 0},
    {"diag-disable", diag_action::disable_list, list_from::next_word, 0},
    {"wd", diag_action::disable_list, list_from::attached, 0},
    {"diag-error", diag_action::error_list, list_from::next_word, 0},
    {"we", diag_action::error_list, list_from::attached, 0},
    {"diag-warning", diag_action::warning_list, list_from::next_word, 0},
    {"ww", diag_action::warning_list, list_from::attached, 0},
    {"diag-remark", diag_action::remark_list, list_from::next_word, 0},
    {"wr", diag_action::remark_list, list_from::attached, 0},
    {"diag-id-numbers", diag_action::id_numbers, list_from::none, 1},
    {"no-diag-id-numbers", diag_action::id_numbers, list_from::none, 0},
    {"diag-file-append", diag_action::output_file, list_from::none, diag_file_type::append},
    {"diag-file", diag_action::output_file, list_from::none, diag_file_type::write},
    {"diag-sv-file-append", diag_action::sv_file, list_from::none, diag_file_type::append},
    {"diag-sv-file", diag_action::sv_file, list_from::none, diag_file_type::write},
    {"diag-message-catalog", diag_action::catalog, list_from::none, 1},
    {"no-diag-message-catalog", diag_action::catalog, list_from::none, 0},
    {"diag-verbose", diag_action::verbose, list_from::none, 1},
    {"no-diag-verbose", diag_action::verbose, list_from::none, 0},
};

bool equals(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// The prescan's words: the command line with its top-level response files
// in place. A word from a file written with CR LF line ends is cut at its
// last carriage return, as the reader cuts it, in a copy of its own.
argvect prescan_words(int argc, char **argv) {
  argvect words;
  v_init(words);
  v_add_member(words, program_word(argc, argv), MT_UNKNOWN);
  start_argument_text_count();
  for (int i = 1; i < argc; i++) {
    if (is_response_file_word(argv[i]))
      expand_argument_file(argv[i] + 1, words, 0);
    else
      v_add_member(words, argv[i], MT_UNKNOWN);
  }
  for (int32_t i = 1; i < words.cnt; i++) {
    if (std::strchr(words.items[i], '\r') == nullptr) continue;
    char *copy = drv_strdup(words.items[i]);
    cut_at_last_cr(copy);
    words.items[i] = copy;
  }
  return words;
}

bool names_diag_source(int32_t kind) {
  return (kind >= MT_PREPROC_C_SOURCE && kind <= MT_VMS_FORTRAN_SOURCE && kind != MT_STDIN) ||
         kind == MT_OBJECT;
}

// Pass 1: the sources that name the default diagnostic output file. Only
// "-o" takes the word after it out of the count.
argvect collect_sources(const argvect &words) {
  argvect sources;
  v_init(sources);
  for (int32_t i = 1; i < words.cnt; i++) {
    const char *w = words.items[i];
    if (w[0] == '-') {
      if (equals(w, "-o")) i++;
      continue;
    }
    if (names_diag_source(get_file_type(w))) v_add_member(sources, w, MT_UNKNOWN);
  }
  return sources;
}

void add_prefixed_items(argvect &v, const char *prefix, const char *list) {
  optargs_for_each_item(list, [&](const char *item) { v_add_member(v, concat(prefix, item), 0); });
}

void set_output_file_type(int32_t &type, int32_t new_type, const char *word) {
  if (type != 0) cmdline_warn(msg::overriding_diag_file_with_option1, word);
  type = new_type;
}

void apply_diag_row(const diag_row &row, const char *word, const char *text, const char *next,
                    const argvect &sources) {
  const char *list = nullptr;
  if (row.list == list_from::next_word) list = next;
  if (row.list == list_from::attached) list = text + std::strlen(row.prefix);
  argvect &enable_disable = OPT_diag_driver_enable_disable_vector;
  argvect &errors = OPT_diag_driver_error_vector;
  argvect &warnings = OPT_diag_driver_warning_vector;
  argvect &remarks = OPT_diag_driver_remark_vector;
  switch (row.action) {
    case diag_action::enable_list: add_prefixed_items(enable_disable, "E:", list); break;
    case diag_action::disable_list: add_prefixed_items(enable_disable, "D:", list); break;
    case diag_action::error_list: update_diag_vectors_3(errors, warnings, remarks, list); break;
    case diag_action::warning_list: update_diag_vectors_3(warnings, errors, remarks, list); break;
    case diag_action::remark_list: update_diag_vectors_3(remarks, warnings, errors, list); break;
    case diag_action::id_numbers: OPT_diag_driver_id_numbers_flag = row.setting; break;
    case diag_action::output_file:
      init_diag_file_output_file(sources, text + std::strlen(row.prefix));
      set_output_file_type(OPT_diag_driver_output_file_type_val, row.setting, word);
      break;
    case diag_action::sv_file:
      set_output_file_type(OPT_sv_res_file_type_val, row.setting, word);
      break;
    case diag_action::catalog: OPT_diag_driver_message_catalog_flag = row.setting; break;
    case diag_action::verbose: OPT_diag_driver_verbose_flag = row.setting; break;
  }
}

// Pass 2: every step applies to every option word, independently.
void scan_option_word(const char *word, const char *next, const argvect &sources) {
  const char *text = strip_option_specifier(word);
  if (text == nullptr) return;
  if (const int32_t ld = use_ld_option(text)) OPT_use_ld_flag = ld == 1 ? 1 : 0;
  if (const int32_t v = version_option(text)) OPT_version_sign_flag = v == 2 ? 1 : 0;
  if (equals(text, "w")) driver_warnings_level = 1;
  const int32_t arch = target_arch_option(text);
  if (arch == word_size::bits_64 || arch == word_size::bits_32) OPT_drv_target_arch_val = arch;
  if (arch == ARCH_NAMED_BY_NEXT_WORD && next != nullptr) {
    const int32_t chosen = target_arch_argument(next);
    if (chosen != 0) OPT_drv_target_arch_val = chosen;
  }
  if (const int32_t row = diagnostic_option(text))
    apply_diag_row(diag_rows[row - 1], word, text, next, sources);
  if (const int32_t omp = kolvet_openmp_option(text))
    OPT_openmp_val = omp == 1 ? openmp_mode::kolvet : openmp_mode::kolvet_profile;
}

}  // namespace

const char *strip_option_specifier(const char *word) {
  return word != nullptr && word[0] == '-' ? word + 1 : nullptr;
}

int32_t use_ld_option(const char *text) {
  if (equals(text, "use-ld")) return 1;
  return equals(text, "no-use-ld") ? 2 : 0;
}

int32_t version_option(const char *text) {
  if (equals(text, "V") || equals(text, "logo")) return 2;
  return equals(text, "nologo") ? 1 : 0;
}

int32_t target_arch_option(const char *text) {
  if (equals(text, "m64") || equals(text, "Qm64")) return word_size::bits_64;
  if (equals(text, "m32") || equals(text, "Qm32")) return word_size::bits_32;
  return equals(text, "arch") ? ARCH_NAMED_BY_NEXT_WORD : 0;
}

int32_t target_arch_argument(const char *word) {
  if (equals(word, "x86_64")) return word_size::bits_64;
  return equals(word, "i386") ? word_size::bits_32 : 0;
}

int32_t kolvet_openmp_option(const char *text) {
  if (equals(text, "kolvet-openmp")) return 1;
  return equals(text, "kolvet-openmp-profile") ? 2 : 0;
}

int32_t diagnostic_option(const char *text) {
  int32_t row = 1;
  for (const diag_row &r : diag_rows) {
    if (begins_with(text, r.prefix)) return row;
    row++;
  }
  return 0;
}

// A diagnostic output file is never one of the user's inputs: a name of a
// known input kind gets ".diag" in place of its suffix.
void init_diag_file_output_file(const argvect &sources, const char *arg) {
  const char *text = arg != nullptr ? arg : "";
  if (text[0] == '=' || text[0] == ':') text++;
  const char *name;
  if (text[0] != '\0' && get_file_type(text) == MT_FILE)
    name = has_no_suffix(text) ? concat(text, ".diag") : drv_strdup(text);
  else if (sources.cnt > 0)
    name = make_name(sources.items[0], ".diag", 1, 1);
  else
    name = drv_strdup(text);
  if (name[0] != '\0' && get_file_type(name) != MT_FILE) name = make_name(name, ".diag", 1, 1);
  OPT_diag_driver_output_file_string = name;
}

void prescan_all_options(int argc, char **argv) {
  argvect words = prescan_words(argc, argv);
  argvect sources = collect_sources(words);
  for (int32_t i = 1; i < words.cnt; i++) {
    const char *next = i + 1 < words.cnt ? words.items[i + 1] : nullptr;
    scan_option_word(words.items[i], next, sources);
  }
  v_free(sources);
  v_free(words);
}
