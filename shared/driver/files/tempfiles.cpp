// Temporary names and the removal list: the private directory, the unique
// stems made in it, and the removal that the exit clean-up
// (pipeline/driver.cpp) runs. Files kept for the user are kept_files.cpp.

#include "driver/files/tempfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "env/env_vars.h"
#include "util/part_note.h"

const char *drv_temp_dir_name = nullptr;
uint8_t save_temp_files_flag = 0;

namespace {

// Names made ahead of their turn on the removal list (rmv_hold).
std::vector<std::string> held_names;

constexpr int32_t kNameLimit = 8190;

std::string private_dir;             // empty until the first temporary name
std::string name_prefix;             // "DIR/STEM" of every name made in it
std::string tools_dir;               // "DIR/tools", empty until a tool is run
std::set<std::string> used_letters;  // a removed name is never handed out twice

// Only a directory this process may write and search will do.
bool acceptable_temp_dir(const char *value) {
  if (value == nullptr || value[0] == '\0') return false;
  std::string path = value;
  while (!path.empty() && is_dir_separator(path.back())) path.pop_back();
  if (path.empty()) return false;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return access(path.c_str(), W_OK | X_OK) == 0;
}

// The driver's name with every "." made "_", so that the caller's suffix is
// the name's only extension and no two names collapse into one.
std::string name_stem() {
  std::string stem = clean_prog_name();
  for (char &c : stem)
    if (c == '.') c = '_';
  return stem;
}

// The message's text with the reason the call that failed gave, as in
// "...: Too many open files".
[[noreturn]] void temp_failure(error_site where, msg::number text_msg) {
  const int cause = errno;
  const std::string text = std::string(get_drv_text(text_msg)) + ": " + std::strerror(cause);
  fatal(where, text.c_str());
}

// Makes the private directory, and with it the driver's stem of the names
// made in it; false when it cannot be made.
bool make_private_dir() {
  if (!private_dir.empty()) return true;
  const char *dir = drv_temp_dir_name != nullptr ? drv_temp_dir_name : get_default_temp_dir();
  const std::string stem = name_stem();
  std::string templ = std::string(dir) + "/" + stem + "XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) return false;
  private_dir = templ;
  name_prefix = templ + "/" + stem;
  return true;
}

// The private directory's path and the driver's stem after it.
const std::string &private_name_prefix() {
  if (!make_private_dir())
    temp_failure(site::temp_name_not_made, msg::error_generating_temp_file_name_check);
  return name_prefix;
}

// Six letters that make `prefix` a fresh name: the file mkstemp makes is
// removed again at once, only its name is used.
std::string unique_letters(const std::string &prefix) {
  for (;;) {
    std::string templ = prefix + "XXXXXX";
    int fd = mkstemp(templ.data());
    if (fd < 0) temp_failure(site::temp_name_not_made, msg::error_generating_temp_file_name_check);
    if (close(fd) != 0)
      temp_failure(site::temp_name_not_closed, msg::error_generating_temp_file_name);
    unlink(templ.c_str());
    std::string letters = templ.substr(prefix.size());
    if (used_letters.insert(letters).second) return letters;
  }
}

}  // namespace

char *get_default_temp_dir() {
  for (env_var var : {env_var::tmp, env_var::tmpdir, env_var::temp}) {
    const char *value = env_value(var);
    if (acceptable_temp_dir(value)) return drv_strdup(value);
  }
  return drv_strdup("/tmp");
}

char *temp_name(const char *suffix) {
  if (suffix == nullptr) suffix = "";
  const std::string &prefix = private_name_prefix();
  const std::string letters = unique_letters(prefix);
  const size_t suffix_len = std::strlen(suffix);
  const size_t len = prefix.size() + letters.size() + suffix_len;
  if (static_cast<int64_t>(len) >= kNameLimit - static_cast<int64_t>(suffix_len))
    fatal(site::temp_name_too_long);
  char *name = static_cast<char *>(drv_malloc(len + 1));
  std::memcpy(name, prefix.data(), prefix.size());
  std::memcpy(name + prefix.size(), letters.data(), letters.size());
  std::memcpy(name + prefix.size() + letters.size(), suffix, suffix_len + 1);
  return name;
}

void rmv_hold(const char *name) {
  signal_hold hold;
  held_names.push_back(name);
}

void rmv_add(const char *name, int32_t kind) {
  signal_hold hold;
  if (!held_names.empty()) std::erase(held_names, std::string(name));
  v_add_member(rmv, name, kind);
}

void verbose_remove(const char *name) {
  if (echo_level::echoes(drv_trace_level)) {
    // One write of the whole line, without a format to read.
    std::string line = save_temp_files_flag ? "keeping " : "rm ";
    line.append(name).append("\n\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (!save_temp_files_flag) std::remove(name);
}

void remove_files() {
  for (int32_t i = 0; i < rmv.cnt; i++) verbose_remove(rmv.items[i]);
  if (!save_temp_files_flag)
    for (const std::string &name : held_names) std::remove(name.c_str());
  remove_temp_dir();
}

const char *tools_temp_dir() {
  if (!tools_dir.empty()) return tools_dir.c_str();
  // Inside the private directory, which no one else can enter, so that no
  // one can have made the name first.
  if (!make_private_dir()) return nullptr;
  const std::string dir = private_dir + "/tools";
  if (mkdir(dir.c_str(), 0700) != 0) return nullptr;
  tools_dir = dir;
  return tools_dir.c_str();
}

void remove_parts_left() {
  if (!tools_dir.empty()) remove_noted_parts(tools_dir, true);
}

void remove_temp_dir() {
  // The parts are the user's directory's, never temporaries to keep.
  if (!tools_dir.empty()) remove_noted_parts(tools_dir);
  if (private_dir.empty() || save_temp_files_flag) return;
  if (!tools_dir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tools_dir, ignored);
    tools_dir.clear();
  }
  if (rmdir(private_dir.c_str()) != 0) return;
  private_dir.clear();
  name_prefix.clear();
}
