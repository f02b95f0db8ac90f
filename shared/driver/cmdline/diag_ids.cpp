// The list steps behind the diagnostic-control options: a message goes into
// one list, once, in the form it was named, and out of the other two in
// either form. Its callers are handlers/read_diag.cpp and the prescan; the
// other form comes from the message catalogue through drvmsg.

#include "driver/cmdline/diag_ids.h"

#include <cctype>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/options/optargs.h"

namespace {

bool begins_with_digit(const char *text) {
  return std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

}  // namespace

char *diag_other_form(const char *item) {
  return begins_with_digit(item) ? get_mnemonic_id(item) : get_numeric_id(item);
}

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

void update_diag_vectors_3(argvect &primary, argvect &other1, argvect &other2, const char *list) {
  optargs_for_each_item(list, [&](const char *item) {
    const char *other = diag_other_form(item);
    diag_add_id(primary, item, other);
    diag_remove_id(other1, item);
    diag_remove_id(other1, other);
    diag_remove_id(other2, item);
    diag_remove_id(other2, other);
  });
}
