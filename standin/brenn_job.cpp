// brenn's reading of the driver's words into a job (brenn_job.hpp), by
// the word tables built from brenn_words.def. The runs a job asks for are
// in brenn.cpp.

#include "brenn_job.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace brenn {

namespace {

// gfortran's run-time checks that a -check keyword stands for. gfortran
// takes them as one set in one -fcheck word, so the keywords build the set
// in their order and the command names it once.
enum Check : unsigned {
  bounds = 1U << 0,
  pointer = 1U << 1,
  array_temps = 1U << 2
};
constexpr unsigned all_checks = bounds | pointer | array_temps;
constexpr std::array<std::pair<Check, std::string_view>, 3> check_names{{
    {bounds, "bounds"},
    {pointer, "pointer"},
    {array_temps, "array-temps"},
}};

// The word tables, one for each kind of row of brenn_words.def (which says
// what each kind does), in the order of its rows.

// A word with up to three gfortran words.
struct PlainWord {
  std::string_view word;
  std::array<std::string_view, 3> gfortran;
};
constexpr std::array plain_words{
#define BRENN_MAPS(word, ...) PlainWord{word, {__VA_ARGS__}},
#include "brenn_words.def"
};

// A prefix whose value, joined to a gfortran word, is the gfortran option.
struct MappedValueWord {
  std::string_view prefix;
  std::string_view gfortran;
};
constexpr std::array mapped_value_words{
#define BRENN_MAPS_VALUE(prefix, gfortran) MappedValueWord{prefix, gfortran},
#include "brenn_words.def"
};

// A prefix whose value is a field of the job.
struct ValueWord {
  std::string_view prefix;
  std::string Job::*field;
};
constexpr std::array value_words{
#define BRENN_VALUE(prefix, field) ValueWord{prefix, &Job::field},
#include "brenn_words.def"
};

// A prefix whose value is a number of the job.
struct CountWord {
  std::string_view prefix;
  int Job::*field;
};
constexpr std::array count_words{
#define BRENN_COUNT(prefix, field) CountWord{prefix, &Job::field},
#include "brenn_words.def"
};

// A word, or any word with its prefix, that sets a flag of the job.
struct FlagWord {
  std::string_view word;
  bool Job::*field;
  bool by_prefix;
};
constexpr std::array flag_words{
#define BRENN_SETS(word, field) FlagWord{word, &Job::field, false},
#define BRENN_SETS_BY_PREFIX(prefix, field) FlagWord{prefix, &Job::field, true},
#include "brenn_words.def"
};

struct FormWord {
  std::string_view word;
  Form form;
};
constexpr std::array form_words{
#define BRENN_FORM(word, form) FormWord{word, Form::form},
#include "brenn_words.def"
};

// A preprocessor word, its value joined or the next word; only include
// directories reach gfortran's INCLUDE lines.
struct PreprocessorWord {
  std::string_view word;
  bool passed;
};
constexpr std::array preprocessor_words{
#define BRENN_INCLUDE_DIR(word) PreprocessorWord{word, true},
#define BRENN_MACRO(word) PreprocessorWord{word, false},
#include "brenn_words.def"
};

// How a keyword option's keywords come: when the driver looked them up in
// its own tables, a keyword may come shortened, in any case, with "_"
// where the user wrote "-"; otherwise it comes as the user wrote it.
enum class Reading { shortened, as_written };
struct KeywordOption {
  std::string_view option; // the option's part of the word, ending with a blank
  Reading reading;
};
constexpr std::array keyword_options{
#define BRENN_KEYWORD_OPTION(option, reading)                                  \
  KeywordOption{option, Reading::reading},
#include "brenn_words.def"
};

// Keywords of the keyword options with a gfortran counterpart: the word
// the keyword becomes (appended in order), the checks it turns on or off,
// its effect on the warnings.
struct KeywordWord {
  std::string_view option;
  std::string_view keyword;
  std::string_view gfortran = {};
  unsigned checks_on = 0;
  unsigned checks_off = 0;
  Warnings warnings = Warnings::as_they_are;
};
constexpr std::array keyword_words{
#define BRENN_KEYWORD(option, keyword, gfortran)                               \
  KeywordWord{option, keyword, gfortran},
#define BRENN_CHECK_ON(option, keyword, checks)                                \
  KeywordWord{option, keyword, {}, checks, 0},
#define BRENN_CHECK_OFF(option, keyword, checks)                               \
  KeywordWord{option, keyword, {}, 0, checks},
#define BRENN_WARNINGS(option, keyword, gfortran, warnings)                    \
  KeywordWord{option, keyword, gfortran, 0, 0, Warnings::warnings},
#include "brenn_words.def"
};

// A keyword row of an option without a row of its own would never be read.
constexpr bool keywords_have_their_options() {
  for (const auto &row : keyword_words)
    if (std::none_of(keyword_options.begin(), keyword_options.end(),
                     [&](const auto &o) { return o.option == row.option; }))
      return false;
  return true;
}
static_assert(keywords_have_their_options());

constexpr std::array fixed_suffixes{"f", "for", "ftn", "i",    "cardo",
                                    "F", "FOR", "FTN", "CARDO"};

} // namespace

bool is_fixed_form_name(std::string_view path) {
  const auto suffix = standin::suffix_of(path);
  for (std::string_view fixed : fixed_suffixes)
    if (suffix == fixed)
      return true;
  return false;
}

std::optional<Words> split_list(std::string_view text) {
  Words items;
  size_t i = 0;
  while (i < text.size()) {
    if (!items.empty() && text[i++] != ' ')
      return std::nullopt;
    if (i >= text.size() || text[i++] != '"')
      return std::nullopt;
    std::string item;
    for (;; ++i) {
      if (i >= text.size())
        return std::nullopt;
      if (text[i] == '"')
        break;
      if (text[i] == '\\' && ++i >= text.size())
        return std::nullopt;
      item += text[i];
    }
    ++i;
    items.push_back(item);
  }
  return items;
}

namespace {

bool take_plain_word(Job &job, const std::string &word) {
  for (const auto &row : plain_words)
    if (word == row.word) {
      for (std::string_view gfortran : row.gfortran)
        if (!gfortran.empty())
          job.options.emplace_back(gfortran);
      return true;
    }
  return false;
}

bool take_mapped_value_word(Job &job, const std::string &word) {
  for (const auto &row : mapped_value_words)
    if (auto value = standin::value_after(word, row.prefix)) {
      job.options.push_back(std::string(row.gfortran) + *value);
      return true;
    }
  return false;
}

bool take_value_word(Job &job, const std::string &word) {
  for (const auto &row : value_words)
    if (auto value = standin::value_after(word, row.prefix)) {
      job.*row.field = *value;
      return true;
    }
  return false;
}

bool take_count_word(Job &job, const std::string &word) {
  for (const auto &row : count_words)
    if (auto count = standin::value_after(word, row.prefix)) {
      job.*row.field = std::atoi(count->c_str());
      return true;
    }
  return false;
}

bool take_flag_word(Job &job, const std::string &word) {
  for (const auto &row : flag_words)
    if (row.by_prefix ? standin::starts_with(word, row.word)
                      : word == row.word) {
      job.*row.field = true;
      return true;
    }
  return false;
}

bool take_form_word(Job &job, const std::string &word) {
  for (const auto &row : form_words)
    if (word == row.word) {
      job.form = row.form;
      return true;
    }
  return false;
}

enum class Match { none, start, whole };

// How `text` compares with `keyword` without regard to case: not at all,
// as its start, or as all of it. `blind` leaves every "_" and "." out on
// both sides.
Match compare_keyword(std::string_view text, std::string_view keyword,
                      bool blind) {
  const auto skip = [blind](std::string_view s, size_t i) {
    while (blind && i < s.size() && (s[i] == '_' || s[i] == '.'))
      ++i;
    return i;
  };
  size_t t = skip(text, 0);
  size_t k = skip(keyword, 0);
  for (; t < text.size(); t = skip(text, t + 1), k = skip(keyword, k + 1))
    if (k >= keyword.size() ||
        std::tolower(static_cast<unsigned char>(text[t])) !=
            std::tolower(static_cast<unsigned char>(keyword[k])))
      return Match::none;
  return k >= keyword.size() ? Match::whole : Match::start;
}

// The row of `option` that `text` names, read as the driver reads the
// keyword: all of a keyword or the start of only one, and when it names
// none so, the same without the separators. Nothing for a keyword without
// a row, or for a shortening two rows share.
const KeywordWord *find_keyword(const KeywordOption &option,
                                std::string_view text) {
  const bool shortened = option.reading == Reading::shortened;
  for (const bool blind : {false, true}) {
    const KeywordWord *found = nullptr;
    int starts = 0;
    for (const auto &row : keyword_words) {
      if (row.option != option.option)
        continue;
      const Match match = compare_keyword(text, row.keyword, blind);
      if (match == Match::whole)
        return &row;
      if (match == Match::start && shortened) {
        found = &row;
        ++starts;
      }
    }
    if (starts == 1)
      return found;
    if (!shortened)
      break;
  }
  return nullptr;
}

// A keyword option's word ("-check bounds"); false for any other word.
bool take_keyword_word(Job &job, const std::string &word) {
  for (const auto &option : keyword_options) {
    const auto keyword = standin::value_after(word, option.option);
    if (!keyword)
      continue;
    std::string text = *keyword;
    if (option.reading == Reading::shortened)
      std::replace(text.begin(), text.end(), '-', '_');
    if (const KeywordWord *row = find_keyword(option, text)) {
      if (!row->gfortran.empty())
        job.options.emplace_back(row->gfortran);
      job.checks = (job.checks | row->checks_on) & ~row->checks_off;
      if (row->warnings != Warnings::as_they_are)
        job.warnings = row->warnings;
    }
    return true;
  }
  return false;
}

// A preprocessor word ("-Idir", or "-I" and "dir"); `i` moves past a value
// given as its own word. False for any other word.
bool take_preprocessor_word(Job &job, const Words &words, size_t &i) {
  for (const auto &row : preprocessor_words) {
    if (!standin::starts_with(words[i], row.word))
      continue;
    std::string word = words[i];
    if (word == row.word) {
      if (i + 1 >= words.size())
        return true;
      word += words[++i];
    }
    if (row.passed)
      job.options.push_back(std::move(word));
    return true;
  }
  return false;
}

// A word of the driver's by its row; `i` moves past a value given as its
// own word. False for a word without a row, which is ignored.
bool take_option_word(Job &job, const Words &words, size_t &i) {
  const std::string &word = words[i];
  return take_value_word(job, word) || take_plain_word(job, word) ||
         take_keyword_word(job, word) ||
         take_preprocessor_word(job, words, i) || take_form_word(job, word) ||
         take_flag_word(job, word) || take_mapped_value_word(job, word) ||
         take_count_word(job, word);
}

} // namespace

Job read_job(const Words &words) {
  Job job;
  bool last_is_input = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    last_is_input = !word.empty() && word[0] != '-';
    if (last_is_input)
      job.inputs.push_back(word);
    else if (!word.empty())
      take_option_word(job, words, i);
  }
  if (last_is_input)
    job.source = job.inputs.back();
  return job;
}

std::string check_word(unsigned checks) {
  std::string word = "-fcheck=";
  for (const auto &[check, name] : check_names)
    if ((checks & check) != 0) {
      if (word.back() != '=')
        word += ',';
      word += name;
    }
  return word;
}

} // namespace brenn
