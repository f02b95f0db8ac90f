// The signals that end a run and how each ends it, one row a signal
// (ending_signals.def). The driver routes them to its recorder and ends by
// them as their rows say; the stand-ins pass the same signals on to their
// helpers.
#pragma once

#include <array>
#include <csignal>
#include <cstddef>

// How a run that a signal ends comes to its end.
enum class signal_end {
  by_status,  // exit with the signal's number as the status
  by_signal,  // the signal raised again at its default action
};

struct ending_signal {
  int signal;
  signal_end end;
};

inline constexpr ending_signal kEndingSignalRows[] = {
#define ENDING_SIGNAL(sig, how) {sig, signal_end::how},
#include "util/ending_signals.def"
#undef ENDING_SIGNAL
};

namespace ending_signals_detail {

constexpr auto numbers() {
  std::array<int, std::size(kEndingSignalRows)> found{};
  for (size_t i = 0; i < found.size(); i++) found[i] = kEndingSignalRows[i].signal;
  return found;
}

constexpr bool each_once() {
  for (size_t i = 0; i < std::size(kEndingSignalRows); i++)
    for (size_t j = 0; j < i; j++)
      if (kEndingSignalRows[i].signal == kEndingSignalRows[j].signal) return false;
  return true;
}

}  // namespace ending_signals_detail

static_assert(ending_signals_detail::each_once(),
              "a signal stands in two rows of ending_signals.def: a signal ends a run one way");

// The signals alone, in the rows' order.
inline constexpr auto kEndingSignals = ending_signals_detail::numbers();

// Whether `sig` has a row.
constexpr bool is_ending_signal(int sig) {
  for (const ending_signal &row : kEndingSignalRows)
    if (row.signal == sig) return true;
  return false;
}

// How signal `sig` ends a run; by_status for a signal without a row.
constexpr signal_end ending_of(int sig) {
  for (const ending_signal &row : kEndingSignalRows)
    if (row.signal == sig) return row.end;
  return signal_end::by_status;
}
