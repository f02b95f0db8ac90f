#include "driver/target/cfg_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/options_test_support.h"

namespace {

// Every name the cases use; each case starts with all of them empty, which
// reads the same as a spec that was never made.
const char *const kNames[] = {"a", "b", "c", "d", "e"};

struct spec_def {
  const char *name;
  const char *value;
};

class SpecStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    start_linux_run();
    cfg_init(options, options_max);
    for (const char *name : kNames) cfg_add_spec_value(name, nullptr);
  }

  static void define(const std::vector<spec_def> &specs) {
    for (const spec_def &s : specs) cfg_add_spec_value(s.name, s.value);
  }

  static std::string read(const char *name) {
    const char *value = cfg_get_spec_value(name);
    return value != nullptr ? value : "(none)";
  }
};

// The language without conditions: text, "%%", references, trimming.
TEST_F(SpecStoreTest, Expansion) {
  struct row {
    std::vector<spec_def> specs;
    const char *expected;  // the expansion of spec a
  } rows[] = {
      {{{"a", "plain text"}}, "plain text"},
      {{{"a", "  \t both ends trimmed\t "}}, "both ends trimmed"},
      {{{"a", "100%%"}}, "100%"},
      {{{"a", "%%%%(b)"}, {"b", "B"}}, "%%(b)"},
      {{{"a", "x %(b) y"}, {"b", "B"}}, "x B y"},
      {{{"a", "x %(b) y"}}, "x  y"},
      {{{"a", "x%( b\t)y"}, {"b", "B"}}, "xBy"},
      {{{"a", "[%(b)]"}, {"b", "  B  "}}, "[B]"},
      {{{"a", "[%(b)]"}, {"b", "   "}}, "[]"},
      {{{"a", "%(b)"}, {"b", "<%(c)>"}, {"c", "C"}}, "<C>"},
      {{{"a", "%(%(b))"}, {"b", "c"}, {"c", "C"}}, "C"},
      {{{"a", "x%(a)y"}}, "xy"},
      {{{"a", "1%(b)2"}, {"b", "3%(a)4"}}, "1342"},
      {{{"a", "   "}}, "(none)"},
      {{{"a", ""}}, "(none)"},
      {{{"a", "line one\nline two"}}, "line one\nline two"},
  };
  for (const row &r : rows) {
    SetUp();
    define(r.specs);
    EXPECT_EQ(read("a"), r.expected) << r.specs[0].value;
  }
}

// Setting: replace, "+" appends, empty or null empties; a lookup takes the
// name byte for byte.
TEST_F(SpecStoreTest, Setting) {
  struct row {
    std::vector<spec_def> specs;
    const char *name;
    const char *expected;
  } rows[] = {
      {{{"a", "/usr/"}, {"a", "+lib"}}, "a", "/usr/lib"},
      {{{"a", "+lib"}}, "a", "lib"},
      {{{"a", "/usr/"}, {"a", "/opt"}}, "a", "/opt"},
      {{{"a", "/usr/"}, {"a", ""}}, "a", "(none)"},
      {{{"a", "/usr/"}, {"a", nullptr}}, "a", "(none)"},
      {{{"a", "/usr/"}, {"a", nullptr}, {"a", "+x"}}, "a", "x"},
      {{{"a", "lower"}}, "A", "(none)"},
      {{}, "never-made", "(none)"},
  };
  for (const row &r : rows) {
    SetUp();
    define(r.specs);
    EXPECT_EQ(read(r.name), r.expected) << r.name << " after " << r.specs.size() << " settings";
  }
}

// A text from outside is taken as it stands: no directive, no appending.
TEST_F(SpecStoreTest, LiteralValues) {
  struct row {
    const char *before;
    const char *literal;
    const char *expected;
  } rows[] = {
      {"old", "50%", "50%"},      {"old", "%(b)%{m32?x}", "%(b)%{m32?x}"},
      {"old", "+tail", "+tail"},  {"old", "", "(none)"},
      {"old", nullptr, "(none)"},
  };
  for (const row &r : rows) {
    SetUp();
    cfg_add_spec_value("b", "B");
    cfg_add_spec_value("a", r.before);
    cfg_set_spec_literal("a", r.literal);
    EXPECT_EQ(read("a"), r.expected) << (r.literal ? r.literal : "(null)");
  }
}

// Conditions over the option settings: each row sets one global, as its
// option's handler would, and reads spec a.
TEST_F(SpecStoreTest, Conditions) {
  struct row {
    const char *text;
    void (*set)();
    const char *expected;
  } rows[] = {
      // A name row with an integer partner: in effect when it holds the
      // row's value; the 64-bit word size is the default.
      {"%{m32?32;64}", [] {}, "64"},
      {"%{m32?32;64}", [] { OPT_drv_target_arch_val = word_size::bits_32; }, "32"},
      {"%{m64?64;32}", [] {}, "64"},
      {"%{m64?64}", [] { OPT_drv_target_arch_val = word_size::bits_32; }, "(none)"},
      // Flag rows, "!", "&", "|" and parentheses.
      {"%{!shared & (static | pie)?yes;no}", [] {}, "no"},
      {"%{!shared & (static | pie)?yes;no}", [] { OPT_static_flag = 1; }, "yes"},
      {"%{!shared & (static | pie)?yes;no}", [] { OPT_linker_pie_flag = 1; }, "yes"},
      {"%{!shared & (static | pie)?yes;no}",
       [] {
         OPT_linker_pie_flag = 1;
         OPT_shared_object_flag = 1;
       },
       "no"},
      {"%{static|pie&shared?yes;no}", [] { OPT_static_flag = 1; }, "yes"},
      {"%{static|pie&shared?yes;no}", [] { OPT_linker_pie_flag = 1; }, "no"},
      {"%{!!static?yes;no}", [] { OPT_static_flag = 1; }, "yes"},
      {"%{ \tstatic\t?yes;no}", [] { OPT_static_flag = 1; }, "yes"},
      // A tri-state row is in effect only at its own value.
      {"%{-save-temps?on;off}", [] {}, "off"},
      {"%{-save-temps?on;off}", [] { OPT_save_temp_files_flag3 = 1; }, "on"},
      // Entries that share a name are all tried: the last of these three
      // holds the value 1.
      {"%{openmp_link?yes;no}", [] {}, "no"},
      {"%{openmp_link?yes;no}", [] { OPT_openmp_link_val = 1; }, "yes"},
      // Integer rows: with a default, in effect at it; without one, when not 0.
      {"%{W?yes;no}", [] {}, "no"},
      {"%{W?yes;no}", [] { OPT_diags_level_val = 1; }, "yes"},
      {"%{QO?yes;no}", [] {}, "no"},
      {"%{QO?yes;no}", [] { OPT_qopt_level_val = 7; }, "yes"},
      // A name row with no partner: in effect once a name is set.
      {"%{dynamic-linker?yes;no}", [] {}, "no"},
      {"%{dynamic-linker?yes;no}", [] { OPT_dynamic_linker_name = "/lib/ld.so"; }, "yes"},
      // A name row with a flag partner.
      {"%{module?yes;no}", [] { OPT_module_name = "dir"; }, "no"},
      {"%{module?yes;no}", [] { OPT_module_flag = 1; }, "yes"},
      // Rows with no target and list rows are never in effect; unknown
      // names are false.
      {"%{c?yes;no}", [] {}, "no"},
      {"%{CV?yes;no}", [] { OPT_check_flag = 1; }, "no"},
      {"%{no-such-option?yes;no}", [] {}, "no"},
      {"%{?yes;no}", [] {}, "no"},
      // The word may be computed; the branches nest and hold directives.
      {"%{%(b)?yes;no}", [] { OPT_static_flag = 1; }, "yes"},
      {"%{static?[%(b)];[%(c)]}", [] { OPT_static_flag = 1; }, "[static]"},
      {"%{static?%{pie?both;static only};neither}", [] { OPT_static_flag = 1; }, "static only"},
      {"%{static?a%%b}", [] { OPT_static_flag = 1; }, "a%b"},
      {"<%{static?x}>", [] {}, "<>"},
      {"%{ static ? x ; y }", [] {}, "y"},
  };
  for (const row &r : rows) {
    SetUp();
    r.set();
    cfg_add_spec_value("b", "static");
    cfg_add_spec_value("c", "C");
    cfg_add_spec_value("a", r.text);
    EXPECT_EQ(read("a"), r.expected) << r.text;
  }
}

// Before the store is given the option table every word is false.
TEST_F(SpecStoreTest, ConditionsBeforeTheTable) {
  OPT_static_flag = 1;
  cfg_init(nullptr, 0);
  cfg_add_spec_value("a", "%{static?yes;no}");
  EXPECT_EQ(read("a"), "no");
}

// A syntax error names the spec whose text it is in and ends the run with
// status 1, also in a branch not taken and in a referenced spec.
TEST_F(SpecStoreTest, Errors) {
  struct row {
    std::vector<spec_def> specs;
    const char *named;
  } rows[] = {
      {{{"a", "trailing %"}}, "a"},
      {{{"a", "%x"}}, "a"},
      {{{"a", "% (b)"}}, "a"},
      {{{"a", "%(b"}}, "a"},
      {{{"a", "%(b c)"}}, "a"},
      {{{"a", "%(b\n)"}}, "a"},
      {{{"a", "%{static}"}}, "a"},
      {{{"a", "%{static?x"}}, "a"},
      {{{"a", "%{static?x;y"}}, "a"},
      {{{"a", "%{static?x\n}"}}, "a"},
      {{{"a", "%{static?x;y\n}"}}, "a"},
      {{{"a", "%{(static?x}"}}, "a"},
      {{{"a", "%{static pie?x}"}}, "a"},
      {{{"a", "%{static?%q}"}}, "a"},
      {{{"a", "%{static?x;%q}"}}, "a"},
      {{{"a", "%{pie|%q?x}"}}, "a"},
      {{{"a", "x%(b)"}, {"b", "50%"}}, "b"},
  };
  for (const row &r : rows) {
    SetUp();
    define(r.specs);
    EXPECT_EXIT(cfg_get_spec_value("a"), testing::ExitedWithCode(1),
                std::string("^tulvo: error #10277: error parsing configuration string for '") +
                    r.named + "'\n$")
        << r.specs[0].value;
  }
}

// A spec that refers to itself, directly or through another, is busy: the
// reference inserts nothing and the spec reads the same afterwards.
TEST_F(SpecStoreTest, BusyGuardIsRestored) {
  define({{"a", "A%(b)"}, {"b", "B%(a)"}});
  EXPECT_EQ(read("a"), "AB");
  EXPECT_EQ(read("b"), "BA");
  EXPECT_EQ(read("a"), "AB");
}

// A text far longer than any buffer step survives whole.
TEST_F(SpecStoreTest, LongTexts) {
  std::string long_text(100000, 'x');
  cfg_add_spec_value("b", long_text.c_str());
  cfg_add_spec_value("a", "<%(b)>");
  EXPECT_EQ(read("a"), "<" + long_text + ">");
  cfg_add_spec_value("b", "+y");
  EXPECT_EQ(read("b"), long_text + "y");
}

}  // namespace
