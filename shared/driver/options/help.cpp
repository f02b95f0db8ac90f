// The help option: its handler, which selects categories, and the listing
// of the help table by category, with texts from the help catalogue when
// one can be opened.
#include "driver/options/help.h"

#include <nl_types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/drvutils.h"
#include "driver/base/globals.h"
#include "driver/options/handler_entry.h"
#include "driver/pipeline/driver.h"
#include "driver/options/optmatch.h"
#include "driver/options/options.h"

const help_rec help[] = {
#define HELP(no, mnemonic, category, option, excluded, text) \
  {no, #mnemonic, category, option, 0, excluded, text},
#include "driver/options/help.def"
#undef HELP
};
const int32_t help_max = static_cast<int32_t>(std::size(help));
static_assert(std::size(help) == 331);

const char *help_driver_dir = nullptr;

namespace {

constexpr int32_t HELP_ALL = -1;
constexpr int32_t HELP_HEADER = 0x100000;
constexpr int32_t HELP_CLOSING = 0x200000;

// The category words of -help: each prefix is compared over its own length,
// in this order, and the first that matches selects its category.
constexpr struct {
  const char *prefix;
  int32_t category;
} help_prefixes[] = {
    {"adv", 0x1},      {"cod", 0x2},     {"compa", 0x4},  {"compo", 0x8},   {"da", 0x10},
    {"de", 0x80000},   {"di", 0x20},     {"fl", 0x40},    {"h", 0x40000},   {"in", 0x80},
    {"ip", 0x100},     {"lan", 0x200},   {"lin", 0x400},  {"misc", 0x800},  {"open", 0x1000},
    {"para", 0x800000}, {"opt", 0x2000}, {"out", 0x4000}, {"pgo", 0x8000},  {"pre", 0x10000},
    {"rep", 0x20000},
};

// The order the categories print in, whatever order they were asked in.
constexpr int32_t help_print_order[] = {
    0x2000, 0x2,    0x100,  0x1,   0x8000, 0x20000, 0x1000, 0x800000, 0x40,    0x80,    0x4000,
    0x10000, 0x8,   0x200,  0x20,  0x800,  0x10,    0x4,    0x400,    0x80000, 0x40000,
};

constexpr const char *HELP_CATALOG = "helpf.cat";

nl_catd help_catd = reinterpret_cast<nl_catd>(-1);

bool catalog_is_open() { return help_catd != reinterpret_cast<nl_catd>(-1); }

// The catalogue through the system's lookup; then with LANG cut at its
// first "."; then in the driver's directory.
void open_help_catalog() {
  help_catd = catopen(HELP_CATALOG, 0);
  if (catalog_is_open()) return;
  if (const char *lang = std::getenv("LANG")) {
    const std::string value(lang, strnlen(lang, 40));
    const size_t dot = value.find('.');
    if (dot != std::string::npos) {
      setenv("LANG", value.substr(0, dot).c_str(), 1);
      help_catd = catopen(HELP_CATALOG, 0);
      if (catalog_is_open()) return;
    }
  }
  if (help_driver_dir != nullptr) {
    help_catd = catopen(concat_dir_and_name(help_driver_dir, HELP_CATALOG), 0);
    if (catalog_is_open()) return;
  }
  warn(msg::help_not_open_catalog, HELP_CATALOG);
}

const char *entry_text(const help_rec &entry) {
  if (!catalog_is_open()) return entry.text;
  return catgets(help_catd, 1, entry.catalog_msg_no, entry.text);
}

size_t leading_blanks(const char *text) { return std::strspn(text, " "); }

}  // namespace

int32_t Read_Cmplr_Help(const char *arg, int32_t) {
  OPT_phaselim_val = static_cast<int32_t>(set_new_phase_limit(1));
  const char *word = or_empty(arg);
  for (const auto &p : help_prefixes) {
    if (std::strncmp(word, p.prefix, std::strlen(p.prefix)) == 0) {
      help_category |= p.category;
      return 0;
    }
  }
  help_category = HELP_ALL;
  return 0;
}

void print_help(int32_t category) {
  for (const help_rec &entry : help) {
    if (entry.category != category ||
        !features_allow(entry.features_required, entry.features_excluded))
      continue;
    const char *text = entry_text(entry);
    const size_t opt_len = std::strlen(entry.option_text);
    if (opt_len == 0) {
      std::fputs(text, stdout);
    } else {
      // A short option text shares the first line of its description.
      std::fputs(entry.option_text, stdout);
      if (leading_blanks(text) > opt_len + 1) {
        std::fputs(text + opt_len, stdout);
      } else {
        std::fputc('\n', stdout);
        std::fputs(text, stdout);
      }
    }
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

void output_help() {
  open_help_catalog();
  if (help_category == HELP_ALL) print_help(HELP_HEADER);
  for (int32_t category : help_print_order)
    if ((help_category & category) != 0) print_help(category);
  if (help_category == HELP_ALL) print_help(HELP_CLOSING);
  if (catalog_is_open()) {
    catclose(help_catd);
    help_catd = reinterpret_cast<nl_catd>(-1);
  }
}
