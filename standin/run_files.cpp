// The files of a stand-in's run and their removal (run_files.hpp). The
// signals that end a run with them are in signals.cpp, the classes that
// make them in temporaries.cpp.

#include "run_files.hpp"

#include "part_notes.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace standin {

// The private temporary files alive now: a stand-in that ends by a signal
// runs no destructor, so it removes them itself first.
std::vector<std::string> &live_temp_files() {
  static std::vector<std::string> files;
  return files;
}

// The helpers' own temporary files (gfortran's assembly files among them)
// go into a private directory: a helper that a signal ends can leave one,
// or make one after its own driver has removed what it knew of, and the
// stand-in removes the directory whole once every helper is gone.
std::string &live_scratch_dir() {
  static std::string dir;
  return dir;
}

void remove_scratch_dir() {
  std::string &dir = live_scratch_dir();
  if (dir.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  dir.clear();
}

std::atomic<const char *> placing_part{nullptr};
static_assert(std::atomic<const char *>::is_always_lock_free);

void remove_part() {
  if (const char *part = placing_part.exchange(nullptr))
    ::unlink(part);
}

void remove_run_files() {
  remove_part();
  forget_part_notes();
  remove_scratch_dir();
  for (const std::string &path : live_temp_files())
    ::unlink(path.c_str());
}

std::string temp_dir() {
  const char *tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

} // namespace standin
