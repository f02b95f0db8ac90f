// Scratch directories and files for the service tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/files/tempfiles.h"

// Every scratch directory of a test program lives under one root, made
// before its first test and removed, whole, after its last. TMP and TMPDIR
// name the root too, so that no temporary directory of the driver's (not
// even one a death test's child leaves) lands anywhere else.
class scratch_root : public testing::Environment {
 public:
  static std::string &path() {
    static std::string root;
    return root;
  }
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "unit_scratchXXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr) << templ;
    path() = templ;
    setenv("TMP", templ.c_str(), 1);
    setenv("TMPDIR", templ.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(path(), ignored);
  }
};

inline testing::Environment *const scratch_root_env =
    testing::AddGlobalTestEnvironment(new scratch_root);

inline std::string scratch_dir() {
  std::string templ = scratch_root::path() + "/scratchXXXXXX";
  return mkdtemp(templ.data()) != nullptr ? templ : "";
}

// Starts a test with no private temporary directory and an empty removal
// list, as in a new driver run: the tests before it in the program may have
// made one, left files in it and names on the list.
inline void start_without_private_temp_dir() {
  v_free(rmv);
  // The probe's name holds the driver's name, which a program whose tests
  // have run no driver code yet has not set.
  if (prog_name == nullptr) prog_name = "tulvo";
  const char *top = drv_temp_dir_name;
  drv_temp_dir_name = nullptr;
  std::string dir = temp_name("probe");
  dir.erase(dir.rfind('/'));
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(dir, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  remove_temp_dir();
  drv_temp_dir_name = top;
}

inline void write_file(const std::string &path, const char *text = "", mode_t mode = 0644) {
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fputs(text, f);
  std::fclose(f);
  chmod(path.c_str(), mode);
}

inline bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Runs the body with one environment variable set (or unset for null).
class scoped_env {
 public:
  scoped_env(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~scoped_env() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char *name_;
  bool had_;
  std::string old_;
};

// Runs the body with the current directory changed.
class scoped_cwd {
 public:
  explicit scoped_cwd(const std::string &dir) {
    char buf[4096];
    old_ = getcwd(buf, sizeof buf) != nullptr ? buf : "/";
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~scoped_cwd() { (void)chdir(old_.c_str()); }

 private:
  std::string old_;
};
