// The compilation driver's own steps: the exit clean-up and tool paths.
#pragma once

#include <cstdint>

// Registered at exit: removes temporaries and the objects made for the
// link, then frees the global vectors.
void cleanup_driver();

// A tool's path: the name joined to its directory (when one is set), with
// every backslash turned into a slash.
char *make_component_name(const char *dir, const char *name);
