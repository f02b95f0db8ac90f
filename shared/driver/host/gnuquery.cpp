// The questions to the GNU toolchain: each run, or started ahead and
// awaited, with its answer in a temporary file, and the readers of gcc's
// search lists, versions and file locations. GCC discovery and the link
// room ask most of them.

#include "driver/host/gnuquery.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/tools/spawn.h"
#include "driver/tools/waitstack.h"

namespace {

// GCC's "libraries: " list, once found, serves every later library query.
char *library_string = nullptr;

char *copy_of(const std::string &text) { return drv_strdup(text.c_str()); }

// The questions asked both ahead of time and where they are used.
constexpr const char *kLibgccQuestion = "--print-libgcc-file-name";
constexpr const char *kSearchDirsQuestion = "--print-search-dirs";
constexpr const char *kLinkVersionQuestion = "-v";

// The word that asks gcc for the search list of a word size: 2 for 64-bit,
// 3 for 32-bit, none for gcc's default.
const char *library_size_flag(int32_t word_size) {
  return word_size == 2 ? "-m64" : word_size == 3 ? "-m32" : nullptr;
}

// A query started ahead of its first use: its command, the file its answer
// goes to, and its child.
struct started_query {
  std::string command;
  char *out;
  int32_t pid;
};

std::vector<started_query> started_queries;

// The program and arguments of a query as one string, to find it again.
std::string query_command(const char *program, std::initializer_list<const char *> args) {
  std::string command = program;
  for (const char *arg : args) command.append(1, '\n').append(arg);
  return command;
}

// Whether `command` is the one query_command makes of `program` and `args`;
// it is compared in place, as often as a query is looked for.
bool is_query(std::string_view command, const char *program,
              std::initializer_list<const char *> args) {
  const std::string_view name = program;
  if (!command.starts_with(name)) return false;
  command.remove_prefix(name.size());
  for (const char *arg : args) {
    const std::string_view word = arg;
    if (!command.starts_with('\n') || !command.substr(1).starts_with(word)) return false;
    command.remove_prefix(1 + word.size());
  }
  return command.empty();
}

// Starts `program` with `args` (and `more`, kinds kept), standard output and
// standard error in one new temporary file, which it returns.
char *spawn_query(const char *program, const char *tag, std::initializer_list<const char *> args,
                  const argvect *more, int32_t *pid) {
  char *out = temp_name(tag);
  // A query started ahead takes its place on the removal list when asked.
  if (pid != nullptr)
    rmv_hold(out);
  else
    rmv_add(out, MT_FILE);
  argvect cmd;
  v_init(cmd);
  v_add_member(cmd, program, MT_UNKNOWN);
  for (const char *arg : args) v_add_member(cmd, arg, MT_OPTION);
  if (more != nullptr) v_append(cmd, *more);
  if (pid != nullptr)
    *pid = unix_spawn_started(program, cmd.items, out, out, child_role::english_query);
  else
    unix_spawn(program, cmd.items, out, out, no_slot, child_role::english_query);
  v_free(cmd);
  return out;
}

// Starts the query unless it already was.
void start_query(const char *program, const char *tag, std::initializer_list<const char *> args) {
  if (program == nullptr) return;
  for (const started_query &q : started_queries)
    if (is_query(q.command, program, args)) return;
  int32_t pid = 0;
  char *out = spawn_query(program, tag, args, nullptr, &pid);
  started_queries.push_back({query_command(program, args), out, pid});
}

// The answer file of a started query, once its child has ended; the query
// leaves the table, its answer now asked. Null when it was not started.
const char *started_answer(const char *program, std::initializer_list<const char *> args) {
  for (auto q = started_queries.begin(); q != started_queries.end(); ++q) {
    if (!is_query(q->command, program, args)) continue;
    int status = 0;
    my_wait(q->pid, &status);
    const char *out = q->out;
    rmv_add(out, MT_FILE);
    started_queries.erase(q);
    return out;
  }
  return nullptr;
}

// Runs `program` with `args` (and `more`), or awaits it when it was started
// already; returns its answer file open for reading. The exit status does
// not matter: whatever the program wrote is read.
FILE *run_query(const char *program, const char *tag, std::initializer_list<const char *> args,
                const argvect *more = nullptr) {
  if (program == nullptr) return nullptr;
  const char *out = more == nullptr ? started_answer(program, args) : nullptr;
  if (out == nullptr) out = spawn_query(program, tag, args, more, nullptr);
  return std::fopen(out, "r");
}

// Calls `take` with every line of `f` (any length, without its newline),
// then closes `f`.
template <typename F> void for_each_line(FILE *f, F take) {
  std::string line;
  for (;;) {
    int last = readline(f, line);
    if (last == '\n' || !line.empty()) take(line);
    if (last == EOF) break;
  }
  std::fclose(f);
}

// The first line of a query's answer; returns the character that ended it
// ('\n' or EOF), and EOF with an empty line when the query could not run.
int first_answer_line(const char *program, const char *tag, const char *arg, std::string &line) {
  line.clear();
  FILE *f = run_query(program, tag, {arg});
  if (f == nullptr) return EOF;
  int last = readline(f, line);
  std::fclose(f);
  return last;
}

// The value after the last line that begins with one of the keys, less a
// final "/"; null when no line does.
char *search_dirs_value(FILE *f, const char *key, const char *alt_key) {
  char *result = nullptr;
  for_each_line(f, [&](const std::string &line) {
    const char *k = line.starts_with(key) ? key : line.starts_with(alt_key) ? alt_key : nullptr;
    if (k == nullptr) return;
    std::string value = line.substr(std::strlen(k));
    if (!value.empty() && value.back() == '/') value.pop_back();
    result = copy_of(value);
  });
  return result;
}

bool is_word_break(char c) { return c == ' ' || c == '\n'; }

// The first word of `text` at or after `from`; `end` receives where it stops.
std::string first_word(const std::string &text, size_t from, size_t &end) {
  while (from < text.size() && is_word_break(text[from])) from++;
  end = from;
  while (end < text.size() && !is_word_break(text[end])) end++;
  return text.substr(from, end - from);
}

// The last component of a search-list element, trailing slashes aside.
bool last_component_has_dotdot(std::string_view d) {
  while (d.size() > 1 && d.back() == '/') d.remove_suffix(1);
  size_t slash = d.rfind('/');
  std::string_view last = slash == std::string_view::npos ? d : d.substr(slash + 1);
  return last.find("..") != std::string_view::npos;
}

// Where a pass looks for a file of element `e`: the 64-bit or 32-bit
// sibling first, the element itself in the last pass.
const char *candidate_dir(const char *e, int32_t word_size, bool last_pass) {
  if (last_pass) return e;
  if (word_size == 2) {
    if (last_component_has_dotdot(e)) return concat_dir_and_name(e, "../lib64");
    return concat_dir_and_name(dirname(e), "lib64");
  }
  return concat_dir_and_name(e, "32");
}

// A copy of `text` in the string pool, which lives as long as the run.
char *pool_copy(std::string_view text) {
  char *copy = pool_alloc(text.size() + 1);
  text.copy(copy, text.size());
  copy[text.size()] = '\0';
  return copy;
}

// The directories a file is looked for in, in the order they are tried: for
// a word size, each element's sibling first, then the elements themselves.
// A directory that is none holds no file, and one already tried has none:
// both are left out here, once, not tried for every file.
std::vector<const char *> search_dirs_of(std::string_view list, int32_t word_size) {
  const std::vector<char *> elements = search_list_elements(list);
  std::vector<const char *> dirs;
  auto tried = [&dirs](const char *dir) {
    for (const char *d : dirs)
      if (std::strcmp(d, dir) == 0) return true;
    return false;
  };
  int passes = word_size == 2 || word_size == 3 ? 2 : 1;
  for (int pass = 0; pass < passes; pass++)
    for (const char *e : elements) {
      const char *dir = candidate_dir(e, word_size, pass == passes - 1);
      if (dir_exists(dir) && !tried(dir)) dirs.push_back(dir);
    }
  return dirs;
}

// The list is read once per run and word size, not once per file looked for.
struct lib_search_cache {
  std::string list;
  int32_t word_size;
  std::vector<const char *> dirs;
};
std::vector<lib_search_cache> lib_search_caches;

const std::vector<const char *> &lib_search_dirs(const char *list, int32_t word_size) {
  for (const lib_search_cache &c : lib_search_caches)
    if (c.word_size == word_size && c.list == list) return c.dirs;
  lib_search_caches.push_back({list, word_size, search_dirs_of(list, word_size)});
  return lib_search_caches.back().dirs;
}

}  // namespace

std::vector<char *> search_list_elements(std::string_view list) {
  std::vector<char *> elements;
  size_t start = 0;
  while (start <= list.size()) {
    size_t colon = list.find(':', start);
    if (colon == std::string_view::npos) colon = list.size();
    const std::string_view e = list.substr(start, colon - start);
    start = colon + 1;
    size_t skip = e.find_first_not_of("= ");
    if (skip != std::string_view::npos) elements.push_back(pool_copy(e.substr(skip)));
  }
  return elements;
}

void start_link_version_query(const char *ld) { start_query(ld, "ldashv", {kLinkVersionQuestion}); }

char *unix_get_link_version(const char *ld) {
  std::string line;
  if (first_answer_line(ld, "ldashv", kLinkVersionQuestion, line) != '\n') return nullptr;
  // The version is the first number with a "." and a digit after it.
  for (size_t i = 0; i < line.size(); i++) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) continue;
    if (i > 0 && std::isdigit(static_cast<unsigned char>(line[i - 1]))) continue;
    size_t j = i;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) j++;
    if (j + 1 < line.size() && line[j] == '.' &&
        std::isdigit(static_cast<unsigned char>(line[j + 1])))
      return copy_of(line.substr(i));
  }
  return nullptr;
}

char *unix_get_link_command(const char *gcc, const argvect &link_args) {
  FILE *f = run_query(gcc, "gccdashv", {"-###"}, &link_args);
  if (f == nullptr) return nullptr;
  char *result = nullptr;
  for_each_line(f, [&](const std::string &line) {
    size_t at = line.find("collect2");
    if (at == std::string::npos) return;
    // The program may be quoted or not: skip its closing quote and blanks.
    size_t from = at + std::strlen("collect2");
    if (from < line.size() && line[from] == '"') from++;
    while (from < line.size() && line[from] == ' ') from++;
    std::string words = line.substr(from);
    if (!words.empty() && words.back() == '/') words.pop_back();
    result = copy_of(words);
  });
  return result;
}

void start_gnu_driver_queries(const char *gcc, bool install_dir) {
  start_query(gcc, "libgcc", {kLibgccQuestion});
  if (install_dir) start_query(gcc, "gnudirs", {kSearchDirsQuestion});
}

char *unix_get_gnu_libgcc_path(const char *gcc) {
  std::string line;
  if (first_answer_line(gcc, "libgcc", kLibgccQuestion, line) == EOF && line.empty())
    return nullptr;
  return dirname(line.c_str());
}

void start_library_string_query(const char *gcc, int32_t word_size) {
  if (library_string != nullptr) return;
  const char *size_flag = library_size_flag(word_size);
  if (size_flag != nullptr)
    start_query(gcc, "gnudirs", {kSearchDirsQuestion, size_flag});
  else
    start_query(gcc, "gnudirs", {kSearchDirsQuestion});
}

char *get_library_string(const char *gcc, int32_t word_size) {
  if (library_string != nullptr) return library_string;
  const char *size_flag = library_size_flag(word_size);
  FILE *f = size_flag != nullptr ? run_query(gcc, "gnudirs", {kSearchDirsQuestion, size_flag})
                                 : run_query(gcc, "gnudirs", {kSearchDirsQuestion});
  if (f == nullptr) return nullptr;
  char *value = search_dirs_value(f, "libraries: ", "Libraries*: ");
  if (value != nullptr) library_string = value;
  return library_string;
}

char *unix_get_gnu_lib_path(const char *gcc, const char *file, int32_t word_size) {
  const char *list = get_library_string(gcc, word_size);
  if (list == nullptr || file == nullptr) return nullptr;
  for (const char *dir : lib_search_dirs(list, word_size))
    if (file_exists(concat_dir_and_name(dir, file))) return drv_strdup(dir);
  return nullptr;
}

char *unix_get_gnu_install_path(const char *gcc) {
  FILE *f = run_query(gcc, "gnudirs", {kSearchDirsQuestion});
  if (f == nullptr) return nullptr;
  return search_dirs_value(f, "install: ", "Install*: ");
}

char *unix_get_gnu_cxx_include_path(const char *gxx) {
  FILE *f = run_query(gxx, "dashv", {"-v"});
  if (f == nullptr) return nullptr;
  std::string include_dir, prefix;
  bool have_include_dir = false, have_prefix = false;
  for_each_line(f, [&](const std::string &line) {
    size_t limit = line.size();
    size_t at = line.find("--with-gxx-include-dir=");
    if (at != std::string::npos) {
      size_t end;
      std::string word = first_word(line, line.find('=', at) + 1, end);
      if (!word.empty()) {
        include_dir = word;
        have_include_dir = true;
        limit = end;
      }
    }
    // The prefix counts only where it comes before the include directory.
    std::string head = line.substr(0, limit);
    size_t p = head.find("--prefix=");
    if (p != std::string::npos) {
      size_t end;
      std::string word = first_word(head, p + std::strlen("--prefix="), end);
      if (!word.empty()) {
        prefix = word;
        have_prefix = true;
      }
    }
  });
  if (!have_include_dir) return nullptr;
  if (have_prefix) {
    std::string joined = prefix + include_dir;
    if (dir_exists(joined.c_str())) return copy_of(joined);
  }
  return copy_of(include_dir);
}
