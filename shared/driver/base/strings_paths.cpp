// The bodies of the driver's small helpers: the pool that strings are copied
// into, path and suffix tests, output-name making, line and file reading,
// and option text split into words. Their contracts, with the internal
// errors that end the run, are in strings_paths.h.

#include "driver/base/strings_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/base/drvmsg.h"

// Builds the strings, names and word lists of the driver and reads its files. Short strings are
// carved from one shared chunk that savetab and saveleft describe, while drv_malloc gives a block
// of its own; drv_free releases neither, so a returned pointer stays usable for the whole run. The
// suffix tests go through extension_dot and last_dir_separator, so a dot in a directory name is
// not taken for a suffix. A broken contract ends in fatal at a named site, whereas a path that
// does not open comes back as null or 0.
char *savetab = nullptr;
// Zero here makes the first request of one byte or more fail the room test in pool_alloc, which
// then makes the first chunk.
size_t saveleft = 0;
int case_sensitive_files_flag = 1;
int force_ext_on_output_names_flag = 0;

namespace {

// Returns only for a non-null argument, because fatal ends the run; callers use the pointer
// straight afterwards.
void require(const void *arg, error_site where) {
  if (arg == nullptr) fatal(where);
}

// The later of the last slash and the last backslash, or null.
const char *last_dir_separator(const char *path) {
  const char *slash = std::strrchr(path, '/');
  const char *backslash = std::strrchr(path, '\\');
  return slash > backslash ? slash : backslash;
}

// The last "." of the file-name part, or null.
const char *extension_dot(const char *name) {
  // "a.d/file" has its last dot before the separator and so has no suffix. A leading dot does
  // count here: ".rc" has the suffix "rc", while make_name treats such a name as having none.
  const char *dot = std::strrchr(name, '.');
  const char *sep = last_dir_separator(name);
  if (dot == nullptr || (sep != nullptr && dot < sep)) return nullptr;
  return dot;
}

// `len` leaves out the terminator, and `text` need not end there, so a part of a longer string can
// be copied.
char *pool_copy(const char *text, size_t len) {
  char *s = pool_alloc(len + 1);
  std::memcpy(s, text, len);
  s[len] = '\0';
  return s;
}

}  // namespace

bool is_dir_separator(char c) { return c == '/' || c == '\\'; }

// The allocators end here instead of returning null, which is why their callers do not test the
// result.
void out_of_memory() { fatal(site::memory_exhausted, get_drv_text(msg::driver_out_of_memory)); }

void *drv_malloc(size_t size) {
  // malloc may answer a zero size with null, which would be reported as exhausted memory. The
  // callers here add one byte for the terminator and so never ask for zero.
  if (size == 0) fatal(site::empty_allocation);
  void *block = std::malloc(size);
  if (block == nullptr) out_of_memory();
  return block;
}

char *drv_strdup(const char *text) {
  require(text, site::text_missing);
  size_t n = std::strlen(text) + 1;
  char *copy = static_cast<char *>(drv_malloc(n));
  std::memcpy(copy, text, n);
  return copy;
}

// A string may lie in the middle of a pool chunk, where free could not take its address.
void drv_free(void *) {}

char *pool_alloc(size_t n) {
  // The bytes are neither cleared nor aligned, so this suits character data only.
  if (n <= saveleft) {
    char *s = savetab;
    savetab += n;
    saveleft -= n;
    return s;
  }
  // Up to 4095 bytes (2 * 4095 = 8190) start a new chunk, and the rest of the old one, shorter
  // than n, is given up. From 4096 bytes on, the request gets its own block below.
  if (2 * n < POOL_CHUNK_SIZE) {
    char *chunk = static_cast<char *>(std::malloc(POOL_CHUNK_SIZE));
    if (chunk == nullptr) out_of_memory();
    savetab = chunk + n;
    saveleft = POOL_CHUNK_SIZE - n;
    return chunk;
  }
  // A large string gets a block of its own; the chunk stays in use.
  char *block = static_cast<char *>(std::malloc(n));
  if (block == nullptr) out_of_memory();
  return block;
}

// A null operand counts as empty. The result is a new string even when one side is empty, so
// writing to it leaves the operands alone.
char *concat(const char *a, const char *b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  size_t la = std::strlen(a), lb = std::strlen(b);
  char *s = pool_alloc(la + lb + 1);
  std::memcpy(s, a, la);
  std::memcpy(s + la, b, lb + 1);
  return s;
}

char *concat_dir_and_name(const char *dir, const char *name) {
  if (dir == nullptr || name == nullptr) fatal(site::dir_or_name_missing);
  // One slash is dropped from the name and one is supplied only if the directory lacks it: "lib/"
  // with "/x.o" and "lib" with "x.o" both give "lib/x.o".
  if (name[0] == '/') name++;
  size_t ld = std::strlen(dir);
  if (ld > 0 && dir[ld - 1] == '/') return concat(dir, name);
  size_t ln = std::strlen(name);
  char *s = pool_alloc(ld + 1 + ln + 1);
  std::memcpy(s, dir, ld);
  s[ld] = '/';
  std::memcpy(s + ld + 1, name, ln + 1);
  return s;
}

int host_strnicmp(const char *a, const char *b, size_t n) {
  if (a == nullptr || b == nullptr) fatal(site::strnicmp_operand_missing);
  for (size_t i = 0; i < n; i++) {
    // tolower is defined only for unsigned char values and EOF, so a byte above 127 must not
    // arrive as a negative char.
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return cb < ca ? 1 : -1;
    // Both strings end here, since the two characters are equal; going on would read past their
    // terminators.
    if (ca == 0) return 0;
  }
  return 0;
}

int host_stricmp(const char *a, const char *b) {
  if (a == nullptr || b == nullptr) fatal(site::stricmp_operand_missing);
  // The largest size_t acts as no limit; the terminator stops the comparison.
  return host_strnicmp(a, b, static_cast<size_t>(-1));
}

int is_full_path(const char *path) { return path != nullptr && path[0] == '/'; }

// ":" is no drive separator on this host, so only slashes and backslashes cut.
char *dirname(const char *path) {
  static char empty[] = "";
  require(path, site::dirname_path_missing);
  // Every path without a separator shares this one-byte buffer, so callers must not write to the
  // result.
  if (last_dir_separator(path) == nullptr) return empty;
  size_t len = std::strlen(path);
  // A final slash is left out before the cut, so "a/b/" gives "a", just as "a/b" does.
  if (len > 0 && path[len - 1] == '/') len--;
  char *copy = pool_copy(path, len);
  char *cut = const_cast<char *>(last_dir_separator(copy));
  if (cut != nullptr) *cut = '\0';
  return copy;
}

char *drv_basename(char *path) {
  require(path, site::basename_path_missing);
  size_t len = std::strlen(path);
  // This writes into the caller's string, and the result points into it too. The path must
  // therefore be writable and outlive the result; make_name passes a copy.
  if (len > 0 && path[len - 1] == '/') path[len - 1] = '\0';
  const char *sep = last_dir_separator(path);
  if (sep == nullptr) sep = std::strrchr(path, ':');  // a drive: C:x.f
  return sep != nullptr ? const_cast<char *>(sep + 1) : path;
}

int has_no_suffix(const char *name) { return extension_dot(name) == nullptr ? 1 : 0; }

// Any length of extension is compared; a long one simply matches nothing.
int has_suffix(const char *name, const char *suffix) {
  if (name == nullptr || suffix == nullptr) return 0;
  // The suffix may be given with or without its dot: ".so" and "so" ask the same.
  if (suffix[0] == '.') suffix++;
  const char *dot = extension_dot(name);
  if (dot == nullptr) return 0;
  const char *ext = dot + 1;
  if (case_sensitive_files_flag) return std::strcmp(ext, suffix) == 0 ? 1 : 0;
  return host_stricmp(ext, suffix) == 0 ? 1 : 0;
}

int is_shared_object(const char *name) {
  if (has_suffix(name, "so")) return 1;
  // Versioned names need something after the second dot: "libx.so.6" matches, "libx.so." does not.
  const char *p = std::strstr(name, ".so.");
  return p != nullptr && p[4] != '\0' ? 1 : 0;
}

char *make_name(const char *path, const char *ext, int keep_dir, int replace) {
  char *copy = drv_strdup(path);
  char *base = drv_basename(copy);
  const char *dot = std::strrchr(base, '.');
  bool has_ext = dot != nullptr && dot != base;
  const char *from = keep_dir ? copy : base;
  // The stem is measured from `from`, so it includes the directory when that is kept. For
  // "src/a.f" it is 5 characters with keep_dir and 1 without; replacing with ".o" then gives
  // "src/a.o" or "a.o".
  size_t stem_len = has_ext ? static_cast<size_t>(dot - from) : std::strlen(from);
  // `ext` is appended as it stands and must bring its own dot. Without `replace`, an existing
  // extension wins over it.
  const char *tail = has_ext && !replace ? dot : (ext != nullptr ? ext : "");
  size_t tail_len = std::strlen(tail);
  char *result = static_cast<char *>(drv_malloc(stem_len + tail_len + 1));
  std::memcpy(result, from, stem_len);
  std::memcpy(result + stem_len, tail, tail_len + 1);
  return result;
}

char *make_output_name(const char *output, const char *source, const char *ext, int mode) {
  const char *e = force_ext_on_output_names_flag ? ext : "";
  // With the flag set, "out/", "src/a.f" and ".o" give "out/a.o".
  if (mode == output_kind::directory) return concat(output, make_name(source, e, 0, 1));
  return make_name(output, e, 1, 0);
}

void convert_dir_separators(char *text) {
  if (text == nullptr) fatal(site::separator_text_missing);
  for (; *text != '\0'; text++)
    if (*text == '\\') *text = '/';
}

int last_char_is_dir_separator(const char *text) {
  // An empty text has no last character, and the index below would wrap around.
  if (text == nullptr || text[0] == '\0') return 0;
  return is_dir_separator(text[std::strlen(text) - 1]) ? 1 : 0;
}

char *get_longest_name(const char *pattern) {
  if (pattern == nullptr) return nullptr;
  const char *star = std::strchr(pattern, '*');
  const char *limit = star != nullptr ? star : pattern + std::strlen(pattern);
  const char *head_end = nullptr;
  for (const char *p = pattern; p < limit; p++)
    if (*p == '/') head_end = p;
  // The search needs a starting directory before the first "*"; with none, or only the root slash,
  // there is no result.
  if (head_end == nullptr || head_end == pattern) return nullptr;

  std::vector<std::string> found{std::string(pattern, head_end)};
  std::string rest(head_end + 1);
  size_t start = 0;
  while (start <= rest.size() && !found.empty()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    std::string component = rest.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::vector<std::string> next;
    for (const std::string &dir : found) {
      DIR *d = opendir(dir.c_str());
      // A plain file matched by an earlier component cannot be opened as a directory and drops out
      // here.
      if (d == nullptr) continue;
      while (dirent *e = readdir(d)) {
        // With no flags, fnmatch lets "*" match a leading dot, so these two entries have to be
        // skipped by name.
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (fnmatch(component.c_str(), e->d_name, 0) != 0) continue;
        next.push_back(dir + (dir.back() == '/' ? "" : "/") + e->d_name);
      }
      closedir(d);
    }
    found.swap(next);
  }
  const std::string *best = nullptr;
  // Among equally long paths the later one wins, in the order readdir gave them, which is not
  // sorted.
  for (const std::string &path : found)
    if (best == nullptr || path.size() >= best->size()) best = &path;
  return best != nullptr ? pool_copy(best->c_str(), best->size()) : nullptr;
}

int file_exists(const char *path) {
  if (path == nullptr) return 0;
  // Without O_NONBLOCK a FIFO would hold the open until a writer came.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A directory also opens for reading, so it counts as existing; dir_exists tells the two apart.
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

int dir_exists(const char *path) {
  if (path == nullptr) return 0;
  size_t n = std::strlen(path);
  struct stat st;
  // Only a name with trailing separators needs a copy without them.
  if (n <= 1 || !is_dir_separator(path[n - 1]))
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
  // "lib//" is tested as "lib", while a root slash is kept by the size test.
  std::string p = path;
  while (p.size() > 1 && is_dir_separator(p.back())) p.pop_back();
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

bool is_fifo_or_socket(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool is_same_file(const char *a, const char *b) {
  struct stat sa, sb;
  // Device and inode identify the file, so links to one file compare equal. A path that cannot be
  // examined equals nothing, not even itself.
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int readline(FILE *stream, std::string &line) {
  require(stream, site::read_stream_missing);
  // One buffer for the run: getline reads a whole line at a time, NUL bytes
  // included, where a character loop would pay a call per character.
  static char *buffer = nullptr;
  static size_t capacity = 0;
  line.clear();
  const ssize_t n = getline(&buffer, &capacity, stream);
  if (n <= 0) return EOF;
  const bool ended = buffer[n - 1] == '\n';
  line.assign(buffer, static_cast<size_t>(ended ? n - 1 : n));
  // A last line without a newline returns EOF together with its text, so a caller must use `line`
  // before it stops. An empty line gives '\n' and an empty string.
  return ended ? '\n' : EOF;
}

void writeline(FILE *stream, const char *text) {
  require(stream, site::write_stream_missing);
  require(text, site::write_text_missing);
  std::fputs(text, stream);
  std::fputc('\n', stream);
}

namespace {

[[noreturn]] void cannot_seek(const char *path) {
  error(msg::file_seek_error, path);
  end_run(1);
}

}  // namespace

char *read_text_file(const char *path) {
  struct stat st;
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;  // opens, but holds no text
  // A FIFO or a socket has no end to seek to and would wait for a writer.
  if (is_fifo_or_socket(path)) cannot_seek(path);
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // From here the stream owns the descriptor: fclose closes both, and only a failed fdopen leaves
  // fd to be closed by hand.
  FILE *f = fdopen(fd, "rb");
  if (f == nullptr) {
    close(fd);
    return nullptr;
  }
  // Checked again on what was opened: the name may have changed meanwhile.
  if (fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || std::fseek(f, 0, SEEK_END) != 0) {
    std::fclose(f);
    cannot_seek(path);
  }
  long size = std::ftell(f);
  if (size < 0) {
    std::fclose(f);
    error(msg::file_size_error, path);
    end_run(1);
  }
  std::rewind(f);
  char *block = static_cast<char *>(drv_malloc(static_cast<size_t>(size) + 1));
  size_t got = std::fread(block, 1, static_cast<size_t>(size), f);
  // The terminator follows the bytes actually read, which may be fewer than the size measured.
  block[got] = '\0';
  std::fclose(f);
  return block;
}

void add_nonspace_args(argvect &v, const char *text, int32_t kind) {
  if (text == nullptr || text[0] == '\0') return;
  // The words are cut in place, so the caller's text stays untouched. Only a space separates
  // words; a tab stays inside one.
  char *copy = drv_strdup(text);
  for (char *word = copy; *word != '\0';) {
    char *blank = std::strchr(word, ' ');
    if (blank != nullptr) *blank = '\0';
    v_add_member(v, word, kind);
    if (blank == nullptr) break;
    word = blank + 1;
  }
}

void add_nonspace_options(argvect &v, const char *text) { add_nonspace_args(v, text, MT_OPTION); }

void add_quoted_options(argvect &v, const char *text) {
  if (text == nullptr || text[0] == '\0') return;
  char *copy = drv_strdup(text);
  char *out = copy;
  char *word = copy;
  bool quoted = false;
  // Quotes are dropped while the text is compacted in place; `out` never passes `in`, so no unread
  // character is overwritten. The text -DX="a b" -c becomes the words "-DX=a b" and "-c", and an
  // unclosed quote runs to the end.
  for (const char *in = copy;; in++) {
    // The character is saved first because `out` may point at this same byte and put a terminator
    // over it.
    char c = *in;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == '\0' || (c == ' ' && !quoted)) {
      *out = '\0';
      v_add_member(v, word, MT_OPTION);  // an empty word adds nothing
      if (c == '\0') break;
      word = ++out;
      continue;
    }
    *out++ = c;
  }
}

// Only items filed as MT_OBJECT are compared, byte for byte, whatever case_sensitive_files_flag
// says.
int obj_exists_in_vector(const argvect &v, const char *text) {
  for (int32_t i = 0; i < v.cnt; i++)
    if (v.types[i] == MT_OBJECT && std::strcmp(v.items[i], text) == 0) return 1;
  return 0;
}
