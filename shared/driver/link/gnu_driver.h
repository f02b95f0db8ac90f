// The GNU driver of the link: gcc or g++, which links for "-no-use-ld" and
// answers the link's questions about the GNU installation.
#pragma once

// Its path: under the "-cxxlib=" directory, GCCROOT or the "-dev-usr-root"
// bin directory, else the bare name (found through PATH). A path that an
// option or GCCROOT produced and that cannot be opened is error 5344, 5345
// or 5352, and the run ends with status 1.
const char *gnu_driver_path();
