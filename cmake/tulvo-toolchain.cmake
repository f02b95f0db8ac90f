# This installation's tulvo as the Fortran compiler, with its CMake rules:
# -DCMAKE_TOOLCHAIN_FILE=<this file>. CMake reads a toolchain file again in
# every inner project it builds (a whole project built by try_compile, as
# FortranCInterface builds them), which a rules file or a module path given
# on the command line does not reach.

# The driver beside this installation's share/tulvo/cmake, wherever the
# prefix lies. A compiler named on the command line is kept, so that a
# wrapper that runs tulvo (an MPI compiler wrapper) gets the rules too; FC,
# which is often set for other builds, is not read.
get_filename_component(_tulvo_driver "${CMAKE_CURRENT_LIST_DIR}/../../../bin/tulvo" ABSOLUTE)
if(NOT CMAKE_Fortran_COMPILER)
  set(CMAKE_Fortran_COMPILER "${_tulvo_driver}")
endif()

# Which file the compiler named is: a bare name is looked up as CMake will
# look it up, a relative path with a directory is left as it is.
list(GET CMAKE_Fortran_COMPILER 0 _tulvo_named)
get_filename_component(_tulvo_named_dir "${_tulvo_named}" PATH)
if(NOT _tulvo_named_dir)
  # In a cache entry removed again.
  find_program(_tulvo_named_path NAMES "${_tulvo_named}")
  set(_tulvo_named "${_tulvo_named_path}")
  unset(_tulvo_named_path CACHE)
endif()
if(IS_ABSOLUTE "${_tulvo_named}")
  get_filename_component(_tulvo_real "${_tulvo_named}" REALPATH)
  get_filename_component(_tulvo_driver "${_tulvo_driver}" REALPATH)
  if(_tulvo_real STREQUAL _tulvo_driver)
    # The driver takes its installation's libraries from the parent of the
    # directory it was started from, so a link to it in another directory
    # (/usr/local/bin/tulvo) is handed to CMake as the file it names. A name
    # beside the driver, or a path through a link to the installation's
    # directory, is kept as given.
    get_filename_component(_tulvo_named_dir "${_tulvo_named}" DIRECTORY)
    get_filename_component(_tulvo_named_dir "${_tulvo_named_dir}" REALPATH)
    get_filename_component(_tulvo_real_dir "${_tulvo_real}" DIRECTORY)
    if(NOT _tulvo_named_dir STREQUAL _tulvo_real_dir)
      list(REMOVE_AT CMAKE_Fortran_COMPILER 0)
      list(INSERT CMAKE_Fortran_COMPILER 0 "${_tulvo_real}")
      # The user's entry too, as CMake writes the path of a bare name into
      # it: a configure run again with the same -D line finds the compiler
      # unchanged, instead of deleting the cache.
      get_property(_tulvo_cached CACHE CMAKE_Fortran_COMPILER PROPERTY TYPE)
      if(_tulvo_cached)
        set(CMAKE_Fortran_COMPILER "${CMAKE_Fortran_COMPILER}" CACHE STRING "Fortran compiler" FORCE)
      endif()
      unset(_tulvo_cached)
    endif()
    unset(_tulvo_real_dir)
    # CMake's identification knows no flags that identify the driver: the
    # compiler id form takes its place (the id, and the compiler file beside
    # this one), unless the user chose either way; the check of the
    # compiler's ABI that follows still reads the implicit link libraries
    # and directories from the driver's "-v" link. Another compiler (a
    # wrapper) is identified as CMake identifies any, and the rules still
    # name it.
    if(NOT DEFINED CMAKE_Fortran_COMPILER_ID_RUN)
      set(CMAKE_Fortran_COMPILER_ID_RUN ON)
      set(CMAKE_Fortran_COMPILER_ID Tulvo)
    endif()
  endif()
  unset(_tulvo_real)
endif()
unset(_tulvo_named)
unset(_tulvo_named_dir)
unset(_tulvo_driver)

# A project that names a Fortran rules file of its own keeps it; it takes
# these rules by the compiler id form.
if(NOT CMAKE_USER_MAKE_RULES_OVERRIDE_Fortran)
  set(CMAKE_USER_MAKE_RULES_OVERRIDE_Fortran "${CMAKE_CURRENT_LIST_DIR}/tulvo-rules.cmake")
endif()

# The compiler id form finds its compiler file under this directory, in
# inner projects too. (list(FIND): the file is read under the policies of
# projects older than IN_LIST.)
list(FIND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}" _tulvo_module_dir)
if(_tulvo_module_dir EQUAL -1)
  list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
endif()
unset(_tulvo_module_dir)
