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

#include "brenn_job.hpp"
#include "empty_object.hpp"
#include "toolkit.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

using brenn::Form;
using brenn::Job;
using brenn::Warnings;
using standin::Words;

namespace {

constexpr int failed = 1;
// A helper that crashed, was killed or could not run: the compiler itself
// broke, and the driver ends the run.
constexpr int helper_broke = 2;

class Compiler {
public:
  explicit Compiler(std::string_view tool) : tool_(tool) {}

  int run(const Job &job) const {
    for (const std::string *list : {&job.ipo_link_list, &job.ipo_objects_list})
      if (!list->empty() && !brenn::split_list(*list)) {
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
        (job.form == Form::by_suffix && brenn::is_fixed_form_name(job.source));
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
      cmd.push_back(brenn::check_word(job.checks));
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
  const std::string_view tool = tool_name(argv[0]);
  standin::end_with_driver(tool);
  const auto words = standin::read_words(tool, argc, argv);
  if (!words)
    return failed;
  return Compiler(tool).run(brenn::read_job(*words));
}
