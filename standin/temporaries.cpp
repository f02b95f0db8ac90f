// The temporaries of a stand-in's run (temporaries.hpp, and TempFile of
// toolkit.hpp): the helpers' scratch directory and the stand-in's own
// private files. Their removal when a signal ends the run is in
// run_files.cpp and signals.cpp.

#include "temporaries.hpp"

#include "descriptors.hpp"
#include "run_files.hpp"
#include "signals.hpp"
#include "toolkit.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace standin {

// The helpers' own temporary files (gfortran's assembly files among them)
// go into a private directory: a helper that a signal ends can leave one,
// or make one after its own driver has removed what it knew of, and the
// stand-in removes the directory whole once every helper is gone.
ScratchDir::ScratchDir(std::string_view tool) {
  std::string name = temp_dir() + "/" + std::string(tool) + "XXXXXX";
  if (::mkdtemp(name.data()) != nullptr)
    live_scratch_dir() = name;
}

ScratchDir::~ScratchDir() { remove_scratch_dir(); }

TempFile::TempFile(std::string_view tool, std::string_view suffix) {
  // A signal from here on is passed on and the file removed, also before
  // the first helper runs.
  pass_signals_on();
  const std::string dir = temp_dir();
  std::string name =
      dir + "/" + std::string(tool) + "XXXXXX" + std::string(suffix);
  Descriptor fd(
      ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
  if (fd.get() < 0) {
    report(tool,
           "cannot create a temporary file in '" + dir + "': " + errno_text());
    return;
  }
  path_ = name;
  live_temp_files().push_back(path_);
}

TempFile::~TempFile() {
  if (path_.empty())
    return;
  ::unlink(path_.c_str());
  std::erase(live_temp_files(), path_);
}

} // namespace standin
