// Emission: one report becomes at most one diagnostic line. The report's
// severity word, then the error, warning and remark lists, fix the severity;
// the enable/disable list decides whether the line is written.
#include <cstdlib>
#include <cstring>
#include <string>

#include "diag/diag.h"
#include "diag/diag_internal.h"

namespace {

// While DIAG_bad_enable_disable_arg is being reported, its own enable
// decision meets the same improper entry; it is then not reported again.
bool reporting_bad_entry = false;

// Written lines the error list moved into the error class.
int32_t promoted_errors = 0;

bool is_cmdline_flavour(int32_t s) { return s == 3 || s == 7 || s == 9; }
bool is_error_class(int32_t s) { return s >= 1 && s <= 5; }
bool prints_without_id(int32_t s) { return s >= 2 && s <= 5; }

// A severity class: the word that names it in the lists, the list that moves
// messages into it and the severities a move gives.
struct severity_class {
  const char *word;
  const diag_list *list;
  int32_t severity;
  int32_t cmdline_severity;
};

// In the order the lists are tried.
constexpr severity_class severity_classes[] = {
    {"error", &diag_error_args, DIAG_SEV_ERROR, DIAG_SEV_CMDLINE_ERROR},
    {"warn", &diag_warning_args, DIAG_SEV_WARNING, DIAG_SEV_CMDLINE_WARNING},
    {"remark", &diag_remark_args, DIAG_SEV_REMARK, DIAG_SEV_CMDLINE_REMARK},
};

// 1 to 5 error, 6 and 7 warning, 8 and 9 remark; a text is of no class.
const severity_class *class_of(int32_t s) {
  if (is_error_class(s)) return &severity_classes[0];
  if (s == 6 || s == 7) return &severity_classes[1];
  if (s == 8 || s == 9) return &severity_classes[2];
  return nullptr;
}

// An item names the message by mnemonic, by id (its leading digits), or is "all".
bool list_matches(const diag_list &list, int32_t msg) {
  if (list.index == nullptr) return false;
  return list.index->last_naming[msg] != 0 || diag_list_holds(list, "all");
}

// A class word in a list moves the messages of another class into it (a
// class's own word moves nothing); an item that names the message moves it
// whatever its class.
bool list_applies(const severity_class &into, int32_t s, int32_t msg) {
  const severity_class *from = class_of(s);
  return (from != nullptr && from != &into && diag_list_holds(*into.list, from->word)) ||
         list_matches(*into.list, msg);
}

int32_t promote_severity(int32_t s, int32_t msg) {
  for (const severity_class &c : severity_classes)
    if (list_applies(c, s, msg)) return is_cmdline_flavour(s) ? c.cmdline_severity : c.severity;
  return s;
}

// The class words of the enable/disable list: a message counts in a class
// when its final severity is of that class or that class's list would take it.
bool counts_in(const severity_class &c, int32_t s, int32_t msg) {
  return class_of(s) == &c || list_applies(c, s, msg);
}

bool names_group_of(const char *item, const diag_rec &d) {
  for (int32_t g = 1; g < diag_group_num; ++g)
    if (std::strcmp(item, diag_group_name[g]) == 0 && (d.group_bits & diag_group_val[g]) != 0)
      return true;
  return false;
}

// Whether an item that names many messages at once takes this one.
bool general_item_applies(const char *item, int32_t s, const diag_rec &d, int32_t msg) {
  for (const severity_class &c : severity_classes)
    if (std::strcmp(item, c.word) == 0 && counts_in(c, s, msg)) return true;
  return std::strcmp(item, "all") == 0 ||
         std::strcmp(item, diag_component_name[d.component]) == 0 || names_group_of(item, d);
}

void report_bad_entry() {
  reporting_bad_entry = true;
  DIAG_Message(DIAG_SEV_ERROR, nullptr, -1, -1, nullptr, DIAG_bad_enable_disable_arg);
  reporting_bad_entry = false;
}

// Each entry that names the message sets the decision, so the last one
// decides: the last entry naming it by id or mnemonic, unless a later (or the
// same) entry names it with many others. An improper entry (neither "E:" nor
// "D:") disables what it names.
bool is_enabled(int32_t s, const diag_rec &d, int32_t msg, bool start) {
  if (d.component == DIAG_COMP_EDGCPFE) return false;
  const diag_list &list = diag_enable_disable_args;
  if (list.index == nullptr) return start;
  if (list.index->has_bad_entry && !reporting_bad_entry) report_bad_entry();
  const int32_t named = list.index->last_naming[msg];  // 1 + its position
  const auto &general = list.index->general;
  for (auto g = general.rbegin(); g != general.rend() && g->position + 1 >= named; ++g)
    if (general_item_applies(g->text, s, d, msg))
      return std::strncmp(list.item[g->position], "E:", 2) == 0;
  if (named == 0) return start;
  // A message printed without an id cannot be disabled by naming it.
  return std::strncmp(list.item[named - 1], "E:", 2) == 0 || prints_without_id(s);
}

// The name, severity and id pieces are written with every "%" doubled.
void append_doubling_percent(std::string &line, const char *text) {
  for (const char *p = text; *p; ++p) {
    if (*p == '%') line += '%';
    line += *p;
  }
}

void append_formatted(std::string &line, const char *format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  int n = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (n <= 0) return;
  size_t at = line.size();
  line.resize(at + static_cast<size_t>(n) + 1);
  std::vsnprintf(line.data() + at, static_cast<size_t>(n) + 1, format, args);
  line.resize(at + static_cast<size_t>(n));
}

// The line is assembled first and written at once, so that a line on an
// unbuffered standard error is one write, and a line the diagnostic file
// refuses goes to standard error whole.
void write_line(int32_t s, const diag_rec &d, const char *name, int32_t line_number,
                diag_formatter formatter, int32_t msg, va_list args, va_list verbose_args) {
  std::string line;
  if (name) {
    append_doubling_percent(line, name);
    if (line_number > 0) {  // digits: no "%" to double
      line += '(';
      line += std::to_string(line_number);
      line += ')';
    }
    line += ": ";
  }
  append_doubling_percent(line, diag_severity_name[s]);
  if (!prints_without_id(s)) {
    line += ' ';
    if (diag_use_numbers_flag) {
      line += '#';
      line += std::to_string(d.numeric_id);
    } else {
      append_doubling_percent(line, d.mnemonic);
    }
  }
  line += ": ";
  if (formatter) {
    const char *result = formatter(d.text, args);
    append_doubling_percent(line, result ? result : "");
  } else {
    append_formatted(line, d.text, args);
  }
  line += '\n';
  if (diag_verbose_flag) {
    if (const char *verbose = diag_verbose_text(msg)) append_formatted(line, verbose, verbose_args);
  }
  DIAG_Write_Text(line.data(), line.size());
}

}  // namespace

[[noreturn]] void diag_message_not_found(int32_t msg) {
  DIAG_Message(DIAG_SEV_ERROR, nullptr, -1, -1, nullptr, DIAG_diag_id_not_found, msg);
  std::exit(1);
}

// The column is accepted for the other users of the engine and not printed.
void DIAG_Message_Vargs(uint32_t severity_word, const char *name, int32_t line,
                        [[maybe_unused]] int32_t column, diag_formatter formatter, int32_t msg,
                        va_list args) {
  if (msg < 0 || msg >= diags_max) diag_message_not_found(msg);

  // These engine messages take their texts unverified (see diag_engine_depth).
  bool engine_report = msg >= DIAG_bad_fillin && msg <= DIAG_bad_enable_disable_arg;
  diag_engine_depth += engine_report;
  diag_rec d = diags[msg];
  d.text = DIAG_Get_Message_String(msg);

  bool start = d.default_enabled != 0;
  if (severity_word & DIAG_FORCE_ENABLE)
    start = true;
  else if (severity_word & DIAG_START_DISABLED)
    start = false;
  uint32_t severity = severity_word & DIAG_SEVERITY_MASK;
  if (severity != 0 && severity < static_cast<uint32_t>(diag_severity_num))
    d.severity = static_cast<int32_t>(severity);

  int32_t s = promote_severity(d.severity, msg);
  if (is_enabled(s, d, msg, start)) {
    va_list verbose_args;
    va_copy(verbose_args, args);
    write_line(s, d, name, line, formatter, msg, args, verbose_args);
    va_end(verbose_args);
    if (is_error_class(s) && !is_error_class(d.severity)) ++promoted_errors;
  }
  diag_engine_depth -= engine_report;
  diag_flush_reports();
}

int32_t DIAG_Promoted_Error_Count() { return promoted_errors; }

void DIAG_Message(uint32_t severity_word, const char *name, int32_t line, int32_t column,
                  diag_formatter formatter, int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  DIAG_Message_Vargs(severity_word, name, line, column, formatter, msg, args);
  va_end(args);
}
