#include "sizes.inc"
#define SCALE 3
#ifdef WITH_SCALE
  y = x * SCALE
#else
  y = x
#endif
  unix = linux
