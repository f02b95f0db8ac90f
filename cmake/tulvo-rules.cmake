# CMake's rules for tulvo as the Fortran compiler. CMake does not identify
# the driver and so knows none of its options: name this file in
# CMAKE_USER_MAKE_RULES_OVERRIDE_Fortran (tulvo-toolchain.cmake beside it
# does), or give the compiler id Tulvo (Compiler/Tulvo-Fortran.cmake, under
# this file's directory, includes it).

# The compiler these rules are for, so that CMake's modules that choose by
# compiler id see one (FindOpenMP stops at an empty id; for an id it has no
# flags for, it tries -openmp first), and its version from the driver.
set(CMAKE_Fortran_COMPILER_ID Tulvo)
if(NOT CMAKE_Fortran_COMPILER_VERSION)
  execute_process(COMMAND "${CMAKE_Fortran_COMPILER}" --version
    OUTPUT_VARIABLE _tulvo_version_out ERROR_QUIET RESULT_VARIABLE _tulvo_version_rc)
  if(_tulvo_version_rc EQUAL 0 AND _tulvo_version_out MATCHES " \\(TULVO\\) ([0-9]+(\\.[0-9]+)*)")
    set(CMAKE_Fortran_COMPILER_VERSION "${CMAKE_MATCH_1}")
  endif()
  unset(_tulvo_version_out)
  unset(_tulvo_version_rc)
endif()

# The build types' flags, meaning for the driver what CMake gives the
# compilers it knows. The driver compiles -g alone at -O0, but a processor
# or interprocedural option (-x, -ip, -ipo) would raise it to -O2: Debug
# names its level, so that its objects stay as debuggable as gfortran's.
set(CMAKE_Fortran_FLAGS_DEBUG_INIT "-O0 -g")
set(CMAKE_Fortran_FLAGS_RELEASE_INIT "-O3")
set(CMAKE_Fortran_FLAGS_RELWITHDEBINFO_INIT "-O2 -g")
set(CMAKE_Fortran_FLAGS_MINSIZEREL_INIT "-Os")

# Modules are written to and read from the target's Fortran_MODULE_DIRECTORY.
# CMake writes the directory right after the flag, so the blank is its own.
set(CMAKE_Fortran_MODDIR_FLAG "-module ")
# The compiler proper writes submodule S of module M as M@S.smod.
set(CMAKE_Fortran_SUBMODULE_SEP "@")
set(CMAKE_Fortran_SUBMODULE_EXT ".smod")

# Fortran_FORMAT and Fortran_PREPROCESS.
set(CMAKE_Fortran_FORMAT_FIXED_FLAG "-fixed")
set(CMAKE_Fortran_FORMAT_FREE_FLAG "-free")
set(CMAKE_Fortran_COMPILE_OPTIONS_PREPROCESS_ON "-cpp")
set(CMAKE_Fortran_COMPILE_OPTIONS_PREPROCESS_OFF "-nocardo")

# The Ninja generator preprocesses each source before it scans it for
# modules. -P preprocesses any Fortran source into the file -o names, with
# the line markers that let messages name the source.
set(CMAKE_Fortran_PREPROCESS_SOURCE
  "<CMAKE_Fortran_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -P <SOURCE> -o <PREPROCESSED_SOURCE>")

# Position-independent code. The links name -fPIE and -fPIC again because
# an IPO link compiles again.
set(CMAKE_Fortran_COMPILE_OPTIONS_PIC "-fPIC")
set(CMAKE_Fortran_COMPILE_OPTIONS_PIE "-fPIE")
set(CMAKE_Fortran_LINK_OPTIONS_PIE "-fPIE" "-pie")
set(CMAKE_Fortran_LINK_OPTIONS_NO_PIE "-no-pie")
# check_pie_supported tries the link options only where this is set.
set(_CMAKE_Fortran_PIE_MAY_BE_SUPPORTED_BY_LINKER YES)
set(CMAKE_SHARED_LIBRARY_Fortran_FLAGS "-fPIC")
set(CMAKE_SHARED_LIBRARY_CREATE_Fortran_FLAGS "-shared")

# CMake reads the run-time libraries from the link line -v prints, and adds
# them to C and C++ programs that link a Fortran library.
set(CMAKE_Fortran_VERBOSE_FLAG "-v")
