// The per-source steps that decide about files: whether a kept preprocessed
// name is the source itself, what a rejected compile removes, and when a
// successful one switches to the compiler proper's backup assembly. Each
// case starts from a real Linux start-up in a scratch directory and makes
// the files it names.
#include "reconcile/reconcile_test_support.h"

#include <sys/stat.h>

#include <fstream>

#include "driver/base/strings_paths.h"
#include "driver/pipeline/compiler_proper.h"
#include "driver/pipeline/preprocess.h"

namespace {

bool exists(const std::string &name) { return access(name.c_str(), F_OK) == 0; }

void make_files(const strings &names) {
  for (const std::string &name : names) std::ofstream(name) << name << "\n";
}

class PerSource : public ReconcileTest {};

TEST_F(PerSource, SameFileByDeviceAndInode) {
  make_files({"a.f90", "b.f90"});
  ASSERT_EQ(link("a.f90", "hard.f90"), 0);
  ASSERT_EQ(symlink("a.f90", "soft.f90"), 0);
  struct row {
    const char *a, *b;
    bool same;
  };
  const row rows[] = {
      {"a.f90", "a.f90", true},        {"a.f90", "./a.f90", true}, {"a.f90", "hard.f90", true},
      {"a.f90", "soft.f90", true},     {"a.f90", "b.f90", false},  {"a.f90", "none.f90", false},
      {"none.f90", "none.f90", false},
  };
  for (const row &r : rows) EXPECT_EQ(is_same_file(r.a, r.b), r.same) << r.a << " " << r.b;
}

// A rejected compile (any nonzero status through the completion half)
// removes the partial outputs its step wrote, noted before it ran.
TEST_F(PerSource, AbortRemovesOnlyWhatTheRunAskedFor) {
  struct row {
    const char *tag;
    int32_t phase_limit;
    const char *asm_output_name;  // "-o" under "-S", or null
    int32_t ipo_level;
    strings removed, kept;
  };
  const row rows[] = {
      {"-c: the object", phase::object, nullptr, 0, {"a.o"}, {"a.s", "a.il"}},
      {"-c -ipo: the object and its .il", phase::object, nullptr, 1, {"a.o", "a.il"}, {"a.s"}},
      {"-S: the assembly file, never the object", phase::assembly, nullptr, 0, {"a.s"}, {"a.o"}},
      {"-S -o: the named assembly file", phase::assembly, "x.s", 0, {"x.s"}, {"a.s", "a.o"}},
      {"-fsyntax-only: nothing", phase::syntax_check, nullptr, 0, {}, {"a.o", "a.s"}},
  };
  for (const row &r : rows) {
    for (const char *f : {"a.o", "a.s", "a.il", "x.s"}) std::remove(f);
    OPT_phaselim_val = r.phase_limit;
    OPT_asm_output_name = r.asm_output_name;
    OPT_asm_output_val = r.asm_output_name != nullptr ? 2 : 0;
    OPT_optim_ipo_level_val = r.ipo_level;
    const char *asm_store = nullptr;  // the compiler proper wrote what it made itself
    const compile_unit unit = compile_of("a.f90", MT_FORTRAN_90_SOURCE, "a.o", &asm_store);
    note_partial_outputs(unit, asm_store);
    make_files({"a.o", "a.s", "a.il", "x.s"});  // what the step wrote
    testing::internal::CaptureStderr();
    EXPECT_EQ(do_bren_finish(unit, nullptr, 1), 1) << r.tag;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << r.tag;
    for (const std::string &f : r.removed) EXPECT_FALSE(exists(f)) << r.tag << ": " << f;
    for (const std::string &f : r.kept) EXPECT_TRUE(exists(f)) << r.tag << ": " << f;
  }
}

// What the failed step never wrote stays: an older object, and anything
// that is no regular file.
TEST_F(PerSource, AbortKeepsWhatTheStepNeverWrote) {
  OPT_phaselim_val = phase::object;
  OPT_optim_ipo_level_val = 0;
  make_files({"old.o"});
  ASSERT_EQ(mkdir("dir.o", 0755), 0);
  ASSERT_EQ(mkfifo("fifo.o", 0644), 0);
  make_files({"precious"});
  ASSERT_EQ(symlink("precious", "link.o"), 0);
  for (const char *obj : {"old.o", "dir.o", "fifo.o", "link.o"}) {
    const char *asm_store = nullptr;
    const compile_unit unit = compile_of("a.f90", MT_FORTRAN_90_SOURCE, obj, &asm_store);
    note_partial_outputs(unit, asm_store);
    if (std::string(obj) == "link.o") make_files({"precious"});  // written through the link
    testing::internal::CaptureStderr();
    do_bren_finish(unit, nullptr, 1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(exists(obj)) << obj;
  }
  EXPECT_TRUE(exists("precious"));
}

TEST_F(PerSource, BackupAssemblySwitch) {
  struct row {
    const char *tag;
    int backup_flag;
    int32_t phase_limit;
    uint8_t use_asm;
    bool backup_exists;
    bool switches;
  };
  const row rows[] = {
      {"-c with a backup left", 1, phase::object, 0, true, true},
      {"the target writes no backup", 0, phase::object, 0, true, false},
      {"-S assembles nothing", 1, phase::assembly, 0, true, false},
      {"the driver assembles already", 1, phase::object, 1, true, false},
      {"no backup was left", 1, phase::object, 0, false, false},
  };
  for (const row &r : rows) {
    std::remove("b_as_.s");
    if (r.backup_exists) make_files({"b_as_.s"});
    be_asm_backup_file_flag = r.backup_flag;
    OPT_phaselim_val = r.phase_limit;
    OPT_use_asm_flag = r.use_asm;
    const char *asm_store = nullptr;
    EXPECT_EQ(switch_to_backup_assembly(&asm_store, "b_as_.s"), r.switches) << r.tag;
    EXPECT_EQ(as_text(asm_store), r.switches ? "b_as_.s" : "(null)") << r.tag;
    EXPECT_EQ(OPT_use_asm_flag, r.use_asm) << r.tag;  // the settled choice stays
  }
}

}  // namespace
