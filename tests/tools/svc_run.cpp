// Runs one tool through callsys as the driver would, then ends through
// driver_exit with its status (printed as "result=N" on standard output).
//   svc_run [-level N] [-mode M] [-K] [-o FILE] [-e FILE] [-be] [-save]
//           [-ipo N] [-pidfile FILE] [-sleep S] [-compare KIND A B] [-quote TEXT]
//           [-pad N] -- PROGRAM ARGS...
// -be makes PROGRAM the compiler proper; -pidfile writes the driver's own
// process id to FILE (its signals are set by then); -sleep waits S seconds
// in the driver itself (a signal cuts it short) before running anything;
// -pad adds to ARGS one word of N "x", longer than any exec of the test
// could pass.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/files/tempfiles.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/run/signal_record.h"
#include "driver/tools/runtool.h"
#include "driver/tools/tool_files.h"
#include "svc_common.h"

int main(int argc, char **argv) {
  svc_start(argv[0]);
  int32_t mode = 0;
  const char *out = nullptr, *err = nullptr;
  bool as_compiler_proper = false;
  std::string pad;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
    const char *opt = argv[i];
    if (!std::strcmp(opt, "-level")) {
      drv_trace_level = std::atoi(argv[++i]);
    } else if (!std::strcmp(opt, "-mode")) {
      mode = std::atoi(argv[++i]);
    } else if (!std::strcmp(opt, "-K")) {
      drv_keep_argfiles_flag = 1;
    } else if (!std::strcmp(opt, "-o")) {
      out = argv[++i];
    } else if (!std::strcmp(opt, "-e")) {
      err = argv[++i];
    } else if (!std::strcmp(opt, "-be")) {
      as_compiler_proper = true;
    } else if (!std::strcmp(opt, "-save")) {
      save_temp_files_flag = 1;
    } else if (!std::strcmp(opt, "-ipo")) {
      drv_ipo_mo = 1;
      ipo_mo_file_number = std::atoi(argv[++i]);
    } else if (!std::strcmp(opt, "-pidfile")) {
      FILE *f = std::fopen(argv[++i], "w");
      if (f == nullptr) driver_exit(2);
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    } else if (!std::strcmp(opt, "-sleep")) {
      int hundredths = 100 * std::atoi(argv[++i]);
      for (int t = 0; t < hundredths && pending_signal() == 0; t++) usleep(10000);
    } else if (!std::strcmp(opt, "-compare")) {
      const auto kind = static_cast<compare_kind>(std::atoi(argv[i + 1]));
      int32_t r = compare_output(argv[i + 2], argv[i + 3], kind);
      std::printf("result=%d\n", r);
      std::fflush(stdout);
      driver_exit(r);
    } else if (!std::strcmp(opt, "-pad")) {
      pad.assign(std::strtoul(argv[++i], nullptr, 10), 'x');
    } else if (!std::strcmp(opt, "-quote")) {
      std::printf("[%s]\n", quote_string_arg_if_necessary(argv[++i]));
      driver_exit(0);
    }
  }
  if (i + 1 >= argc) driver_exit(0);
  std::vector<char *> words(argv + i + 1, argv + argc);
  if (!pad.empty()) words.push_back(pad.data());
  words.push_back(nullptr);
  char **tool = words.data();
  if (as_compiler_proper) be_name = tool[0];
  int32_t r = callsys(tool[0], tool, out, err, mode);
  std::printf("result=%d\n", r);
  std::fflush(stdout);
  driver_exit(r);
}
