// Every word row that tests an option global against a value is tied to the
// options that set it: the rows are expanded here from the word tables'
// .def files, the options come from the option table. Each spelling of an
// entry that names the row's global (or whose handler stores into it) and,
// read alone, changes whether the row's test holds is read, reconciled and
// built into the words of one compile of src/a.f90; where the
// reconciliation leaves the test changed, the row's word must stand there
// more often than in the compile without the option (or less often, for a
// row whose test holds without it). A row that no option ties is a listed
// exception, and an entry's negative spelling must store another value.
#include <gtest/gtest.h>

#include "reconcile/reconcile_test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/cmdline/optmatch.h"
#include "driver/files/tempfiles.h"
#include "driver/link/link_state.h"
#include "driver/reconcile/reconcile.h"
#include "driver/words/be_words.h"
#include "driver/words/fe_words.h"
#include "driver/words/word_rows.h"
#include "files/scratch_dirs.h"
#include "options/entry_spellings.h"
#include "target/fake_gnu_driver.h"
#include "words/words_test_support.h"

namespace {

// ---- The word rows, as their .def files give them ------------------------

// A row that tests a setting: its place, its test, the setting's name, the
// value and the word (the prefix, for a word followed by a number or an
// entry of a value table).
struct row_fact {
  const char *file;
  int line;
  word_test test;
  const char *setting;
  int32_t value;
  const char *word;
  bool prefix;
};

#define ROW_FACT(test, setting, value, word, prefix)                                               \
  row_fact{__FILE__, __LINE__, word_test::test, #setting, value, word, prefix},

#define FE_WORD(test, setting, value, word) ROW_FACT(test, setting, value, word, false)
#define FE_NUMBER(test, setting, value, word, number) ROW_FACT(test, setting, value, word, true)
#define FE_TEXT(word, text)
#define FE_LIST(flag, word, vector)
#define FE_ENTRY(setting, word, table) ROW_FACT(at_least, setting, 1, word, true)
#define FE_STEP(fn)
#define BE_ALWAYS(word)
#define BE_WORD(test, setting, value, word) ROW_FACT(test, setting, value, word, false)
#define BE_NUMBER(test, setting, value, word, number) ROW_FACT(test, setting, value, word, true)
#define BE_TEXT(word, text)
#define BE_ENTRY(test, setting, value, word, table) ROW_FACT(test, setting, value, word, true)
#define BE_STEP(fn)
#define OPTIM_WORD(test, setting, value, word) ROW_FACT(test, setting, value, word, false)
#define OPTIM_NUMBER(test, setting, value, word, number) ROW_FACT(test, setting, value, word, true)
#define OPTIM_TEXT(word, text)
#define OPTIM_ENTRY(test, setting, value, word, table) ROW_FACT(test, setting, value, word, true)
#define OPTIM_STEP(fn)
#define LOOP_WORD OPTIM_WORD
#define LOOP_NUMBER OPTIM_NUMBER
#define LOOP_ENTRY OPTIM_ENTRY
#define LOOP_STEP OPTIM_STEP
const row_fact rows[] = {
// The tables in the order their words are built, not sorted as includes.
// clang-format off
#include "driver/words/fe_words.def"
#include "driver/words/be_words.def"
#include "driver/words/be_opt_words.def"
    // clang-format on
};
#undef ROW_FACT

std::string place_of(const row_fact &row) {
  const char *slash = std::strrchr(row.file, '/');
  return std::string(slash != nullptr ? slash + 1 : row.file) + ":" + std::to_string(row.line) +
         " (" + row.setting + ", " + row.word + ")";
}

std::string join(const strings &words) {
  std::string out;
  for (const std::string &w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// ---- The option globals, by name ------------------------------------------

struct global_fact {
  const char *name;
  const void *address;
  int64_t kind;
};

#define GLOBAL_FACT_flag(g) global_fact{#g, &g, TK_FLAG},
#define GLOBAL_FACT_flag3(g) global_fact{#g, &g, TK_FLAG3},
#define GLOBAL_FACT_val(g) global_fact{#g, &g, TK_VAL},
#define GLOBAL_FACT_name(g) global_fact{#g, &g, TK_NAME},
#define GLOBAL_FACT_string(g) global_fact{#g, &g, TK_STRING},
#define GLOBAL_FACT_vector(g) global_fact{#g, &g, TK_VECTOR},
#define OPTGLOB(kind, g) GLOBAL_FACT_##kind(g)
const global_fact globals[] = {
#include "driver/options/option_globals.def"
};
#undef OPTGLOB
#undef GLOBAL_FACT_flag
#undef GLOBAL_FACT_flag3
#undef GLOBAL_FACT_val
#undef GLOBAL_FACT_name
#undef GLOBAL_FACT_string
#undef GLOBAL_FACT_vector

// The global of a name that holds a value a row can test.
const global_fact *global_named(std::string_view name) {
  for (const global_fact &g : globals)
    if (name == g.name)
      return g.kind == TK_FLAG || g.kind == TK_FLAG3 || g.kind == TK_VAL ? &g : nullptr;
  return nullptr;
}

int32_t value_of(const global_fact &g) {
  if (g.kind == TK_VAL) return *static_cast<const int32_t *>(g.address);
  return *static_cast<const uint8_t *>(g.address);
}

// Every option global as text: two readings that leave the same build the
// same words.
std::string state_of_globals() {
  std::string out;
  for (const global_fact &g : globals) {
    out += '|';
    if (g.kind == TK_NAME || g.kind == TK_STRING) {
      const char *text = *static_cast<const char *const *>(g.address);
      out += text != nullptr ? text : "(null)";
    } else if (g.kind == TK_VECTOR) {
      for (const std::string &item : items_of(*static_cast<const argvect *>(g.address)))
        out += item + ',';
    } else {
      out += std::to_string(value_of(g));
    }
  }
  return out;
}

bool holds(const row_fact &row, int32_t setting) {
  return test_holds(row.test, setting, row.value);
}

// ---- What ties a row to no entry of the table ------------------------------

// Handlers that store their entry's value in a global the entry names not.
struct implied_target {
  option_handler handler;
  const char *global;
};
const implied_target implied_targets[] = {
    {Read_Phase, "OPT_phaselim_val"},
    {Read_Preproc_Phase, "OPT_phaselim_val"},
    {Read_Iface_Opt2, "OPT_iface_mixed_str_len_arg_flag3"},
};

// Globals that a keyword of a keyword option sets, or the reconciliation
// from one, rather than an entry naming them: the words that do. They are
// judged by what the reconciliation leaves.
struct keyword_setter {
  const char *global;
  strings words;
};
const keyword_setter keyword_setters[] = {
    {"OPT_source_casemap_val", {"-names", "as_is"}},
    {"OPT_debug_arg_val", {"-debug", "none"}},
    {"OPT_warn_errors_flag", {"-warn", "errors"}},
    {"OPT_warn_stderrors_flag", {"-warn", "stderrors"}},
    {"OPT_rtc_var_init_flag", {"-check", "uninit"}},
    {"OPT_debug_parallel_flag", {"-debug", "parallel"}},
    {"OPT_optim_pad_flag3", {"-align", "records"}},
};

// What an option of a global needs beside it for its run to go on, given
// in the compile without the option too.
struct companion {
  const char *global;
  strings words;
};
const companion companions[] = {
    {"OPT_fp_model_except_flag3", {"-fp-model", "precise"}},
};

// Rows that no option ties, and why.
struct untied_row {
  const char *setting;
  const char *word;
  const char *why;
};
const untied_row untied_rows[] = {
    // clang-format off
    {"OPT_use_mspp_call_conv_flag", "-mP3OPT_use_mspp_call_convention", "the target sets it, no option"},
    {"OPT_no_align_flag", "-mP2OPT_align_option_used=TRUE", "GCC discovery sets it, no option"},
    {"OPT_optim_pkg_funcs_flag3", "-mP2OPT_package_functions", "the optimisation level's default sets it"},
    {"OPT_cxxeh_model_val", "-mP2OPT_il0_eho", "the runner sets it for a C++ source"},
    {"OPT_align_stack_val", "-mCG_gcc_alignment_compatibility=", "its options are for the 32-bit target only"},
    // clang-format on
};

const untied_row *untied(const row_fact &row) {
  for (const untied_row &u : untied_rows)
    if (std::string_view(u.setting) == row.setting && std::string_view(u.word) == row.word)
      return &u;
  return nullptr;
}

// ---- Spelling an entry -----------------------------------------------------

// The number that passes a row's test.
int32_t passing_number(const row_fact &row) {
  return row.test == word_test::is ? row.value : row.value + 1;
}

// Whether the words choose the entry itself, not a longer name they begin.
bool chooses(const strings &words, int32_t index) {
  std::string text = words[0].substr(1);
  char *word = text.data();
  int32_t chosen = 0, word_index = 0;
  const char *value = nullptr;
  testing::internal::CaptureStderr();
  find_option_handler(word, words.size() > 1 ? words[1].c_str() : nullptr, &chosen, &value,
                      &word_index);
  testing::internal::GetCapturedStderr();
  return chosen == index;
}

// The negative spellings of a name: "no-" or "no" before it or after a
// leading "f", "m" or "i_", or "-" after it.
std::vector<std::string> negatives_of(const std::string &name) {
  std::vector<std::string> out = {"no-" + name, "no" + name, name + "-"};
  for (const char *lead : {"f", "m", "i_"})
    if (name.rfind(lead, 0) == 0)
      out.push_back(lead + std::string("no-") + name.substr(std::strlen(lead)));
  return out;
}

// ---- The runs ---------------------------------------------------------------

// The start of a Linux x86-64 run, with the answers the run would otherwise
// ask the toolchain for.
void reset_run() {
  start_words_test_run();
  be_lang_target = 2;
  link_setup_pfn = init_link_target;
  init_target(OS_TARGET_LINUX);
  init_options();
  reset_reconciliation_state();
  gas_workaround_flag3 = 0;
  linux_linker_version = "2.40";
}

// What a run left: whether it went on to the end, the settings of the rows
// (as the reader or, for a build, the reconciliation left them) and the
// words of a build.
struct run_result {
  bool ended = false;  // an error ended the run
  std::string state;   // every option global as the reader left it
  std::map<std::string, int32_t> settings;
  strings words;
};

// A run ends through the driver's exit where an option is refused; each
// runs in a child of its own, which sends back what it left, line by line.
[[noreturn]] void end_child(int status) {
  remove_files();
  _exit(status);
}

// Reads the option words as the driver would, before src/a.f90: whether
// the reader took them all.
bool read_options(const strings &options) {
  reset_run();
  strings words = options;
  words.insert(words.begin(), "-c");
  return read_before_source(words) == 1;
}

// Where the reader ends the run, the test's own reading goes on.
struct run_ended {};
[[noreturn]] void throw_run_ended(int) { throw run_ended{}; }

// What reading the options leaves, read in this process.
run_result read_here(const strings &options) {
  run_result r;
  set_run_exit_hook(throw_run_ended);
  testing::internal::CaptureStderr();
  try {
    r.ended = !read_options(options);
  } catch (const run_ended &) {
    r.ended = true;
  }
  testing::internal::GetCapturedStderr();
  r.state = state_of_globals();
  for (const row_fact &row : rows)
    if (const global_fact *g = global_named(row.setting)) r.settings[row.setting] = value_of(*g);
  return r;
}

// Reads, reconciles and builds the words of one compile, and sends the
// words and the rows' settings on `out`.
void run_in_child(int out, const strings &options) {
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  set_run_exit_hook(end_child);
  if (!read_options(options)) end_child(1);
  fix_options_and_globals();
  std::string sent;
  for (const std::string &w : words_of_one_compile()) sent += "W " + w + "\n";
  for (const row_fact &row : rows)
    if (const global_fact *g = global_named(row.setting))
      sent += "S " + std::string(row.setting) + " " + std::to_string(value_of(*g)) + "\n";
  for (size_t done = 0; done < sent.size();) {
    const ssize_t n = write(out, sent.data() + done, sent.size() - done);
    if (n <= 0) end_child(2);
    done += static_cast<size_t>(n);
  }
  end_child(0);
}

// A compile building in a child: its process and the pipe it answers on.
struct started_build {
  pid_t child;
  int answer;
};

started_build start_build(const strings &options) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, -1};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    run_in_child(pipe_fds[1], options);
  }
  close(pipe_fds[1]);
  return {child, pipe_fds[0]};
}

// What the compile left, once its child has answered and ended.
run_result finish_build(const started_build &b) {
  std::string text;
  char buf[4096];
  for (ssize_t n; b.answer >= 0 && (n = read(b.answer, buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  if (b.answer >= 0) close(b.answer);
  int status = 0;
  run_result r;
  r.ended = b.child < 0 || waitpid(b.child, &status, 0) != b.child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("W ", 0) == 0) r.words.push_back(line.substr(2));
    if (line.rfind("S ", 0) == 0) {
      const size_t blank = line.find(' ', 2);
      r.settings[line.substr(2, blank - 2)] = std::stoi(line.substr(blank + 1));
    }
  }
  return r;
}

// How often a row's word stands in a word list: the whole word, or a word
// that begins with the row's prefix.
size_t count_of(const row_fact &row, const strings &words) {
  return static_cast<size_t>(std::count_if(words.begin(), words.end(), [&](const std::string &w) {
    return row.prefix ? w.rfind(row.word, 0) == 0 : w == row.word;
  }));
}

// An option that sets a row's global, the words that choose it, and its
// negative spellings among the entries of the same global.
struct setter {
  std::string what;
  strings words;
  std::vector<strings> negatives;
  bool by_reading;  // chosen by what the reader leaves, not by a list
};

std::vector<setter> setters_of(const row_fact &row, const global_fact &g) {
  std::vector<setter> out;
  for (int32_t i = 1; i < options_max; ++i) {
    const option_rec &e = options[i];
    bool names_it = e.target == g.address || e.target2 == g.address;
    for (const implied_target &t : implied_targets)
      names_it = names_it || (e.handler == t.handler && std::string_view(t.global) == row.setting);
    if (!names_it) continue;
    for (const strings &words : spellings_of(e, passing_number(row))) {
      EXPECT_TRUE(chooses(words, i))
          << join(words) << " chooses another entry than \"" << e.name << "\"";
      setter s{"entry " + join(words), words, {}, true};
      for (const std::string &negative : negatives_of(e.name))
        for (int32_t j = 1; j < options_max; ++j)
          if (negative == options[j].name && options[j].handler == e.handler &&
              options[j].target == e.target &&
              std::string_view(options[j].arg_keyword) == e.arg_keyword)
            for (const strings &nw : spellings_of(options[j], passing_number(row)))
              s.negatives.push_back(nw);
      out.push_back(s);
    }
  }
  for (const keyword_setter &k : keyword_setters)
    if (std::string_view(k.global) == row.setting)
      out.push_back({"keyword " + join(k.words), k.words, {}, false});
  return out;
}

// What the options read leave, each option set read once.
const run_result &read_run(const strings &options) {
  static std::map<std::string, run_result> done;
  const std::string key = join(options);
  if (auto it = done.find(key); it != done.end()) return it->second;
  return done[key] = read_here(options);
}

// The words of one compile for each state of the option globals that
// option sets leave: the sets are named first, then built side by side.
class builds {
 public:
  void want(const strings &options) {
    const run_result &read = read_run(options);
    if (!read.ended && !done_.count(read.state)) wanted_.emplace(read.state, options);
  }
  void build_wanted() {
    constexpr size_t kSideBySide = 8;
    std::vector<std::pair<std::string, started_build>> running;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
      for (; it != wanted_.end() && running.size() < kSideBySide; ++it)
        running.emplace_back(it->first, start_build(it->second));
      for (const auto &[state, build] : running) done_[state] = finish_build(build);
      running.clear();
    }
    wanted_.clear();
  }
  const run_result &of(const strings &options) {
    const run_result &read = read_run(options);
    if (read.ended) return read;
    if (!done_.count(read.state)) {
      want(options);
      build_wanted();
    }
    return done_.at(read.state);
  }

 private:
  std::map<std::string, strings> wanted_;
  std::map<std::string, run_result> done_;
};

strings with_companion(const row_fact &row, const strings &words) {
  strings out;
  for (const companion &c : companions)
    if (std::string_view(c.global) == row.setting) out = c.words;
  out.insert(out.end(), words.begin(), words.end());
  return out;
}

// GCC discovery asks a scripted gcc, and the assembler's probe a script,
// so that no run waits for the real tools; the builds run side by side.
class WordOptions : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_dir();
    const std::string install = root_ + "/usr/lib/gcc/x86_64-test-linux/12.2.0";
    for (const std::string &dir : {root_ + "/bin", root_ + "/libgcc", install})
      std::filesystem::create_directories(dir);
    for (const char *tool : {"gcc", "g++", "as"})
      write_file(root_ + "/bin/" + tool, kFakeGnuDriver, 0755);
    setenv("PATH", (root_ + "/bin:/usr/bin:/bin").c_str(), 1);
    setenv("FAKE_LOG", "/dev/null", 1);
    setenv("FAKE_LIBGCC", (root_ + "/libgcc").c_str(), 1);
    setenv("FAKE_INSTALL", install.c_str(), 1);
    setenv("GXX_ROOT", install.c_str(), 1);  // one question less
    reset_run();                             // the option defaults, for the matcher
  }

  scoped_env path_{"PATH", nullptr};
  scoped_env log_{"FAKE_LOG", nullptr};
  scoped_env libgcc_{"FAKE_LIBGCC", nullptr};
  scoped_env install_{"FAKE_INSTALL", nullptr};
  scoped_env gxx_root_{"GXX_ROOT", nullptr};
  std::string root_;
};

// A row and an option that sets its global so that its test changes.
struct tie {
  const row_fact *row;
  std::string what;
  strings options;  // the companion and the option
  strings plain;    // the companion alone
  bool by_default;  // the test holds without the option
};

TEST_F(WordOptions, EveryRowIsTiedToTheOptionsThatSetItsGlobal) {
  builds built;
  std::vector<tie> ties;
  std::vector<const row_fact *> tested;
  for (const row_fact &row : rows) {
    const global_fact *g = global_named(row.setting);
    if (g == nullptr) continue;  // no option global: the run's own state
    tested.push_back(&row);
    const strings plain = with_companion(row, {});
    const run_result &without = built.of(plain);
    ASSERT_FALSE(without.ended) << place_of(row) << ": a compile without options ended";
    const bool by_default = holds(row, without.settings.at(row.setting));
    for (const setter &s : setters_of(row, *g)) {
      const run_result &read = read_run(with_companion(row, s.words));
      if (s.by_reading && (read.ended || holds(row, read.settings.at(row.setting)) == by_default))
        continue;
      // A negative spelling stores another value than its positive.
      for (const strings &negative : s.negatives) {
        const run_result &opposite = read_run(with_companion(row, negative));
        EXPECT_TRUE(read.ended || opposite.ended ||
                    opposite.settings.at(row.setting) != read.settings.at(row.setting))
            << place_of(row) << ": " << join(s.words) << " and its negative " << join(negative)
            << " store the same value";
      }
      ties.push_back({&row, s.what, with_companion(row, s.words), plain, by_default});
      built.want(ties.back().options);
    }
  }
  built.build_wanted();
  for (const row_fact *row : tested) {
    const std::string where = place_of(*row);
    const run_result &without = built.of(with_companion(*row, {}));
    const bool by_default = holds(*row, without.settings.at(row->setting));
    int tied = 0, undone = 0;
    for (const tie &t : ties) {
      if (t.row != row) continue;
      const run_result &with = built.of(t.options);
      const run_result &plain = built.of(t.plain);
      // An option the run refuses needs a companion; a value past its
      // table ends the run too.
      if (with.ended) {
        ADD_FAILURE() << where << ": " << t.what << ": the compile ended with an error";
        continue;
      }
      // The reconciliation may settle the global otherwise: no tie, no fault.
      if (holds(*row, with.settings.at(row->setting)) == t.by_default) {
        ++undone;
        continue;
      }
      ++tied;
      if (t.by_default)
        EXPECT_LT(count_of(*row, with.words), count_of(*row, plain.words))
            << where << ": " << t.what;
      else
        EXPECT_GT(count_of(*row, with.words), count_of(*row, plain.words))
            << where << ": " << t.what;
    }
    if (const untied_row *u = untied(*row))
      EXPECT_EQ(tied, 0) << where << " is listed as untied (" << u->why << "), but options set it";
    else
      EXPECT_GT(tied, 0) << where << ": no option sets " << row->setting
                         << " so that the row's test " << (by_default ? "fails" : "holds")
                         << " (the reconciliation undid " << undone << ")";
  }
}

}  // namespace
