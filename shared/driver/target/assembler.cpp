// The Linux assembler step (do_unix_asm) and the GNU assembler's version
// probe, started ahead or run where the compiler proper's words ask for it.
// init_target (target_cfg.cpp) installs the step as asm_pfn; the Windows
// step is win32_asm.cpp.

#include "driver/target/assembler.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/target/cfg_store.h"
#include "driver/target/install_layout.h"
#include "driver/target/win32_asm.h"
#include "driver/tools/runtool.h"
#include "driver/tools/spawn.h"
#include "driver/tools/waitstack.h"

int32_t do_unix_asm(const char *asm_file, const char *obj_file, bool) {
  argvect cmd{};
  v_add_member(cmd, OPT_asm_name, MT_UNKNOWN);
  add_nonspace_options(cmd, asm_def_opts);
  // Without its name, "-o" would take the source as the output.
  if (obj_file == nullptr || *obj_file == '\0') fatal(site::asm_output_unnamed);
  v_add_member(cmd, "-o", MT_OPTION);
  v_add_member(cmd, obj_file, MT_OBJECT);
  if (OPT_drv_target_arch_val == word_size::bits_32) v_add_member(cmd, "-32", MT_OPTION);
  v_append(cmd, asmuv);
  if (!stdin_asm_source_flag) v_add_member(cmd, asm_file, MT_ASSEMBLY_SOURCE);
  // GNU as reads "@file": a command too long for exec gets a response file.
  int32_t status =
      callsys(OPT_asm_name, v_getv(cmd), nullptr, nullptr, ARGS_IN_RESPONSE_FILE_WHEN_LONG);
  v_free(cmd);
  return status;
}

int32_t gas_version_line_needs_workaround(const char *line) {
  constexpr const char *prefix = "GNU assembler ";
  if (!begins_with(line, prefix)) return 0;
  const char *p = line + std::strlen(prefix);
  while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p))) p++;
  if (*p == '\0') return 0;
  // M.N.P, split at "." and blank; a missing part counts as 0.
  long part[3] = {0, 0, 0};
  for (int i = 0; i < 3 && *p != '\0'; i++) {
    part[i] = std::strtol(p, nullptr, 10);
    p += std::strcspn(p, ". ");
    if (*p != '\0') p++;
  }
  if (part[0] != 2) return part[0] < 2 ? 1 : 0;
  if (part[1] != 12) return part[1] < 12 ? 1 : 0;
  return part[2] < 90 ? 1 : 0;
}

namespace {

// The version probe, when started ahead of its use: its program, its answer
// file, the file that keeps its messages until the probe is asked, and its
// child.
struct started_probe {
  const char *program;
  char *out;
  char *err;
  int32_t pid;
};
started_probe gas_probe{};

argvect probe_command() {
  argvect cmd{};
  v_add_member(cmd, OPT_asm_name, MT_UNKNOWN);
  v_add_member(cmd, "-version", MT_OPTION);
  return cmd;
}

// Runs the probe, or awaits it when it was started for this assembler;
// returns its exit status and sets `out` to its answer file.
int32_t run_probe(char *&out) {
  if (gas_probe.program == nullptr || std::strcmp(gas_probe.program, OPT_asm_name) != 0) {
    // Never echoed, and run at every level.
    argvect cmd = probe_command();
    out = temp_name("gas");
    rmv_add(out, MT_FILE);
    int32_t status =
        unix_spawn(OPT_asm_name, v_getv(cmd), out, nullptr, no_slot, child_role::probe);
    v_free(cmd);
    return status;
  }
  int wait_status = 0;
  my_wait(gas_probe.pid, &wait_status);
  // What it said goes to standard error now, where a probe run here would
  // say it; its answer file takes its place on the removal list here too.
  if (FILE *f = std::fopen(gas_probe.err, "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) std::fwrite(buf, 1, n, stderr);
    std::fclose(f);
    std::fflush(stderr);
  }
  std::remove(gas_probe.err);
  out = gas_probe.out;
  rmv_add(out, MT_FILE);
  gas_probe = started_probe{};
  return decode_wait_status(OPT_asm_name, wait_status);
}

}  // namespace

void start_gas_version_probe() {
  if (gas_probe.program != nullptr || OPT_asm_name == nullptr) return;
  argvect cmd = probe_command();
  char *out = temp_name("gas");
  char *err = temp_name("gaserr");
  rmv_hold(out);
  rmv_hold(err);
  int32_t pid = unix_spawn_started(OPT_asm_name, v_getv(cmd), out, err, child_role::probe);
  gas_probe = {OPT_asm_name, out, err, pid};
  v_free(cmd);
}

int32_t target_is_gas_workaround_required() {
  // The Windows target runs no tool through PATH (win32_asm.h).
  if (os_target != OS_TARGET_LINUX && !win32_tool_has_directory(OPT_asm_name)) return 0;
  char *out = nullptr;
  if (run_probe(out) != 0) return 0;
  FILE *f = std::fopen(out, "r");
  if (f == nullptr) return 0;
  std::string line;
  int last = readline(f, line);
  std::fclose(f);
  if (last != '\n') return 0;
  return gas_version_line_needs_workaround(line.c_str());
}
