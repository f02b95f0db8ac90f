// Invariants of the option table and the registry of option globals: the
// matcher relies on the grouping and the order, the handlers on the kinds
// and values of their own entries.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/cmdline/help.h"
#include "driver/cmdline/optmatch.h"
#include "driver/options/options.h"

namespace {

constexpr std::string_view kGroups = "#-01678BCDEFGIKLNOPQSTUVWXYZabcdefghiklmnopqrstuvwxyz";

bool is_empty_entry(const option_rec &e) {
  return e.name[0] == '\0' && e.name_len == 0 && e.arg_keyword[0] == '\0' &&
         e.arg_keyword_len == 0 && e.handler == &Read_Unknown_Option && e.target_kind == 0 &&
         e.target == nullptr && e.target2_kind == 0 && e.target2 == nullptr &&
         e.arg_type == accepted_arg::none && e.value == 0 && e.match_mode == name_match::whole &&
         e.arg_kind == arg_form::no_arg && e.avail == availability::ignored && e.tag == 0 &&
         e.feature_required == 0 && e.feature_excluded == 0;
}

std::string describe(int32_t i) {
  std::string s = std::to_string(i) + " \"" + options[i].name + "\"";
  if (options[i].arg_keyword[0]) s += std::string(" \"") + options[i].arg_keyword + "\"";
  return s;
}

// The entries named `name`, in table order.
std::vector<int32_t> entries_named(std::string_view name) {
  std::vector<int32_t> out;
  for (int32_t i = 1; i < options_max - 1; ++i)
    if (name == options[i].name) out.push_back(i);
  return out;
}

TEST(OptionTable, EndEntriesAreEmptyAndNoOtherIs) {
  ASSERT_GE(options_max, 3);
  EXPECT_TRUE(is_empty_entry(options[0]));
  EXPECT_TRUE(is_empty_entry(options[options_max - 1]));
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    ASSERT_NE(e.name[0], '\0') << i;
    EXPECT_EQ(e.name_len, static_cast<int32_t>(std::strlen(e.name))) << describe(i);
    EXPECT_EQ(e.arg_keyword_len, static_cast<int64_t>(std::strlen(e.arg_keyword))) << describe(i);
    EXPECT_NE(e.handler, nullptr) << describe(i);
    EXPECT_TRUE(e.tag == 1 || e.tag == 2) << describe(i);
  }
}

TEST(OptionTable, GroupsAreContiguousAndInOrder) {
  std::string seen;
  for (int32_t i = 1; i < options_max - 1; ++i)
    if (seen.empty() || seen.back() != options[i].name[0]) seen += options[i].name[0];
  EXPECT_EQ(seen, kGroups);
}

// The matcher takes the first entry that fits, so a name must come before
// every shorter name that begins it: "opt-report" before "o".
TEST(OptionTable, LongerNamesComeBeforeTheirPrefixes) {
  for (int32_t i = 1; i < options_max - 1; ++i) {
    std::string_view early = options[i].name;
    for (int32_t j = i + 1; j < options_max - 1 && options[j].name[0] == early[0]; ++j) {
      std::string_view late = options[j].name;
      EXPECT_FALSE(late.size() > early.size() && late.substr(0, early.size()) == early)
          << describe(j) << " comes after its prefix " << describe(i);
    }
  }
}

TEST(OptionTable, SharedNamesKeepTheirOrder) {
  using order = std::vector<std::pair<std::string_view, option_handler>>;
  const order inline_pair = {{"", &Read_Inline_Flag}, {"", &Read_Inline_Val}};
  const order prefetch_pair = {{"", &Read_Prefetch_Flag}, {"", &Read_Prefetch_Val}};
  const order pgo = {{"default", &Read_Pgopti},
                     {"globdata", &Read_Pgopti},
                     {"srcpos", &Read_Pgopti},
                     {"", &Read_Pgopti}};
  const std::map<std::string_view, order> cases = {
      // clang-format off
      {"W", {{"", &Read_Val}, {"", &Read_Unknown_Option}}},
      {"cxxlib", {{"", &Read_Flag}, {"", &Read_Gcc_Root}}},
      {"diag-error-limit", {{"", &Read_Error_Limit}, {"", &Read_Flag}}},
      {"diag_error_limit", {{"", &Read_Error_Limit}, {"", &Read_Flag}}},
      {"finline-limit", inline_pair},
      {"inline-max-size", inline_pair},
      {"inline-max-total-size", inline_pair},
      {"inline-min-size", inline_pair},
      {"inline_max_size", inline_pair},
      {"inline_max_total_size", inline_pair},
      {"inline_min_size", inline_pair},
      {"inline-factor", inline_pair},
      {"inline-max-per-compile", inline_pair},
      {"inline-max-per-routine", inline_pair},
      {"inline_factor", inline_pair},
      {"inline_max_per_compile", inline_pair},
      {"inline_max_per_routine", inline_pair},
      {"march",
       {{"veltraii", &Read_Unsupported_Option}, {"veltraiii", &Read_Unsupported_Option},
        {"meltar2", &Read_Ext_Insts_Gcc},        {"i386", &Read_Ext_Insts_Gcc},
        {"i386", &Read_Unknown_Option},          {"i486", &Read_Unknown_Option},
        {"i586", &Read_Unknown_Option},          {"i686", &Read_Ext_Insts_Gcc},
        {"kelmora", &Read_Ext_Insts_Gcc},        {"veltra", &Read_Unknown_Option},
        {"veltra2", &Read_Ext_Insts_Gcc},        {"veltra3", &Read_Ext_Insts_Gcc},
        {"veltra3m", &Read_Ext_Insts_Gcc},       {"veltra4", &Read_Ext_Insts_Gcc},
        {"veltra4m", &Read_Ext_Insts_Gcc},       {"veltrapro", &Read_Ext_Insts_Gcc},
        {"wendrake", &Read_Ext_Insts_Gcc}}},
      {"no-cxxlib", {{"", &Read_Flag}, {"", &Read_Enum_Option}}},
      {"opt-jump-tables",
       {{"", &Read_Jump_Tables},
        {"default", &Read_Enum_Option},
        {"large", &Read_Enum_Option},
        {"never", &Read_Enum_Option},
        {"", &Read_Bad_Arg}}},
      {"opt-prefetch", prefetch_pair},
      {"opt_prefetch", prefetch_pair},
      // A full keyword reaches its keyword entry before the entry that takes
      // any word: "-stand f90" is f90, "-falign-functions 16" takes the 16.
      {"stand",
       {{"f90", &Read_Enum_Option},
        {"f95", &Read_Enum_Option},
        {"f03", &Read_Enum_Option},
        {"none", &Read_Enum_Option},
        {"", &Read_Enum_Option}}},
      {"falign-functions", {{"16", &Read_Enum_Option}, {"2", &Read_Enum_Option}, {"", &Read_Enum_Option}}},
      {"prof-gen", pgo},
      {"prof_gen", pgo},
      // clang-format on
  };
  for (const auto &[name, want] : cases) {
    std::vector<int32_t> got = entries_named(name);
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(options[got[k]].arg_keyword, want[k].first) << describe(got[k]);
      EXPECT_EQ(options[got[k]].handler, want[k].second) << describe(got[k]);
    }
  }
  // "K": the processor keywords, the plain entry, then the keywords dropped
  // as unsupported. "-K i486" selects its keyword; "-Kc++" ends on a keyword
  // entry and so is refused as an invalid argument of -K.
  std::vector<int32_t> k = entries_named("K");
  ASSERT_GE(k.size(), 3u);
  EXPECT_EQ(k.back() - k.front() + 1, static_cast<int32_t>(k.size()));
  size_t plain = 0;
  while (plain < k.size() && options[k[plain]].arg_keyword[0] != '\0') {
    EXPECT_NE(options[k[plain]].avail, availability::unsupported) << describe(k[plain]);
    ++plain;
  }
  ASSERT_LT(plain, k.size());
  EXPECT_GT(plain, 0u);
  EXPECT_EQ(options[k[plain]].handler, &Read_Flag);
  ASSERT_LT(plain + 1, k.size());
  for (size_t n = plain + 1; n < k.size(); ++n) {
    EXPECT_NE(options[k[n]].arg_keyword[0], '\0') << describe(k[n]);
    EXPECT_EQ(options[k[n]].avail, availability::unsupported) << describe(k[n]);
  }
}

// Keyword forms carry their one keyword; a form without argument takes no
// argument class.
TEST(OptionTable, FieldsAgreeWithTheArgumentForm) {
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    ASSERT_LE(e.arg_kind, arg_form::keyword_prefix_separate) << describe(i);
    const bool keyword_form = e.arg_kind == arg_form::keyword_joined_or_separate ||
                              e.arg_kind == arg_form::keyword_joined ||
                              e.arg_kind == arg_form::keyword_separate ||
                              e.arg_kind == arg_form::keyword_prefix_separate;
    EXPECT_EQ(keyword_form, e.arg_keyword[0] != '\0') << describe(i);
    EXPECT_EQ(e.arg_kind == arg_form::no_arg, e.arg_type == accepted_arg::none) << describe(i);
    EXPECT_LE(e.arg_type, accepted_arg::text) << describe(i);
    EXPECT_LE(e.match_mode, name_match::caseblind_abbrev) << describe(i);
    EXPECT_LE(e.avail, availability::only_32bit) << describe(i);
    EXPECT_EQ(e.feature_required, 0u) << describe(i);
  }
}

// What the handlers read from their own entries.
TEST(OptionTable, HandlersFindTheTargetsAndValuesTheyExpect) {
  const std::set<option_handler> enum_stores = {
      &Read_Enum_Option,   &Read_Spacetime, &Read_Pgopti,       &Read_IPO_Phase,
      &Read_IPO_Level,     &Read_Gnu_Debug, &Read_Par_Schedule, &Read_Fp_Model,
      &Read_Fp_Model_Fast, &Read_Gcc_Root,  &Read_Zephrel_Opt};
  const std::set<option_handler> nonzero_value = {
      &Read_Enum_Option, &Read_Spacetime,     &Read_IPO_Phase,   &Read_Gnu_Debug,
      &Read_Phase,       &Read_Preproc_Phase, &Read_Par_Schedule};
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    if (e.handler == &Read_Flag) {
      EXPECT_TRUE(e.target_kind == TK_FLAG || e.target_kind == TK_FLAG3) << describe(i);
      EXPECT_TRUE(e.value == 0 || e.value == 1) << describe(i);
    }
    if (enum_stores.count(e.handler)) {
      EXPECT_EQ(e.target_kind, TK_STRING) << describe(i);
      EXPECT_EQ(e.target2_kind, TK_VAL) << describe(i);
    }
    if (nonzero_value.count(e.handler)) {
      EXPECT_NE(e.value, 0) << describe(i);
    }
    if (e.handler == &Read_Inline_Flag || e.handler == &Read_Inline_Val ||
        e.handler == &Read_Prefetch_Flag || e.handler == &Read_Prefetch_Val ||
        e.handler == &Read_Error_Limit || e.handler == &Read_Heap_Arrays) {
      EXPECT_EQ(e.target_kind, TK_VAL) << describe(i);
      EXPECT_EQ(e.target2_kind, TK_FLAG3) << describe(i);
    }
    if (e.handler == &Read_IPO_Val) {
      EXPECT_EQ(e.target2_kind, TK_STRING) << describe(i);
    }
    EXPECT_EQ(e.target_kind == TK_NONE, e.target == nullptr) << describe(i);
    EXPECT_EQ(e.target2_kind == TK_NONE, e.target2 == nullptr) << describe(i);
  }
}

// Every entry between the empty ones is excluded by no feature, by OpenMP
// (0x10: the OpenMP and the shared-memory "komp" entries) or by profile
// generation (0x4), and those by their names.
TEST(OptionTable, FeatureExclusionsFollowTheNames) {
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    const std::string_view name = e.name;
    if (e.feature_excluded == 0x10) {
      EXPECT_TRUE(name.find("openmp") != std::string_view::npos ||
                  name.find("komp") != std::string_view::npos)
          << describe(i);
    } else if (e.feature_excluded == 0x4) {
      EXPECT_TRUE(name.starts_with("prof-") || name.starts_with("prof_")) << describe(i);
    } else {
      EXPECT_EQ(e.feature_excluded, 0u) << describe(i);
    }
  }
  // The two entries a user types with two dashes and may abbreviate.
  EXPECT_EQ(options[entries_named("-shared").at(0)].match_mode, name_match::abbrev);
  EXPECT_EQ(options[entries_named("-static").at(0)].match_mode, name_match::abbrev);
}

// The Read_Flag entry of a name with the same keyword and target, or -1.
int32_t flag_entry(std::string_view name, const option_rec &like) {
  for (int32_t i : entries_named(name))
    if (options[i].handler == &Read_Flag && options[i].target == like.target &&
        std::string_view(options[i].arg_keyword) == like.arg_keyword)
      return i;
  return -1;
}

// "no-X", "noX" and "X-" store the opposite of what "X" stores in the same
// flag: a negated row that stores the same value is a typing error.
TEST(OptionTable, NegatedFlagsStoreTheOpposite) {
  int checked = 0;
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    if (e.handler != &Read_Flag) continue;
    const std::string_view name = e.name;
    for (std::string_view base :
         {name.starts_with("no-") ? name.substr(3) : std::string_view(),
          name.starts_with("no") ? name.substr(2) : std::string_view(),
          name.ends_with("-") ? name.substr(0, name.size() - 1) : std::string_view()}) {
      const int32_t b = base.empty() ? -1 : flag_entry(base, e);
      if (b < 0) continue;
      EXPECT_EQ(e.value, 1 - options[b].value) << describe(i) << " against " << describe(b);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

// The spelling with "_" for every inner "-" is the same entry in every
// field but its name.
TEST(OptionTable, UnderscoreTwinsAgreeWithTheirBase) {
  int checked = 0;
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &t = options[i];
    std::string base = t.name;
    if (base.size() < 3 || base.find('_', 1) == std::string::npos) continue;
    for (size_t k = 1; k + 1 < base.size(); ++k)
      if (base[k] == '_') base[k] = '-';
    for (int32_t b : entries_named(base)) {
      const option_rec &e = options[b];
      if (std::string_view(e.arg_keyword) != t.arg_keyword || e.handler != t.handler) continue;
      EXPECT_TRUE(e.target_kind == t.target_kind && e.target == t.target &&
                  e.target2_kind == t.target2_kind && e.target2 == t.target2 &&
                  e.arg_type == t.arg_type && e.value == t.value && e.match_mode == t.match_mode &&
                  e.arg_kind == t.arg_kind && e.avail == t.avail &&
                  e.feature_excluded == t.feature_excluded)
          << describe(i) << " differs from " << describe(b);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

// The names a help row's option text shows: "-[no-]vec" shows "vec" and
// "no-vec", "-f[no-]ftz" "fftz" and "fno-ftz", "-W<n>" shows "W".
std::vector<std::string> shown_names(std::string_view text) {
  text = text.substr(0, text.find(' '));
  if (!text.starts_with("-")) return {};
  text.remove_prefix(1);
  std::string head, tail(text);
  std::vector<std::string> negations;
  for (std::string_view no : {"[no-]", "[no]"}) {
    const size_t at = text.find(no);
    if (at == std::string_view::npos) continue;
    head = text.substr(0, at);
    tail = text.substr(at + no.size());
    negations.push_back(std::string(no.substr(1, no.size() - 2)));
  }
  tail = tail.substr(0, tail.find_first_of("<[="));
  if (tail.ends_with(',')) tail.pop_back();  // "-w90, -w95"
  std::vector<std::string> out = {head + tail};
  for (const std::string &no : negations) out.push_back(head + no + tail);
  return out;
}

// An entry's name, its name and keyword ("pc" "32" is "-pc32"), or its
// name before the separator it ends with ("Wl," is "-Wl").
bool table_holds(const std::string &shown) {
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const std::string name = options[i].name;
    if (name == shown || name + options[i].arg_keyword == shown) return true;
    if (name.size() == shown.size() + 1 && name.starts_with(shown) &&
        std::strchr("=:,", name.back()))
      return true;
  }
  return false;
}

// Every option the help shows is an option the table holds, under the
// name the help gives, so no help row outlives its option. "-Wcheck" is
// the one the help shows that the table takes only as "W" with a word,
// which it ignores.
TEST(OptionTable, HelpShowsOnlyOptionsOfTheTable) {
  for (int32_t h = 0; h < help_max; ++h)
    for (const std::string &name : shown_names(help[h].option_text))
      EXPECT_TRUE(name == "Wcheck" || table_holds(name)) << help[h].mnemonic << " shows -" << name;
}

// Where one name has several entries, the order of the rows decides what a
// word selects; these are the words the order is for.
class SharedNameWords : public testing::Test {
 protected:
  void SetUp() override { start_linux_run(); }
};

TEST_F(SharedNameWords, SelectTheEntryTheirOrderIsFor) {
  struct word_case {
    const char *word;
    const char *next;
    const char *keyword;     // of the chosen entry
    option_handler handler;  // of the chosen entry
    const char *value;       // "(null)" for none
    bool took_next;
  };
  const word_case cases[] = {
      {"-cxxlib", nullptr, "", &Read_Flag, "(null)", false},
      {"-cxxlib=/opt/gcc", nullptr, "", &Read_Gcc_Root, "/opt/gcc", false},
      {"-no-cxxlib", nullptr, "", &Read_Flag, "(null)", false},
      {"-opt-jump-tables=10", nullptr, "", &Read_Jump_Tables, "10", false},
      {"-opt-jump-tables=large", nullptr, "large", &Read_Enum_Option, "large", false},
      {"-opt-jump-tables=foo", nullptr, "", &Read_Bad_Arg, "foo", false},
      {"-inline-max-size", nullptr, "", &Read_Inline_Flag, "(null)", false},
      {"-inline-max-size=50", nullptr, "", &Read_Inline_Val, "50", false},
      {"-opt-prefetch", nullptr, "", &Read_Prefetch_Flag, "(null)", false},
      {"-opt_prefetch=2", nullptr, "", &Read_Prefetch_Val, "2", false},
      {"-diag-error-limit", "5", "", &Read_Error_Limit, "5", true},
      {"-diag-error-limit", nullptr, "", &Read_Flag, "(null)", false},
      {"-W1", nullptr, "", &Read_Val, "1", false},
      // A full keyword reaches its keyword entry; anything else the plain one.
      {"-falign-functions", "16", "16", &Read_Enum_Option, "16", true},
      {"-falign-functions", "x.f", "", &Read_Enum_Option, "(null)", false},
      {"-prof_gen", "srcpos", "srcpos", &Read_Pgopti, "srcpos", true},
      {"-stand", "f95", "f95", &Read_Enum_Option, "f95", true},
      {"-K", "i486", "i486", &Read_Enum_Option, "i486", true},
      {"-K", nullptr, "", &Read_Flag, "(null)", false},
      // Accepted and ignored; "-inline" still takes the word it is given.
      {"-inline", "size", "", &Read_Unknown_Option, "size", true},
      {"-march", "i486", "i486", &Read_Unknown_Option, "i486", true},
      {"-opt-report", "2", "", &Read_Opt_Report_Level, "2", true},
  };
  for (const word_case &c : cases) {
    std::string buffer(c.word + 1);  // the matcher may rewrite the text
    char *text = buffer.data();
    int32_t index = -1, i = 0;
    const char *value = "unset";
    testing::internal::CaptureStderr();
    find_option_handler(text, c.next, &index, &value, &i);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.word;
    ASSERT_GT(index, 0) << c.word;
    EXPECT_STREQ(options[index].arg_keyword, c.keyword) << c.word;
    EXPECT_EQ(options[index].handler, c.handler) << describe(index) << " for " << c.word;
    EXPECT_STREQ(value != nullptr ? value : "(null)", c.value) << c.word;
    EXPECT_EQ(i == 1, c.took_next) << c.word;
  }
}

TEST_F(SharedNameWords, DroppedOrRefusedAsTheirEntriesSay) {
  struct dropped_case {
    const char *word;
    const char *printed;
  };
  const dropped_case cases[] = {
      {"-W", "tulvo: command line remark #10148: option '-W' not supported\n"},
      {"-KPIC", "tulvo: command line remark #10148: option '-K' not supported\n"},
      {"-opt-report-level",
       "tulvo: command line remark #10148: option '-opt-report-level' not supported\n"},
  };
  for (const dropped_case &c : cases) {
    std::string buffer(c.word + 1);
    char *text = buffer.data();
    int32_t index = -1, i = 0;
    const char *value = "unset";
    testing::internal::CaptureStderr();
    find_option_handler(text, "x", &index, &value, &i);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.word;
    EXPECT_EQ(index, 0) << c.word;
  }
  // "-Kc++" ends on a keyword entry of "K", so it is an invalid argument.
  std::string kcxx = "Kc++";
  char *text = kcxx.data();
  int32_t index, i = 0;
  const char *value;
  EXPECT_EXIT(find_option_handler(text, nullptr, &index, &value, &i), testing::ExitedWithCode(1),
              "^tulvo: command line error: invalid argument for option '-K'\n$");
}

TEST(OptionGlobals, RegistryIsUniqueAndCoversEveryTarget) {
  std::map<const void *, int32_t> kind_of;
  for (int32_t g = 0; g < optglobs_max; ++g) {
    EXPECT_GE(optglobs[g].kind, TK_FLAG) << g;
    EXPECT_LE(optglobs[g].kind, TK_VECTOR) << g;
    EXPECT_TRUE(kind_of.emplace(optglobs[g].global, optglobs[g].kind).second)
        << "registered twice: " << g;
  }
  for (int32_t i = 1; i < options_max - 1; ++i) {
    const option_rec &e = options[i];
    for (auto [kind, target] :
         {std::pair{e.target_kind, e.target}, std::pair{e.target2_kind, e.target2}}) {
      if (!target) continue;
      auto it = kind_of.find(target);
      ASSERT_NE(it, kind_of.end()) << describe(i) << ": target not registered";
      EXPECT_EQ(it->second, kind) << describe(i);
    }
  }
}

}  // namespace
