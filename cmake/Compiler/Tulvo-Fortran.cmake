# The compiler id Tulvo, in place of CMake's identification: the toolchain
# file above takes it for this installation's driver; with another
# configure, give -DCMAKE_Fortran_COMPILER_ID_RUN=ON
# -DCMAKE_Fortran_COMPILER_ID=Tulvo and the directory above this one in
# CMAKE_MODULE_PATH.
include("${CMAKE_CURRENT_LIST_DIR}/../tulvo-rules.cmake")

# The skipped identification would have read the executable format from the
# program it builds. The driver makes ELF files; the Ninja generator changes
# a run path at install only in ELF files.
set(CMAKE_EXECUTABLE_FORMAT "ELF" CACHE INTERNAL "Executable file format")
