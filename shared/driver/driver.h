// The compilation driver's own steps: exit clean-up and the entry spine.
#pragma once

#include <cstdint>

// Registered at exit: removes temporaries and the objects made for the
// link, then frees the global vectors.
void cleanup_driver();

// The phase limit a request leaves: the smaller nonzero stop wins, so the
// order of the phase options does not matter. The caller stores it.
uint32_t set_new_phase_limit(uint32_t requested);
