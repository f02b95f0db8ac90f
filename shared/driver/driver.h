// The compilation driver's own steps: exit clean-up and the entry spine.
#pragma once

// Registered at exit: removes temporaries and the objects made for the
// link, then frees the global vectors.
void cleanup_driver();
