// Stand-in for the compiler proper (brenn, and its static-verification
// build svbrenn). It reads the driver's words, compiles the file named by
// the last word with gfortran into the object and/or assembly file that the
// output words name, and answers the multi-file optimisation runs by writing
// the control files the driver reads back.
//
// Exit status: 0 success, 1 the source was rejected (gfortran printed why),
// 2 any other failure.

#include "toolkit.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using standin::Words;

namespace {

constexpr int rejected = 1;
constexpr int failed = 2;

enum class Form { by_suffix, fixed, free };

// Everything a run needs from its words.
struct Job {
  std::string source;   // the last word: the file to compile
  std::string object;   // where the object goes, or empty
  std::string assembly; // where the assembly goes, or empty
  Form form = Form::by_suffix;
  std::string fixed_line_length;
  bool syntax_only = false;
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
  int ipo_groups = 1;           // -mIPOPT_ipo_mo_nfiles=: 0 is one for each object
  std::string sv_source_list;
  bool sv_partition_run = false;
};

// Words that carry a file name after their prefix.
struct ValueWord {
  std::string_view prefix;
  std::string Job::*field;
};
constexpr std::array value_words{
    ValueWord{"-mGLOB_obj_output_file=", &Job::object},
    ValueWord{"-mGLOB_as_output_file=", &Job::assembly},
    ValueWord{"-mIPOPT_object_files=", &Job::ipo_object_list},
    ValueWord{"-mIPOPT_cmdline_link_new=", &Job::ipo_new_link_list},
    ValueWord{"-mIPOPT_source_files_list=", &Job::ipo_source_list},
    ValueWord{"-mIPOPT_short_data_info=", &Job::ipo_short_data_info},
    ValueWord{"-mIPOPT_link_script_file=", &Job::ipo_link_script},
    ValueWord{"-mIPOPT_cmdline_link=", &Job::ipo_link_list},
    ValueWord{"-mIPOPT_cmdline_objs=", &Job::ipo_objects_list},
    ValueWord{"-mSV_source_files_list=", &Job::sv_source_list},
};

// Words with a direct gfortran counterpart (one or two gfortran words).
// None of them gives up IEEE semantics: no word maps to -ffast-math or its
// parts, whatever optimisation level is asked for.
struct PlainWord {
  std::string_view word;
  std::string_view gfortran;
  std::string_view also = {};
};
constexpr std::array plain_words{
    PlainWord{"-O0", "-O0"},  PlainWord{"-O1", "-O1"},
    PlainWord{"-O2", "-O2"},  PlainWord{"-O3", "-O3"},
    PlainWord{"-g2", "-g"},   PlainWord{"-g1", "-g1"},
    PlainWord{"-omp", "-fopenmp"},
    PlainWord{"-mGLOB_position_independent_code", "-fPIC"},
    // Default kinds: a default REAL of 8 bytes leaves DOUBLE PRECISION at 8.
    PlainWord{"-integer_size 64", "-fdefault-integer-8"},
    PlainWord{"-real_size 64", "-fdefault-real-8", "-fdefault-double-8"},
    PlainWord{"-real_size 128", "-freal-4-real-16"},
    PlainWord{"-double_size 128", "-freal-8-real-16"},
};

constexpr std::array fixed_suffixes{"f", "for", "ftn", "i", "cardo",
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

bool take_value_word(Job &job, const std::string &word) {
  for (const auto &vw : value_words)
    if (auto value = standin::value_after(word, vw.prefix)) {
      job.*vw.field = *value;
      return true;
    }
  return false;
}

bool take_plain_word(Job &job, const std::string &word) {
  for (const auto &pw : plain_words)
    if (word == pw.word) {
      job.options.emplace_back(pw.gfortran);
      if (!pw.also.empty())
        job.options.emplace_back(pw.also);
      return true;
    }
  return false;
}

// Include directories reach gfortran's INCLUDE lines. Macros stay out:
// gfortran never preprocesses here (that is cardo's work), and it would put
// each one on its compiler's command line, which many of them overflow.
void take_preprocessor_word(Job &job, std::string word) {
  if (standin::starts_with(word, "-I"))
    job.options.push_back(std::move(word));
}

// The front-end and run words; `i` moves past a value given as its own word.
void take_option_word(Job &job, const Words &words, size_t &i) {
  const std::string &word = words[i];
  if (take_value_word(job, word) || take_plain_word(job, word))
    return;
  if (word == "-I" || word == "-D" || word == "-U") {
    if (i + 1 < words.size())
      take_preprocessor_word(job, word + words[++i]);
  } else if (standin::starts_with(word, "-I") || standin::starts_with(word, "-D") ||
             standin::starts_with(word, "-U")) {
    take_preprocessor_word(job, word);
  } else if (word == "-fixed" || word == "-free") {
    job.form = word == "-fixed" ? Form::fixed : Form::free;
  } else if (auto columns = standin::value_after(word, "-extend_source ")) {
    job.fixed_line_length = *columns;
  } else if (auto dir = standin::value_after(word, "-module ")) {
    job.options.push_back("-J" + *dir);
  } else if (word == "-syntax_only") {
    job.syntax_only = true;
  } else if (auto count = standin::value_after(word, "-mIPOPT_ipo_mo_nfiles=")) {
    job.ipo_groups = std::atoi(count->c_str());
  } else if (standin::starts_with(word, "-mIPOPT_this_file_name=")) {
    job.ipo_group_run = true;
  } else if (word == "-mSV_processing_parts") {
    job.sv_partition_run = true;
  }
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
    const bool fixed = job.form == Form::fixed ||
                       (job.form == Form::by_suffix && is_fixed_form_name(job.source));
    Words cmd{"gfortran", "-x", "f95", fixed ? "-ffixed-form" : "-ffree-form",
              "-Wno-missing-include-dirs"};
    // A free-form line may be of any length; gfortran would stop at
    // column 132.
    if (!fixed)
      cmd.push_back("-ffree-line-length-none");
    else if (!job.fixed_line_length.empty())
      cmd.push_back("-ffixed-line-length-" + job.fixed_line_length);
    cmd.insert(cmd.end(), job.options.begin(), job.options.end());
    return cmd;
  }

  // Maps how a child ended onto the compiler proper's exit status.
  int status_of(const standin::RunResult &result, std::string_view what) const {
    if (result.ok())
      return 0;
    if (result.end == standin::RunResult::End::exited && result.code == 1)
      return rejected;
    if (result.end == standin::RunResult::End::signalled)
      standin::report(tool_, std::string(what) + " was killed by signal " +
                                 std::to_string(result.code));
    else if (result.end == standin::RunResult::End::exited)
      standin::report(tool_, std::string(what) + " failed with status " +
                                 std::to_string(result.code));
    return failed;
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
    return run_writing_last({"gfortran", "-c", "-x", "assembler", job.assembly, "-o", job.object});
  }

  int record_sv_source(const Job &job) const {
    return standin::write_file(tool_, job.sv_source_list, job.source + "\n") ? 0 : failed;
  }

  // An object or assembly file that defines nothing.
  int write_empty_object(const std::string &object) const {
    return run_writing_last(
        {"gfortran", "-c", "-x", "f95", "-ffree-form", "/dev/null", "-o", object});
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
    const size_t asked = job.ipo_groups > 0 ? static_cast<size_t>(job.ipo_groups) : objects;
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
  // is empty, and the run's own object joins every input into one
  // relocatable file.
  int whole_program_run(const Job &job) const {
    std::string object_lines;
    for (const auto &input : job.inputs)
      object_lines += input + "\n";
    const std::string source_lines = group_lines(job);
    const std::array<std::pair<const std::string *, std::string_view>, 5> files{{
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
    if (job.inputs.empty())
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
  const std::string_view tool = tool_name(argv[0]);
  const auto words = standin::read_words(tool, argc, argv);
  if (!words)
    return failed;
  return Compiler(tool).run(read_job(*words));
}
