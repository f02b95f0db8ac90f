program macros
  implicit none
#include "sizes.inc"
#ifdef SCALE
  print '(a,i0)', 'scaled ', SCALE * N
#else
  print '(a,i0)', 'plain ', N
#endif
end program macros
