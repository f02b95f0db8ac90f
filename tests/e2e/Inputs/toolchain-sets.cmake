# Reads the toolchain file TOOLCHAIN as a project does, with no policy set,
# and prints what it set.
include("${TOOLCHAIN}")
message("compiler ${CMAKE_Fortran_COMPILER}")
message("rules ${CMAKE_USER_MAKE_RULES_OVERRIDE_Fortran}")
message("modules ${CMAKE_MODULE_PATH}")
