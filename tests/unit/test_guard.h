// The tests' hang guard: how long a wait for a sign may take before the
// test counts it as hung. Only a guard, so generous; the build's tests set
// it in TULVO_TEST_GUARD (seconds), longer under the sanitizers.
#pragma once

#include <chrono>
#include <cstdlib>

inline std::chrono::seconds test_guard() {
  const char *value = std::getenv("TULVO_TEST_GUARD");
  const long seconds = value == nullptr ? 0 : std::strtol(value, nullptr, 10);
  return std::chrono::seconds(seconds > 0 ? seconds : 120);
}
