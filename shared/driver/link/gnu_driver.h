// The GNU driver of the link: gcc or g++, which links for "-no-use-ld" and
// answers the link's questions about the GNU installation.
#pragma once

// Its path: under the "-cxxlib=" directory, GCCROOT or the "-dev-usr-root"
// bin directory, else the bare name (found through PATH). A path that an
// option or GCCROOT produced and that cannot be opened is error
// `bad_gcc_name_root_switch`, `bad_gcc_name_root_env` or
// `bad_dev_usr_bin_dir`, in that order, and the run ends with status 1.
const char *gnu_driver_path();
