// The facts about the installed GCC that GCC discovery fills in; null until
// it runs.
#include "driver/target/gcc_facts.h"

const char *dev_usr_root_dir = nullptr;
const char *dev_usr_bin_dir = nullptr;
const char *link_unix_gcc_lib_path = nullptr;
const char *cxx_gcc_version = nullptr;
const char *cxx_gcc_configuration = nullptr;
const char *cxx_gcc_prefix = nullptr;
const char *cxx_gcc_include_files_root = nullptr;
const char *target_root = nullptr;
