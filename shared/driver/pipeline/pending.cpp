// Placeholders for the steps whose modules have not landed yet; each is
// weak, so the module that provides the real function replaces it at link
// time. None is left: the IPO compilation and the profile tools have landed.
#include "driver/pipeline/pending.h"
