# Reads the toolchain file TOOLCHAIN as a configure does, with no policy
# set, and prints the compiler it hands CMake and the identification it
# chose.
include("${TOOLCHAIN}")
message("compiler ${CMAKE_Fortran_COMPILER} id_run '${CMAKE_Fortran_COMPILER_ID_RUN}' id '${CMAKE_Fortran_COMPILER_ID}'")
