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
  char **items;      // cnt items then a null pointer
  int32_t *types;    // member_type of each item
  int32_t *links;    // link word of each item, -1 when added
};

// The first size of the three arrays; each growth doubles them.
inline constexpr int32_t ARGVECT_GROWTH = 200;

void v_init(argvect &v);
void v_add_member(argvect &v, const char *text, int32_t kind);
void v_add_memberX(argvect &dst, const argvect &src, int32_t position);
void v_append(argvect &dst, const argvect &src);
void v_append_nodups_of_type(argvect &dst, const argvect &src, int32_t kind);
void v_remove_member(argvect &v, const char *text);
int32_t v_nodup(const argvect &v, const char *text);
int32_t v_get_cnt(const argvect &v);
char **v_getv(const argvect &v);
void v_add_obj_link(argvect &v, int32_t value);
void v_add_generated_obj_mark(argvect &v, uint8_t mark);
void v_free(argvect &v);

// Echoes items[1..]: one line, or one argument per line ending in " \".
void fprint_args(FILE *stream, char *const *items, int multi_line);
