# The project's own Fortran rules: they say that they were read, and what
# the rules read before them gave the module flag.
message(STATUS "num: own rules, module flag '${CMAKE_Fortran_MODDIR_FLAG}'")
