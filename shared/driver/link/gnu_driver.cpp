// Where the GNU driver that links, and answers the link's questions, is run
// from.
#include "driver/link/gnu_driver.h"

#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/run/orderly_exit.h"
#include "driver/target/gcc_discovery.h"
#include "driver/target/gcc_facts.h"
#include "env/env_vars.h"

namespace {

// The driver named `name` under `dir`, or the run ends with the error.
template <typename Report>
const char *driver_under(const char *dir, const char *name, Report report) {
  const char *path = concat_dir_and_name(dir, name);
  if (!file_exists(path)) {
    report(path);
    driver_exit(1);
  }
  return path;
}

}  // namespace

const char *gnu_driver_path() {
  const char *name = choose_gnu_driver_name();
  const char *root = env_value(env_var::gccroot);
  if (OPT_gcc_root_name != nullptr) {
    return driver_under(concat_dir_and_name(OPT_gcc_root_name, "bin"), name, [](const char *path) {
      error(msg::bad_gcc_name_root_switch, path, OPT_gcc_root_name);
    });
  }
  if (root != nullptr && root[0] != '\0') {
    return driver_under(concat_dir_and_name(root, "bin"), name, [root](const char *path) {
      error(msg::bad_gcc_name_root_env, path, root);
    });
  }
  if (dev_usr_bin_dir != nullptr) {
    return driver_under(dev_usr_bin_dir, name, [](const char *path) {
      error(msg::bad_dev_usr_bin_dir, path, dev_usr_root_dir != nullptr ? dev_usr_root_dir : "");
    });
  }
  return name;
}
