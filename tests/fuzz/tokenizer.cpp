// Fuzzing the response-file tokenizer: any text is split into words, and
// "@" words may name the fixed files of the private directory, one of which
// names itself; a text that names a path ("/") is passed over, so that no
// file outside that directory is read. Every word the split gives is non-empty and holds no line
// break.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/argvects.h"
#include "driver/cmdline/cmdline.h"
#include "fuzz_support.h"

namespace {

void put_fixed_files() {
  put_file("words", "-c \"a b.f90\" # comment\n-o\tout\r\n");
  put_file("self", "-g @self\n");
  put_file("binary", std::string("\x01\x02\x00x", 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const in_fuzz_dir here;
  static const bool started = [] {
    put_fixed_files();
    return true;
  }();
  (void)started;
  const std::string input(reinterpret_cast<const char *>(data), size);
  if (input.find('/') != std::string::npos) return -1;
  run_leak_checked([&] {
    start_fuzz_messages();
    start_argument_text_count();
    std::string text = input;
    argvect list;
    v_init(list);
    expand_buf(text.data(), list, 0);
    for (int32_t i = 0; i < list.cnt; i++) {
      const char *word = list.items[i];
      if (word[0] == '\0' || std::strchr(word, '\n') != nullptr) std::abort();
    }
    v_free(list);
  });
  return 0;
}
