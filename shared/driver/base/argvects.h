// Argument vectors: every list the driver keeps (inputs, link line, tool
// command lines, the removal list) is one argvect. The item array always
// ends with a null pointer so it can be handed to exec unchanged.
#pragma once

#include <cstdint>
#include <cstdio>

enum member_type : int32_t {
  MT_UNKNOWN = 0,
  MT_PREPROC_C_SOURCE = 1,
  MT_PREPROC_CXX_SOURCE = 2,
  MT_C_HEADER_SOURCE = 3,
  MT_C_SOURCE = 4,
  MT_CXX_HEADER_SOURCE = 5,
  MT_CXX_SOURCE = 6,
  MT_STDIN = 7,
  MT_PREPROC_C_SOURCE_STDIN = 8,
  MT_PREPROC_CXX_SOURCE_STDIN = 9,
  MT_C_SOURCE_STDIN = 10,
  MT_CXX_SOURCE_STDIN = 11,
  MT_FORTRAN_PREPROC_IN = 12,
  MT_FORTRAN_90_PREPROC_IN = 13,
  MT_FORTRAN_SOURCE = 14,
  MT_FORTRAN_90_SOURCE = 15,
  MT_VMS_FORTRAN_SOURCE = 16,
  MT_ASSEMBLY_PREPROC_IN = 17,
  MT_ASSEMBLY_SOURCE = 18,
  MT_ASSEMBLY_PREPROC_IN_STDIN = 19,
  MT_ASSEMBLY_SOURCE_STDIN = 20,
  MT_OBJECT = 21,
  MT_DEF_FILE = 22,
  MT_LIBRARY = 23,
  MT_FILE = 24,
  MT_OPTION = 25,
};

// An assembly source, preprocessed or not, from a file or standard input.
constexpr bool is_assembly_kind(int32_t kind) {
  return kind >= MT_ASSEMBLY_PREPROC_IN && kind <= MT_ASSEMBLY_SOURCE_STDIN;
}

// The vector record. Strings are borrowed, never copied or freed; the
// three arrays belong to the vector and are released by v_free.
struct argvect {
  int32_t capacity;  // 0, or at least cnt + 1
  int32_t cnt;
  char **items;    // cnt items then a null pointer
  int32_t *types;  // member_type of each item
  int32_t *links;  // link word of each item, -1 when added
};

// The first size of the three arrays; each growth doubles them.
inline constexpr int32_t ARGVECT_GROWTH = 200;

// An internal error below ends the run with status 1; so does exhausted
// memory when an add grows the arrays.

// Empties the record without freeing its arrays; a zeroed record needs none.
void v_init(argvect &v);
// Appends `text` (borrowed) as `kind`, link -1; null or empty adds nothing.
void v_add_member(argvect &v, const char *text, int32_t kind);
// Appends `text` (borrowed, as by v_add_member: it must live as long as the
// vector, so a word made in a local buffer is copied first, by drv_strdup
// or concat) as MT_OPTION, one word of a tool's command line; null or
// empty adds nothing.
void v_add_option(argvect &v, const char *text);
// Appends src's item at `position` with its kind and link word, empty or
// not; a position outside src is an internal error.
void v_add_memberX(argvect &dst, const argvect &src, int32_t position);
// Appends src's non-empty items in order, each with its kind and link word.
void v_append(argvect &dst, const argvect &src);
// Appends src's non-empty items in order with their link words, every one
// as `kind`; an item of `kind` whose text dst already holds as `kind` is
// skipped, so objlibuv copied with MT_OBJECT names each object once.
void v_append_nodups_of_type(argvect &dst, const argvect &src, int32_t kind);
// Removes the first item equal to `text`; nothing for a null or absent text.
void v_remove_member(argvect &v, const char *text);
// 1 when no item equals `text` (so also for a null text), 0 when one does.
int32_t v_nodup(const argvect &v, const char *text);
// The number of items.
int32_t v_get_cnt(const argvect &v);
// The null-terminated item array, for exec; null for a vector never added to.
char **v_getv(const argvect &v);
// Sets the link word of the last item (in sourcev: its object's slot in
// objlibuv); an empty vector is an internal error.
void v_add_obj_link(argvect &v, int32_t value);
// Where an object of objlibuv comes from: the low byte of its link word.
enum class object_mark : uint8_t {
  named = 0,      // the user named it
  generated = 1,  // this run makes it, from a source
};
// Sets the low byte of the last item's link word to `mark`; an empty vector
// is an internal error.
void v_add_generated_obj_mark(argvect &v, object_mark mark);
// Whether item `i` (an index below cnt) carries the mark of an object this
// run makes: in objlibuv and in the vectors copied from it.
bool v_is_generated_obj(const argvect &v, int32_t i);
// Frees the three arrays (never the strings) and leaves the record empty.
void v_free(argvect &v);

// Echoes items[1..]: one line, or one argument per line ending in " \".
// An item holding a blank or a parenthesis is quoted; the echo ends with a
// newline (alone without items[1]) and a flush.
void fprint_args(FILE *stream, char *const *items, int multi_line);
