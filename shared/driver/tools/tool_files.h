// The files the driver writes for the tools it runs, which then read their
// words from "@FILE" in place of the command line (runtool.cpp echoes and
// runs the command).
//
// An argument file is for the compiler's own tools (the preprocessor, the
// compiler proper, and the link's copy kept under -K): the words after the
// command, one a line, each as it is, or, for a reader that splits at
// blanks, a word holding a blank in double quotes (a final backslash
// doubled) and no word of ARGFILE_ARG_LIMIT characters or more (error
// argument_too_long). Such a file cannot carry a line break inside a word,
// so a word holding one is refused before any file is made: error
// env_var_line_break naming the environment variable (env/env_vars.h)
// whose value put the break there, else error argument_has_line_break
// naming the file; both end the run.
//
// A response file is for the GNU tools (ld, as) and only for a command that
// would pass the kernel's limits for an exec: the words after the command,
// one a line, in the quoting those tools split back into the same words,
// so nothing is refused but a line break from the environment, as on a
// command line.
//
// The file a tool reads is the run's own, made new in the private temporary
// directory and put on the removal list. Under -K a copy is kept for the
// user in the current directory (kept_files.h): the tool's file name cut
// before its last "." (not a leading one), the number of the
// static-verification partition, else of the IPO object, else of the job,
// when there is one, and ".arg": brenn.arg, brenn3.arg. A file that cannot
// be made is error cant_open_internal_argument_file1, one that cannot be
// written cant_write_internal_argument_file1; both end the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How callsys hands a tool its words: on the command line, in an argument
// file as they are, in an argument file quoted for a reader that splits at
// blanks, or on the command line unless the command would pass the limits
// of an exec; then, at the levels that run it, in a response file, and the
// command is echoed as it runs, "TOOL @FILE".
enum argfile_mode : int32_t {
  ARGS_ON_COMMAND_LINE = 0,
  ARGS_IN_FILE = 1,
  ARGS_IN_FILE_QUOTED = 2,
  ARGS_IN_RESPONSE_FILE_WHEN_LONG = 3,
};

// An argument this long or longer cannot go into a quoted argument file.
inline constexpr size_t ARGFILE_ARG_LIMIT = 4096;

// Writes the argument file of `mode` (ARGS_IN_FILE or ARGS_IN_FILE_QUOTED)
// for argv (argv[0] the tool, `command` its name for the kept copy; a job's
// `slot`, or no_slot) and returns the command that hands it to the tool,
// built in `file_argv`. At the levels that run no tool, only a kept copy is
// written when there is one, and argv itself is returned.
char *const *argfile_command(const char *command, char *const *argv, int32_t mode, int32_t slot,
                             char *(&file_argv)[3]);

// Writes the response file of argv (named as argfile_command's) and returns
// the command "TOOL @FILE", built in `file_argv`.
char *const *response_file_command(const char *command, char *const *argv, int32_t slot,
                                   char *(&file_argv)[3]);

// A new copy of `text`, quoted as a word of a quoted argument file; error
// argument_too_long, which ends the run, at ARGFILE_ARG_LIMIT characters.
char *quote_string_arg_if_necessary(const char *text);

// The environment variable whose value put a line break into `word`: a
// row of env/env_vars.def, whatever its mark, such that the word holds a
// field of its value (a ":"-list; a plain path is one field) that carries
// the break. Null when there is none.
const char *line_break_variable(const char *word);

// For a command whose words go on its command line or into a response
// file: error env_var_line_break, which ends the run, when a word after
// argv[0] holds a line break that line_break_variable traces to a
// variable. A break from anywhere else is passed on as it is.
void check_env_line_breaks(char *const *argv);

// Whether running argv (argv[0] the program) with the current environment
// would pass the kernel's limits: all the words of argv and environ, with
// their pointers and the program's path, beyond the system's argument space
// (sysconf(_SC_ARG_MAX), which the kernel caps at 6 MiB), or one word beyond
// the longest the kernel copies (32 pages).
bool exceeds_exec_limits(char *const *argv);

// The text of argv's response file: the words after the program's name, one
// a line, each blank, tab, line end, quote and backslash escaped by a
// backslash, an empty word as a pair of quotes.
std::string response_file_text(char *const *argv);
