// Matching one option word against the option table: which entry it is,
// what its argument is, and whether it takes the word that follows it.
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// Results of evaluating one entry's argument form.
enum match_code : int32_t {
  MATCH_NONE = 0,  // no entry was evaluated
  MATCH_ACCEPTED = 1,
  MATCH_BAD_KEYWORD = 3,  // the keyword argument does not match
  MATCH_NO_ARG_WANTED = 4,
  MATCH_ARG_MISSING = 5,
  MATCH_WRONG_TYPE = 6,
  MATCH_NOT_SEPARATE = 7,  // attached, but the form wants it separate
  MATCH_AMBIGUOUS = 8,
};

// Feature bits of the active feature set; none is active in this driver.
extern uint32_t features_mask;

// Whether the active feature set admits an option or help entry with these
// masks: it has one of the required bits (when any is named) and none of
// the excluded ones.
inline bool features_allow(uint32_t required, uint32_t excluded) {
  if (required != 0 && (required & features_mask) == 0) return false;
  return (excluded & features_mask) == 0;
}

// `text` is the word without its leading "-"; it may be rewritten in place
// (a second leading "-" becomes "f") or replaced (the empty text). `next` is
// the following word or null. On return `*index` is the chosen entry, or 0
// when the option failed or was dropped; `*value` the handler's argument;
// `*word_index` is advanced when the entry took `next`.
option_handler find_option_handler(char *&text, const char *next, int32_t *index,
                                   const char **value, int32_t *word_index);
