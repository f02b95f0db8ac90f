// Stand-in for the profile-merge tool tamsel, run as
//   tamsel [-nologo] -ia -lp64|-ilp32 [-prof_dir DIR] [-src_root DIR]
//          [-no_src_dir] [-prof_file FILE] [-weighted]
// It merges the dynamic profile files (*.dyn) of the profile directory (the
// current directory by default) into the profile file: FILE, taken inside
// that directory when it has no directory part, or pgopti.dpi. The merged
// file lists the profiles it took in; this installation's compiler proper
// does not read it back.
//
// Exit status: 0 success, 1 failure (a missing directory, an unwritable
// profile file, a value option without its value).

#include "toolkit.hpp"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

using standin::Words;

namespace {

constexpr std::string_view tool = "tamsel";

struct Job {
  std::string dir = ".";
  std::string profile = "pgopti.dpi";
};

bool read_job(const Words &words, Job &job) {
  for (size_t i = 0; i < words.size(); ++i) {
    const auto &word = words[i];
    if (word != "-prof_dir" && word != "-prof_file" && word != "-src_root")
      continue;
    if (i + 1 == words.size()) {
      standin::report(tool, "missing value after '" + word + "'");
      return false;
    }
    const auto &value = words[++i];
    if (word == "-prof_dir")
      job.dir = value;
    else if (word == "-prof_file")
      job.profile = value;
  }
  return true;
}

bool is_directory(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names of the dynamic profiles in the directory, sorted.
Words dynamic_profiles(const std::string &dir) {
  Words names;
  const std::unique_ptr<DIR, int (*)(DIR *)> handle(::opendir(dir.c_str()),
                                                    ::closedir);
  if (!handle)
    return names;
  while (const dirent *entry = ::readdir(handle.get()))
    if (standin::suffix_of(entry->d_name) == "dyn")
      names.emplace_back(entry->d_name);
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

int main(int argc, char **argv) {
  const auto words = standin::read_words(tool, argc, argv);
  Job job;
  if (!words || !read_job(*words, job))
    return 1;
  if (!is_directory(job.dir)) {
    standin::report(tool, "profile directory '" + job.dir + "' does not exist");
    return 1;
  }
  const std::string path = job.profile.find('/') == std::string::npos
                               ? job.dir + "/" + job.profile
                               : job.profile;
  std::string text = "# merged profile\n";
  for (const auto &name : dynamic_profiles(job.dir))
    text += name + "\n";
  return standin::write_file(tool, path, text) ? 0 : 1;
}
