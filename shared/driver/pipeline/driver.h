// The compilation driver's own steps: the exit clean-up and tool paths.
#pragma once

#include <cstdint>

// True for an object slot that no output name has filled yet (the reader's
// placeholder): no file of this run goes by that name, so none is removed.
bool is_unnamed_object(const char *name);

// Registered at exit: removes temporaries and the objects made for the
// link, then frees the global vectors.
void cleanup_driver();

// A tool's path: the name joined to its directory (when one is set), with
// every backslash turned into a slash.
char *make_component_name(const char *dir, const char *name);
