// Running a helper program for a stand-in (run of toolkit.hpp): the
// stand-in's side of the run, which makes the scratch directory, the
// response file and the kept messages, starts the keeper (keeper.cpp),
// places the helper's output (private_output.cpp) and says how the helper
// ended.

#include "descriptors.hpp"
#include "keeper.hpp"
#include "part_notes.hpp"
#include "private_output.hpp"
#include "response_file.hpp"
#include "run_files.hpp"
#include "signals.hpp"
#include "temporaries.hpp"
#include "toolkit.hpp"
#include "util/driver_name.h"

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace standin {

namespace {

// The stand-in's environment with TMPDIR naming the scratch directory.
// The driver's name of itself is the stand-in's alone: a helper's helper
// that is a stand-in again (or a driver) has another parent.
Words helper_environment() {
  const std::string driver_entry = std::string(kDriverNameVariable) + "=";
  Words env;
  for (char **entry = environ; *entry != nullptr; ++entry)
    if ((!starts_with(*entry, "TMPDIR=") || live_scratch_dir().empty()) &&
        !starts_with(*entry, driver_entry))
      env.emplace_back(*entry);
  if (!live_scratch_dir().empty())
    env.push_back("TMPDIR=" + live_scratch_dir());
  return env;
}

std::vector<char *> pointers_to(const Words &words) {
  std::vector<char *> pointers;
  pointers.reserve(words.size() + 1);
  for (const auto &word : words)
    pointers.push_back(const_cast<char *>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

RunResult result_of(const HelperEnd &end) {
  RunResult result;
  if (WIFSIGNALED(end.status)) {
    result.end = RunResult::End::signalled;
    result.code = WTERMSIG(end.status);
  } else {
    result.end = RunResult::End::exited;
    result.code = WEXITSTATUS(end.status);
  }
  return result;
}

} // namespace

RunResult run(std::string_view tool, const Words &argv,
              const RunOptions &options) {
  RunResult result;
  if (argv.empty())
    return result;
  // Before the first file is made: a signal meanwhile must find the
  // handler that lets the file be removed.
  pass_signals_on();
  const ScratchDir scratch(tool);
  Words command = argv;
  const std::string output = private_output(argv, options);
  if (!output.empty())
    command[options.output_word] = output;
  std::optional<TempFile> response_file;
  if (argument_bytes(command) > response_file_threshold) {
    response_file.emplace(tool);
    if (!response_file->made() ||
        !write_response_file(tool, *response_file, command))
      return result;
    command = {argv.front(), "@" + response_file->path()};
  }
  // Kept messages go to a private file; without one they are shown.
  std::optional<TempFile> errors;
  if (options.errors_on_failure_only)
    errors.emplace(tool, ".err");
  const Descriptor errors_fd(
      errors && errors->made()
          ? ::open(errors->path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
          : -1);
  const Words env = helper_environment();
  Launch launch{pointers_to(command), pointers_to(env), errors_fd.get()};
  // The keeper stands by while the output is placed; a keeper killed
  // meanwhile ends no good run by a broken pipe (part_notes.cpp).
  int notes_fds[2] = {-1, -1};
  if (!output.empty() &&
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, notes_fds) < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  std::optional<Descriptor> notes_in(std::in_place, notes_fds[0]);
  const Descriptor notes_out(notes_fds[1]);
  launch.notes_in = notes_fds[0];
  launch.notes_out = notes_fds[1];

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  const Descriptor end_in(pipe_fds[0]);
  std::optional<Descriptor> end_out(std::in_place, pipe_fds[1]);
  const pid_t pid = start_keeper(launch, pipe_fds[1]);
  if (pid < 0) {
    report(tool, "cannot start '" + argv[0] + "': " + errno_text());
    return result;
  }
  end_out.reset();
  notes_in.reset();

  HelperEnd end;
  const bool told = read_all(end_in.get(), &end, sizeof end);
  if (told && output_follows(launch, end)) {
    if (signal_received != 0)
      end_by_signal(signal_received); // the keeper removes what is left
    result = result_of(end);
    placing_notes = notes_out.get();
    if (!place_output(tool, argv, output, options.output_word))
      result = RunResult{RunResult::End::exited, 1};
    // The keeper stands by until the run's own files are gone too, so
    // that a stand-in killed at any moment of placing leaves nothing.
    remove_scratch_dir();
    response_file.reset();
    errors.reset();
    tell_placed();
  }
  if (!wait_for_keeper(pid)) {
    report(tool, "lost '" + argv[0] + "': " + errno_text());
    return result;
  }
  if (signal_received != 0)
    end_by_signal(signal_received);
  if (!told) {
    report(tool, "lost '" + argv[0] + "'");
    return result;
  }
  if (output_follows(launch, end))
    return result;
  if (end.fork_errno != 0) {
    report(tool,
           "cannot start '" + argv[0] + "': " + std::strerror(end.fork_errno));
    return result;
  }
  if (end.exec_errno != 0) {
    report(tool,
           "cannot run '" + argv[0] + "': " + std::strerror(end.exec_errno));
    return result;
  }
  result = result_of(end);
  if (!result.ok() && errors_fd.get() >= 0)
    print_file(errors->path(), STDERR_FILENO);
  return result;
}

} // namespace standin
