# This installation's tulvo as the Fortran compiler, with its CMake rules:
# -DCMAKE_TOOLCHAIN_FILE=<this file>. CMake reads a toolchain file again in
# every inner project it builds (a whole project built by try_compile, as
# FortranCInterface builds them), which a rules file or a module path given
# on the command line does not reach.

# The driver beside this installation's share/tulvo/cmake, wherever the
# prefix lies. A compiler named on the command line is kept, so that a
# wrapper that runs tulvo (an MPI compiler wrapper) gets the rules too; FC,
# which is often set for other builds, is not read.
if(NOT CMAKE_Fortran_COMPILER)
  get_filename_component(CMAKE_Fortran_COMPILER "${CMAKE_CURRENT_LIST_DIR}/../../../bin/tulvo" ABSOLUTE)
endif()

# A project that names a Fortran rules file of its own keeps it; it takes
# these rules by the compiler id form.
if(NOT CMAKE_USER_MAKE_RULES_OVERRIDE_Fortran)
  set(CMAKE_USER_MAKE_RULES_OVERRIDE_Fortran "${CMAKE_CURRENT_LIST_DIR}/tulvo-rules.cmake")
endif()

# The compiler id form (-DCMAKE_Fortran_COMPILER_ID=Tulvo) finds its
# compiler file under this directory, in inner projects too. (list(FIND):
# the file is read under the policies of projects older than IN_LIST.)
list(FIND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}" _tulvo_module_dir)
if(_tulvo_module_dir EQUAL -1)
  list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
endif()
unset(_tulvo_module_dir)
