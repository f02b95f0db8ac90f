// The command-line reader (read_command_line): one
// word list from the command line, the options file, response files and
// "-Qcfg" files; then every option through the matcher and its handler, and
// every other word filed as an input by its kind.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Reads every word: 1 when all were read, 0 when a handler stopped the
// reading (main then ends the run with status 1).
int read_command_line(int argc, char **argv);

// Response files may name further response files down to this depth.
inline constexpr int32_t MAX_ARGFILE_NESTING = 16;

// Argument files expand to at most this many MiB of text in one reading of
// the command line, nested ones included, each counted as often as it is read.
inline constexpr int32_t MAX_ARGFILE_TEXT_MIB = 64;

// Starts a reading of the command line: no argument-file text counted yet
// against MAX_ARGFILE_TEXT_MIB. The prescan and the reader call it first.
void start_argument_text_count();

// Every option word as processed, for the compiler proper.
extern char *be_glob_options_string;
// Input-file words; sources of every kind; compiler sources only.
extern int32_t number_of_files;
extern int32_t number_of_sources;
extern int32_t number_of_cmplr_sources;
// The options file's name: the driver's name with ".cfg".
extern const char *driver_config_file_name;

// Splits a response-file text into words appended to `list`; the text is
// rewritten in place and the words point into it. "@file" words are expanded
// in place at depth + 1. A recorded signal ends the run (sigexit) before the
// next word.
void expand_buf(char *text, argvect &list, int32_t depth);

// Appends the words of an options, response or configuration file to `list`
// at this depth. A file that is no text adds none (warning
// msg::ignoring_argument_file); one that cannot be read ends the run, and so
// does text past the bound (error msg::argument_files_too_large, status 1).
void expand_argument_file(const char *path, argvect &list, int32_t depth);

// True for a word that names a response file: it begins with "@" and no file
// is named by the whole word.
bool is_response_file_word(const char *word);

// The first word of every list: the program's first argument, or the
// driver's name when that is missing or empty, so that no argument takes
// its place.
const char *program_word(int argc, char **argv);

// Cuts a word at its last carriage return (line ends written as CR LF).
void cut_at_last_cr(char *word);

// Files one input file into the global vectors; kind 0 lets its suffix
// decide. Does not count number_of_files.
void add_file(const char *name, int32_t kind);
