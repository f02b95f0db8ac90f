// Fuzzing the option matcher over the whole table: the input is an option
// word's text (without its "-") and, after a NUL byte, the word after it;
// an input that begins with byte 1 has the text written after the name of
// the table entry its next two bytes choose, so that every entry is reached
// from any corpus. What the matcher reports
// must hold together: a chosen entry lies in the table, only an entry that
// took the next word advances past it, and a failed match gives no value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/cmdline/optmatch.h"
#include "driver/options/options.h"
#include "driver/target/target_cfg.h"
#include "fuzz_support.h"

namespace {

// The option text and the next word (absent without a NUL byte).
struct words {
  std::string text;
  std::string next;
  bool has_next = false;
};

words split_input(const uint8_t *data, size_t size) {
  words w;
  std::string input(reinterpret_cast<const char *>(data), size);
  std::string prefix;
  if (input.size() >= 3 && input[0] == '\x01') {
    const unsigned chosen =
        static_cast<unsigned char>(input[1]) << 8 | static_cast<unsigned char>(input[2]);
    prefix = options[1 + chosen % static_cast<unsigned>(options_max - 2)].name;
    input.erase(0, 3);
  }
  const size_t nul = input.find('\0');
  w.text = prefix + input.substr(0, nul);
  if (nul != std::string::npos) {
    w.has_next = true;
    w.next = input.substr(nul + 1);
    w.next.resize(std::strlen(w.next.c_str()));
  }
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const in_fuzz_dir here;
  static const bool started = [] {
    start_fuzz_messages();
    init_target(2);
    init_options();
    return true;
  }();
  (void)started;
  const words input = split_input(data, size);
  run_leak_checked([&] {
    words w = input;
    // The matcher may rewrite the text in place, or point it elsewhere.
    char *text = w.text.data();
    int32_t index = -1;
    const char *value = nullptr;
    int32_t word_index = 7;
    option_handler handler = find_option_handler(text, w.has_next ? w.next.c_str() : nullptr,
                                                 &index, &value, &word_index);
    if (handler == nullptr || index < 0 || index >= options_max - 1) std::abort();
    if (word_index != 7 && (word_index != 8 || !w.has_next)) std::abort();
    if (index == 0 && value != nullptr) std::abort();
    if (index != 0 && handler != options[index].handler) std::abort();
  });
  return 0;
}
