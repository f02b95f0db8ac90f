#!/bin/sh
# Prints how the build directory $1 links its programs (dynamic in a
# sanitizer build, else static), then, for the driver and each stand-in
# program of the staged tree $2, how it is linked: dynamic when it names a
# program interpreter.
set -e
if grep -Eiq '^TULVO_SANITIZE:BOOL=(ON|1|TRUE|YES|Y)$' "$1/CMakeCache.txt"; then
  echo "build dynamic"
else
  echo "build static"
fi
for tool in tulvo brenn svbrenn cardo tranzel lorrick tamsel; do
  headers=$(readelf -lW "$2/bin/$tool")
  case $headers in
    *"Requesting program interpreter"*) echo "$tool dynamic" ;;
    *) echo "$tool static" ;;
  esac
done
