// The walk over a word table: whether a row applies, and the words it adds
// or the step it names. The tables are the builders' .def files (fe_words,
// be_words, be_opt_words).

#include "driver/words/word_rows.h"

#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"

namespace {

bool row_applies(const word_row &row) {
  return row.test == word_test::always || test_holds(row.test, row.setting(), row.value);
}

void add_row_words(argvect &words, const word_row &row, const compile_unit &unit) {
  switch (row.form) {
    case word_form::plain: v_add_member(words, row.word, MT_OPTION); return;
    case word_form::number: add_number_word(words, row.word, row.number()); return;
    case word_form::text:
      if (const char *text = row.text(); text != nullptr)
        v_add_member(words, concat(row.word, text), MT_OPTION);
      return;
    case word_form::list: {
      const argvect &list = *row.list();
      for (int32_t i = 0; i < list.cnt; ++i)
        v_add_member(words, concat(row.word, list.items[i]), MT_OPTION);
      return;
    }
    case word_form::entry: {
      const int32_t index = row.setting();
      if (index < 0 || static_cast<size_t>(index) >= row.entries.size())
        fatal(site::word_row_entry_out_of_range);
      // A null entry joins as the empty text.
      const char *entry = row.entries[static_cast<size_t>(index)];
      v_add_member(words, concat(row.word, entry != nullptr ? entry : ""), MT_OPTION);
      return;
    }
    case word_form::step: row.step(words, unit); return;
  }
}

}  // namespace

void add_word_rows(argvect &words, std::span<const word_row> rows, const compile_unit &unit) {
  for (const word_row &row : rows)
    if (row_applies(row)) add_row_words(words, row, unit);
}

void add_number_word(argvect &words, const char *prefix, int64_t number) {
  v_add_member(words, concat(prefix, std::to_string(number).c_str()), MT_OPTION);
}
