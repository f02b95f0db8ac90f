// One waited-for IPO run of the compiler proper (compile_ipo): its status,
// error 5087 for a failed run, and compiling_ipo_flag back at 0 however the
// run ended. The compiler proper is a script that exits with the status its
// case asks for.
#include "reconcile/reconcile_test_support.h"

#include <sys/stat.h>

#include <fstream>

#include "driver/base/argvects.h"
#include "driver/base/globals.h"
#include "driver/link/link_state.h"
#include "driver/pipeline/ipo_compile.h"
#include "driver/words/be_words.h"

namespace {

class IpoCompile : public ReconcileTest {};

TEST_F(IpoCompile, FlagIsClearedOnEveryReturn) {
  struct row {
    const char *tag;
    int exit_status;
    std::string printed;
  };
  const row rows[] = {
      {"a run that succeeds", 0, ""},
      {"a rejected run", 1,
       "tulvo: error #10014: problem during multi-file optimization compilation (code 1)\n"},
      {"a run that ends with 3", 3,
       "tulvo: error #10014: problem during multi-file optimization compilation (code 3)\n"},
  };
  // What the reconciliation would settle, and what the toolchain would say.
  OPT_optim_inline_val = 2;
  OPT_exe_output_name = "prog";
  gas_workaround_flag3 = 0;
  linux_linker_version = "2.40";
  const std::string tool = bin_dir_ + "/brenn";
  for (const row &r : rows) {
    std::ofstream(tool) << "#!/bin/sh\nexit " << r.exit_status << "\n";
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    be_name = tool.c_str();
    be_ipo_obj_name = "ipo_out.o";
    be_ipo_src_name = "ipo_out.f";
    be_ipo_asm_name = nullptr;
    argvect words{};
    v_add_member(words, "a.o", MT_OBJECT);
    testing::internal::CaptureStderr();
    EXPECT_EQ(compile_ipo(words, -1), r.exit_status) << r.tag;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), r.printed) << r.tag;
    EXPECT_EQ(compiling_ipo_flag, 0) << r.tag;
  }
}

}  // namespace
