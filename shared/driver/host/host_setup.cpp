// The bodies of the host's set-up: the driver's own directory and its tools',
// the "-Qoption" and "-Qlocation" tool words, the processor class, and the
// small host hooks. The processor feature word is cpu_feature_word.cpp; the
// globals set here are declared in base/globals.h.

#include "driver/host/host_setup.h"

#include <cpuid.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/host/cpu_feature_word.h"
#include "driver/run/orderly_exit.h"
#include "env/env_vars.h"
#include "util/pathsearch.h"

namespace {

// Tool words of "-Qoption" and "-Qlocation", tried in this order.
constexpr struct {
  const char *keyword;
  char code;
} tool_keywords[] = {
    {"cpp", 'p'}, {"cardo", 'p'},   {"f", '2'},    {"cxxinc", 'H'}, {"cinc", 'I'}, {"lume", 'k'},
    {"asm", 'a'}, {"link", 'l'},    {"prof", 't'}, {"as", 'a'},     {"gas", 'A'},  {"ld", 'l'},
    {"gld", 'L'}, {"lorrick", 'b'}, {"lib", 'P'},  {"crt", 'S'},
};

// Classes of the feature word, newest first except that SSE4.1 is looked at
// before the low-power class: the first test that holds decides.
constexpr struct {
  uint32_t bits;
  int32_t code;
  bool clears_ext_insts;
} cpu_classes[] = {
    {0xffff8000u, 1024, false}, {1u << 13, 256, false}, {1u << 14, 512, false},
    {1u << 12, 128, false},     {1u << 11, 32, false},  {1u << 10, 0, true},
    {1u << 9, 64, false},       {3u << 7, 0, true},     {1u << 6, 0, true},
    {3u << 4, 0, true},         {1u << 3, 0, true},     {1u << 2, 0, true},
    {1u << 1, 0, true},         {1u << 0, 0, false},
};

// A relative directory made absolute, so that the directories derived from
// it (the install root two levels up) are right.
char *absolute_dir(const char *dir) {
  if (char *real = realpath(dir[0] != '\0' ? dir : ".", nullptr)) {
    char *copy = drv_strdup(real);
    std::free(real);
    return copy;
  }
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return drv_strdup(dir);
  return dir[0] != '\0' ? concat_dir_and_name(cwd, dir) : drv_strdup(cwd);
}

// The text of the symbolic link `path`, or empty when it is none.
std::string link_text(const char *path) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
  ssize_t n = readlink(path, text.data(), text.size());
  if (n <= 0) return {};
  text.resize(static_cast<size_t>(n));
  return text;
}

// The directory the tools are looked for in: the driver's own, or that of
// the file its symbolic link names (a relative link read from the link's
// own directory).
const char *tool_search_dir() {
  const char *dir = driver_dir_name != nullptr ? driver_dir_name : "";
  const char *self = concat_dir_and_name(dir, prog_name);
  if (!file_exists(self)) return dir;
  std::string text = link_text(self);
  if (text.empty()) return dir;
  const char *target_dir = ::dirname(text.c_str());
  if (text[0] == '/') return target_dir;
  return target_dir[0] != '\0' ? concat_dir_and_name(dir, target_dir) : dir;
}

void place_tool(const char *&tool_dir, const char *tool, const char *dir) {
  if (tool_dir == nullptr && tool != nullptr && file_exists(concat_dir_and_name(dir, tool)))
    tool_dir = dir;
}

}  // namespace

void reopen_console_output_files() {}

char *host_prog_dir(const char *argv0) {
  if (argv0 == nullptr) fatal(site::argv0_missing);
  if (std::strpbrk(argv0, "/\\:") != nullptr) {
    char *dir = ::dirname(argv0);
    return argv0[0] == '/' ? dir : absolute_dir(dir);
  }
  const std::string element = path_element_holding(argv0, false);
  if (!element.empty())
    return element[0] == '/' ? drv_strdup(element.c_str()) : absolute_dir(element.c_str());
  error(msg::driver_dir_is_NULL, argv0);
  driver_exit(1);
}

int32_t init_host() {
  be_lang_target = lang_target_fortran;
  be_name = "brenn";
  sv_name = "svbrenn";
  ppfe_name = "cardo";
  self_check_be_name = nullptr;
  self_check_be_name_ext = "_check";
  be_dir_name = nullptr;
  sv_dir_name = nullptr;
  prof_dir_name = nullptr;
  return 2;
}

void set_tool_dirs(const char *asm_name) {
  const char *dir = tool_search_dir();
  if (env_value(env_var::qc_use_path) == nullptr) {
    place_tool(be_dir_name, be_name, dir);
    place_tool(sv_dir_name, sv_name, dir);
  }
  place_tool(ppfe_dir_name, ppfe_name, dir);
  place_tool(asm_dir_name, asm_name, dir);
  place_tool(prof_dir_name, PROFILE_MERGE_TOOL, dir);
}

void set_tool_location(const char *value, const char **place) { *place = value; }

void check_dir_exists(const char *dir) {
  if (dir_exists(dir)) return;
  error(msg::dir_does_not_exist, dir);
  driver_exit(1);
}

void get_component_remainder(const char *arg, char *code, const char **rest) {
  *code = '\0';
  for (const auto &t : tool_keywords) {
    size_t n = std::strlen(t.keyword);
    if (std::strncmp(arg, t.keyword, n) != 0 || arg[n] != ',') continue;
    *code = t.code;
    *rest = arg + n + 1;
    return;
  }
}

int32_t get_host_cpu_type(uint8_t &advanced, uint8_t &ext_insts_clear) {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __get_cpuid(0, &eax, &ebx, &ecx, &edx);
  char vendor[13];
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  vendor[12] = '\0';
  if (std::strcmp(vendor, "GenuineMorva") == 0) return host_cpu_type(ext_insts_clear);

  advanced = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
  if (ecx & bit_SSE3) return 32;
  if (edx & bit_SSE2) return 8;
  if (edx & bit_SSE) return 4;
  return 0;
}

int32_t host_cpu_type(uint8_t &ext_insts_clear) {
  if (__morva_cpu_indicator == 0) morva_cpu_indicator_init();
  for (const auto &c : cpu_classes) {
    if ((__morva_cpu_indicator & c.bits) == 0) continue;
    if (c.clears_ext_insts) ext_insts_clear = 1;
    return c.code;
  }
  return 0;
}

void host_add_comma_list_argument(argvect &v, const char *text) {
  v_add_member(v, text, MT_OPTION);
}

// The listing setting's three low bits, in reverse order.
void host_add_be_asm_config_opt(argvect &v, int32_t setting) {
  int32_t value = ((setting & 1) << 2) | (setting & 2) | ((setting >> 2) & 1);
  std::string word = "-mP3OPT_emit_asm_debug_info=" + std::to_string(value);
  v_add_member(v, drv_strdup(word.c_str()), MT_OPTION);
}

int32_t host_invoke_msvc(argvect &) { return 0; }
