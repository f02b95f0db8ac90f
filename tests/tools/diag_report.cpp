// Test tool: starts the diagnostics engine from its options, as the
// command-line reader does, and makes reports through the driver's wrappers.
//
//   diag_report [setting...] report...
//
// Settings: -enable L, -error L, -warning L, -remark L (comma-joined lists),
// -file F, -append, -catalog, -no-ids, -verbose, -w (warning level 1),
// -prog PATH (the driver's directory and name, for the catalogue search).
// Any setting starts the engine; without one the wrappers run unstarted.
// A report is wrapper:msg[:arg...], wrapper one of error, cmdline_error,
// warn, cmdline_warn, remark, cmdline_remark, message, message_stdout,
// fatal, and msg a message's mnemonic or number; each arg fills the next
// conversion of the message's text. The word "lang" prints the value of LANG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "driver/base/drvmsg.h"

namespace {

using wrapper_fn = void (*)(int32_t, ...);

struct wrapper_rec {
  const char *name;
  wrapper_fn fn;
};

const wrapper_rec wrappers[] = {
    {"error", unchecked::error},     {"cmdline_error", unchecked::cmdline_error},
    {"warn", unchecked::warn},       {"cmdline_warn", unchecked::cmdline_warn},
    {"remark", unchecked::remark},   {"cmdline_remark", unchecked::cmdline_remark},
    {"message", unchecked::message}, {"message_stdout", unchecked::message_stdout},
    {"fatal", unchecked::fatal},
};

// One argument, typed as the conversion of the text that it fills.
struct arg {
  bool is_int;
  long number;
  const char *text;
};

std::vector<std::string> split_colons(const char *word) {
  std::vector<std::string> parts;
  std::string part;
  for (const char *p = word;; ++p) {
    if (*p == ':' || *p == '\0') {
      parts.push_back(part);
      part.clear();
      if (!*p) break;
    } else {
      part += *p;
    }
  }
  return parts;
}

std::vector<bool> int_conversions(const char *text) {
  std::vector<bool> ints;
  for (const char *p = text; *p; ++p) {
    if (*p != '%') continue;
    if (*++p == '%') continue;
    if (*p == '\0') break;
    ints.push_back(*p == 'd' || *p == 'c' || *p == 'x');
  }
  return ints;
}

// The message a report names: its mnemonic, or its number in digits; -1 for none.
int32_t message_named(const std::string &word) {
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
    return std::atoi(word.c_str());
  for (int32_t m = 0; m < diags_max; ++m)
    if (word == diags[m].mnemonic) return m;
  return -1;
}

constexpr size_t max_args = 6;

// Calls the wrapper with each argument in the type its conversion reads.
template <typename... T>
void call(wrapper_fn fn, int32_t msg, const std::vector<arg> &args, size_t i, T... done) {
  if constexpr (sizeof...(T) < max_args) {
    if (i < args.size()) {
      if (args[i].is_int)
        call(fn, msg, args, i + 1, done..., static_cast<int>(args[i].number));
      else
        call(fn, msg, args, i + 1, done..., args[i].text);
      return;
    }
  }
  fn(msg, done...);
}

int run_report(const char *word) {
  std::vector<std::string> parts = split_colons(word);
  wrapper_fn fn = nullptr;
  for (const wrapper_rec &w : wrappers)
    if (parts[0] == w.name) fn = w.fn;
  int32_t msg = parts.size() < 2 ? -1 : message_named(parts[1]);
  if (!fn || msg < 0) {
    std::fprintf(stderr, "diag_report: bad report '%s'\n", word);
    return 2;
  }
  std::vector<bool> ints = int_conversions(msg >= 0 && msg < diags_max ? diags[msg].text : "");
  std::vector<arg> args;
  for (size_t i = 2; i < parts.size(); ++i) {
    size_t k = i - 2;
    bool is_int = k < ints.size() && ints[k];
    args.push_back({is_int, std::strtol(parts[i].c_str(), nullptr, 0), parts[i].c_str()});
  }
  if (args.size() > max_args) {
    std::fprintf(stderr, "diag_report: too many arguments in '%s'\n", word);
    return 2;
  }
  call(fn, msg, args, 0);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  prog_name = "tulvo";
  bool start = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string opt = argv[i];
    const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
    start = true;
    if (opt == "-enable" && next)
      diag_driver_enable_disable_string = argv[++i];
    else if (opt == "-error" && next)
      diag_driver_error_string = argv[++i];
    else if (opt == "-warning" && next)
      diag_driver_warning_string = argv[++i];
    else if (opt == "-remark" && next)
      diag_driver_remark_string = argv[++i];
    else if (opt == "-file" && next)
      diag_driver_output_file_string = argv[++i];
    else if (opt == "-prog" && next)
      diag_driver_prog_name = argv[++i];
    else if (opt == "-append")
      diag_driver_output_file_append_int = 1;
    else if (opt == "-catalog")
      diag_driver_message_catalog_int = 1;
    else if (opt == "-no-ids")
      diag_driver_use_numbers_int = 0;
    else if (opt == "-verbose")
      diag_driver_verbose_int = 1;
    else if (opt == "-w")
      driver_warnings_level = 1;
    else {
      std::fprintf(stderr, "diag_report: unknown setting '%s'\n", argv[i]);
      return 2;
    }
  }
  if (start) DIAG_Init();
  int status = 0;
  for (; i < argc && status == 0; ++i) {
    if (std::strcmp(argv[i], "lang") == 0) {
      const char *lang = std::getenv("LANG");
      std::printf("LANG=%s\n", lang ? lang : "(unset)");
      std::fflush(stdout);
    } else {
      status = run_report(argv[i]);
    }
  }
  DIAG_End();
  return status;
}
