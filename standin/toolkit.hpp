// The stand-in tools' toolkit, their one header: the tie to the driver,
// reading the words of a run, running a helper program, private temporary
// files, putting an output in place, and a few text helpers. Each service's
// body is in its own file (toolkit.cpp says which); the pieces behind them
// (signals, the keeper, the run's files, ...) have headers of their own
// that only the toolkit includes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

using Words = std::vector<std::string>;

// Called first by a tool that runs helpers or writes the user's files: it
// ends with the driver that started it (its parent, or an ancestor behind
// a wrapper), however that one ended, as it ends by a signal it passes on
// (README.md says how), and writes nothing after but the line
// "tool: stopped: its driver, process ID, is gone". A signal of the same
// number while the driver lives is ignored. Returns at once for a stand-in
// run by hand (no driver named in the environment); ends the process when
// the driver is already gone.
void end_with_driver(std::string_view tool);

// The words a tool was given: the lines of the argument file when the only
// argument is "@file", otherwise the arguments themselves. Empty lines carry
// no word. Reports on standard error and returns nothing when the file
// cannot be read.
std::optional<Words> read_words(std::string_view tool, int argc, char **argv);

// How a child program ended.
struct RunResult {
  enum class End { exited, signalled, not_started };
  End end = End::not_started;
  int code = 0; // exit code, or signal number

  bool ok() const { return end == End::exited && code == 0; }
};

// What a run asks for beyond the command itself.
struct RunOptions {
  // The word that names the file the program writes (0: none, word 0 being
  // the program). The program writes a private file of the run instead,
  // and the file named is put in place from it (as write_file puts a file)
  // only once the program has succeeded, so that a program cut short, or
  // one that ran on, never writes it. A file that cannot be written then is
  // reported and gives status 1, as the program gives when it cannot write
  // its output.
  size_t output_word = 0;
  // The program's standard error goes to a private file that is printed
  // only when the program fails: for a step whose warnings a later step
  // prints again.
  bool errors_on_failure_only = false;
};

// Runs argv[0] (searched on PATH when it holds no slash) with the given
// arguments, no shell involved, and waits for it. It runs in the
// stand-in's own process group, so that it shares the stand-in's terminal
// and job, and it ends whole with the stand-in (README.md says how). A
// long command hands the arguments over as "@file", a private response
// file in GNU syntax that is removed once the program has ended. A
// program that cannot be started is reported here and gives
// `not_started`; one that cannot be run, or lost, is reported too. A
// signal that came meanwhile ends the process by that signal once the
// helper is gone.
RunResult run(std::string_view tool, const Words &argv,
              const RunOptions &options = {});

// A private temporary file (mode 0600) in $TMPDIR, or /tmp when that is
// unset, named after the tool with `suffix` last; removed when it goes out
// of scope, or when the stand-in ends by a signal it passed on. A file
// that cannot be made is reported, and made() is false.
class TempFile {
public:
  explicit TempFile(std::string_view tool, std::string_view suffix = "");
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;
  ~TempFile();
  bool made() const { return !path_.empty(); }
  const std::string &path() const { return path_; }

private:
  std::string path_;
};

// Prints "tool: message" on standard error.
void report(std::string_view tool, std::string_view message);

// Says which helper a signal ended: "tool: helper was killed by signal N".
void report_killed(std::string_view tool, std::string_view helper, int sig);

// Whether `text` begins with `prefix`.
bool starts_with(std::string_view text, std::string_view prefix);

// The text after `prefix` when `word` begins with it; nothing otherwise.
std::optional<std::string> value_after(std::string_view word,
                                       std::string_view prefix);

// The suffix of a path's last component without its dot ("" when none; a
// leading dot does not start a suffix).
std::string_view suffix_of(std::string_view path);

// Whole-file helpers; each reports its own failure and returns false. A
// file is put in place in the form that suits what its name is (README.md
// says how): a regular file, or a name that is not there, is replaced by a
// new file renamed over it, never written through another name; a device
// is written where it is, and a pipe too when it has a reader, and nothing
// is waited on. A run already cut short by a signal writes nothing and
// ends the process by that signal.
bool write_file(std::string_view tool, const std::string &path,
                std::string_view text);
// "-" as `from` is standard input, an empty `to` standard output.
bool copy_stream(std::string_view tool, const std::string &from,
                 const std::string &to);

} // namespace standin
