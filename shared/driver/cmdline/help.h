// Help output: the help table and the listing that "-help" asks for.
#pragma once

#include <cstdint>

// Help categories: each entry of the help table belongs to one category
// bit, and help_category holds the bits that -help selected.
namespace help_cat {
inline constexpr int32_t advanced = 0x1;
inline constexpr int32_t codegen = 0x2;
inline constexpr int32_t compatibility = 0x4;
inline constexpr int32_t component = 0x8;
inline constexpr int32_t data = 0x10;
inline constexpr int32_t diagnostics = 0x20;
inline constexpr int32_t floating_point = 0x40;
inline constexpr int32_t inlining = 0x80;
inline constexpr int32_t ipo = 0x100;
inline constexpr int32_t language = 0x200;
inline constexpr int32_t linking = 0x400;
inline constexpr int32_t misc = 0x800;
inline constexpr int32_t openmp = 0x1000;
inline constexpr int32_t optimization = 0x2000;
inline constexpr int32_t output = 0x4000;
inline constexpr int32_t pgo = 0x8000;
inline constexpr int32_t preprocessor = 0x10000;
inline constexpr int32_t reports = 0x20000;
inline constexpr int32_t help = 0x40000;  // the help option and the list of categories
inline constexpr int32_t deprecated = 0x80000;
inline constexpr int32_t parallel = 0x800000;
inline constexpr int32_t header = 0x100000;       // printed first in the full listing
inline constexpr int32_t closing = 0x200000;      // printed last in the full listing
inline constexpr int32_t ipo_wrapper = 0x400000;  // the IPO linker wrapper's usage; never printed
inline constexpr int32_t none = 0;                // no category: never printed
inline constexpr int32_t all = -1;                // help_category for a -help without a category
}  // namespace help_cat

// One entry of the help table: the left column (the option form) and the
// right column (its description, already indented).
struct help_rec {
  int32_t catalog_msg_no;   // message number in set 1 of helpf.cat
  const char *mnemonic;     // symbolic name, never printed
  int32_t category;         // the one category bit of the entry
  const char *option_text;  // "" for titles and free text
  uint32_t features_required;
  uint32_t features_excluded;
  const char *text;  // the built-in text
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
