// Memory, strings, paths, lines and files: the small functions every part
// of the driver builds its words and names with. Strings are never freed.
// Every internal error named below ends the run with status 1.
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
// A new heap block, never freed; size 0 is an internal error, and exhausted
// memory is out_of_memory.
void *drv_malloc(size_t size);
// A copy of `text` in a drv_malloc block; a null text is an internal error.
char *drv_strdup(const char *text);
// Does nothing: the driver's blocks last the run, so nothing calls it.
void drv_free(void *block);
// n bytes from the string pool: carved from the current chunk, from a new one
// when they do not fit and n < 4096, else a block of their own.
char *pool_alloc(size_t n);
// A new pool string: a then b; a null argument counts as "".
char *concat(const char *a, const char *b);
// A new pool string: dir, one slash and name (a slash that dir ends with or
// name begins with is not doubled). A null argument is an internal error.
char *concat_dir_and_name(const char *dir, const char *name);
// Case-blind comparison: 0 when equal, 1 when a sorts after b, -1 when before
// (a shorter text before a longer). A null argument is an internal error.
int host_stricmp(const char *a, const char *b);
// Whether `text` begins with `prefix`, byte for byte.
inline bool begins_with(const char *text, const char *prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
// host_stricmp over at most n characters.
int host_strnicmp(const char *a, const char *b, size_t n);

// 1 when `path` begins with a slash; 0 for a null path. Nothing on this
// target calls it.
int is_full_path(const char *path);
// The directory part of `path`, a new pool string: without one trailing
// slash, cut at the last slash or backslash. A shared "" (never to be
// written) when there is neither; a null path is an internal error.
char *dirname(const char *path);
// Points into `path` just after the later of its last slash and its last
// backslash; with neither, just after its last colon (a drive: x.f of
// C:x.f); with none, at `path`. A trailing slash is first cut off in place.
// Null is an internal error.
char *drv_basename(char *path);
// 1 when the name after the last slash or backslash holds no ".", else 0.
int has_no_suffix(const char *name);
// 1 when the extension (after the file name's last ".") equals `suffix`, its
// leading "." ignored; case-blind unless case_sensitive_files_flag. 0 for a
// null argument.
int has_suffix(const char *name, const char *suffix);
// 1 for the suffix "so" or a ".so." with more after it (libm.so.6), else 0.
int is_shared_object(const char *name);
// A new drv_malloc string: `path`'s base name (the whole path with keep_dir)
// with `ext` in place of its extension; without `replace` a name keeps its
// own extension and gets `ext` only when it has none. `ext` carries its own
// "."; a leading "." of the base name is no extension.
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
// Turns every backslash of `text` into a slash, in place; null is an
// internal error.
void convert_dir_separators(char *text);
// Whether `c` is a slash or a backslash.
bool is_dir_separator(char c);
// 1 when `text` ends in a slash or a backslash; 0 for a null or empty text.
int last_char_is_dir_separator(const char *text);
// The longest existing path, a new pool string, matching `pattern`: its head
// up to the last slash before the first "*" is taken as it is, each later
// component as a shell pattern; of equal lengths the last found wins. Null
// when none matches, for a null pattern, and when that head is empty.
char *get_longest_name(const char *pattern);
// 1 when the path opens for reading; a FIFO is opened without waiting for a
// writer.
int file_exists(const char *path);
// 1 when `path` (trailing separators aside) names a directory, else 0.
int dir_exists(const char *path);
// True for a FIFO or a socket: a name that may never open, or never end.
bool is_fifo_or_socket(const char *path);
// True when the two names are one existing file (same device and inode).
bool is_same_file(const char *a, const char *b);

// Reads one whole line (any length) without its newline; returns the last
// character read: '\n', or EOF at end of file.
int readline(FILE *stream, std::string &line);
// Writes `text` and a newline; a null stream or text is an internal error.
void writeline(FILE *stream, const char *text);
// The whole text of a file, NUL-terminated; null when it does not open or is
// a directory. A FIFO or a socket, never opened, and a file whose end cannot
// be sought, report msg::file_seek_error, one whose size cannot be told
// msg::file_size_error; each ends the run with status 1.
char *read_text_file(const char *path);

// The word appenders: the words point into a copy of `text` that is never
// freed; a null or empty text adds nothing.
//
// Appends each word of `text` cut at blanks as MT_OPTION; runs of blanks give
// no word, and other white space belongs to a word.
void add_nonspace_options(argvect &v, const char *text);
// add_nonspace_options with `kind` for the words.
void add_nonspace_args(argvect &v, const char *text, int32_t kind);
// Appends the words of `text` as MT_OPTION, cut at blanks outside double
// quotes; the quotes are dropped, and a word left empty ("") adds nothing.
void add_quoted_options(argvect &v, const char *text);
// 1 when `v` holds an MT_OBJECT item equal to `text`, else 0.
int obj_exists_in_vector(const argvect &v, const char *text);
