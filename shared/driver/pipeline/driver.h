// The compilation driver's own steps: exit clean-up, tool paths and the
// phase-limit setter.
#pragma once

#include <cstdint>

// Registered at exit: removes temporaries and the objects made for the
// link, then frees the global vectors.
void cleanup_driver();

// A tool's path: the name joined to its directory (when one is set), with
// every backslash turned into a slash.
char *make_component_name(const char *dir, const char *name);

// The phase limit a request leaves: the smaller nonzero stop wins, so the
// order of the phase options does not matter. The caller stores it.
uint32_t set_new_phase_limit(uint32_t requested);
