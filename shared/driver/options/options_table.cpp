// The option table, its first-character index and the option globals with
// their registry, all expanded from the .def files beside this one. The
// records are constant-initialised: building them costs nothing at start-up.
#include "driver/options/options.h"
#include "driver/options/optvalue.h"

// The option globals: tri-states start at 255 ("not given"), everything
// else at zero; init_options gives each the reset value of its kind
// before any option is read. The declaration macros of options.h make
// way for the definitions.
#undef OPTGLOB_flag
#undef OPTGLOB_flag3
#undef OPTGLOB_val
#undef OPTGLOB_name
#undef OPTGLOB_string
#undef OPTGLOB_vector
#define OPTGLOB_flag(g) uint8_t g;
#define OPTGLOB_flag3(g) flag3 g = 255;
#define OPTGLOB_val(g) int32_t g;
#define OPTGLOB_name(g) const char *g;
#define OPTGLOB_string(g) const char *g;
#define OPTGLOB_vector(g) argvect g;
#define OPTGLOB(kind, g) OPTGLOB_##kind(g)
#include "driver/options/optglobs.def"
#undef OPTGLOB
#undef OPTGLOB_flag
#undef OPTGLOB_flag3
#undef OPTGLOB_val
#undef OPTGLOB_name
#undef OPTGLOB_string
#undef OPTGLOB_vector

// The kinds as the registry codes them.
#define OPTGLOB_KIND_flag TK_FLAG
#define OPTGLOB_KIND_flag3 TK_FLAG3
#define OPTGLOB_KIND_val TK_VAL
#define OPTGLOB_KIND_name TK_NAME
#define OPTGLOB_KIND_string TK_STRING
#define OPTGLOB_KIND_vector TK_VECTOR

constinit const optglob_rec optglobs[] = {
#define OPTGLOB(kind, g) {&g, OPTGLOB_KIND_##kind},
#include "driver/options/optglobs.def"
#undef OPTGLOB
};
const int32_t optglobs_max = sizeof(optglobs) / sizeof(optglobs[0]);

// The empty entries that open and close the table: they match no word.
#define OPTION_EMPTY {"", 0, "", 0, Read_Unknown_Option, TK_NONE, nullptr, TK_NONE, nullptr, 0, 0, 0, 0, 0, 0, 0, 0}

constinit option_rec options[] = {
    OPTION_EMPTY,
#define OPTION(name, keyword, handler, tk, target, tk2, target2, arg_type, value, mode, form, avail, tag, freq, \
               fexcl)                                                                                          \
  {name, sizeof(name) - 1, keyword, sizeof(keyword) - 1, handler, tk,    target, tk2,  target2,                \
   arg_type, value, mode, form, avail, tag, freq, fexcl},
#include "driver/options/options.def"
#undef OPTION
    OPTION_EMPTY,
};
const int32_t options_max = sizeof(options) / sizeof(options[0]);

// Built by init_options; the slot of a character without entries holds 0.
int32_t options_index[256];
