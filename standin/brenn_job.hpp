// How brenn reads the driver's words: the job they describe (the file to
// compile, the outputs, gfortran's counterparts of the options, the runs
// of multi-file optimisation and static verification), read through the
// rows of brenn_words.def. What brenn does with a job is in brenn.cpp.
// Nothing here reports or ends the process.
#pragma once

#include "toolkit.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace brenn {

using standin::Words;

enum class Form { by_suffix, fixed, free };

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

// The job the driver's words describe; a word without a row is ignored.
Job read_job(const Words &words);

// Whether the file's suffix makes it fixed-form source.
bool is_fixed_form_name(std::string_view path);

// Splits a list handed over in one word: items in double quotes, separated
// by single blanks, '"' and '\\' escaped by a backslash inside the quotes.
// Nothing when the text does not follow that rule.
std::optional<Words> split_list(std::string_view text);

// The one -fcheck word of a job's set of checks.
std::string check_word(unsigned checks);

} // namespace brenn
