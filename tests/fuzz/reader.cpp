// Fuzzing the command-line reader as main runs it, prescan first: the input
// is sections cut at lines "%%": the command-line words, one a line; then
// the options file; then the response files "a", "b" and "c"; then the
// configuration "q" that "-Qcfg q" names. Files name each other freely, so
// that nesting and its bound are reached. Passed over are an input that
// names a path ("/"), so that nothing outside the private directory is read
// or written (the diagnostic file an option names included), and one with
// more than max_file_words "@" bytes: files that name each other many times
// multiply into the bound on expanded text, whose cost (tens of millions of
// words, seconds) is the bound's by design, not a fault to find here.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "driver/cmdline/prescan.h"
#include "driver/options/options.h"
#include "driver/target/target_cfg.h"
#include "fuzz_support.h"

namespace {

constexpr long max_file_words = 20;

const char *const section_files[] = {"bin/tulvo.cfg", "a", "b", "c", "test_cfgs/q"};

std::vector<std::string> split(const std::string &text, const std::string &cut) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(cut, from);
    parts.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + cut.size();
  }
}

// The start of a run: the driver in the private directory's bin/, no
// options file named by the environment, and every global reset.
void start_run() {
  static const std::string bin = fuzz_dir() + "/bin";
  start_fuzz_messages();
  unsetenv("TULVOCFG");
  setenv("TEST_CONFIG_DIR", (fuzz_dir() + "/test_cfgs").c_str(), 1);
  driver_dir_name = bin.c_str();
  free_global_vectors();
  init_globals();
  init_target(2);
  init_options();
}

// What a reading gave: its status, the options as recorded for the compiler
// proper, and the inputs as filed.
std::string outcome(int status) {
  std::string text = std::to_string(status) + "|" +
                     (be_glob_options_string != nullptr ? be_glob_options_string : "") + "|" +
                     std::to_string(number_of_files);
  for (const argvect *v : {&sourcev, &objlibuv, &linkuv})
    for (int32_t i = 0; i < v->cnt; i++) text += std::string("|") + v->items[i];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const in_fuzz_dir here;
  static const bool started = [] {
    std::filesystem::create_directories(fuzz_dir() + "/bin");
    std::filesystem::create_directories(fuzz_dir() + "/test_cfgs");
    return true;
  }();
  (void)started;
  const std::string input(reinterpret_cast<const char *>(data), size);
  if (input.find('/') != std::string::npos) return -1;
  if (std::count(input.begin(), input.end(), '@') > max_file_words) return -1;
  std::vector<std::string> sections = split(input, "\n%%\n");
  for (size_t i = 0; i < std::size(section_files); i++) {
    const std::string path = fuzz_dir() + "/" + section_files[i];
    if (i + 1 < sections.size())
      put_file(section_files[i], sections[i + 1]);
    else
      std::filesystem::remove(path);
  }
  // A run that does not end runs twice; both must read the words alike, or
  // some state outlives the reset.
  std::vector<std::string> outcomes;
  run_leak_checked([&] {
    // The globals borrow the words until the next run's reset.
    start_run();
    static std::vector<std::string> words;
    static std::vector<char *> argv;
    words = split(sections[0], "\n");
    words.insert(words.begin(), "tulvo");
    argv.clear();
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    prescan_all_options(static_cast<int>(words.size()), argv.data());
    const int status = read_command_line(static_cast<int>(words.size()), argv.data());
    outcomes.push_back(outcome(status));
  });
  if (outcomes.size() == 2 && outcomes[0] != outcomes[1]) std::abort();
  return 0;
}
