// brenn reads only the words the driver gives it: every row of brenn's word
// table (standin/brenn_words.def) names a word, a word's prefix or a
// keyword option's part that a row of the driver's word tables (the .def
// files of shared/driver/words) can give, or one the driver builds in
// code, listed here with the file that builds it; and every keyword of an
// option the driver looks up is a keyword of the driver's table for it
// (shared/driver/options/optargs.def). A driver word or keyword renamed in
// its row would otherwise leave brenn's row dead and brenn silent about
// the option until a program misbehaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- The words the driver's rows give -------------------------------------

// What a row adds: the word itself, the word followed by a number in
// decimal, or the word followed by any text (a text, an item of a list, an
// entry of a value table).
enum class given { whole, number, text };

struct driver_word {
  std::string word;
  given form;
};

#define DRIVER_WHOLE(word) driver_word{word, given::whole},
#define DRIVER_NUMBER(word) driver_word{word, given::number},
#define DRIVER_TEXT(word) driver_word{word, given::text},
#define FE_WORD(test, setting, value, word) DRIVER_WHOLE(word)
#define FE_NUMBER(test, setting, value, word, num) DRIVER_NUMBER(word)
#define FE_TEXT(word, txt) DRIVER_TEXT(word)
#define FE_LIST(flag, word, vector) DRIVER_TEXT(word)
#define FE_ENTRY(setting, word, table) DRIVER_TEXT(word)
#define FE_STEP(fn)
#define BE_ALWAYS(word) DRIVER_WHOLE(word)
#define BE_WORD(test, setting, value, word) DRIVER_WHOLE(word)
#define BE_NUMBER(test, setting, value, word, num) DRIVER_NUMBER(word)
#define BE_TEXT(word, txt) DRIVER_TEXT(word)
#define BE_ENTRY(test, setting, value, word, table) DRIVER_TEXT(word)
#define BE_STEP(fn)
#define OPTIM_WORD(test, setting, value, word) DRIVER_WHOLE(word)
#define OPTIM_NUMBER(test, setting, value, word, num) DRIVER_NUMBER(word)
#define OPTIM_TEXT(word, txt) DRIVER_TEXT(word)
#define OPTIM_ENTRY(test, setting, value, word, table) DRIVER_TEXT(word)
#define OPTIM_STEP(fn)
#define LOOP_WORD OPTIM_WORD
#define LOOP_NUMBER OPTIM_NUMBER
#define LOOP_ENTRY OPTIM_ENTRY
#define LOOP_STEP OPTIM_STEP
const std::vector<driver_word> driver_words = {
// The tables in the order their words are built, not sorted as includes.
// clang-format off
#include "driver/words/fe_words.def"
#include "driver/words/be_words.def"
#include "driver/words/be_opt_words.def"
    // clang-format on
};
#undef DRIVER_WHOLE
#undef DRIVER_NUMBER
#undef DRIVER_TEXT

// ---- The words brenn reads ------------------------------------------------

// A row of brenn's table, by its place: the word it reads whole, or the
// prefix of the words it reads (a value word's prefix, a keyword option's
// part), and for a keyword row the keyword after the option's part.
struct brenn_row {
  const char *file;
  int line;
  std::string word;
  bool prefix;
  std::string keyword = {};
};

#define BRENN_ROW(word, prefix) brenn_row{__FILE__, __LINE__, word, prefix},
#define BRENN_KEYWORD_ROW(option, keyword) brenn_row{__FILE__, __LINE__, option, true, keyword},
#define BRENN_MAPS(word, ...) BRENN_ROW(word, false)
#define BRENN_MAPS_VALUE(prefix, gfortran) BRENN_ROW(prefix, true)
#define BRENN_VALUE(prefix, field) BRENN_ROW(prefix, true)
#define BRENN_COUNT(prefix, field) BRENN_ROW(prefix, true)
#define BRENN_SETS(word, field) BRENN_ROW(word, false)
#define BRENN_SETS_BY_PREFIX(prefix, field) BRENN_ROW(prefix, true)
#define BRENN_FORM(word, form) BRENN_ROW(word, false)
#define BRENN_INCLUDE_DIR(word) BRENN_ROW(word, true)
#define BRENN_MACRO(word) BRENN_ROW(word, true)
#define BRENN_KEYWORD_OPTION(option, reading) BRENN_ROW(option, true)
#define BRENN_KEYWORD(option, keyword, gfortran) BRENN_KEYWORD_ROW(option, keyword)
#define BRENN_CHECK_ON(option, keyword, checks) BRENN_KEYWORD_ROW(option, keyword)
#define BRENN_CHECK_OFF(option, keyword, checks) BRENN_KEYWORD_ROW(option, keyword)
#define BRENN_WARNINGS(option, keyword, gfortran, warnings) BRENN_KEYWORD_ROW(option, keyword)
const std::vector<brenn_row> brenn_rows = {
#include "brenn_words.def"
};
#undef BRENN_ROW
#undef BRENN_KEYWORD_ROW

// How brenn reads a keyword option's keywords (brenn_words.def says).
enum class reading { shortened, as_written };
struct brenn_keyword_option {
  std::string option;
  reading read;
};
#define BRENN_KEYWORD_OPTION(option, how) brenn_keyword_option{option, reading::how},
const std::vector<brenn_keyword_option> brenn_keyword_options = {
#include "brenn_words.def"
};

std::string place_of(const brenn_row &row) {
  const std::string_view file = row.file;
  const size_t slash = file.rfind('/');
  std::string place = std::string(slash == std::string_view::npos ? file : file.substr(slash + 1)) +
                      ":" + std::to_string(row.line) + " (\"" + row.word + "\"";
  if (!row.keyword.empty()) place += " keyword \"" + row.keyword + "\"";
  return place + ")";
}

// ---- Whether the driver gives a word --------------------------------------

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Whether `text` is the start of a number in decimal ("-" or "" too), or
// with `whole` all of one.
bool is_number(std::string_view text, bool whole) {
  if (starts_with(text, "-")) text.remove_prefix(1);
  if (whole && text.empty()) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Whether a word the driver's row gives can be all of `word` (`prefix`
// false) or begin with it.
bool can_give(const driver_word &given_word, std::string_view word, bool prefix) {
  const std::string_view own = given_word.word;
  if (prefix && starts_with(own, word)) return true;
  if (!starts_with(word, own)) return false;
  const std::string_view rest = word.substr(own.size());
  switch (given_word.form) {
    case given::whole: return rest.empty();
    case given::number: return is_number(rest, !prefix);
    case given::text: return true;
  }
  return false;
}

// The rows of brenn whose word no row of `words` can give, in row order.
std::vector<brenn_row> rows_not_given(const std::vector<brenn_row> &rows,
                                      const std::vector<driver_word> &words) {
  std::vector<brenn_row> out;
  for (const brenn_row &row : rows)
    if (std::none_of(words.begin(), words.end(),
                     [&](const driver_word &w) { return can_give(w, row.word, row.prefix); }))
      out.push_back(row);
  return out;
}

// ---- The words the driver builds in code -----------------------------------

// A word that a step of the driver builds, not a row: the file of
// shared/driver that spells it, and why no row gives it.
struct built_word {
  const char *word;
  const char *file;
  const char *why;
};
const built_word built_words[] = {
    // clang-format off
    {"-O0", "words/fe_words.cpp", "the level step picks one word of four by the optimisation level"},
    {"-O1", "words/fe_words.cpp", "the level step picks one word of four by the optimisation level"},
    {"-O2", "words/fe_words.cpp", "the level step picks one word of four by the optimisation level"},
    {"-O3", "words/fe_words.cpp", "the level step picks one word of four by the optimisation level"},
    {"-g2", "words/fe_words.cpp", "the debug step gives full debug information or line tables alone"},
    {"-g1", "words/fe_words.cpp", "the debug step gives full debug information or line tables alone"},
    {"-error_limit ", "words/fe_words.cpp", "its step tests two globals"},
    {"-module ", "words/fe_words.cpp", "its step tests a flag and joins a name"},
    {"-I", "words/fe_words.cpp", "the include step joins the source's, the user's and the install's directories"},
    {"-D", "handlers/read_passthrough.cpp", "the reader keeps the user's macros as words, which a step passes on"},
    {"-U", "handlers/read_passthrough.cpp", "the reader keeps the user's macros as words, which a step passes on"},
    {"-mP3OPT_call_mcount", "words/be_opt_words.cpp", "the call-count step gives it beside an IPO word"},
    {"-mGLOB_as_output_file=", "words/be_words.cpp", "the compile's outputs are the unit's, not an option's"},
    {"-mGLOB_obj_output_file=", "words/be_words.cpp", "the compile's outputs are the unit's, not an option's"},
    {"-mIPOPT_object_files=", "pipeline/ipo_compile.cpp", "the whole-program run's control files"},
    {"-mIPOPT_cmdline_link_new=", "pipeline/ipo_compile.cpp", "the whole-program run's control files"},
    {"-mIPOPT_this_file_name=", "pipeline/ipo_compile.cpp", "a group run names its group's files"},
    {"-mIPOPT_link", "words/be_extra_words.cpp", "the IPO run's words say whether a link follows"},
    {"-mIPOPT_ipo_mo_nfiles=", "words/be_extra_words.cpp", "the unit's IPO words: its control files and lists"},
    {"-mIPOPT_source_files_list=", "words/be_extra_words.cpp", "the unit's IPO words: its control files and lists"},
    {"-mIPOPT_short_data_info=", "words/be_extra_words.cpp", "the unit's IPO words: its control files and lists"},
    {"-mIPOPT_link_script_file=", "words/be_extra_words.cpp", "the unit's IPO words: its control files and lists"},
    {"-mIPOPT_cmdline_link=", "words/be_extra_words.cpp", "the unit's IPO words: its control files and lists"},
    {"-mIPOPT_cmdline_objs=", "words/be_extra_words.cpp", "the static-verification launch's objects"},
    {"-mSV_source_files_list=", "words/be_extra_words.cpp", "the static-verification launch's source list"},
    {"-mSV_processing_parts", "pipeline/compiler_proper.cpp", "a partition run of the static-verification launch"},
    // clang-format on
};

const built_word *built(std::string_view word) {
  for (const built_word &b : built_words)
    if (word == b.word) return &b;
  return nullptr;
}

std::string text_of(const std::string &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the source spells the word as a string literal of its own.
bool spells(const std::string &source, std::string_view word) {
  return source.find("\"" + std::string(word) + "\"") != std::string::npos;
}

const std::string driver_dir = std::string(TULVO_TEST_SOURCE_DIR) + "/../shared/driver/";

// ---- The keywords the driver looks up --------------------------------------

// A keyword of one of the driver's keyword tables; a table's empty slots
// are none.
struct driver_keyword {
  std::string table;
  std::string keyword;
};

std::vector<driver_keyword> keywords_of_tables() {
  std::vector<driver_keyword> out;
  const auto add = [&out](const char *table, const char *keyword) {
    if (keyword != nullptr) out.push_back({table, keyword});
  };
#define OPTARGS_BEGIN(table, count)
#define GLOBARGS_BEGIN(table, count)
#define OPTARG(table, id, text) add(#table, text);
#define OPTARGS_END(table)
#include "driver/options/optargs.def"
#undef OPTARGS_BEGIN
#undef GLOBARGS_BEGIN
#undef OPTARG
#undef OPTARGS_END
  return out;
}
const std::vector<driver_keyword> driver_keywords = keywords_of_tables();

// The table of optargs.def whose keywords the driver looks each keyword
// option's keywords up in, and so hands on shortened; none for an option
// whose keyword it hands on as the user wrote it. The handler spells the
// table's name.
struct keyword_table {
  const char *option;
  const char *table;
};
const keyword_table keyword_tables[] = {
    {"-assume ", "assume"},
    {"-check ", "check"},
    {"-convert ", nullptr},  // Read_Multi_Opt keeps the whole text
    {"-warn ", "warn"},
};
const char *const keyword_handlers = "handlers/read_keywords.cpp";

const keyword_table *table_of(std::string_view option) {
  for (const keyword_table &t : keyword_tables)
    if (option == t.option) return &t;
  return nullptr;
}

bool table_holds(const std::vector<driver_keyword> &keywords, std::string_view table,
                 std::string_view keyword) {
  return std::any_of(keywords.begin(), keywords.end(), [&](const driver_keyword &k) {
    return k.table == table && k.keyword == keyword;
  });
}

// For each keyword row of brenn whose option the driver looks up, and whose
// keyword no keyword of the option's table in `keywords` is, one fault that
// names the row's place and its keyword, in row order.
std::vector<std::string> keyword_faults(const std::vector<brenn_row> &rows,
                                        const std::vector<driver_keyword> &keywords) {
  std::vector<std::string> out;
  for (const brenn_row &row : rows) {
    if (row.keyword.empty()) continue;
    const keyword_table *t = table_of(row.word);
    if (t == nullptr)
      out.push_back(place_of(row) + ": the option is not listed with the driver's keyword table");
    else if (t->table != nullptr && !table_holds(keywords, t->table, row.keyword))
      out.push_back(place_of(row) + ": the driver's keyword table " + t->table +
                    " (options/optargs.def) has no keyword \"" + row.keyword +
                    "\": rename the row to the driver's keyword");
  }
  return out;
}

// ---- The tests ---------------------------------------------------------------

TEST(BrennWords, EveryRowReadsAWordTheDriverGives) {
  ASSERT_FALSE(brenn_rows.empty());
  ASSERT_FALSE(driver_words.empty());
  for (const brenn_row &row : rows_not_given(brenn_rows, driver_words))
    EXPECT_NE(built(row.word), nullptr)
        << place_of(row) << ": no word row of shared/driver/words gives this word"
        << (row.prefix ? " prefix" : "")
        << ": rename the row to the driver's word, or list the driver's code that builds it";
}

// A listed word is one a row of brenn reads, that no driver row gives, and
// that the file named spells: the driver's code still builds it.
TEST(BrennWords, EveryListedWordIsBuiltInTheDriversCode) {
  const std::vector<brenn_row> not_given = rows_not_given(brenn_rows, driver_words);
  for (const built_word &b : built_words) {
    const auto reads = [&](const brenn_row &row) { return row.word == b.word; };
    EXPECT_TRUE(std::any_of(brenn_rows.begin(), brenn_rows.end(), reads))
        << "\"" << b.word << "\" is listed as built in code, but brenn has no row of it";
    EXPECT_TRUE(std::any_of(not_given.begin(), not_given.end(), reads))
        << "\"" << b.word << "\" is listed as built in code, but a driver row gives it";
    const std::string source = text_of(driver_dir + b.file);
    ASSERT_FALSE(source.empty()) << driver_dir + b.file << " cannot be read";
    EXPECT_TRUE(spells(source, b.word)) << "\"" << b.word << "\" is listed as built by " << b.file
                                        << " (" << b.why << "), which spells it not";
  }
}

// A driver word renamed in its row: the brenn rows it gave, and only those,
// are found, each named by its line of brenn_words.def.
TEST(BrennWords, ARenamedDriverWordLeavesItsRowsFound) {
  struct plant {
    const char *renamed;  // the driver's word, renamed in a copy of its rows
    const char *reads;    // the brenn word then found
    size_t rows;          // the brenn rows that read it
  };
  const plant plants[] = {
      {"-d_lines", "-d_lines", 1},                // a whole word
      {"-fpe", "-fpe0", 1},                       // a word and its number
      {"-extend_source ", "-extend_source ", 1},  // an entry's prefix, a value word's
      {"-mGLOB_use_base_pointer", "-mGLOB_use_base_pointer", 1},  // an optimisation row's
      {"-convert ", "-convert ", 4},  // a keyword option and its keywords
  };
  const std::vector<brenn_row> before = rows_not_given(brenn_rows, driver_words);
  for (const plant &p : plants) {
    std::vector<driver_word> words = driver_words;
    size_t renamed = 0;
    for (driver_word &w : words)
      if (w.word == p.renamed) {
        w.word.insert(1, "renamed_");
        ++renamed;
      }
    ASSERT_GT(renamed, 0U) << "no driver row gives \"" << p.renamed << "\"";
    size_t found = 0;
    for (const brenn_row &row : rows_not_given(brenn_rows, words))
      if (std::none_of(before.begin(), before.end(),
                       [&](const brenn_row &b) { return b.line == row.line; })) {
        EXPECT_EQ(row.word, p.reads) << "renaming \"" << p.renamed << "\" found " << place_of(row);
        ++found;
      }
    EXPECT_EQ(found, p.rows) << "renaming \"" << p.renamed << "\"";
  }
}

TEST(BrennWords, EveryKeywordIsOneTheDriverLooksUp) {
  ASSERT_FALSE(driver_keywords.empty());
  ASSERT_TRUE(std::any_of(brenn_rows.begin(), brenn_rows.end(),
                          [](const brenn_row &row) { return !row.keyword.empty(); }));
  for (const std::string &fault : keyword_faults(brenn_rows, driver_keywords))
    ADD_FAILURE() << fault;
}

// brenn reads an option's keywords shortened exactly when the driver looks
// them up in a table, which its handler names and which has keywords.
TEST(BrennWords, EveryKeywordOptionIsReadAsTheDriverHandsItOn) {
  const std::string handlers = text_of(driver_dir + keyword_handlers);
  ASSERT_FALSE(handlers.empty()) << driver_dir + keyword_handlers << " cannot be read";
  for (const brenn_keyword_option &o : brenn_keyword_options) {
    const keyword_table *t = table_of(o.option);
    ASSERT_NE(t, nullptr) << "\"" << o.option << "\" is not listed with the driver's keyword table";
    EXPECT_EQ(o.read == reading::shortened, t->table != nullptr)
        << "\"" << o.option << "\": brenn reads its keywords "
        << (o.read == reading::shortened ? "shortened" : "as written") << ", but the driver "
        << (t->table != nullptr ? "looks them up" : "hands them on as written");
    if (t->table == nullptr) continue;
    EXPECT_TRUE(std::any_of(driver_keywords.begin(), driver_keywords.end(),
                            [&](const driver_keyword &k) { return k.table == t->table; }))
        << "options/optargs.def has no keyword table " << t->table;
    EXPECT_NE(handlers.find(std::string("optargs_") + t->table + "_args"), std::string::npos)
        << keyword_handlers << " looks no keyword up in table " << t->table;
  }
}

// A keyword renamed in a copy of brenn's rows, or in a copy of the driver's
// tables: the brenn rows that read it, and only those, are faults naming
// their line of brenn_words.def and the keyword.
TEST(BrennWords, ARenamedKeywordLeavesItsRowsFound) {
  struct plant {
    bool in_brenn;        // renamed in brenn's rows, else in the driver's table
    const char *option;   // brenn's option part
    const char *keyword;  // the keyword renamed
    size_t rows;          // the brenn rows then found
  };
  const plant plants[] = {
      {true, "-assume ", "bscc", 1},
      {true, "-check ", "nobounds", 1},
      {true, "-warn ", "unused", 1},
      {true, "-convert ", "native", 0},  // handed on as written: any keyword reaches brenn
      {false, "-assume ", "minus0", 1},
      {false, "-check ", "all", 1},
      {false, "-warn ", "none", 1},
  };
  ASSERT_TRUE(keyword_faults(brenn_rows, driver_keywords).empty());
  for (const plant &p : plants) {
    std::vector<brenn_row> rows = brenn_rows;
    std::vector<driver_keyword> keywords = driver_keywords;
    const std::string renamed = std::string("renamed_") + p.keyword;
    std::vector<std::string> places;
    for (brenn_row &row : rows)
      if (row.word == p.option && row.keyword == p.keyword) {
        if (p.in_brenn) row.keyword = renamed;
        places.push_back(place_of(row));
      }
    ASSERT_EQ(places.size(), 1U) << "brenn has no one row of \"" << p.option << p.keyword << "\"";
    if (!p.in_brenn)
      for (driver_keyword &k : keywords)
        if (k.table == table_of(p.option)->table && k.keyword == p.keyword) k.keyword = renamed;
    const std::vector<std::string> faults = keyword_faults(rows, keywords);
    ASSERT_EQ(faults.size(), p.rows) << "renaming \"" << p.option << p.keyword << "\"";
    for (const std::string &fault : faults) {
      EXPECT_EQ(fault.rfind(places[0], 0), 0U) << fault;
      EXPECT_NE(fault.find("brenn_words.def:"), std::string::npos) << fault;
      EXPECT_NE(fault.find("keyword \"" + (p.in_brenn ? renamed : std::string(p.keyword)) + "\""),
                std::string::npos)
          << fault;
    }
  }
}

// Numbers and texts after a prefix: a row that gives "-fpe" and a number
// gives "-fpe0" but not "-fpeX"; a text row gives every word that begins so.
TEST(BrennWords, AWordIsGivenByItsRowsForm) {
  struct reach {
    driver_word row;
    const char *word;
    bool prefix;
    bool gives;
  };
  const reach cases[] = {
      {{"-fpe", given::number}, "-fpe0", false, true},
      {{"-fpe", given::number}, "-fpe-1", false, true},
      {{"-fpe", given::number}, "-fpeX", false, false},
      {{"-fpe", given::number}, "-fpe", false, false},
      {{"-x=", given::number}, "-x=1", true, true},
      {{"-x=", given::number}, "-x=a", true, false},
      {{"-check ", given::text}, "-check ", true, true},
      {{"-check ", given::text}, "-check bounds", false, true},
      {{"-check", given::whole}, "-check ", true, false},
      {{"-warn nousage", given::whole}, "-warn ", true, true},
      {{"-omp", given::whole}, "-omp", false, true},
      {{"-omp", given::whole}, "-om", false, false},
      {{"-mIPOPT_a=", given::text}, "-mIPOPT_", true, true},
  };
  for (const reach &c : cases)
    EXPECT_EQ(can_give(c.row, c.word, c.prefix), c.gives)
        << "\"" << c.row.word << "\" and \"" << c.word << "\"" << (c.prefix ? " as a prefix" : "");
}

}  // namespace
