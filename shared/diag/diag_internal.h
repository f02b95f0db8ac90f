// The engine's private state and the helpers its files share. Only the
// engine and its unit tests include this header.
#pragma once

#include <nl_types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The engine's own messages by mnemonic, worth their message numbers.
#define ENGINE_MSG(num, id, mn, sev, text) mn = num,
enum engine_msg : int32_t {
#include "diag/engine_msgs.def"
};
#undef ENGINE_MSG

// A control list looked up by message (diag_index_list): a report finds the
// items that name it, and the few that name many messages, without a scan.
struct diag_list_index {
  struct general_item {
    int32_t position;  // of the last item with this text
    const char *text;  // "all", a class word, a component or a group name
  };
  // By message number: 1 + the position of the last item naming the message
  // by id or mnemonic, 0 for none.
  std::vector<int32_t> last_naming;
  // One per distinct text, the last of each, in list order.
  std::vector<general_item> general;
  bool has_bad_entry;  // an enable/disable entry neither "E:" nor "D:"
};

// One control list: items in order, grown as needed, and its index (null
// until diag_index_list runs).
struct diag_list {
  char **item;
  int32_t count;
  int32_t capacity;
  const diag_list_index *index;
};

// Indexes a split list. An item of the enable/disable list is the text after
// its two-character prefix and names a message by its decimal value
// (diag_read_decimal); an item of the other lists does so only when it
// begins with a digit. Either names a message by its mnemonic.
void diag_index_list(diag_list &list, bool enable_disable);

// Whether an item of the list is exactly `word`, one of the general texts.
bool diag_list_holds(const diag_list &list, const char *word);

extern diag_list diag_error_args;
extern diag_list diag_warning_args;
extern diag_list diag_remark_args;
extern diag_list diag_enable_disable_args;

extern int diag_use_numbers_flag;  // 1 before start-up
extern int diag_verbose_flag;
extern int diag_output_file_append_flag;
extern int diag_use_message_catalog_flag;  // the catalogue was asked for
extern int use_diag_message_catalog;       // a catalogue is open and in use
extern nl_catd diag_message_catalog;
extern const char *diag_output_file_name;
extern const char *diag_prog_name;

// Above 0 while the engine verifies a text or reports one of its messages
// DIAG_bad_fillin to DIAG_bad_enable_disable_arg: the engine's own texts
// are then taken built-in, unverified, so that no report can recurse
// without end.
extern int diag_engine_depth;

// The number of component-0 messages, counted when the table is compiled.
extern const int32_t diag_edg_message_count;

// Replaces the list's items by those of `text`, cut at every "," that no
// "\" precedes (null or "" gives none).
void diag_split_list(diag_list &list, const char *text);

// atoi-style: leading blanks and a sign, digits up to the first non-digit,
// 0 without digits. Large values saturate instead of overflowing.
int64_t diag_read_decimal(const char *text);

// The diagnostics file (diag_file.cpp). Opened by DIAG_Init, when
// diag_output_file_name is set, as "w" or, with the append flag, as "a+"
// opens it; when it cannot be, DIAG_output_file_not_opened is reported and
// the reports go to standard error. An open that a signal breaks (the wait
// for a FIFO's reader) reports nothing: the caller acts on its signal.
void diag_open_output_file();
// The last step of every report: standard error is flushed while the
// reports go there, every open stream before start-up.
void diag_flush_reports();

// Memory for the engine's own lists and texts, never freed; when none is
// left the out-of-memory hook ends the run.
void *diag_malloc(size_t size);
char *diag_strdup(const char *text);

// A new copy of `text` with "\n", "\t" and "\r" decoded; null when out of memory.
char *diag_decode_escapes(const char *text);

// Whether a translated text may stand for the built-in text of a message of
// this component: the same fill-ins, in the same order, and, where the text
// is a printf format, the same conversions. Reports DIAG_bad_fillin and
// DIAG_bad_message_arg for fill-ins it does not know.
bool diag_verify_fillins(int32_t component, const char *builtin, const char *translated);

// The verbose text of a message (catalogue set 2, then set 1, then the
// built-in one), or null for none.
const char *diag_verbose_text(int32_t msg);

// Reports DIAG_diag_id_not_found for an out-of-range number and exits with
// status 1.
[[noreturn]] void diag_message_not_found(int32_t msg);
