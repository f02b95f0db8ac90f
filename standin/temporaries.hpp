// The temporaries of a stand-in's run: the private scratch directory each
// helper's run gets for its own temporary files (TempFile, the stand-in's
// own private files, is declared in toolkit.hpp). Both are listed in
// run_files.hpp, so that a run that a signal ends removes them.
#pragma once

#include <string_view>

namespace standin {

// The directory of one helper's run, $TMPDIR/<tool>XXXXXX, removed whole
// with what the helper left in it when it goes out of scope; without one
// (TMPDIR not writable) the helper uses TMPDIR as it finds it, and nothing
// is reported.
class ScratchDir {
public:
  explicit ScratchDir(std::string_view tool);
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  ~ScratchDir();
};

} // namespace standin
