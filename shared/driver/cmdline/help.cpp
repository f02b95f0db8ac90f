// The help option: its handler, which selects categories, and the listing
// of the help table by category, with texts from the help catalogue when
// one can be opened.
#include "driver/cmdline/help.h"

#include <nl_types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/optmatch.h"
#include "driver/options/handler_entry.h"
#include "driver/options/options.h"
#include "env/env_vars.h"

constexpr help_rec help[] = {
#define HELP(no, mnemonic, category, option, excluded, text)                                       \
  {no, #mnemonic, category, option, 0, excluded, text},
#include "driver/cmdline/help.def"
#undef HELP
};
const int32_t help_max = static_cast<int32_t>(std::size(help));

namespace {

// print_help selects the entries of a category by comparing with its one
// bit, so an entry of two bits would print in no listing.
constexpr bool one_category_each() {
  for (const help_rec &e : help)
    if ((e.category & (e.category - 1)) != 0) return false;
  return true;
}
static_assert(one_category_each(), "every help entry belongs to one category bit, or to none");

// The table reads as the listing prints: each category's entries stand
// together, so a row given another group's category is caught where it
// stands instead of printing under a title it does not belong to.
constexpr bool categories_stand_together() {
  for (size_t i = 1; i < std::size(help); ++i) {
    if (help[i].category == help[i - 1].category) continue;
    for (size_t j = 0; j + 1 < i; ++j)
      if (help[j].category == help[i].category) return false;
  }
  return true;
}
static_assert(categories_stand_together(), "the entries of each help category stand together");

}  // namespace

const char *help_driver_dir = nullptr;

namespace {

// The category words of -help: each prefix is compared over its own length,
// in this order, and the first that matches selects its category.
constexpr struct {
  const char *prefix;
  int32_t category;
} help_prefixes[] = {
    // clang-format off
    {"adv", help_cat::advanced},        {"cod", help_cat::codegen},
    {"compa", help_cat::compatibility}, {"compo", help_cat::component},
    {"da", help_cat::data},             {"de", help_cat::deprecated},
    {"di", help_cat::diagnostics},      {"fl", help_cat::floating_point},
    {"h", help_cat::help},              {"in", help_cat::inlining},
    {"ip", help_cat::ipo},              {"lan", help_cat::language},
    {"lin", help_cat::linking},         {"misc", help_cat::misc},
    {"open", help_cat::openmp},         {"para", help_cat::parallel},
    {"opt", help_cat::optimization},    {"out", help_cat::output},
    {"pgo", help_cat::pgo},             {"pre", help_cat::preprocessor},
    {"rep", help_cat::reports},
    // clang-format on
};

// The order the categories print in, whatever order they were asked in.
constexpr int32_t help_print_order[] = {
    help_cat::optimization, help_cat::codegen,    help_cat::ipo,
    help_cat::advanced,     help_cat::pgo,        help_cat::reports,
    help_cat::openmp,       help_cat::parallel,   help_cat::floating_point,
    help_cat::inlining,     help_cat::output,     help_cat::preprocessor,
    help_cat::component,    help_cat::language,   help_cat::diagnostics,
    help_cat::misc,         help_cat::data,       help_cat::compatibility,
    help_cat::linking,      help_cat::deprecated, help_cat::help,
};

// The two tables name the same categories, each once.
constexpr int32_t times_printed(int32_t category) {
  int32_t n = 0;
  for (int32_t c : help_print_order) n += c == category ? 1 : 0;
  return n;
}
constexpr int32_t times_selectable(int32_t category) {
  int32_t n = 0;
  for (const auto &p : help_prefixes) n += p.category == category ? 1 : 0;
  return n;
}
constexpr bool prefixes_match_print_order() {
  for (const auto &p : help_prefixes)
    if (times_printed(p.category) != 1 || times_selectable(p.category) != 1) return false;
  for (int32_t c : help_print_order)
    if (times_selectable(c) != 1) return false;
  return true;
}
static_assert(prefixes_match_print_order(),
              "each category a -help word selects prints once, and no other category prints");

constexpr const char *HELP_CATALOG = "helpf.cat";

nl_catd help_catd = reinterpret_cast<nl_catd>(-1);

bool catalog_is_open() { return help_catd != reinterpret_cast<nl_catd>(-1); }

// The catalogue through the system's lookup; then with LANG cut at its
// first "."; then in the driver's directory.
void open_help_catalog() {
  help_catd = catopen(HELP_CATALOG, 0);
  if (catalog_is_open()) return;
  if (const char *lang = env_value(env_var::lang)) {
    const std::string value(lang, strnlen(lang, 40));
    const size_t dot = value.find('.');
    if (dot != std::string::npos) {
      setenv(env_name(env_var::lang), value.substr(0, dot).c_str(), 1);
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
  OPT_phaselim_val = static_cast<int32_t>(set_new_phase_limit(phase::help));
  const char *word = or_empty(arg);
  for (const auto &p : help_prefixes) {
    if (std::strncmp(word, p.prefix, std::strlen(p.prefix)) == 0) {
      help_category |= p.category;
      return 0;
    }
  }
  help_category = help_cat::all;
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
  if (help_category == help_cat::all) print_help(help_cat::header);
  for (int32_t category : help_print_order)
    if ((help_category & category) != 0) print_help(category);
  if (help_category == help_cat::all) print_help(help_cat::closing);
  if (catalog_is_open()) {
    catclose(help_catd);
    help_catd = reinterpret_cast<nl_catd>(-1);
  }
}
