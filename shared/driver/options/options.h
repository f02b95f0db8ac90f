// The option table: one record per accepted form or keyword of an option,
// and the registry of the option globals the handlers write (their data is
// options_table.cpp); the option reset and the phase-limit setter
// (options.cpp).
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// A handler gets the argument text (null when the form takes none) and the
// index of its entry; it returns 0, and the reader stops at anything else.
using option_handler = int32_t (*)(const char *arg, int32_t index);

// Kinds of option globals, and of an entry's targets.
enum target_kind : int64_t {
  TK_NONE = 0,
  TK_FLAG = 1,
  TK_FLAG3 = 2,
  TK_VAL = 3,
  TK_NAME = 4,
  TK_STRING = 5,
  TK_VECTOR = 6,
};

struct option_rec {
  const char *name;          // the option without its leading "-"
  int32_t name_len;
  const char *arg_keyword;   // the one keyword of forms 6, 7, 8 and 10, else ""
  int64_t arg_keyword_len;
  option_handler handler;
  int64_t target_kind;
  void *target;
  int64_t target2_kind;
  void *target2;
  uint32_t arg_type;         // 0 none, 1 option-like or none, 2 number, 3 any text
  int32_t value;
  uint8_t match_mode;        // 0 prefix, 2 abbreviation, 3 case-blind abbreviation
  uint8_t arg_kind;          // argument form 0 to 10
  uint8_t avail;             // availability 0 to 7
  uint8_t tag;
  uint32_t feature_required;
  uint32_t feature_excluded;
};

struct optglob_rec {
  void *global;
  int32_t kind;
};

extern option_rec options[];
extern const int32_t options_max;
extern int32_t options_index[256];
extern const optglob_rec optglobs[];
extern const int32_t optglobs_max;

// The handlers named by the table, declared from handlers.def.
#define HANDLER(fn) int32_t fn(const char *arg, int32_t index);
#include "driver/options/handlers.def"
#undef HANDLER

// The option globals, declared from optglobs.def.
using flag3 = uint8_t;
#define OPTGLOB_flag(g) extern uint8_t g;
#define OPTGLOB_flag3(g) extern flag3 g;
#define OPTGLOB_val(g) extern int32_t g;
#define OPTGLOB_name(g) extern const char *g;
#define OPTGLOB_string(g) extern const char *g;
#define OPTGLOB_vector(g) extern argvect g;
#define OPTGLOB(kind, g) OPTGLOB_##kind(g)
#include "driver/options/optglobs.def"
#undef OPTGLOB

// Builds the option index, resets every option global and sets the defaults.
// The re-targeting option calls it again for the Windows target.
void init_options();
// The defaults that depend on the target word size the prescan chose.
void init_arch_specific_options();

// Argument classes of a text: 0 none (null), 1 option-like, 2 number,
// 3 any other text (the empty text included).
int32_t arg_to_type(const char *text);
// 1 when an entry of this arg_type accepts an argument of this class.
int32_t option_type_matches_arg_type(uint32_t arg_type, int32_t arg_class);

// The phase limit a request leaves: the smaller nonzero stop wins, so the
// order of the phase options does not matter. The caller stores it.
uint32_t set_new_phase_limit(uint32_t requested);
