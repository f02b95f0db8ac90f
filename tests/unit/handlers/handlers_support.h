// Running one option handler the way the reader does: find the entry by its
// name (and keyword, and handler where names are shared), call its handler
// with the argument text, and read back the globals and the messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "options/options_test_support.h"

// The first entry of that name and keyword whose handler is `handler` (any
// handler when null).
inline int32_t entry_index(const char *name, option_handler handler = nullptr,
                           const char *keyword = "") {
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    if (std::strcmp(e.name, name) == 0 && std::strcmp(e.arg_keyword, keyword) == 0 &&
        (handler == nullptr || e.handler == handler))
      return i;
  }
  ADD_FAILURE() << "no entry \"" << name << "\" \"" << keyword << "\"";
  return 0;
}

// Each test starts from the option reset of a Linux x86-64 run, with the
// messages going to standard error.
class HandlerTest : public testing::Test {
 protected:
  void SetUp() override { start_linux_run(); }

  // Runs the entry's handler on `arg` (null: no argument) and returns what
  // it printed on standard error.
  static std::string run(const char *name, const char *arg, option_handler handler = nullptr,
                         const char *keyword = "") {
    const int32_t i = entry_index(name, handler, keyword);
    testing::internal::CaptureStderr();
    const int32_t status = options[i].handler(arg, i);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << name;
    return printed;
  }

  static std::string regex_quote(const std::string &text) {
    std::string out;
    for (char c : text) {
      if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
      out += c;
    }
    return out;
  }

  // The handler's run must end the driver with status 1 and this message.
  static void run_exits(const char *name, const char *arg, const char *message,
                        option_handler handler = nullptr, const char *keyword = "") {
    const int32_t i = entry_index(name, handler, keyword);
    EXPECT_EXIT(options[i].handler(arg, i), testing::ExitedWithCode(1),
                "^tulvo: command line error: " + regex_quote(message) + "\n$")
        << name << " " << (arg ? arg : "(none)");
  }
};

inline std::string cmdline_warning(const char *id, const std::string &text) {
  return std::string("tulvo: command line warning #") + id + ": " + text + "\n";
}
