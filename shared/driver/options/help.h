// Help output: the help table and the listing that "-help" asks for.
#pragma once

#include <cstdint>

// One entry of the help table: the left column (the option form) and the
// right column (its description, already indented).
struct help_rec {
  int32_t catalog_msg_no;  // message number in set 1 of helpf.cat
  const char *mnemonic;    // symbolic name, never printed
  int32_t category;        // the one category bit of the entry
  const char *option_text; // "" for titles and free text
  uint32_t features_required;
  uint32_t features_excluded;
  const char *text;        // the built-in text
};

extern const help_rec help[];
extern const int32_t help_max;

// The driver's directory, where the help catalogue is looked for last;
// main sets it before calling output_help.
extern const char *help_driver_dir;

// Prints the categories selected by -help (help_category) to standard output.
void output_help();
// Prints every entry of one category, in table order.
void print_help(int32_t category);
