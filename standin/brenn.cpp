// Stand-in for the compiler proper (brenn, and its static-verification
// build svbrenn). It reads the driver's words, compiles the file named by
// the last word with gfortran into the object and/or assembly file that the
// output words name, with gfortran's counterpart of every word that has one
// (the rows of brenn_words.def), and answers the multi-file optimisation runs
// by writing the control files the driver reads back.
//
// Exit status: 0 success, 1 a failure: the source was rejected (gfortran
// printed why), or brenn failed itself (it said why); 2 a helper crashed,
// was killed or could not run.

#include "empty_object.hpp"
#include "toolkit.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using standin::Words;

namespace {

constexpr int failed = 1;
// A helper that crashed, was killed or could not run: the compiler itself
// broke, and the driver ends the run.
constexpr int helper_broke = 2;

enum class Form { by_suffix, fixed, free };

// gfortran's run-time checks that a -check keyword stands for. gfortran
// takes them as one set in one -fcheck word, so the keywords build the set
// in their order and the command names it once.
enum Check : unsigned {
  bounds = 1U << 0,
  pointer = 1U << 1,
  array_temps = 1U << 2
};
constexpr unsigned all_checks = bounds | pointer | array_temps;
constexpr std::array<std::pair<Check, std::string_view>, 3> check_names{{
    {bounds, "bounds"},
    {pointer, "pointer"},
    {array_temps, "array-temps"},
}};

// What a keyword does to gfortran's warnings as a whole. gfortran's -w
// cannot be taken back by a later option, so it is settled once all
// keywords are read: a keyword that asks for a warning after "none" lifts
// it, since gfortran cannot silence the others alone.
enum class Warnings { as_they_are, off, on };

// Everything a run needs from its words.
struct Job {
  std::string source;   // the last word: the file to compile
  std::string object;   // where the object goes, or empty
  std::string assembly; // where the assembly goes, or empty
  Form form = Form::by_suffix;
  std::string fixed_line_length;
  bool syntax_only = false;
  bool d_lines =
      false; // fixed-form lines with D in column 1 are code, not comments
  bool traceback = false; // a run-time error shows where it happened
  unsigned checks = 0;    // the run-time checks, Check bits
  Warnings warnings = Warnings::as_they_are;
  Words options; // gfortran options taken from the words
  Words inputs;  // every word that is not an option

  // Multi-file optimisation and static verification.
  std::string ipo_object_list;
  std::string ipo_new_link_list;
  std::string ipo_source_list;
  std::string ipo_short_data_info;
  std::string ipo_link_script;
  std::string ipo_link_list;    // -mIPOPT_cmdline_link=, as given
  std::string ipo_objects_list; // -mIPOPT_cmdline_objs=, as given
  bool ipo_group_run = false;
  bool ipo_link_follows = false; // -mIPOPT_link: the objects are linked next
  int ipo_groups = 1; // -mIPOPT_ipo_mo_nfiles=: 0 is one for each object
  std::string sv_source_list;
  bool sv_partition_run = false;
};

// The word tables, one for each kind of row of brenn_words.def (which says
// what each kind does), in the order of its rows.

// A word with up to three gfortran words.
struct PlainWord {
  std::string_view word;
  std::array<std::string_view, 3> gfortran;
};
constexpr std::array plain_words{
#define BRENN_MAPS(word, ...) PlainWord{word, {__VA_ARGS__}},
#include "brenn_words.def"
};

// A prefix whose value, joined to a gfortran word, is the gfortran option.
struct MappedValueWord {
  std::string_view prefix;
  std::string_view gfortran;
};
constexpr std::array mapped_value_words{
#define BRENN_MAPS_VALUE(prefix, gfortran) MappedValueWord{prefix, gfortran},
#include "brenn_words.def"
};

// A prefix whose value is a field of the job.
struct ValueWord {
  std::string_view prefix;
  std::string Job::*field;
};
constexpr std::array value_words{
#define BRENN_VALUE(prefix, field) ValueWord{prefix, &Job::field},
#include "brenn_words.def"
};

// A prefix whose value is a number of the job.
struct CountWord {
  std::string_view prefix;
  int Job::*field;
};
constexpr std::array count_words{
#define BRENN_COUNT(prefix, field) CountWord{prefix, &Job::field},
#include "brenn_words.def"
};

// A word, or any word with its prefix, that sets a flag of the job.
struct FlagWord {
  std::string_view word;
  bool Job::*field;
  bool by_prefix;
};
constexpr std::array flag_words{
#define BRENN_SETS(word, field) FlagWord{word, &Job::field, false},
#define BRENN_SETS_BY_PREFIX(prefix, field) FlagWord{prefix, &Job::field, true},
#include "brenn_words.def"
};

struct FormWord {
  std::string_view word;
  Form form;
};
constexpr std::array form_words{
#define BRENN_FORM(word, form) FormWord{word, Form::form},
#include "brenn_words.def"
};

// A preprocessor word, its value joined or the next word; only include
// directories reach gfortran's INCLUDE lines.
struct PreprocessorWord {
  std::string_view word;
  bool passed;
};
constexpr std::array preprocessor_words{
#define BRENN_INCLUDE_DIR(word) PreprocessorWord{word, true},
#define BRENN_MACRO(word) PreprocessorWord{word, false},
#include "brenn_words.def"
};

// How a keyword option's keywords come: when the driver looked them up in
// its own tables, a keyword may come shortened, in any case, with "_"
// where the user wrote "-"; otherwise it comes as the user wrote it.
enum class Reading { shortened, as_written };
struct KeywordOption {
  std::string_view option; // the option's part of the word, ending with a blank
  Reading reading;
};
constexpr std::array keyword_options{
#define BRENN_KEYWORD_OPTION(option, reading)                                  \
  KeywordOption{option, Reading::reading},
#include "brenn_words.def"
};

// Keywords of the keyword options with a gfortran counterpart: the word
// the keyword becomes (appended in order), the checks it turns on or off,
// its effect on the warnings.
struct KeywordWord {
  std::string_view option;
  std::string_view keyword;
  std::string_view gfortran = {};
  unsigned checks_on = 0;
  unsigned checks_off = 0;
  Warnings warnings = Warnings::as_they_are;
};
constexpr std::array keyword_words{
#define BRENN_KEYWORD(option, keyword, gfortran)                               \
  KeywordWord{option, keyword, gfortran},
#define BRENN_CHECK_ON(option, keyword, checks)                                \
  KeywordWord{option, keyword, {}, checks, 0},
#define BRENN_CHECK_OFF(option, keyword, checks)                               \
  KeywordWord{option, keyword, {}, 0, checks},
#define BRENN_WARNINGS(option, keyword, gfortran, warnings)                    \
  KeywordWord{option, keyword, gfortran, 0, 0, Warnings::warnings},
#include "brenn_words.def"
};

// A keyword row of an option without a row of its own would never be read.
constexpr bool keywords_have_their_options() {
  for (const auto &row : keyword_words)
    if (std::none_of(keyword_options.begin(), keyword_options.end(),
                     [&](const auto &o) { return o.option == row.option; }))
      return false;
  return true;
}
static_assert(keywords_have_their_options());

constexpr std::array fixed_suffixes{"f", "for", "ftn", "i",    "cardo",
                                    "F", "FOR", "FTN", "CARDO"};

bool is_fixed_form_name(std::string_view path) {
  const auto suffix = standin::suffix_of(path);
  for (std::string_view fixed : fixed_suffixes)
    if (suffix == fixed)
      return true;
  return false;
}

// Splits a list handed over in one word: items in double quotes, separated
// by single blanks, '"' and '\\' escaped by a backslash inside the quotes.
// Nothing when the text does not follow that rule.
std::optional<Words> split_list(std::string_view text) {
  Words items;
  size_t i = 0;
  while (i < text.size()) {
    if (!items.empty() && text[i++] != ' ')
      return std::nullopt;
    if (i >= text.size() || text[i++] != '"')
      return std::nullopt;
    std::string item;
    for (;; ++i) {
      if (i >= text.size())
        return std::nullopt;
      if (text[i] == '"')
        break;
      if (text[i] == '\\' && ++i >= text.size())
        return std::nullopt;
      item += text[i];
    }
    ++i;
    items.push_back(item);
  }
  return items;
}

bool take_plain_word(Job &job, const std::string &word) {
  for (const auto &row : plain_words)
    if (word == row.word) {
      for (std::string_view gfortran : row.gfortran)
        if (!gfortran.empty())
          job.options.emplace_back(gfortran);
      return true;
    }
  return false;
}

bool take_mapped_value_word(Job &job, const std::string &word) {
  for (const auto &row : mapped_value_words)
    if (auto value = standin::value_after(word, row.prefix)) {
      job.options.push_back(std::string(row.gfortran) + *value);
      return true;
    }
  return false;
}

bool take_value_word(Job &job, const std::string &word) {
  for (const auto &row : value_words)
    if (auto value = standin::value_after(word, row.prefix)) {
      job.*row.field = *value;
      return true;
    }
  return false;
}

bool take_count_word(Job &job, const std::string &word) {
  for (const auto &row : count_words)
    if (auto count = standin::value_after(word, row.prefix)) {
      job.*row.field = std::atoi(count->c_str());
      return true;
    }
  return false;
}

bool take_flag_word(Job &job, const std::string &word) {
  for (const auto &row : flag_words)
    if (row.by_prefix ? standin::starts_with(word, row.word)
                      : word == row.word) {
      job.*row.field = true;
      return true;
    }
  return false;
}

bool take_form_word(Job &job, const std::string &word) {
  for (const auto &row : form_words)
    if (word == row.word) {
      job.form = row.form;
      return true;
    }
  return false;
}

enum class Match { none, start, whole };

// How `text` compares with `keyword` without regard to case: not at all,
// as its start, or as all of it. `blind` leaves every "_" and "." out on
// both sides.
Match compare_keyword(std::string_view text, std::string_view keyword,
                      bool blind) {
  const auto skip = [blind](std::string_view s, size_t i) {
    while (blind && i < s.size() && (s[i] == '_' || s[i] == '.'))
      ++i;
    return i;
  };
  size_t t = skip(text, 0);
  size_t k = skip(keyword, 0);
  for (; t < text.size(); t = skip(text, t + 1), k = skip(keyword, k + 1))
    if (k >= keyword.size() ||
        std::tolower(static_cast<unsigned char>(text[t])) !=
            std::tolower(static_cast<unsigned char>(keyword[k])))
      return Match::none;
  return k >= keyword.size() ? Match::whole : Match::start;
}

// The row of `option` that `text` names, read as the driver reads the
// keyword: all of a keyword or the start of only one, and when it names
// none so, the same without the separators. Nothing for a keyword without
// a row, or for a shortening two rows share.
const KeywordWord *find_keyword(const KeywordOption &option,
                                std::string_view text) {
  const bool shortened = option.reading == Reading::shortened;
  for (const bool blind : {false, true}) {
    const KeywordWord *found = nullptr;
    int starts = 0;
    for (const auto &row : keyword_words) {
      if (row.option != option.option)
        continue;
      const Match match = compare_keyword(text, row.keyword, blind);
      if (match == Match::whole)
        return &row;
      if (match == Match::start && shortened) {
        found = &row;
        ++starts;
      }
    }
    if (starts == 1)
      return found;
    if (!shortened)
      break;
  }
  return nullptr;
}

// A keyword option's word ("-check bounds"); false for any other word.
bool take_keyword_word(Job &job, const std::string &word) {
  for (const auto &option : keyword_options) {
    const auto keyword = standin::value_after(word, option.option);
    if (!keyword)
      continue;
    std::string text = *keyword;
    if (option.reading == Reading::shortened)
      std::replace(text.begin(), text.end(), '-', '_');
    if (const KeywordWord *row = find_keyword(option, text)) {
      if (!row->gfortran.empty())
        job.options.emplace_back(row->gfortran);
      job.checks = (job.checks | row->checks_on) & ~row->checks_off;
      if (row->warnings != Warnings::as_they_are)
        job.warnings = row->warnings;
    }
    return true;
  }
  return false;
}

// A preprocessor word ("-Idir", or "-I" and "dir"); `i` moves past a value
// given as its own word. False for any other word.
bool take_preprocessor_word(Job &job, const Words &words, size_t &i) {
  for (const auto &row : preprocessor_words) {
    if (!standin::starts_with(words[i], row.word))
      continue;
    std::string word = words[i];
    if (word == row.word) {
      if (i + 1 >= words.size())
        return true;
      word += words[++i];
    }
    if (row.passed)
      job.options.push_back(std::move(word));
    return true;
  }
  return false;
}

// A word of the driver's by its row; `i` moves past a value given as its
// own word. False for a word without a row, which is ignored.
bool take_option_word(Job &job, const Words &words, size_t &i) {
  const std::string &word = words[i];
  return take_value_word(job, word) || take_plain_word(job, word) ||
         take_keyword_word(job, word) ||
         take_preprocessor_word(job, words, i) || take_form_word(job, word) ||
         take_flag_word(job, word) || take_mapped_value_word(job, word) ||
         take_count_word(job, word);
}

Job read_job(const Words &words) {
  Job job;
  bool last_is_input = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    last_is_input = !word.empty() && word[0] != '-';
    if (last_is_input)
      job.inputs.push_back(word);
    else if (!word.empty())
      take_option_word(job, words, i);
  }
  if (last_is_input)
    job.source = job.inputs.back();
  return job;
}

// The one -fcheck word of a set of checks.
std::string check_word(unsigned checks) {
  std::string word = "-fcheck=";
  for (const auto &[check, name] : check_names)
    if ((checks & check) != 0) {
      if (word.back() != '=')
        word += ',';
      word += name;
    }
  return word;
}

class Compiler {
public:
  explicit Compiler(std::string_view tool) : tool_(tool) {}

  int run(const Job &job) const {
    for (const std::string *list : {&job.ipo_link_list, &job.ipo_objects_list})
      if (!list->empty() && !split_list(*list)) {
        standin::report(tool_, "a list of names does not split: " + *list);
        return failed;
      }
    if (!job.ipo_object_list.empty())
      return whole_program_run(job);
    if (job.ipo_group_run || job.sv_partition_run)
      return empty_outputs(job);
    if (job.source.empty()) {
      standin::report(tool_, "no file to compile");
      return failed;
    }
    const int status = compile(job);
    if (status == 0 && !job.sv_source_list.empty())
      return record_sv_source(job);
    return status;
  }

private:
  Words gfortran_command(const Job &job) const {
    const bool fixed =
        job.form == Form::fixed ||
        (job.form == Form::by_suffix && is_fixed_form_name(job.source));
    // The compiler checks no interfaces between the calls of an external
    // procedure unless asked, and legacy code passes buffers of several
    // types to one routine: gfortran warns of that instead of refusing it.
    // It takes legacy hexadecimal constants (X'...') too.
    Words cmd{"gfortran",
              "-x",
              "f95",
              fixed ? "-ffixed-form" : "-ffree-form",
              "-Wno-missing-include-dirs",
              "-fallow-argument-mismatch",
              "-fallow-invalid-boz"};
    // A free-form line may be of any length; gfortran would stop at
    // column 132.
    if (!fixed)
      cmd.push_back("-ffree-line-length-none");
    else if (!job.fixed_line_length.empty())
      cmd.push_back("-ffixed-line-length-" + job.fixed_line_length);
    // A fixed-form line with D in column 1 is a comment unless the words
    // ask for it as code. Free form has no such lines, and gfortran warns
    // of either option there (an error under -Werror).
    if (fixed)
      cmd.push_back(job.d_lines ? "-fd-lines-as-code"
                                : "-fd-lines-as-comments");
    cmd.insert(cmd.end(), job.options.begin(), job.options.end());
    if (job.checks != 0)
      cmd.push_back(check_word(job.checks));
    if (job.warnings == Warnings::off)
      cmd.push_back("-w");
    // The backtrace names the procedures and source lines from line
    // tables, which a compile without debug information lacks.
    if (job.traceback) {
      cmd.push_back("-fbacktrace");
      if (std::none_of(job.options.begin(), job.options.end(),
                       [](const std::string &option) {
                         return standin::starts_with(option, "-g");
                       }))
        cmd.push_back("-g1");
    }
    return cmd;
  }

  // Maps how a child ended onto the compiler proper's exit status.
  int status_of(const standin::RunResult &result, std::string_view what) const {
    if (result.ok())
      return 0;
    if (result.end == standin::RunResult::End::exited && result.code == 1)
      return failed;
    if (result.end == standin::RunResult::End::signalled)
      standin::report_killed(tool_, what, result.code);
    else if (result.end == standin::RunResult::End::exited)
      standin::report(tool_, std::string(what) + " failed with status " +
                                 std::to_string(result.code));
    return helper_broke;
  }

  int run_tool(Words cmd, const standin::RunOptions &options = {}) const {
    const std::string what = cmd.front();
    return status_of(standin::run(tool_, cmd, options), what);
  }

  // A command whose last word names the object it writes.
  int run_writing_last(Words cmd, bool errors_on_failure_only = false) const {
    const standin::RunOptions options{cmd.size() - 1, errors_on_failure_only};
    return run_tool(std::move(cmd), options);
  }

  int compile(const Job &job) const {
    Words cmd = gfortran_command(job);
    if (job.syntax_only || (job.object.empty() && job.assembly.empty())) {
      cmd.insert(cmd.end(), {"-fsyntax-only", job.source});
      return run_tool(cmd);
    }
    if (job.assembly.empty()) {
      cmd.insert(cmd.end(), {"-c", job.source, "-o", job.object});
      return run_writing_last(cmd);
    }
    // gfortran opens its assembly output before it reads the source, and
    // removes it when the source is rejected: the user's file is written
    // only once the compile has succeeded.
    const standin::TempFile assembly(tool_, ".s");
    if (!assembly.made())
      return failed;
    cmd.insert(cmd.end(), {"-S", job.source, "-o", assembly.path()});
    if (const int status = run_tool(cmd); status != 0)
      return status;
    if (!standin::copy_stream(tool_, assembly.path(), job.assembly))
      return failed;
    if (job.object.empty())
      return 0;
    // The object is assembled from the very assembly the user sees.
    return run_writing_last(
        {"gfortran", "-c", "-x", "assembler", job.assembly, "-o", job.object});
  }

  int record_sv_source(const Job &job) const {
    return standin::write_file(tool_, job.sv_source_list, job.source + "\n")
               ? 0
               : failed;
  }

  // An object or assembly file that defines nothing: no compiler needed.
  int write_empty_object(const std::string &object) const {
    return standin::write_file(tool_, object, standin::empty_object()) ? 0
                                                                       : failed;
  }

  int write_empty_assembly(const std::string &assembly) const {
    static constexpr std::string_view text =
        "# Multi-file optimisation leaves the code in the objects.\n"
        "\t.section\t.note.GNU-stack,\"\",@progbits\n";
    return standin::write_file(tool_, assembly, text) ? 0 : failed;
  }

  int empty_outputs(const Job &job) const {
    if (!job.object.empty())
      if (const int status = write_empty_object(job.object); status != 0)
        return status;
    if (!job.assembly.empty())
      return write_empty_assembly(job.assembly);
    return 0;
  }

  // The groups of the source list, ";;" between them: as many as the run
  // asks for, no more than there are objects, each object in one of them;
  // a single empty line without objects.
  static std::string group_lines(const Job &job) {
    const size_t objects = job.inputs.size();
    if (objects == 0)
      return "\n";
    const size_t asked =
        job.ipo_groups > 0 ? static_cast<size_t>(job.ipo_groups) : objects;
    const size_t groups = std::min(asked, objects);
    std::string text;
    for (size_t g = 0; g < groups; ++g) {
      if (g > 0)
        text += ";;\n";
      for (size_t i = g; i < objects; i += groups)
        text += job.inputs[i] + "\n";
    }
    return text;
  }

  // The whole-program run keeps the objects as they are: the object list
  // hands them back to the link, the groups follow, each of whose objects
  // is empty. The run's own object joins every input into one relocatable
  // file where it is the output ("-ipo-c"); where a link follows, the link
  // takes the objects of the list and never reads it, so it is empty.
  int whole_program_run(const Job &job) const {
    std::string object_lines;
    for (const auto &input : job.inputs)
      object_lines += input + "\n";
    const std::string source_lines = group_lines(job);
    const std::array<std::pair<const std::string *, std::string_view>, 5> files{
        {
            {&job.ipo_object_list, object_lines},
            {&job.ipo_new_link_list, ""},
            {&job.ipo_source_list, source_lines},
            {&job.ipo_short_data_info, "0"},
            {&job.ipo_link_script, ""},
        }};
    for (const auto &[path, text] : files)
      if (!path->empty() && !standin::write_file(tool_, *path, text))
        return failed;
    if (job.object.empty())
      return job.assembly.empty() ? 0 : write_empty_assembly(job.assembly);
    if (job.inputs.empty() || job.ipo_link_follows)
      return write_empty_object(job.object);
    // ld's warnings about the objects are the final link's to give: they
    // are shown here only when the join fails.
    Words cmd{"ld", "-r"};
    cmd.insert(cmd.end(), job.inputs.begin(), job.inputs.end());
    cmd.insert(cmd.end(), {"-o", job.object});
    return run_writing_last(cmd, true);
  }

  std::string tool_;
};

std::string_view tool_name(const char *argv0) {
  std::string_view name = argv0 ? argv0 : "brenn";
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  return name;
}

} // namespace

int main(int argc, char **argv) {
  standin::end_with_driver();
  const std::string_view tool = tool_name(argv[0]);
  const auto words = standin::read_words(tool, argc, argv);
  if (!words)
    return failed;
  return Compiler(tool).run(read_job(*words));
}
