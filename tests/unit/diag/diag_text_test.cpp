// Translated texts: fill-in verification by component family, escapes, the
// catalogue search chain and verbose texts. Catalogues are built with gencat.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "diag/diag_test_support.h"

namespace {

// These tests check translated message texts: which ones may replace a built-in text, how escapes
// are decoded, and where the catalogue is searched for. A table feeds diag_verify_fillins
// directly, while the catalogue tests have make_catalogue build a real catalogue, point NLSPATH
// and LANG at it, start the engine and then read back texts or reports. The environment and the
// engine are shared by the whole process, so the catalogue must exist and the variables must be
// set before start_engine, and the DiagCatalogue fixture undoes both afterwards.
struct verify_case {
  int32_t component;
  const char *builtin;
  const char *translated;
  bool agrees;
};

// The number that opens a row selects the rules by which both texts are reduced to keys, and the
// keys must then match in order. For the driver the letters after a conversion count too: "%ds"
// against "%ds" agrees, but "%d s" does not. An escaped "%%" adds no key.
const verify_case verify_cases[] = {
    // Driver: conversion characters and the letters after them, in order.
    {2, "ignoring unknown option '%s%s'", "option inconnue '%s%s'", true},
    {2, "ignoring unknown option '%s%s'", "option inconnue '%s'", false},
    {2, "ignoring unknown option '%s%s'", "option '%s%s' '%s'", false},
    {2, "ignoring unknown option '%s%s'", "option '%d%s'", false},
    {2, "ignoring unknown option '%s%s'", "option '%s%n'", false},
    {2, "ignoring unknown option '%s%s'", "option '%*s%s'", false},
    {2, "ignoring unknown option '%s%s'", "option '%2$s%1$s'", false},
    {2, "ignoring unknown option '%s%s'", "100%% sure: '%s%s'", true},
    {2, "%s: time limit exceeded (%ds)", "%s: Zeit (%ds)", true},
    {2, "%s: time limit exceeded (%ds)", "%s: Zeit (%d s)", false},
    {2, "'%s%s'", "'%s%s' \\", true},  // a final backslash hides nothing
    {2, "'%s%s'", "'%s%s' %", false},  // a final marker is no fill-in
    {2, "'%s%s'", "\\%s%s%s", false},  // hidden from the keys, not from printf
    {2, "no fill-ins", "", true},
    // Fortran: "!" markers, directive words, dropped qualifiers.
    {1, "cannot open !A", "kann !A nicht", true},
    {1, "cannot open !A", "kann !AS nicht", true},
    {1, "cannot open !A", "kann !AX nicht", false},
    {1, "name !SQ here", "!S", true},
    {1, "name !U here", "!UL", true},
    {1, "name !A", "!$OMP !DEC !MSx !8XL !HPF !! !A", true},
    {1, "name !A", "!A !A", false},
    {1, "name !A", "%s !A", false},  // would be a printf conversion
    {1, "100% done", "100% done !A", false},
    // C/C++ front end: its own formats, not printf.
    {0, "name %sq1", "Name %s1", true},
    {0, "name %n1", "Name %n2", true},
    {0, "name %p1", "Name %d1", false},
    // Generic: widths and precisions, checked as printf conversions.
    {3, "count %5d", "Anzahl %10d", true},
    {3, "ratio %.2f", "ratio %.3f", true},
    {3, "count %5d", "Anzahl %999d", true},
    {3, "count %5d", "Anzahl %1000d", false},  // a report of any size would follow
    {3, "ratio %.2f", "ratio %.1000f", false},
    {1, "cannot open !A (%s)", "kann !A nicht (%1999999999s)", false},
    {3, "count %5d", "Anzahl %5s", false},
    {3, "count %ld", "Anzahl %d", false},
    {6, "could not open message catalog file:  %s", "impossible: %s", true},
};

class DiagVerify : public testing::TestWithParam<verify_case> {};

// Every row runs as a test of its own, so one disagreement does not hide the rows after it.
TEST_P(DiagVerify, AgreesOnlyWithTheSameFillIns) {
  const verify_case &c = GetParam();
  start_engine({});
  EXPECT_EQ(diag_verify_fillins(c.component, c.builtin, c.translated), c.agrees)
      << c.component << ": '" << c.builtin << "' / '" << c.translated << "'";
  // Some rows may also report an unknown fill-in. That text is fetched and dropped here, because
  // this test judges only the returned value.
  diag_output();
}

INSTANTIATE_TEST_SUITE_P(Families, DiagVerify, testing::ValuesIn(verify_cases));

// Only the reports matter here, so the returned values are ignored. The report quotes the text
// from the unknown letter on: "b %q c" gives "q c". In "%n1x" the "%n1" is accepted, and just the
// "x" is left to complain about.
TEST(DiagVerifyReports, UnknownFillInsAreReportedPerFamily) {
  start_engine({});
  diag_verify_fillins(2, "a", "b %q c");
  diag_verify_fillins(1, "a", "b !Zed");
  diag_verify_fillins(0, "a", "%n1x");
  diag_verify_fillins(4, "a", "b %y");
  EXPECT_EQ(diag_output(), "error #13002: unexpected driver message argument:  q c\n"
                           "error #13002: unexpected Fortran message argument:  Zed\n"
                           "error #13001: unexpected symbol message fill-in:  x\n"
                           "error #13002: unexpected generic message argument:  y\n");
}

// Both arguments are the same text, so nothing but the number of keys can make the check fail.
// Each "%s " is three characters long, so adding 3 to the pointer drops exactly one fill-in and
// leaves sixteen, which still pass.
TEST(DiagVerifyReports, MoreThanSixteenKeysFail) {
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "%s ";
  start_engine({});
  EXPECT_FALSE(diag_verify_fillins(2, seventeen.c_str(), seventeen.c_str()));
  EXPECT_TRUE(diag_verify_fillins(2, seventeen.c_str() + 3, seventeen.c_str() + 3));
  diag_output();
}

// The doubled backslashes are C++ quoting: the function sees a backslash followed by a letter.
// Unknown pairs such as \q, a doubled backslash and a lone backslash at the end come back
// unchanged.
TEST(DiagEscapes, DecodesNewlineTabReturnOnly) {
  EXPECT_STREQ(diag_decode_escapes("a\\nb\\tc\\rd\\qe\\\\f\\"), "a\nb\tc\rd\\qe\\\\f\\");
}

// A catalogue directory for one test: <dir>/<sub>/diagsf.cat from .msg text.
// The directory starts empty: gencat would merge into an existing catalogue.
std::string make_catalogue(const std::string &sub, const std::string &msg_source) {
  // The directory returned is the top one, without sub, so that callers can write "%L" or "bin"
  // into the search path themselves.
  std::string dir = diag_test_file("cat");
  std::string where = dir + "/" + sub;
  EXPECT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + where).c_str()), 0);
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before gencat reads it; a named stream would still be open.
  std::ofstream(where + "/diagsf.msg") << msg_source;
  // These are EXPECT checks because gtest's ASSERT macros need a function returning void.
  EXPECT_EQ(std::system(("gencat " + where + "/diagsf.cat " + where + "/diagsf.msg").c_str()), 0);
  return dir;
}

// Set 1 holds message texts and set 2 verbose ones. For the 10000 and 13000 messages the catalogue
// number is one above the number reported: entry 10007 is the text of #10006, which is
// diags[5079]. A number followed by only a space is a present but empty text. The four backslashes
// in 10018 are two in the .msg file and one after gencat, which leaves \t for the engine to
// decode.
constexpr const char *french = "$set 1\n"
                               "10007 option inconnue '%s%s'\n"
                               "10009 option %s ambigue\n"
                               "10017 \n"
                               "10018 stop\\\\tnow\n"
                               "13003 XX %s %s\n"
                               "13004 echec %d\n"
                               "13005 entree %s incorrecte\n"
                               "2059 %n%q\n"
                               "$set 2\n"
                               "10007 details of %s%s\\n\n"
                               "10018 \n";

// Tests derived from this may set NLSPATH and LANG and need not restore them.
class DiagCatalogue : public testing::Test {
 protected:
  // The variables belong to the process and the engine itself shortens LANG, so both are put back
  // for later tests. The last start then leaves an engine that was not asked for a catalogue.
  void TearDown() override {
    EXPECT_EQ(std::system(("rm -rf " + diag_test_file("cat")).c_str()), 0);
    unsetenv("NLSPATH");
    setenv("LANG", "C", 1);
    start_engine({});
    diag_output();
  }
};

TEST_F(DiagCatalogue, FoundWithLangCutAtItsFirstDot) {
  std::string dir = make_catalogue("fr_FR", french);
  // In NLSPATH, %L stands for the value of LANG and %N for the catalogue's name. The file is
  // therefore found only if LANG has been cut to "fr_FR", the directory made above.
  setenv("NLSPATH", (dir + "/%L/%N").c_str(), 1);
  setenv("LANG", "fr_FR.UTF-8.extra", 1);
  start_engine({.catalogue = 1});
  EXPECT_STREQ(getenv("LANG"), "fr_FR");
  // The two last arguments fill '%s%s' in turn, giving '-foo'.
  report(7, "tulvo", 5079, "-", "foo");
  EXPECT_EQ(diag_output(), "tulvo: command line warning #10006: option inconnue '-foo'\n");
}

// The directory is named by all 60 characters, so a cut that kept fewer of them would miss the
// catalogue as well as fail the LANG comparison.
TEST_F(DiagCatalogue, LongLangIsCutWhole) {
  std::string sub(60, 'x');
  std::string dir = make_catalogue(sub, french);
  setenv("NLSPATH", (dir + "/%L/%N").c_str(), 1);
  setenv("LANG", (sub + ".UTF-8").c_str(), 1);
  start_engine({.catalogue = 1});
  EXPECT_EQ(getenv("LANG"), sub);
  EXPECT_EQ(use_diag_message_catalog, 1);
  diag_output();
}

TEST_F(DiagCatalogue, FoundBesideTheDriverAndLangWithoutDotStays) {
  std::string dir = make_catalogue("bin", french);
  // No "none" directory exists, so the search path fails and only the directory of prog_name,
  // <dir>/bin, can supply the file.
  setenv("NLSPATH", (dir + "/none/%N").c_str(), 1);
  setenv("LANG", "fr_FR", 1);
  std::string prog = dir + "/bin/tulvo";
  start_engine({.catalogue = 1, .prog_name = prog.c_str()});
  EXPECT_STREQ(getenv("LANG"), "fr_FR");
  EXPECT_STREQ(DIAG_Get_Message_String(5079), "option inconnue '%s%s'");
  diag_output();
}

// A failed search costs nothing but the translations: lookups go on returning the built-in text.
// The report about it appears only when message 13000 has been enabled.
TEST_F(DiagCatalogue, NotFoundIsSilentUnlessEnabled) {
  setenv("NLSPATH", "/nonexistent/%N", 1);
  start_engine({.catalogue = 1, .prog_name = "/nonexistent/bin/tulvo"});
  EXPECT_EQ(diag_output(), "");
  start_engine({.enable = "E:13000", .catalogue = 1});
  EXPECT_EQ(diag_output(), "warning #13000: could not open message catalog file:  diagsf.cat\n");
  EXPECT_STREQ(DIAG_Get_Message_String(5079), diags[5079].text);
}

TEST_F(DiagCatalogue, NotLookedForUnlessAsked) {
  // The catalogue is real and NLSPATH leads to it, so the zero below comes from not asking and not
  // from a failed search.
  std::string dir = make_catalogue("C", french);
  setenv("NLSPATH", (dir + "/%L/%N").c_str(), 1);
  start_engine({});
  EXPECT_EQ(use_diag_message_catalog, 0);
  diag_output();
}

// Puts the French catalogue where LANG=C finds it. The tests still start the engine themselves,
// since each wants other settings.
class DiagTranslated : public DiagCatalogue {
 protected:
  void SetUp() override {
    std::string dir = make_catalogue("C", french);
    setenv("NLSPATH", (dir + "/%L/%N").c_str(), 1);
    setenv("LANG", "C", 1);
  }
};

TEST_F(DiagTranslated, TextsAreDecodedAndVerified) {
  start_engine({.catalogue = 1});
  EXPECT_STREQ(DIAG_Get_Message_String(5089), "");                // empty, no fill-ins: used
  EXPECT_STREQ(DIAG_Get_Message_String(5090), "stop\tnow");       // escapes decoded
  EXPECT_STREQ(DIAG_Get_Message_String(2069), "%n%q");            // a tag_ entry: unverified
  EXPECT_STREQ(DIAG_Get_Message_String(5092), diags[5092].text);  // not in the catalogue
  // None of the four lookups may have reported anything, not even the one whose text is missing
  // from the catalogue.
  EXPECT_EQ(diag_output(), "");
}

TEST_F(DiagTranslated, FailedVerificationReportsMessage3WithBuiltInTexts) {
  // Two failures are nested in each pass: the text of 5081 fails, and then so does the translation
  // of the message that should report it. With numbers off, both lines name the message by its
  // identifier instead of 10008.
  for (int numbers : {1, 0}) {
    start_engine({.numbers = numbers, .catalogue = 1});
    // 10008 drops a fill-in of its text. Message 3's own translation adds
    // one: the direct line says so, for 10008, and the built-in text is used.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(DIAG_Get_Message_String(5081), diags[5081].text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              numbers
                  ? "warning: message verification fail for: 10008; reverting to internal message\n"
                  : "warning: message verification fail for: ambiguous_argument_specified; "
                    "reverting to internal message\n");
    EXPECT_EQ(diag_output(), numbers ? "warning #13003: message verification failed for: 10008; "
                                       "reverting to internal message\n"
                                     : "warning DIAG_message_verify_fail: message verification "
                                       "failed for: ambiguous_argument_specified; reverting to "
                                       "internal message\n");
  }
}

// Message 3 is translated like any message, and verbose texts may take
// fewer fill-ins than their message, never other ones.
TEST_F(DiagCatalogue, Message3AndTerseVerboseTextsAreTranslated) {
  // Here entry 13004 keeps the single %s of message 3, so its translation is accepted and used for
  // the report, unlike the one in the French catalogue.
  std::string dir = make_catalogue("C", "$set 1\n"
                                        "10009 option %s ambigue\n"
                                        "13004 verification de %s echouee\n"
                                        "$set 2\n"
                                        "10007 only %s\\n\n"
                                        "10008 nothing\\n\n"
                                        "10010 %s%s%s%s%s\\n\n"
                                        "10011 %d\\n\n");
  setenv("NLSPATH", (dir + "/%L/%N").c_str(), 1);
  setenv("LANG", "C", 1);
  start_engine({.catalogue = 1});
  EXPECT_STREQ(DIAG_Get_Message_String(5081), diags[5081].text);
  EXPECT_EQ(diag_output(), "warning #13003: verification de 10008 echouee\n");

  start_engine({.catalogue = 1});
  EXPECT_STREQ(diag_verbose_text(5079), "only %s\n");            // the first of '%s%s'
  EXPECT_STREQ(diag_verbose_text(5080), "nothing\n");            // none at all
  // EXPECT_EQ on two pointers compares addresses: a refused translation must give back the
  // built-in text itself.
  EXPECT_EQ(diag_verbose_text(5082), diags[5082].verbose_text);  // one too many
  EXPECT_EQ(diag_verbose_text(5083), diags[5083].verbose_text);  // %d for %s
  diag_output();
}

// Message 3 is what reports a failed verification, so a failure of its own text goes straight to
// stderr instead.
TEST_F(DiagTranslated, Message3ItselfWritesItsOwnLine) {
  start_engine({.catalogue = 1});
  testing::internal::CaptureStderr();
  EXPECT_STREQ(DIAG_Get_Message_String(3), diags[3].text);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: message verification fail for: 13003; reverting to internal message\n");
  diag_output();
}

// Entry 13005 holds a %s that the built-in text lacks. A verification would add a failure line to
// the output, and none is expected.
TEST_F(DiagTranslated, MessageFourTakesItsBuiltInTextUnverified) {
  start_engine({.enable = "bad", .catalogue = 1});  // its translation would fail
  report(6, "tulvo", 5092, "", "");
  EXPECT_EQ(diag_output(),
            "error #13004: improper enable/disable argument\n"
            "tulvo: warning #10019: Unable to create linker script, IPO layout will be ignored\n");
}

TEST_F(DiagTranslated, VerboseTextFollowsTheLine) {
  start_engine({.verbose = 1, .catalogue = 1});
  report(7, "tulvo", 5079, "-", "foo");
  report(6, "tulvo", 5090, "", "");  // empty in set 2: set 1 is used
  report(6, "tulvo", 5092, "", "");  // none in the catalogue, none built in
  // The text from set 1 ends without a newline, so the next message starts on the same line,
  // directly after "now".
  EXPECT_EQ(diag_output(),
            "tulvo: command line warning #10006: option inconnue '-foo'\n"
            "details of -foo\n"
            "tulvo: warning #10017: stop\tnow\n"
            "stop\tnow"
            "tulvo: warning #10019: Unable to create linker script, IPO layout will be ignored\n");
}

}  // namespace
