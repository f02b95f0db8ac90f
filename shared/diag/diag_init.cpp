// Start-up and end of the engine, the control lists, the message catalogue
// file and the lookups between ids and mnemonics.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diag/diag.h"
#include "diag/diag_internal.h"
#include "env/env_vars.h"

namespace {

constexpr const char *catalogue_name = "diagsf.cat";
const nl_catd no_catalogue = reinterpret_cast<nl_catd>(-1);  // catopen's failure

diag_out_of_memory_hook out_of_memory = nullptr;
diag_output_failed_hook output_failed = nullptr;

bool poll_writable(int fd) {
  pollfd out{fd, POLLOUT, 0};
  poll(&out, 1, -1);
  return true;
}
diag_write_wait_hook write_wait = poll_writable;

[[noreturn]] void memory_exhausted() {
  if (out_of_memory != nullptr) out_of_memory();
  std::fputs("out of memory\n", stderr);
  std::exit(1);
}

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
    std::string cut(lang, std::strchr(lang, '.'));
    setenv(env_name(env_var::lang), cut.c_str(), 1);
    if (open_catalogue(catalogue_name)) return;
  }
  if (diag_prog_name) {
    const char *slash = std::strrchr(diag_prog_name, '/');
    std::string path = slash ? std::string(diag_prog_name, slash) : std::string(diag_prog_name);
    path += '/';
    path += catalogue_name;
    if (open_catalogue(path.c_str())) return;
  }
  DIAG_Message(DIAG_START_DISABLED | DIAG_SEV_WARNING, nullptr, -1, -1, nullptr,
               DIAG_not_open_catalog, catalogue_name);
}

void close_catalogue() {
  if (!use_diag_message_catalog) return;
  catclose(diag_message_catalog);
  use_diag_message_catalog = 0;
}

void open_output_file() {
  diag_fp = stderr;
  if (!diag_output_file_name) return;
  FILE *fp = std::fopen(diag_output_file_name, diag_output_file_append_flag ? "a+e" : "we");
  if (fp) {
    diag_fp = fp;
    // A reader that stalls must not stall the writer beyond what the
    // write-wait hook allows. The description is the engine's own.
    struct stat st;
    const int fd = fileno(fp);
    if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode))
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  } else
    DIAG_Message(DIAG_SEV_ERROR, nullptr, -1, -1, nullptr, DIAG_output_file_not_opened,
                 diag_output_file_name);
}

// Called once the stream is standard error, where the hook's report goes.
void tell_output_failed(int cause) {
  if (output_failed != nullptr) output_failed(diag_output_file_name, cause != 0 ? cause : EIO);
}

void give_up_output_file(FILE *file, int cause) {
  diag_fp = stderr;
  std::fclose(file);
  tell_output_failed(cause);
}

enum class write_end { whole, dropped, failed };

// The text goes straight to the descriptor, the stream's buffer being
// empty. A write that would wait, or that a signal broke, is no broken
// file: the hook decides whether to go on.
write_end write_whole(int fd, const char *text, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n > 0) {
      text += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!write_wait(fd)) return write_end::dropped;
      continue;
    }
    if (n == 0) errno = EIO;
    return write_end::failed;
  }
  return write_end::whole;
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

void DIAG_Set_Output_Failed(diag_output_failed_hook hook) { output_failed = hook; }

void DIAG_Set_Write_Wait(diag_write_wait_hook hook) {
  write_wait = hook != nullptr ? hook : poll_writable;
}

// Each text is flushed and checked as it is written: a full disk is found
// at the first text it refuses, which then goes to standard error whole
// (whatever part of it the file took stays there too).
void DIAG_Write_Text(const char *text, size_t size) {
  FILE *fp = diag_fp ? diag_fp : stderr;
  errno = 0;
  if (fp == stderr) {  // nowhere else to go
    std::fwrite(text, 1, size, fp);
    std::fflush(fp);
    return;
  }
  if (std::fflush(fp) == 0 && write_whole(fileno(fp), text, size) != write_end::failed) return;
  give_up_output_file(fp, errno);
  std::fwrite(text, 1, size, stderr);
  std::fflush(stderr);
}

void diag_split_list(diag_list &list, const char *text) {
  list.count = 0;
  if (!text || !*text) return;
  char *copy = diag_strdup(text);
  char *item = copy;
  for (char *p = copy; *p; ++p) {
    if (*p == ',' && (p == copy || p[-1] != '\\')) {
      *p = '\0';
      list_append(list, item);
      item = p + 1;
    }
  }
  if (*item) list_append(list, item);  // a final "," adds no empty item
}

int64_t diag_read_decimal(const char *text) {
  const char *p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (value < INT64_C(1000000000000)) value = 10 * value + (*p - '0');
  return negative ? -value : value;
}

void DIAG_Init() {
  DIAG_End();  // a second start-up replaces the first
  close_catalogue();
  diag_split_list(diag_enable_disable_args, diag_driver_enable_disable_string);
  diag_split_list(diag_error_args, diag_driver_error_string);
  diag_split_list(diag_warning_args, diag_driver_warning_string);
  diag_split_list(diag_remark_args, diag_driver_remark_string);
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
  open_output_file();
  if (diag_use_message_catalog_flag == 1) find_catalogue();
}

void DIAG_End() {
  FILE *fp = diag_fp;
  if (diag_fp) diag_fp = stderr;
  if (!fp || fp == stderr || !diag_output_file_name) return;
  // A file system that writes back late (NFS, a quota) may refuse the
  // reports only now.
  errno = 0;
  if (std::fclose(fp) != 0) tell_output_failed(errno);
}

int DIAG_Output_File_Open() { return diag_fp != nullptr && diag_fp != stderr ? 1 : 0; }

char *DIAG_Get_Numeric_Id(const char *mnemonic) {
  if (!mnemonic) return nullptr;
  for (const diag_rec &d : diags) {
    if (std::strcmp(d.mnemonic, mnemonic) != 0) continue;
    char id[16];
    std::snprintf(id, sizeof id, "%d", d.numeric_id);
    return diag_strdup(id);
  }
  return nullptr;
}

const char *DIAG_Get_Mnemonic_Id(const char *text) {
  if (!text) return nullptr;
  int64_t id = diag_read_decimal(text);
  for (const diag_rec &d : diags)
    if (d.numeric_id == id) return d.mnemonic;
  return nullptr;
}
