// Input files by suffix, on the Linux target and after re-targeting, where
// file names are compared without regard to case.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/cmdline/classify.h"
#include "driver/options/options.h"
#include "driver/target/target_cfg.h"

namespace {

// get_file_type and its predicates take only a name, so their answers also depend on the global
// target and option settings. SetUp sets both again for each test, which is why tests may change
// OPT_ values without putting them back.
class Classify : public testing::Test {
 protected:
  void SetUp() override {
    prog_name = "tulvo";
    init_target(2);
    init_options();
  }
};

struct kind_case {
  const char *name;
  int32_t kind;
};

TEST_F(Classify, LinuxSuffixes) {
  // Case matters here: "a.f" is plain Fortran and "a.F" is Fortran to preprocess. A version may
  // follow ".so", as in "libm.so.6", but "libm.so." has nothing after its dot and stays MT_FILE. A
  // dot in a directory name, as in "dir.f/README", gives no suffix.
  const kind_case cases[] = {
      // clang-format off
      {"a.f", MT_FORTRAN_SOURCE},          {"a.for", MT_FORTRAN_SOURCE},
      {"a.ftn", MT_FORTRAN_SOURCE},        {"a.i", MT_FORTRAN_SOURCE},
      {"a.F", MT_FORTRAN_PREPROC_IN},      {"a.FOR", MT_FORTRAN_PREPROC_IN},
      {"a.FTN", MT_FORTRAN_PREPROC_IN},    {"a.cardo", MT_FORTRAN_PREPROC_IN},
      {"a.CARDO", MT_FORTRAN_PREPROC_IN},  {"a.f90", MT_FORTRAN_90_SOURCE},
      {"a.i90", MT_FORTRAN_90_SOURCE},     {"a.F90", MT_FORTRAN_90_PREPROC_IN},
      {"a.s", MT_ASSEMBLY_SOURCE},         {"a.S", MT_ASSEMBLY_PREPROC_IN},
      {"a.o", MT_OBJECT},                  {"a.def", MT_DEF_FILE},
      {"a.a", MT_LIBRARY},                 {"a.res", MT_LIBRARY},
      {"a.exp", MT_LIBRARY},               {"libm.so", MT_LIBRARY},
      {"libm.so.6", MT_LIBRARY},           {"a.c", MT_FILE},
      {"README", MT_FILE},                 {"libm.so.", MT_FILE},
      {"dir.f/README", MT_FILE},           {"src/x.y/a.f90", MT_FORTRAN_90_SOURCE},
      // clang-format on
  };
  for (const kind_case &c : cases) EXPECT_EQ(get_file_type(c.name), c.kind) << c.name;
}

TEST_F(Classify, PreprocessingAndCxxModeChangeUnknownKinds) {
  OPT_phaselim_val = 3;  // -E: a file of no known kind is preprocessed
  EXPECT_EQ(get_file_type("a.c"), MT_C_SOURCE);
  EXPECT_EQ(get_file_type("README"), MT_C_SOURCE);
  EXPECT_EQ(get_file_type("a.o"), MT_OBJECT);

  // OPT_phaselim_val is still 3, so "a.c" moves from MT_C_SOURCE to MT_CXX_SOURCE, while assembly
  // keeps its kind.
  OPT_src_unk_files_val = 2;  // -Kc++: Fortran and unknown files alike
  EXPECT_EQ(get_file_type("a.f90"), MT_CXX_SOURCE);
  EXPECT_EQ(get_file_type("a.c"), MT_CXX_SOURCE);
  EXPECT_EQ(get_file_type("a.s"), MT_ASSEMBLY_SOURCE);
}

TEST_F(Classify, WindowsTargetIgnoresCase) {
  init_target(1);
  init_options();
  // Without case, "a.F" can no longer ask for preprocessing. The object suffix is now ".obj", so
  // "a.o" is unknown, and ".s" means assembly to preprocess where ".asm" is the plain kind.
  const kind_case cases[] = {
      // clang-format off
      {"a.F", MT_FORTRAN_SOURCE}, {"a.F90", MT_FORTRAN_90_SOURCE}, {"a.OBJ", MT_OBJECT},
      {"a.o", MT_FILE},           {"a.LIB", MT_LIBRARY},           {"a.asm", MT_ASSEMBLY_SOURCE},
      {"a.s", MT_ASSEMBLY_PREPROC_IN},
      // clang-format on
  };
  for (const kind_case &c : cases) EXPECT_EQ(get_file_type(c.name), c.kind) << c.name;
  // The target is process-wide, so it goes back to Linux for tests outside this fixture.
  init_target(2);
}

TEST_F(Classify, SourceAndAssemblyPredicates) {
  int32_t kind = -1;
  EXPECT_EQ(is_source_file("x.f90", &kind), 1);
  EXPECT_EQ(kind, MT_FORTRAN_90_SOURCE);
  EXPECT_EQ(is_source_file("x.s", &kind), 0);
  // A refused file overwrites the kind left by the previous call with 0.
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(is_assembly_file("x.S", &kind), 1);
  EXPECT_EQ(kind, MT_ASSEMBLY_PREPROC_IN);
  EXPECT_EQ(is_assembly_file("x.f", &kind), 0);
  EXPECT_EQ(kind, 0);
}

}  // namespace
