// Rows of the compiler proper's word tables: one option setting and the
// words it gives. The word builders (fe_words, be_words, be_opt_words) keep
// their one-to-one mappings as rows of a .def file expanded into a table of
// these records, and walk the table in order with add_word_rows; a row that
// needs more than a test and a word names a step, a function of its builder
// that adds those words at that place in the order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "driver/base/argvects.h"
#include "driver/words/compile_unit.h"

// How a row tests its setting against its value.
enum class word_test : uint8_t {
  is,        // setting == value
  is_not,    // setting != value
  at_least,  // setting >= value
  always,    // no test
};

// Whether a setting passes a test against a value.
constexpr bool test_holds(word_test test, int32_t setting, int32_t value) {
  switch (test) {
    case word_test::is: return setting == value;
    case word_test::is_not: return setting != value;
    case word_test::at_least: return setting >= value;
    case word_test::always: return true;
  }
  return false;
}

// What a row adds when its test holds.
enum class word_form : uint8_t {
  plain,   // the word
  number,  // the word followed by a number in decimal
  text,    // the word followed by a text; nothing while the text is unset
  list,    // one word per item of a list: the word followed by the item
  entry,   // the word followed by an entry of a value table, by the setting
  step,    // whatever the step adds
};

using word_setting = int32_t (*)();
using word_text = const char *(*)();
using word_list = const argvect *(*)();
// A step reads the compile the table is walked for.
using word_step = void (*)(argvect &words, const compile_unit &unit);

struct word_row {
  word_form form;
  word_test test;
  word_setting setting;  // null for word_test::always
  int32_t value;
  const char *word;                      // the word, or the prefix of the word
  word_setting number;                   // word_form::number
  word_text text;                        // word_form::text
  word_list list;                        // word_form::list
  std::span<const char *const> entries;  // word_form::entry; entry 0 unused
  word_step step;                        // word_form::step
};

// Appends the words of every row whose test holds, in row order, each of
// kind MT_OPTION. Entry 0 of a value table is unused and joins as the empty
// text, like any null entry. An entry row whose setting lies outside its table is an
// internal error (msg::assert_msg_format), which ends the run with status 1.
void add_word_rows(argvect &words, std::span<const word_row> rows, const compile_unit &unit);

// Appends `prefix` followed by the number in decimal, as one word.
void add_number_word(argvect &words, const char *prefix, int64_t number);

// Whether a word has the form of a back-end word: "-m", a family name, "_"
// and a setting name. Proves the back-end tables at compile time.
constexpr bool is_back_end_word(const char *word) {
  constexpr const char *families[] = {"GLOB",   "P1OPT",  "P2OPT", "P3OPT", "CG",    "IPOPT",
                                      "PAROPT", "PGOPTI", "DEBUG", "SV",    "VORSAL"};
  if (word == nullptr || word[0] != '-' || word[1] != 'm') return false;
  for (const char *family : families) {
    size_t i = 0;
    while (family[i] != '\0' && word[2 + i] == family[i]) ++i;
    if (family[i] == '\0' && word[2 + i] == '_' && word[3 + i] != '\0') return true;
  }
  return false;
}

// Whether every row of a table that adds a word of its own adds a back-end
// word; steps are proved by their own tests.
template <size_t N> constexpr bool rows_give_back_end_words(const word_row (&rows)[N]) {
  for (const word_row &row : rows)
    if (row.form != word_form::step && !is_back_end_word(row.word)) return false;
  return true;
}

// Whether every row that adds a word of its own starts it with "-".
template <size_t N> constexpr bool rows_give_option_words(const word_row (&rows)[N]) {
  for (const word_row &row : rows)
    if (row.form != word_form::step && (row.word == nullptr || row.word[0] != '-')) return false;
  return true;
}

// The row constructors the .def files use, through their X-macros. A
// setting, a number, a text or a list is an expression, read afresh each
// time the table is walked.
#define WORD_SETTING(expr) [] { return static_cast<int32_t>(expr); }
#define WORD_ROW_PLAIN(test, setting, value, word)                                                 \
  word_row {                                                                                       \
    word_form::plain, word_test::test, WORD_SETTING(setting), value, word, nullptr, nullptr,       \
        nullptr, {}, nullptr                                                                       \
  }
#define WORD_ROW_NUMBER(test, setting, value, word, num)                                           \
  word_row {                                                                                       \
    word_form::number, word_test::test, WORD_SETTING(setting), value, word, WORD_SETTING(num),     \
        nullptr, nullptr, {}, nullptr                                                              \
  }
#define WORD_ROW_TEXT(word, text_expr)                                                             \
  word_row {                                                                                       \
    word_form::text, word_test::always, nullptr, 0, word, nullptr,                                 \
        [] { return static_cast<const char *>(text_expr); }, nullptr, {}, nullptr                  \
  }
#define WORD_ROW_LIST(flag, word, vector)                                                          \
  word_row {                                                                                       \
    word_form::list, word_test::is_not, WORD_SETTING(flag), 0, word, nullptr, nullptr,             \
        [] { return static_cast<const argvect *>(&(vector)); }, {}, nullptr                        \
  }
#define WORD_ROW_ENTRY(test, setting, value, word, table)                                          \
  word_row {                                                                                       \
    word_form::entry, word_test::test, WORD_SETTING(setting), value, word, nullptr, nullptr,       \
        nullptr, std::span<const char *const>(table), nullptr                                      \
  }
#define WORD_ROW_ALWAYS(word)                                                                      \
  word_row {                                                                                       \
    word_form::plain, word_test::always, nullptr, 0, word, nullptr, nullptr, nullptr, {}, nullptr  \
  }
#define WORD_ROW_STEP(fn)                                                                          \
  word_row {                                                                                       \
    word_form::step, word_test::always, nullptr, 0, nullptr, nullptr, nullptr, nullptr, {}, fn     \
  }
