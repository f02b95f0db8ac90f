// The command-line reader: argument files read under a bound on the text
// they expand to, the tokenizer, the word list, and the walk that hands each
// option to optmatch and its Read_ handler and files every other word
// through classify. Its contract is cmdline.h; the helpers at the end are
// shared with the prescan.

#include "driver/cmdline/cmdline.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "diag/diag.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/classify.h"
#include "driver/cmdline/optmatch.h"
#include "driver/host/version.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/run/orderly_exit.h"
#include "driver/tools/tool_files.h"
#include "env/env_vars.h"

char *be_glob_options_string;
int32_t number_of_files;
int32_t number_of_sources;
int32_t number_of_cmplr_sources;
const char *driver_config_file_name;

namespace {

bool is_option_word(const char *word) { return word[0] == '-'; }

// An empty file holds no words; one whose first byte is a NUL is no text.
bool is_empty_file(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && st.st_size == 0;
}

// A named options or "-Qcfg" file is read even when it is a FIFO or a socket,
// so that it is refused by name rather than passed over.
bool names_argument_file(const char *path) { return file_exists(path) || is_fifo_or_socket(path); }

// A file name as the file system sees it: a line end written as CR LF
// leaves a carriage return that is no part of the name.
std::string file_name_of(const char *word) {
  std::string name(word);
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return name;
}

// Text begins with a printable character or a blank; an empty file counts.
bool is_argument_text(const char *text, const char *path) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first == '\0' && is_empty_file(path)) return true;
  return (first >= 0x20 && first < 0x7f) || std::isspace(first);
}

// The text of an options, response or configuration file, or null when it
// is no text file (warning msg::ignoring_argument_file). A file that cannot
// be read ends the run.
char *read_argument_file(const char *path) {
  // A directory opens like a file but holds no words.
  char *text = dir_exists(path) ? nullptr : read_text_file(path);
  if (text == nullptr) {
    error(msg::unable_to_open_argument_file1, path);
    end_run(1);
  }
  if (is_argument_text(text, path)) return text;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  const unsigned char second = static_cast<unsigned char>(text[1]);
  const bool unicode = (first == 0xff && second == 0xfe) || (first == 0xfe && second == 0xff);
  cmdline_warn(msg::ignoring_argument_file, path,
               get_drv_text(unicode ? msg::Unicode : msg::non_text));
  return nullptr;
}

// ---- The bound on expanded text ------------------------------------------

constexpr size_t kMaxArgumentText = static_cast<size_t>(MAX_ARGFILE_TEXT_MIB) << 20;

// The text read from argument files in this reading: files that name each
// other many times would otherwise multiply time and memory at every level.
size_t argument_text = 0;

void count_argument_text(size_t size) {
  argument_text += size;
  if (argument_text <= kMaxArgumentText) return;
  error(msg::argument_files_too_large, MAX_ARGFILE_TEXT_MIB);
  end_run(1);
}

// A file's size counts before it is read, so that no file past the bound
// is read at all.
off_t file_size(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

// The texts of the files read in this reading, by path: a file named many
// times is read from the disk once. Files that are no text are not kept, so
// each naming warns again.
std::unordered_map<std::string, std::string> texts_read;

// The options, response and configuration files expanded.
std::unordered_set<std::string> files_expanded;

// Whether each "@" word looked up in this reading names a file.
std::unordered_map<std::string, bool> names_looked_up;

// A copy of the file's text for the tokenizer to rewrite, or null.
char *argument_file_text(const char *path) {
  auto found = texts_read.find(path);
  if (found != texts_read.end()) return drv_strdup(found->second.c_str());
  const size_t expected = static_cast<size_t>(file_size(path));
  if (argument_text + expected > kMaxArgumentText) count_argument_text(expected);
  char *text = read_argument_file(path);
  if (text != nullptr) texts_read.emplace(path, text);
  return text;
}

// ---- The tokenizer -------------------------------------------------------

bool is_word_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Scans one word from `p`, compacting it in place from `out`: quotes
// toggle and vanish, backslashes before a quote pair up. Returns where the
// scan stopped (at the character that ended the word, or the end).
char *scan_word(char *p, char *&out) {
  bool quoted = false;
  while (*p != '\0' && *p != '\n') {
    if (*p == '\\') {
      size_t run = std::strspn(p, "\\");
      if (p[run] == '"') {
        for (size_t k = 0; k < run / 2; k++) *out++ = '\\';
        if (run % 2 == 1) {
          *out++ = '"';
          p += run + 1;
        } else {
          p += run;  // the quote toggles on the next turn
        }
      } else {
        for (size_t k = 0; k < run; k++) *out++ = *p++;
      }
      continue;
    }
    if (*p == '"') {
      quoted = !quoted;
      p++;
      continue;
    }
    if ((*p == ' ' || *p == '\t') && !quoted) break;
    *out++ = *p++;
  }
  return p;
}

// The next word of a text split in place, or null at its end; `p` moves
// past the word. A comment where a word would begin runs to the line end.
char *next_word(char *&p) {
  for (;;) {
    while (is_word_space(*p)) p++;
    if (*p == '\0') return nullptr;
    if (*p == '#') {
      while (*p != '\0' && *p != '\n') p++;
      continue;
    }
    char *word = p;
    char *out = p;
    p = scan_word(p, out);
    const bool at_end = *p == '\0';
    *out = '\0';  // out never passes p, so the stop character is read first
    if (!at_end) p++;
    if (word[0] != '\0') return word;
    if (at_end) return nullptr;
  }
}

// ---- Measuring an expansion before it is made --------------------------

// What a file's whole expansion counts against the bound, walked in the
// reader's order without keeping a word: files that name each other many
// times over would otherwise gather hundreds of millions of words before
// the bound stops them. Each file is measured once per reading.
struct measure {
  size_t text;     // counted text, at most kMaxArgumentText + 1 (past the bound)
  int32_t height;  // the deepest nesting below the file, up to the bound
  bool clean;      // no file of it warns, fails or names itself before the bound
};

std::unordered_map<std::string, measure> measures;

measure measure_file(const std::string &path, int32_t level);

// Only a regular text file is read for measuring; anything else is left to
// the reader, which reports it where it comes.
const char *text_to_measure(const std::string &path) {
  auto found = texts_read.find(path);
  if (found != texts_read.end()) return found->second.c_str();
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  char *text = read_text_file(path.c_str());
  if (text == nullptr) return nullptr;
  // A NUL inside would make the size read differ from the size counted.
  const bool usable =
      is_argument_text(text, path.c_str()) && std::strlen(text) == static_cast<size_t>(st.st_size);
  const char *kept = usable ? texts_read.emplace(path, text).first->second.c_str() : nullptr;
  std::free(text);
  return kept;
}

measure measure_text(const std::string &path, int32_t level) {
  constexpr measure unclean{0, 0, false};
  const char *text = text_to_measure(path);
  if (text == nullptr) return unclean;
  std::string scratch = text;
  measure m{scratch.size(), 0, true};
  char *p = scratch.data();
  while (m.text <= kMaxArgumentText) {
    handle_pending_signal();
    char *word = next_word(p);
    if (word == nullptr) break;
    if (!is_response_file_word(word)) continue;
    const std::string name = file_name_of(word + 1);
    // The reader refuses a file that would pass the bound before reading it.
    if (measures.find(name) == measures.end() &&
        m.text + static_cast<size_t>(file_size(name.c_str())) > kMaxArgumentText)
      return {kMaxArgumentText + 1, m.height, true};
    const measure nested = measure_file(name, level + 1);
    if (!nested.clean) return unclean;
    m.text += nested.text;
    m.height = std::max(m.height, nested.height + 1);
  }
  m.text = std::min(m.text, kMaxArgumentText + 1);
  return m;
}

// `level` is the file's nesting below the one first measured. A chain deeper
// than any reading may nest is left to the reader, which reports it; so no
// chain of files makes the walk deep.
measure measure_file(const std::string &path, int32_t level) {
  auto found = measures.find(path);
  if (found != measures.end()) return found->second;
  // Unclean while it is measured: a file that names itself is found so.
  measures[path] = measure{0, 0, false};
  if (level > MAX_ARGFILE_NESTING) return measures[path];
  const measure m = measure_text(path, level);
  measures[path] = m;
  return m;
}

// Ends the run at once when the file's expansion at this depth would pass
// the bound before anything else is reported, as the reader would end it.
void refuse_past_bound(const char *path, int32_t depth) {
  const measure m = measure_file(path, 0);
  const bool nests = depth + m.height <= MAX_ARGFILE_NESTING;
  if (m.clean && nests && argument_text + m.text > kMaxArgumentText) count_argument_text(m.text);
}

void expand_nested_file(const char *word, argvect &list, int32_t depth) {
  if (depth > MAX_ARGFILE_NESTING) {
    error(msg::argument_file_nesting_level_exceeded, MAX_ARGFILE_NESTING);
    end_run(1);
  }
  expand_argument_file(file_name_of(word + 1).c_str(), list, depth);
}

// ---- Reading the word list ---------------------------------------------

argvect new_list() {
  argvect v;
  v_init(v);
  return v;
}

// The arguments, with the last of "-no-cfg" and "-cfg" deciding whether the
// options file is read.
argvect copy_arguments(int argc, char **argv) {
  argvect args = new_list();
  v_add_member(args, program_word(argc, argv), MT_UNKNOWN);
  for (int i = 1; i < argc; i++) {
    v_add_member(args, argv[i], MT_UNKNOWN);
    if (std::strcmp(argv[i], "-no-cfg") == 0) OPT_cfg_flag = 0;
    if (std::strcmp(argv[i], "-cfg") == 0) OPT_cfg_flag = 1;
  }
  return args;
}

const char *options_file_path() {
  driver_config_file_name = make_name(clean_prog_name(), ".cfg", 0, 1);
  if (!is_linux_cxx_driver()) {
    const char *env = env_value(env_var::tulvocfg);
    if (env != nullptr && env[0] != '\0') return env;
  }
  return concat(concat(driver_dir_name != nullptr ? driver_dir_name : ".", "/"),
                driver_config_file_name);
}

argvect read_options_file() {
  argvect words = new_list();
  const char *path = options_file_path();
  if (names_argument_file(path) && OPT_cfg_flag == 1) expand_argument_file(path, words, 0);
  return words;
}

// The first argument, the command line's "-I" words (a lone "-I" with the
// word after it), the options file, then every other command-line word.
argvect order_words(const argvect &args, const argvect &cfg_words) {
  argvect ordered = new_list();
  if (args.cnt > 0) v_add_member(ordered, args.items[0], args.types[0]);
  for (int32_t i = 1; i < args.cnt; i++) {
    if (!begins_with(args.items[i], "-I")) continue;
    v_add_member(ordered, args.items[i], args.types[i]);
    if (std::strcmp(args.items[i], "-I") == 0 && i + 1 < args.cnt) {
      ++i;
      v_add_member(ordered, args.items[i], args.types[i]);
    }
  }
  v_append(ordered, cfg_words);
  for (int32_t i = 1; i < args.cnt; i++) {
    if (!begins_with(args.items[i], "-I")) {
      v_add_member(ordered, args.items[i], args.types[i]);
    } else if (std::strcmp(args.items[i], "-I") == 0 && i + 1 < args.cnt) {
      ++i;
    }
  }
  return ordered;
}

const char *config_file_path(const char *name) {
  const char *dir = env_value(env_var::test_config_dir);
  if (dir == nullptr || dir[0] == '\0')
    dir = concat(dirname(driver_dir_name != nullptr ? driver_dir_name : "."), "/test_cfgs");
  return concat(concat(dir, "/"), name);
}

// A "-Qcfg" word: the configuration's words take its place (and that of a
// separate name). Returns the index of the last word used.
int32_t expand_config_word(const argvect &in, int32_t i, argvect &out) {
  const char *name = in.items[i] + std::strlen("-Qcfg");
  if (name[0] == '\0') {
    if (i + 1 >= in.cnt) cmdline_error(msg::cfg_argument_required);
    name = in.items[++i];
  }
  OPT_cfg_seen_flag = 1;
  const char *path = config_file_path(name);
  if (!names_argument_file(path)) cmdline_error(msg::unable_to_open_argument_file1, path);
  expand_argument_file(path, out, 0);
  return i;
}

// One pass: response files and "-Qcfg" files replaced by their words.
// Words that come out of a file are not looked at again here.
argvect expand_files(const argvect &in, bool *response_file_read) {
  argvect out = new_list();
  if (in.cnt > 0) v_add_member(out, in.items[0], in.types[0]);
  for (int32_t i = 1; i < in.cnt; i++) {
    const char *word = in.items[i];
    if (is_response_file_word(word)) {
      *response_file_read = true;
      expand_argument_file(file_name_of(word + 1).c_str(), out, 0);
    } else if (begins_with(word, "-Qcfg")) {
      i = expand_config_word(in, i, out);
    } else {
      v_add_member(out, word, in.types[i]);
    }
  }
  return out;
}

// A macro-form option: the text after "_opt" with its first character
// made "-", and a trailing "_" made "-" (-D_opt_vec_ is "-vec-").
void add_macro_option(char *text, argvect &end_list) {
  if (text[0] == '\0') return;
  text[0] = '-';
  const size_t len = std::strlen(text);
  if (len > 2 && text[len - 1] == '_') text[len - 1] = '-';
  v_add_member(end_list, text, MT_OPTION);
}

// Options written as macros ("-D_opt..." or "-D" "_opt...") go after all
// other words.
argvect decode_macro_options(const argvect &in) {
  argvect out = new_list();
  argvect end_list = new_list();
  for (int32_t i = 0; i < in.cnt; i++) {
    char *word = in.items[i];
    if (i > 0 && begins_with(word, "-D_opt")) {
      add_macro_option(word + std::strlen("-D_opt"), end_list);
    } else if (i > 0 && std::strcmp(word, "-D") == 0 && i + 1 < in.cnt &&
               begins_with(in.items[i + 1], "_opt")) {
      add_macro_option(in.items[++i] + std::strlen("_opt"), end_list);
    } else {
      v_add_member(out, word, in.types[i]);
    }
  }
  v_append(out, end_list);
  v_free(end_list);
  return out;
}

void echo_words(const argvect &words) {
  std::fputs(clean_prog_name(), stderr);
  for (int32_t i = 1; i < words.cnt; i++) {
    const char *w = words.items[i];
    std::fputc(' ', stderr);
    std::fputs(std::strchr(w, ' ') != nullptr ? quote_string_arg_if_necessary(w) : w, stderr);
  }
  std::fputs("\n\n", stderr);
  std::fflush(stderr);
}

// The options that must act before any input file is classified; the walk
// matches them again like any other.
void apply_early_effects(const argvect &words) {
  for (int32_t i = 1; i < words.cnt; i++) {
    const char *w = words.items[i];
    if (!is_option_word(w)) continue;
    const char *text = w + 1;
    if (std::strcmp(text, "EP") == 0) OPT_strip_line_dir_flag = 1;
    if (std::strcmp(text, "E") == 0)
      OPT_phaselim_val = static_cast<int32_t>(set_new_phase_limit(phase::preprocess_to_stdout));
    if (std::strcmp(text, "P") == 0)
      OPT_phaselim_val = static_cast<int32_t>(set_new_phase_limit(phase::preprocess_to_file));
    if (std::strcmp(text, "Kc++") == 0 || std::strcmp(text, "Kc++eh") == 0)
      OPT_src_unk_files_val = src_unk_files::cxx;
  }
  if (OPT_strip_line_dir_flag && OPT_phaselim_val > phase::compile)
    OPT_phaselim_val = phase::preprocess_to_stdout;
  init_arch_specific_options();
}

const char *joined(const argvect &v) {
  if (v.cnt == 0) return nullptr;
  std::string text;
  for (int32_t i = 0; i < v.cnt; i++) {
    if (i > 0) text += ',';
    text += v.items[i];
  }
  return drv_strdup(text.c_str());
}

// The engine has given the diagnostics file up and reports to standard
// error, where this goes first.
void say_diag_file_failed(const char *file, int cause) {
  warn(msg::diag_output_file_not_written, file, std::strerror(cause));
}

// The engine takes the settings the prescan found for the driver's own
// messages; messages before this point used its defaults.
void start_diagnostics() {
  DIAG_Set_Output_Failed(say_diag_file_failed);
  diag_driver_enable_disable_string = joined(OPT_diag_driver_enable_disable_vector);
  diag_driver_error_string = joined(OPT_diag_driver_error_vector);
  diag_driver_warning_string = joined(OPT_diag_driver_warning_vector);
  diag_driver_remark_string = joined(OPT_diag_driver_remark_vector);
  diag_driver_use_numbers_int = OPT_diag_driver_id_numbers_flag;
  diag_driver_message_catalog_int = OPT_diag_driver_message_catalog_flag;
  diag_driver_verbose_int = OPT_diag_driver_verbose_flag;
  if (OPT_diag_driver_output_file_string != nullptr)
    diag_driver_output_file_string = drv_strdup(OPT_diag_driver_output_file_string);
  if (driver_dir_name != nullptr && driver_dir_name[0] != '\0')
    diag_driver_prog_name = drv_strdup(concat_dir_and_name(driver_dir_name, prog_name));
  if (OPT_diag_driver_output_file_type_val == diag_file_type::append)
    diag_driver_output_file_append_int = 1;
  DIAG_Init();
}

// ---- The walk ------------------------------------------------------------

// The text be_glob_options_string shows; it grows as options are recorded.
std::string glob_record;

void start_glob_record(const argvect &words) {
  size_t room = 1;
  for (int32_t i = 0; i < words.cnt; i++) room += std::strlen(words.items[i]) + 1;
  glob_record.clear();
  glob_record.reserve(room);
  be_glob_options_string = glob_record.data();
}

void record_option(const char *text, const char *separate_value) {
  if (!glob_record.empty()) glob_record += ' ';
  glob_record += '-';
  glob_record += text;
  if (separate_value != nullptr) {
    glob_record += ' ';
    glob_record += separate_value;
  }
  be_glob_options_string = glob_record.data();
}

// A line break in an option would split it in an argument file, so such a
// word is refused. The message shows the breaks as \n and \r.
void refuse_line_breaks(const char *word) {
  if (std::strpbrk(word, "\n\r") == nullptr) return;
  std::string shown;
  for (const char *p = word; *p != '\0'; p++) {
    if (*p == '\n')
      shown += "\\n";
    else if (*p == '\r')
      shown += "\\r";
    else
      shown += *p;
  }
  cmdline_error(msg::option_line_break, shown.c_str());
}

// Returns 0 when a handler refused, else 1.
int walk_words(argvect &words) {
  number_of_files = 0;
  number_of_sources = 0;
  number_of_cmplr_sources = 0;
  for (int32_t i = 1; i < words.cnt; i++) {
    handle_pending_signal();
    char *word = words.items[i];
    if (!is_option_word(word)) {
      number_of_files++;
      add_file(word, MT_UNKNOWN);
      continue;
    }
    refuse_line_breaks(word);
    const char *next = i + 1 < words.cnt ? words.items[i + 1] : nullptr;
    char *text = word + 1;
    int32_t index = 0;
    const char *value = nullptr;
    const int32_t at = i;
    option_handler handler = find_option_handler(text, next, &index, &value, &i);
    const char *separate = i != at ? next : nullptr;
    if (separate != nullptr) refuse_line_breaks(separate);
    record_option(text, separate);
    if (handler(value, index) != 0) return 0;
  }
  return 1;
}

}  // namespace

// ---- Shared with the prescan ---------------------------------------------

const char *program_word(int argc, char **argv) {
  return argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "tulvo";
}

void cut_at_last_cr(char *word) {
  char *cr = std::strrchr(word, '\r');
  if (cr != nullptr) *cr = '\0';
}

bool is_response_file_word(const char *word) {
  if (word[0] != '@') return false;
  const std::string name = file_name_of(word);
  auto found = names_looked_up.find(name);
  if (found == names_looked_up.end())
    found = names_looked_up.emplace(name, file_exists(name.c_str()) != 0).first;
  return !found->second;
}

void start_argument_text_count() {
  argument_text = 0;
  texts_read.clear();
  names_looked_up.clear();
  measures.clear();
}

void expand_argument_file(const char *path, argvect &list, int32_t depth) {
  handle_pending_signal();  // before another file is opened
  refuse_past_bound(path, depth);
  // An input no output may name (rspv), listed once however often named.
  if (files_expanded.insert(path).second) v_add_member(rspv, drv_strdup(path), MT_FILE);
  char *text = argument_file_text(path);
  if (text == nullptr) return;
  count_argument_text(std::strlen(text));
  expand_buf(text, list, depth);
}

void expand_buf(char *text, argvect &list, int32_t depth) {
  char *p = text;
  for (;;) {
    handle_pending_signal();  // a large or deeply nested file stops at once
    char *word = next_word(p);
    if (word == nullptr) return;
    if (is_response_file_word(word))
      expand_nested_file(word, list, depth + 1);
    else
      v_add_member(list, word, MT_UNKNOWN);
  }
}

void add_file(const char *name, int32_t kind) {
  if (kind == MT_UNKNOWN) kind = get_file_type(name);
  if (kind >= MT_PREPROC_C_SOURCE && kind <= MT_ASSEMBLY_SOURCE_STDIN) {
    if (kind <= MT_VMS_FORTRAN_SOURCE) number_of_cmplr_sources++;
    number_of_sources++;
    v_add_member(sourcev, name, kind);
    v_add_obj_link(sourcev, objlibuv.cnt);
    v_add_member(objlibuv, "noname", MT_OBJECT);  // the slot its object will fill
    v_add_generated_obj_mark(objlibuv, object_mark::generated);
  } else if (kind == MT_OBJECT || kind == MT_LIBRARY) {
    v_add_member(objlibuv, name, kind);
    v_add_generated_obj_mark(objlibuv, object_mark::named);
  } else if (kind == MT_DEF_FILE) {
    if (first_def_file_name == nullptr) first_def_file_name = name;
    v_add_member(linkuv, concat("-def:", name), MT_DEF_FILE);
  } else {
    v_add_member(objlibuv, name, target_is_library_file(name) ? MT_LIBRARY : MT_OBJECT);
    v_add_generated_obj_mark(objlibuv, object_mark::named);
  }
}

int read_command_line(int argc, char **argv) {
  start_argument_text_count();
  argvect args = copy_arguments(argc, argv);
  argvect cfg_words = read_options_file();
  argvect ordered = order_words(args, cfg_words);
  bool response_file_read = false;
  argvect expanded = expand_files(ordered, &response_file_read);
  for (int32_t i = 0; i < expanded.cnt; i++) cut_at_last_cr(expanded.items[i]);
  if (OPT_version_sign_flag) host_print_version_banner(driver_version_name);
  argvect words = decode_macro_options(expanded);
  if (response_file_read && OPT_version_sign_flag) echo_words(words);
  apply_early_effects(words);
  start_glob_record(words);
  start_diagnostics();
  const int status = walk_words(words);
  v_free(args);
  v_free(cfg_words);
  v_free(ordered);
  v_free(expanded);
  v_free(words);
  return status;
}
