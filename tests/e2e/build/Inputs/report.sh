#!/bin/sh
# Runs the programs of the CMake build directory $1, then lists the module
# files under it and the kind of the position-independent program.
set -e
cd "$1"
./prog
./shapes_prog
./cprog
find . -name '*.mod' -o -name '*.smod' | LC_ALL=C sort
readelf -h shapes_prog | grep 'Type:'
