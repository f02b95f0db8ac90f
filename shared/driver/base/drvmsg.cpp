// The driver's message wrappers: each fixes a severity (and, for the
// command-line flavours, the warning-level gate) and hands the report to the
// diagnostics engine, or prints the bare text.
#include "driver/base/drvmsg.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diag/diag.h"

const char *prog_name = nullptr;
int32_t driver_warnings_level = 5;

namespace {

constexpr int32_t internal_error_text = msg::internal_error;

const char *my_prog_name = nullptr;
run_exit_hook exit_hook = nullptr;

// A copy of a text the driver keeps; never freed or written. Not drv_strdup:
// the out-of-memory error fetches its own text through here, and a failed
// copy would report out of memory again without end, so a text that cannot
// be copied is lent as it stands.
char *kept_copy(const char *text) {
  char *copy = strdup(text);
  return copy ? copy : const_cast<char *>(text);
}

void report(uint32_t severity, int32_t msg, va_list args) {
  DIAG_Message_Vargs(severity, clean_prog_name(), -1, -1, nullptr, msg, args);
}

// The gate compares unsigned: only levels 0 to 4 (warnings) or 0 to 3
// (remarks) hold a report back.
bool level_admits(uint32_t least) { return static_cast<uint32_t>(driver_warnings_level) >= least; }

// A message with no text is a defect of the driver, not of the user's input.
const char *text_of(int32_t msg) {
  const char *text = DIAG_Get_Message_String(msg);
  if (!text || !*diags[msg].text) fatal(site::text_missing);
  return text;
}

void print_text(FILE *fp, int32_t msg, va_list args) {
  std::vfprintf(fp, text_of(msg), args);
  std::fputc('\n', fp);
  std::fflush(fp);
}

}  // namespace

namespace unchecked {

void error(int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  report(DIAG_SEV_ERROR, msg, args);
  va_end(args);
}

void cmdline_error(int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  report(DIAG_SEV_CMDLINE_ERROR, msg, args);
  va_end(args);
  end_run(1);
}

void warn(int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  report(DIAG_SEV_WARNING, msg, args);
  va_end(args);
}

void cmdline_warn(int32_t msg, ...) {
  if (!level_admits(5)) return;
  va_list args;
  va_start(args, msg);
  report(DIAG_SEV_CMDLINE_WARNING, msg, args);
  va_end(args);
}

void remark(int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  report(DIAG_SEV_REMARK, msg, args);
  va_end(args);
}

void cmdline_remark(int32_t msg, ...) {
  if (!level_admits(4)) return;
  va_list args;
  va_start(args, msg);
  report(DIAG_SEV_CMDLINE_REMARK, msg, args);
  va_end(args);
}

void message(int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  print_text(stderr, msg, args);
  va_end(args);
}

void message_stdout(int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  print_text(stdout, msg, args);
  va_end(args);
}

void fatal(int32_t msg, ...) {
  // The exit may meet another defect; that one must not loop back here.
  static bool in_fatal = false;
  if (in_fatal) end_run(1);
  // Both texts are fetched before anything is written, so that a message
  // without text becomes a whole internal-error line of its own.
  const char *head = text_of(internal_error_text);
  const char *format = text_of(msg);
  in_fatal = true;
  if (prog_name) std::fprintf(stderr, "%s: ", prog_name);
  std::fprintf(stderr, "%s: ", head);
  va_list args;
  va_start(args, msg);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  end_run(1);
}

}  // namespace unchecked

const char *clean_prog_name() {
  if (!my_prog_name) {
    if (!prog_name) fatal(site::text_missing);
    my_prog_name = kept_copy(prog_name);
  }
  return my_prog_name;
}

void set_run_exit_hook(run_exit_hook hook) { exit_hook = hook; }

void end_run(int status) {
  if (exit_hook != nullptr) exit_hook(status);
  std::exit(status);
}

char *get_drv_text(msg::number m) { return kept_copy(text_of(m)); }

char *get_numeric_id(const char *mnemonic) { return DIAG_Get_Numeric_Id(mnemonic); }

char *get_mnemonic_id(const char *text) {
  const char *mnemonic = DIAG_Get_Mnemonic_Id(text);
  return mnemonic ? kept_copy(mnemonic) : nullptr;
}
