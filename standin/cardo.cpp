// Stand-in for the Fortran preprocessor cardo. It reads the driver's words
// and runs the C preprocessor in traditional mode over the input word into
// the output word, or onto standard output when there is none. Only the
// macros and include directories the words name are in effect: the host's
// predefined macros and system directories are left out.
//
// Words understood: -D..., -U..., -I... (passed on in order), -P (no line
// markers), -w0 (no warnings), -4Ycpp / -4Ncpp (preprocess, or copy the
// input unchanged); every other word beginning with "-" is accepted and
// ignored. The first other word is the input ("-" for standard input), the
// second the output.
//
// Exit status: 0 success, 1 failure.

#include "toolkit.hpp"

#include <string>

using standin::Words;

namespace {

constexpr std::string_view tool = "cardo";

struct Job {
  Words cpp_options;
  bool preprocess = true;
  Words files; // input, then the output when one is named
};

bool is_file_word(const std::string &word) {
  return word == "-" || (!word.empty() && word[0] != '-');
}

Job read_job(const Words &words) {
  Job job;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    if (is_file_word(word)) {
      job.files.push_back(word);
    } else if (word == "-I" || word == "-D" || word == "-U") {
      if (i + 1 < words.size())
        job.cpp_options.push_back(word + words[++i]);
    } else if (standin::starts_with(word, "-I") ||
               standin::starts_with(word, "-D") ||
               standin::starts_with(word, "-U") || word == "-P") {
      job.cpp_options.push_back(word);
    } else if (word == "-w0") {
      job.cpp_options.push_back("-w");
    } else if (word == "-4Ycpp" || word == "-4Ncpp") {
      job.preprocess = word == "-4Ycpp";
    }
  }
  return job;
}

int preprocess(const Job &job) {
  Words cmd{"cpp", "-traditional-cpp", "-undef", "-nostdinc"};
  cmd.insert(cmd.end(), job.cpp_options.begin(), job.cpp_options.end());
  // Named as C so that any suffix is taken as a source, not a linker input.
  cmd.insert(cmd.end(), {"-x", "c", job.files[0]});
  standin::RunOptions options;
  if (job.files.size() > 1) {
    cmd.insert(cmd.end(), {"-o", job.files[1]});
    options.output_word = cmd.size() - 1;
  }
  const standin::RunResult result = standin::run(tool, cmd, options);
  if (result.end == standin::RunResult::End::signalled)
    standin::report_killed(tool, cmd.front(), result.code);
  return result.ok() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  standin::end_with_driver(tool);
  const auto words = standin::read_words(tool, argc, argv);
  if (!words)
    return 1;
  const Job job = read_job(*words);
  if (job.files.empty() || job.files.size() > 2) {
    standin::report(tool, "expected an input file and at most one output file");
    return 1;
  }
  if (!job.preprocess)
    return standin::copy_stream(tool, job.files[0],
                                job.files.size() > 1 ? job.files[1] : "")
               ? 0
               : 1;
  return preprocess(job);
}
