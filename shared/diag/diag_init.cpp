// Start-up of the engine, the control lists, the message catalogue file
// and the lookups between ids and mnemonics. The diagnostics file that
// start-up opens is diag_file.cpp's.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diag/diag.h"
#include "diag/diag_internal.h"
#include "env/env_vars.h"

namespace {

constexpr const char *catalogue_name = "diagsf.cat";
// Not constexpr, because a reinterpret_cast is not allowed in a constant expression.
const nl_catd no_catalogue = reinterpret_cast<nl_catd>(-1);  // catopen's failure

diag_out_of_memory_hook out_of_memory = nullptr;

// The hook must not return; if one does, the message and exit below still keep the noreturn
// promise that diag_malloc and diag_strdup rely on.
[[noreturn]] void memory_exhausted() {
  if (out_of_memory != nullptr) out_of_memory();
  std::fputs("out of memory\n", stderr);
  std::exit(1);
}

// Capacity goes 16, 32, 64 and so on, so appending stays cheap for long lists.
void list_append(diag_list &list, char *item) {
  if (list.count == list.capacity) {
    int32_t capacity = list.capacity ? 2 * list.capacity : 16;
    auto **grown = static_cast<char **>(diag_malloc(capacity * sizeof(char *)));
    if (list.count) std::memcpy(grown, list.item, list.count * sizeof(char *));
    list.item = grown;  // the old block is abandoned, as every block of the engine
    list.capacity = capacity;
  }
  list.item[list.count++] = item;
}

// A catalogue opened by catopen with flag 0: the locale comes from LANG.
bool open_catalogue(const char *name) {
  // The handle and the flag change only on success, so a failed attempt leaves the state as it was
  // for the next place to try.
  nl_catd catalogue = catopen(name, 0);
  if (catalogue == no_catalogue) return false;
  diag_message_catalog = catalogue;
  use_diag_message_catalog = 1;
  return true;
}

// The catalogue search: the system's lookup, again with LANG cut at its
// first "." (the cut value stays for the run and every child), then beside
// the driver.
void find_catalogue() {
  if (open_catalogue(catalogue_name)) return;
  const char *lang = env_value(env_var::lang);
  if (lang && std::strchr(lang, '.')) {
    // "en_US.UTF-8" becomes "en_US". The text is copied before setenv replaces the variable's
    // value.
    std::string cut(lang, std::strchr(lang, '.'));
    setenv(env_name(env_var::lang), cut.c_str(), 1);
    if (open_catalogue(catalogue_name)) return;
  }
  if (diag_prog_name) {
    // With "/opt/bin/cc" the path tried is "/opt/bin/diagsf.cat".
    const char *slash = std::strrchr(diag_prog_name, '/');
    std::string path = slash ? std::string(diag_prog_name, slash) : std::string(diag_prog_name);
    path += '/';
    path += catalogue_name;
    if (open_catalogue(path.c_str())) return;
  }
  // Starts disabled, so a missing catalogue goes unmentioned unless the enable/disable list turns
  // this message on.
  DIAG_Message(DIAG_START_DISABLED | DIAG_SEV_WARNING, nullptr, -1, -1, nullptr,
               DIAG_not_open_catalog, catalogue_name);
}

// The flag says whether the handle is valid: at a first start-up the handle is still null and must
// not reach catclose.
void close_catalogue() {
  if (!use_diag_message_catalog) return;
  catclose(diag_message_catalog);
  use_diag_message_catalog = 0;
}

}  // namespace

void *diag_malloc(size_t size) {
  void *block = std::malloc(size);
  if (block == nullptr) memory_exhausted();
  return block;
}

char *diag_strdup(const char *text) {
  char *copy = strdup(text);
  if (copy == nullptr) memory_exhausted();
  return copy;
}

void DIAG_Set_Out_Of_Memory(diag_out_of_memory_hook hook) { out_of_memory = hook; }

// Keeps the item block for reuse but does not touch the index, so diag_index_list has to run again
// afterwards. The items point into one private copy of the text, which must therefore stay
// allocated.
void diag_split_list(diag_list &list, const char *text) {
  list.count = 0;
  if (!text || !*text) return;
  char *copy = diag_strdup(text);
  char *item = copy;
  for (char *p = copy; *p; ++p) {
    // The text a\,b,c gives the items a\,b and c. The test for the first character keeps p[-1]
    // from reading before the copy.
    if (*p == ',' && (p == copy || p[-1] != '\\')) {
      *p = '\0';
      list_append(list, item);
      item = p + 1;
    }
  }
  // Only the end is treated this way: "a,,b" still yields an empty item in the middle.
  if (*item) list_append(list, item);  // a final "," adds no empty item
}

int64_t diag_read_decimal(const char *text) {
  const char *p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  // Once the value reaches 10^12, further digits are read but not added. The result thus stays
  // below 10^13, far from overflow yet beyond any 32-bit id.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (value < INT64_C(1000000000000)) value = 10 * value + (*p - '0');
  return negative ? -value : value;
}

// The order matters: opening the file or the catalogue can itself report, and that report needs
// the lists, their indexes and the flags in place.
void DIAG_Init() {
  // Comes before the file name is replaced, because a failing close passes the old name to the
  // output-failed hook.
  DIAG_End();  // a second start-up replaces the first
  close_catalogue();
  diag_split_list(diag_enable_disable_args, diag_driver_enable_disable_string);
  diag_split_list(diag_error_args, diag_driver_error_string);
  diag_split_list(diag_warning_args, diag_driver_warning_string);
  diag_split_list(diag_remark_args, diag_driver_remark_string);
  // Indexing follows splitting, since the index records positions in the finished lists.
  diag_index_list(diag_enable_disable_args, true);
  diag_index_list(diag_error_args, false);
  diag_index_list(diag_warning_args, false);
  diag_index_list(diag_remark_args, false);

  diag_use_numbers_flag = diag_driver_use_numbers_int;
  if (diag_driver_output_file_string)
    diag_output_file_name = diag_strdup(diag_driver_output_file_string);
  diag_output_file_append_flag = diag_driver_output_file_append_int;
  diag_use_message_catalog_flag = diag_driver_message_catalog_int;
  diag_verbose_flag = diag_driver_verbose_int;
  if (diag_driver_prog_name) diag_prog_name = diag_strdup(diag_driver_prog_name);

  diag_num_edg_messages = diag_edg_message_count;
  // Uses the name and append flag set above, and precedes the catalogue search so that a report
  // from the search goes to the chosen file.
  diag_open_output_file();
  if (diag_use_message_catalog_flag == 1) find_catalogue();
}

char *DIAG_Get_Numeric_Id(const char *mnemonic) {
  if (!mnemonic) return nullptr;
  for (const diag_rec &d : diags) {
    if (std::strcmp(d.mnemonic, mnemonic) != 0) continue;
    // The longest 32-bit value, "-2147483648", takes 12 bytes with its terminator.
    char id[16];
    std::snprintf(id, sizeof id, "%d", d.numeric_id);
    return diag_strdup(id);
  }
  return nullptr;
}

const char *DIAG_Get_Mnemonic_Id(const char *text) {
  if (!text) return nullptr;
  // Kept at 64 bits, so a huge number cannot wrap round to a real id. "12abc" looks up 12, and
  // text without digits looks up 0.
  int64_t id = diag_read_decimal(text);
  for (const diag_rec &d : diags)
    if (d.numeric_id == id) return d.mnemonic;
  return nullptr;
}
