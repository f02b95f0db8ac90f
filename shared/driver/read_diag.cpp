/*
 * Turns the diagnostic options of the command line into settings in the option globals. A list
 * argument is cut at its commas, and its items take one of two routes. Severity lists move an item
 * into one of the error, warning and remark vectors and out of the other two, matching it by
 * number as well as by mnemonic. Enable and disable lists record every item in one shared vector,
 * told apart by an "E:" or "D:" prefix, and pick out the static verifier's items on the way.
 */
#include "driver/read_diag.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "driver/drvmsg.h"
#include "driver/drvutils.h"
#include "driver/handler_entry.h"
#include "driver/options.h"

uint8_t sv_error_flag;

namespace {

bool begins_with(const char *text, const char *prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool begins_with_digit(const char *text) {
  return std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

// The items of a handler's list argument.
argvect list_items(const char *arg) {
  argvect items;
  v_init(items);
  split_option_list(arg, items);
  return items;
}

void add_prefixed(argvect &v, const char *prefix, const char *item) {
  v_add_member(v, concat(prefix, item), 0);
}

// The static verifier's own messages, which "-diag-disable" also suppresses
// in its result file.
bool is_sv_message_number(const char *item) {
  if (!begins_with_digit(item)) return false;
  // The parse stops at the first character that is no digit, so "12050x" counts as 12050.
  const long n = std::strtol(item, nullptr, 10);
  return n >= 12000 && n <= 12999;
}

}  // namespace

// Appends to items without clearing it, so repeated options accumulate. The cutting writes
// terminators over the commas, which is why it works on a copy. With "a,b\,c" the items are "a"
// and "b\,c": an escaped comma does not separate, and its backslash stays in the item.
void split_option_list(const char *text, argvect &items) {
  if (text == nullptr) return;
  char *copy = drv_strdup(text);
  char *item = copy;
  for (char *p = copy; *p != '\0'; p++) {
    // The test for the first position keeps p[-1] from reading before the copy.
    if (*p == ',' && (p == copy || p[-1] != '\\')) {
      *p = '\0';
      v_add_member(items, item, 0);  // an empty item adds nothing
      item = p + 1;
    }
  }
  v_add_member(items, item, 0);
}

char *diag_other_form(const char *item) {
  return begins_with_digit(item) ? get_mnemonic_id(item) : get_numeric_id(item);
}

// The first spelling stored wins: an item already present under its number is not added again
// under its mnemonic.
void diag_add_id(argvect &v, const char *item, const char *other_form) {
  for (int32_t i = 0; i < v.cnt; i++) {
    if (item != nullptr && std::strcmp(v.items[i], item) == 0) return;
    if (other_form != nullptr && std::strcmp(v.items[i], other_form) == 0) return;
  }
  v_add_member(v, item, 0);
}

void diag_remove_id(argvect &v, const char *item) {
  if (item != nullptr) v_remove_member(v, item);
}

// The last option given for a diagnostic decides its severity, since both of its spellings are
// removed from the other two vectors.
void update_diag_vectors_3(argvect &primary, argvect &other1, argvect &other2, const char *list) {
  argvect items = list_items(list);
  for (int32_t i = 0; i < items.cnt; i++) {
    const char *item = items.items[i];
    const char *other = diag_other_form(item);
    diag_add_id(primary, item, other);
    diag_remove_id(other1, item);
    diag_remove_id(other1, other);
    diag_remove_id(other2, item);
    diag_remove_id(other2, other);
  }
  v_free(items);
}

int32_t Read_Diag_Control_Enable(const char *arg, int32_t) {
  argvect items = list_items(arg);
  for (int32_t i = 0; i < items.cnt; i++) {
    const char *item = items.items[i];
    if (begins_with(item, "sv")) {
      OPT_sv_launch_flag = 1;
      // A plain "sv" has its terminator at item[2] and leaves the level alone; "sv2" stores 2.
      if (item[2] >= '1' && item[2] <= '3') OPT_sv_level_val = item[2] - '0';
    }
    if (std::strcmp(item, "sv-include") == 0) OPT_sv_include_flag = 1;
    add_prefixed(OPT_diag_enable_disable_vector, "E:", item);
  }
  v_free(items);
  return 0;
}

int32_t Read_Diag_Control_Disable(const char *arg, int32_t) {
  argvect items = list_items(arg);
  for (int32_t i = 0; i < items.cnt; i++) {
    const char *item = items.items[i];
    if (begins_with(item, "sv")) {
      OPT_sv_launch_flag = 0;
    } else if (std::strcmp(item, "warn") == 0) {
      sv_error_flag = 1;
    } else if (is_sv_message_number(item)) {
      OPT_sv_diags_ctrl_flag = 1;
      v_add_member(OPT_sv_diags_ctrl_vector, item, 0);
    }
    // Runs for every item, whichever branch it took: "12050" lands in the verifier's vector and
    // here as "D:12050".
    add_prefixed(OPT_diag_enable_disable_vector, "D:", item);
  }
  v_free(items);
  return 0;
}

int32_t Read_Diag_Control_Error(const char *arg, int32_t) {
  update_diag_vectors_3(OPT_diag_error_vector, OPT_diag_warning_vector, OPT_diag_remark_vector, arg);
  return 0;
}

int32_t Read_Diag_Control_Warning(const char *arg, int32_t) {
  update_diag_vectors_3(OPT_diag_warning_vector, OPT_diag_error_vector, OPT_diag_remark_vector, arg);
  return 0;
}

int32_t Read_Diag_Control_Remark(const char *arg, int32_t) {
  update_diag_vectors_3(OPT_diag_remark_vector, OPT_diag_error_vector, OPT_diag_warning_vector, arg);
  return 0;
}

// "-diag-once" and "-diag-always": accepted; nothing in the run depends on them.
int32_t Read_Diag_Control(const char *, int32_t) { return 0; }

int32_t Read_Diag_File(const char *arg, int32_t index) {
  const char *name = entry_name(index);
  const char *a = arg != nullptr ? arg : "";
  if (OPT_diag_file_name != nullptr)
    cmdline_warn(5195, "-", name, OPT_diag_file_name, "-", name, a);
  if (a[0] == '\0') {
    OPT_diag_file_name = nullptr;
    OPT_diag_file_val = 1;
    return 0;
  }
  char *copy = drv_strdup(a);
  convert_dir_separators(copy);
  OPT_diag_file_name = copy;
  // The value records the form of the request: 1 without a name, 2 for a file name, 3 for a
  // directory. It is tested after the separators are converted.
  OPT_diag_file_val = last_char_is_dir_separator(copy) ? 3 : 2;
  return 0;
}

int32_t Read_Diag_Suppress_Sys(const char *, int32_t) { return 0; }

int32_t Read_Sv_Diags_Ctrl(const char *arg, int32_t) {
  OPT_sv_diags_ctrl_flag = 1;
  split_option_list(arg, OPT_sv_diags_ctrl_vector);
  return 0;
}
