// Install-layout globals of the target layer that the tool-location
// options set, declared here until the target layer's headers declare them.
#pragma once

extern const char *link_unix_lib_path;       // the library search path of the link
extern const char *link_unix_objs_dir_name;  // the directory of the start-up objects
