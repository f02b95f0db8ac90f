// The output names and the options that only print a fact, from the option
// globals as the reader leaves them and the steps before them run.
#include "reconcile/reconcile_test_support.h"

#include <regex>

#include "driver/files/kept_files.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/reconcile_early.h"
#include "driver/reconcile/reconcile_late.h"
#include "driver/target/gcc_facts.h"

namespace {

// What runs before the names: the "-save-temps" rule, the level, and the
// "-o" name moved to the phase's output.
void settle_before_names() {
  settle_early_defaults();
  settle_optimization_level();
  settle_profile_ipo_and_phase_outputs();
}

// The object slot of each source, in order.
strings objects_of_sources() {
  strings out;
  for (int32_t s = 0; s < sourcev.cnt; s++) out.emplace_back(objlibuv.items[sourcev.links[s]]);
  return out;
}

struct names_case {
  strings words;
  strings objects;  // "TEMP" for a name in the run's temporary directory
  const char *exe;  // null: not checked
  const char *map;
  strings kept = {};           // the copies "-save-temps" keeps of the objects; empty: none
  const char *diag = nullptr;  // the diagnostics file's name; null: not checked
};

TEST_F(ReconcileTest, ObjectAndLinkOutputNames) {
  const names_case cases[] = {
      {{"-c", "a.f90"}, {"a.o"}, nullptr, nullptr},
      {{"-c", "src/b.f"}, {"b.o"}, nullptr, nullptr},
      // A colon is a drive's only in a name without a directory.
      {{"-c", "C:x.f90"}, {"x.o"}, nullptr, nullptr, {}, "x.diag"},
      {{"-c", "dir/C:x.f90"}, {"C:x.o"}, nullptr, nullptr, {}, "C:x.diag"},
      {{"-c", "a.f90", "-o", "obj/x"}, {"obj/x"}, nullptr, nullptr},
      {{"-c", "a.f90", "-o", "x.obj"}, {"x.obj"}, nullptr, nullptr},
      {{"a.f90"}, {"TEMP"}, "a.out", "a.map"},
      // The objects "-save-temps" keeps are this run's own temporaries,
      // copied to the sources' names.
      {{"-save-temps", "a.f90", "b.f90"}, {"TEMP", "TEMP"}, "a.out", nullptr, {"a.o", "b.o"}},
      {{"-save-temps", "-shared", "src/b.f"}, {"TEMP"}, "b.so", nullptr, {"b.o"}},
      {{"-save-temps", "-c", "a.f90"}, {"a.o"}, nullptr, nullptr},
      {{"-ipo-c", "-O0", "a.f90"}, {"a.o"}, nullptr, nullptr},
      {{"a.f90", "-o", "prog"}, {"TEMP"}, "prog", "prog.map"},
      // An object made only for the link counts under the source's own name.
      {{"-shared", "a.f90"}, {"TEMP"}, "a.so", nullptr},
      {{"-shared", "z.o", "a.f90"}, {"TEMP"}, "z.so", nullptr},
      // Preprocessing runs name no objects.
      {{"-E", "a.F90"}, {"noname"}, nullptr, nullptr},
  };
  for (const names_case &c : cases) {
    SetUp();
    const std::string tag = join(c.words);
    read(c.words);
    settle({settle_before_names, name_objects, name_link_outputs});
    const strings objects = objects_of_sources();
    ASSERT_EQ(objects.size(), c.objects.size()) << tag;
    for (size_t i = 0; i < objects.size(); i++) {
      if (c.objects[i] == "TEMP") {
        EXPECT_NE(objects[i].find('/'), std::string::npos) << tag << ": " << objects[i];
        EXPECT_TRUE(objects[i].ends_with(".o")) << tag << ": " << objects[i];
      } else {
        EXPECT_EQ(objects[i], c.objects[i]) << tag;
      }
    }
    for (size_t i = 0; i < objects.size(); i++) {
      const char *kept = c.kept.empty() ? nullptr : c.kept[i].c_str();
      EXPECT_EQ(as_text(kept_object_name(static_cast<int32_t>(i))), as_text(kept)) << tag;
      EXPECT_EQ(as_text(kept_copy_of(objects[i].c_str())), as_text(kept)) << tag;
    }
    if (c.exe != nullptr) {
      EXPECT_EQ(as_text(OPT_exe_output_name), c.exe) << tag;
    }
    if (c.map != nullptr) {
      EXPECT_EQ(as_text(OPT_map_output_name), c.map) << tag;
    }
    if (c.diag != nullptr) {
      EXPECT_EQ(as_text(OPT_diag_file_name), c.diag) << tag;
    }
  }
}

// An output name for one object or one assembly file and several sources
// ends the run; only compiler sources count for the assembly name.
TEST_F(ReconcileTest, OneOutputNameForSeveralSources) {
  for (const strings &words :
       {strings{"-c", "a.f90", "b.f90", "-o", "x.o"}, strings{"-S", "a.f90", "b.f", "-o", "x.s"}}) {
    SetUp();
    read(words);
    settle({settle_before_names});
    EXPECT_EXIT(refuse_output_names_for_several_sources(), testing::ExitedWithCode(1),
                "^tulvo: command line error: multiple sources not allowed with -o option\n$")
        << join(words);
  }
  SetUp();
  read({"-S", "a.f90", "b.s", "-o", "x.s"});
  settle({settle_before_names});
  EXPECT_EQ(settle({refuse_output_names_for_several_sources}), "");
}

struct print_case {
  strings words;
  std::string printed;  // a regular expression of standard output
};

TEST_F(ReconcileTest, PrintOnlyOptions) {
  cxx_gcc_configuration = "x86_64-test-linux-gnu";
  const print_case cases[] = {
      {{"--version", "a.f90"}, "tulvo \\(TULVO\\) 1\\.0 [0-9]{8}\nCopyright .*\n\n"},
      {{"-print-multi-lib", "a.f90"}, ".;\n"},
      {{"--print-multi-lib", "a.f90"}, ".;\n"},
      {{"-dumpmachine", "a.f90"}, "x86_64-test-linux-gnu\n"},
      // The first given, in the fixed order: the version first.
      {{"-dumpmachine", "--version", "a.f90"}, "tulvo \\(TULVO\\) [\\s\\S]*"},
  };
  for (const print_case &c : cases) {
    SetUp();
    read(c.words);
    settle({settle_build_date});
    testing::internal::CaptureStdout();
    const int32_t answered = answer_print_only_option();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answered, 1) << join(c.words);
    EXPECT_TRUE(std::regex_match(out, std::regex(c.printed))) << join(c.words) << ": " << out;
  }
  SetUp();
  read({"a.f90"});
  EXPECT_EQ(answer_print_only_option(), 0);
  EXPECT_EQ(numerical_version_str, nullptr);
  cxx_gcc_configuration = nullptr;
}

}  // namespace
