// Memory, strings, paths, lines and files: the small functions every part
// of the driver builds its words and names with. Strings are never freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/argvects.h"

// The string pool: chunks of 8192 bytes, carved front to back.
inline constexpr size_t POOL_CHUNK_SIZE = 8192;
extern char *savetab;    // next free byte of the current chunk
extern size_t saveleft;  // bytes left in it

// Set by the target layer: whether suffix comparisons respect case.
extern int case_sensitive_files_flag;
// Set by the target layer: whether output names get the requested extension.
extern int force_ext_on_output_names_flag;

// The internal error "out of memory"; ends the run with status 1. The
// diagnostics engine is given it at start-up for its own allocations.
[[noreturn]] void out_of_memory();
void *drv_malloc(size_t size);
char *drv_strdup(const char *text);
void drv_free(void *block);
char *pool_alloc(size_t n);  // n bytes from the string pool
char *concat(const char *a, const char *b);
char *concat_dir_and_name(const char *dir, const char *name);
int host_stricmp(const char *a, const char *b);
// Whether `text` begins with `prefix`, byte for byte.
inline bool begins_with(const char *text, const char *prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
int host_strnicmp(const char *a, const char *b, size_t n);

int is_full_path(const char *path);
char *dirname(const char *path);
char *drv_basename(char *path);
int has_no_suffix(const char *name);
int has_suffix(const char *name, const char *suffix);
int is_shared_object(const char *name);
char *make_name(const char *path, const char *ext, int keep_dir, int replace);
// Kinds of an output name: the values of the *_output_val option globals
// (what -o and its like were given) and the mode of make_output_name.
namespace output_kind {
inline constexpr int32_t none = 0;       // no name given
inline constexpr int32_t empty = 1;      // an empty name
inline constexpr int32_t file = 2;       // a file name
inline constexpr int32_t directory = 3;  // a name ending in a directory separator
}  // namespace output_kind
// The name an output option gave, by its kind: for output_kind::directory
// that directory followed by the source's base name with `ext` in place of
// its suffix; otherwise the given name, with `ext` added when it has none.
// `ext` counts only where the target forces extensions on output names.
char *make_output_name(const char *output, const char *source, const char *ext, int mode);
void convert_dir_separators(char *text);
int last_char_is_dir_separator(const char *text);
char *get_longest_name(const char *pattern);
// 1 when the path opens for reading; a FIFO is opened without waiting for a
// writer.
int file_exists(const char *path);
// True for a FIFO or a socket: a name that may never open, or never end.
bool is_fifo_or_socket(const char *path);

// Reads one whole line (any length) without its newline; returns the last
// character read: '\n', or EOF at end of file.
int readline(FILE *stream, std::string &line);
void writeline(FILE *stream, const char *text);
// The whole text of a file, NUL-terminated; null when it does not open or is
// a directory. A FIFO or a socket, never opened, and a file whose end cannot
// be sought, report msg::file_seek_error and end the run with status 1.
char *read_text_file(const char *path);

void add_nonspace_options(argvect &v, const char *text);
void add_nonspace_args(argvect &v, const char *text, int32_t kind);
void add_quoted_options(argvect &v, const char *text);
int obj_exists_in_vector(const argvect &v, const char *text);
