#!/bin/sh
# Prints the version of the driver $1 and what CMake said of the compiler
# when it configured the build directory $2 (from $2.log), lists $2's module
# files, removes $2 and runs the program installed under the prefix $3 with
# three threads, from another directory.
set -e
prefix=$(cd "$3" && pwd)
"$1" --version | head -n 1
grep -e '-- Fortran compiler' "$2.log"
(cd "$2" && find . -name '*.mod' | LC_ALL=C sort)
rm -rf "$2"
cd /
OMP_NUM_THREADS=3 "$prefix/bin/omp_prog"
