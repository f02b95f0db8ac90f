// A helper's private output and its placing (private_output.hpp). How an
// output is put in place is place_output.cpp's; the scratch directory it
// lies in is run_files.cpp's.

#include "private_output.hpp"

#include "descriptors.hpp"
#include "place_output.hpp"
#include "run_files.hpp"

#include <fcntl.h>
#include <filesystem>

namespace standin {

std::string private_output(const Words &argv, const RunOptions &options) {
  if (options.output_word == 0 || options.output_word >= argv.size() ||
      argv[options.output_word] == "-" || live_scratch_dir().empty())
    return {};
  std::string name =
      std::filesystem::path(argv[options.output_word]).filename();
  if (name.empty() || name == "." || name == "..")
    name = "output";
  return live_scratch_dir() + "/" + name;
}

bool place_output(std::string_view tool, const Words &argv,
                  const std::string &output, size_t output_word) {
  const std::string &target = argv[output_word];
  const Descriptor in(::open(output.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    report(tool, "'" + argv[0] + "' wrote no '" + target + "'");
    return false;
  }
  return put_output(tool, target, Content{{}, in.get(), output});
}

} // namespace standin
