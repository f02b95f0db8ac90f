// Input file kinds: every command-line word that is not an option is filed by
// the kind its suffix gives; the file itself is never opened.
#pragma once

#include <cstdint>

// The kind of an input file, MT_PREPROC_C_SOURCE to MT_FILE.
int32_t get_file_type(const char *name);
// 1 and a Fortran source kind (12 to 15) for a Fortran suffix, else 0 and 0.
int32_t is_source_file(const char *name, int32_t *kind);
// 1 and an assembly kind (17 or 18) for an assembly suffix, else 0 and 0.
int32_t is_assembly_file(const char *name, int32_t *kind);
