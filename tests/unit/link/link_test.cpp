// Pieces of the Linux link that a link line cannot show one by one: the
// ld version comparison, the tracing library's placement among the user's
// objects and libraries, and the layout script made from ld's own script.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/ipo_link.h"
#include "driver/link/link.h"
#include "driver/link/link_items.h"
#include "driver/link/link_state.h"
#include "options/options_test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Checks three parts of the Linux link that work without running a linker: comparing ld versions,
// placing the tracing library among the inputs, and writing the layout script. Placement works on
// the global objlibuv together with two flags that remember what was already done, so each
// scenario sets or clears these first. The script writer works on open streams, which the helpers
// below supply from temporary files.
TEST(Link, LdVersionsCompareAsNumbersPartByPart) {
  // Comparing as text would put "2.9" above "2.15.94.0.1"; as numbers, 9 is less than 15. A
  // missing part counts as zero, so "2.15.0" equals "2.15", and a date after a space does not
  // disturb the result.
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"2.40", "2.15.94.0.1", 1},
      {"2.9", "2.15.94.0.1", -1},
      {"2.15", "2.15.94.0.1", -1},
      {"2.15.94.0.1", "2.15.94.0.1", 0},
      {"2.15.94.0.2 20051025", "2.15.94.0.1", 1},
      {"2.17.50.0.6 20070731", "2.15.94.0.1", 1},
      {"2.15.0", "2.15", 0},
      {"3", "2.99", 1},
  };
  for (const Case &c : cases) {
    int r = compare_ld_versions(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since only its sign is compared.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

// objlibuv from `items`: names ending in ".o" are objects, the rest libraries.
void set_objlibuv(const Strings &items) {
  v_free(objlibuv);
  for (const std::string &item : items)
    v_add_member(objlibuv, drv_strdup(item.c_str()), item.ends_with(".o") ? MT_OBJECT : MT_LIBRARY);
}

// The library goes before the first MPI item and once more at the end if an object stands at or
// after that place: a.o, -lmpi, b.o gets two copies. "lmpi_init.o" counts as an MPI item by its
// name, "-lmpiqc" does not. With no MPI item there is one copy at the end.
TEST(Link, TracingLibraryGoesBeforeMpiAndAfterObjectsThatFollowIt) {
  struct Case {
    Strings inputs;
    Strings placed;
  } cases[] = {
      {{"a.o", "b.o"}, {"a.o", "b.o", "-lZEP"}},
      {{"a.o", "-lmpi", "b.o"}, {"a.o", "-lZEP", "-lmpi", "b.o", "-lZEP"}},
      {{"a.o", "-lmpi"}, {"a.o", "-lZEP", "-lmpi"}},
      {{"lmpi_init.o"}, {"-lZEP", "lmpi_init.o", "-lZEP"}},
      {{"-lmpiqc", "-lmpi"}, {"-lmpiqc", "-lZEP", "-lmpi"}},
      {{"-lfoo"}, {"-lfoo", "-lZEP"}},
  };
  for (const Case &c : cases) {
    init_globals();
    start_linux_run();
    zephrel_lib_added = 0;
    mpi_lib_found = 0;
    set_objlibuv(c.inputs);
    place_zephrel_library();
    EXPECT_EQ(items_of(objlibuv), c.placed) << testing::PrintToString(c.inputs);
  }
  // Placed once: a second placement (the link after the IPO list) adds no copy.
  init_globals();
  start_linux_run();
  zephrel_lib_added = 0;
  mpi_lib_found = 0;
  set_objlibuv({"a.o"});
  place_zephrel_library();
  place_zephrel_library();
  EXPECT_EQ(items_of(objlibuv), (Strings{"a.o", "-lZEP"}));
  // Without any input the library alone.
  set_objlibuv({});
  // Without this reset nothing would be added, since the flag still records the placement made
  // above.
  zephrel_lib_added = 0;
  place_zephrel_library();
  EXPECT_EQ(items_of(objlibuv), (Strings{"-lZEP"}));
}

FILE *file_with(const std::string &text) {
  FILE *f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // Writing leaves the position at the end, so the stream is rewound or the reader would find
  // nothing.
  std::rewind(f);
  return f;
}

std::string run_writer(const std::string &ld_text, const std::string &fragment, int32_t &complete) {
  FILE *in = file_with(ld_text), *frag = file_with(fragment), *out = std::tmpfile();
  complete = write_layout_script(in, frag, out);
  std::rewind(out);
  std::string written;
  for (int c; (c = std::fgetc(out)) != EOF;) written.push_back(static_cast<char>(c));
  std::fclose(in);
  std::fclose(frag);
  std::fclose(out);
  return written;
}

TEST(Link, LayoutScriptIsLdScriptWithTheFragmentInsideText) {
  const std::string text_line = "  .text           :\n";
  // Longer than a line buffer of ordinary fixed size, so a writer that cut or split lines would
  // show it.
  const std::string long_line(10000, 'x');
  // A separator or an empty line ends the copy only after the .text line was seen; in the row
  // without one, the closing "===" is copied like other text. The complete flag is 1 only when
  // both the place for the fragment and the end were found, but what was copied is written either
  // way.
  struct Case {
    const char *what;
    std::string ld_text, fragment, script;
    int32_t complete;
  } cases[] = {
      {"between = lines",
       "GNU ld 2.40\nusing internal linker script:\n=====\nSECTIONS\n{\n" + text_line +
           "  {\n    *(.text)\n  }\n}\n=====\ntrailer\n",
       "*(.text.hot)\n*(.text.b)\n",
       "SECTIONS\n{\n" + text_line + "  {\n*(.text.hot)\n*(.text.b)\n    *(.text)\n  }\n}\n", 1},
      {"an empty line ends the copy", "=\n" + text_line + "{\n}\n\nafter\n", "f\n",
       text_line + "{\nf\n}\n", 1},
      {"lines of any length", "==\n" + long_line + "\n" + text_line + "{\n" + long_line + "\n==\n",
       long_line + "\n", long_line + "\n" + text_line + "{\n" + long_line + "\n" + long_line + "\n",
       1},
      {"no .text line", "===\nSECTIONS\n{\n}\n===\n", "f\n", "SECTIONS\n{\n}\n===\n", 0},
      {"no closing separator", "===\n" + text_line + "{\n}\n", "f\n", text_line + "{\nf\n}\n", 0},
      {"nothing from ld", "", "f\n", "", 0},
  };
  for (const Case &c : cases) {
    // Neither of the expected answers, so a match proves that the writer set it.
    int32_t complete = -1;
    EXPECT_EQ(run_writer(c.ld_text, c.fragment, complete), c.script) << c.what;
    EXPECT_EQ(complete, c.complete) << c.what;
  }
}

}  // namespace
