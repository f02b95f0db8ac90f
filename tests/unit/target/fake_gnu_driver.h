// A scripted gcc and g++ for the tests that run GCC discovery: each answers
// from the FAKE_ variables and logs its arguments to $FAKE_LOG, so that a
// test sees which questions were asked, and none waits for the real one.
#pragma once

inline constexpr const char *kFakeGnuDriver = R"(#!/bin/sh
echo "${0##*/} $*" >> "$FAKE_LOG"
case "$1" in
  --print-libgcc-file-name) [ -n "$FAKE_LIBGCC" ] && echo "$FAKE_LIBGCC/libgcc.a" ;;
  --print-search-dirs)
    [ -n "$FAKE_INSTALL" ] && echo "install: $FAKE_INSTALL/"
    echo "programs: =/nowhere/"
    echo "libraries: =/nowhere/" ;;
  -v)
    echo "Using built-in specs."
    [ -n "$FAKE_GXXINC" ] && echo "Configured with: ../configure --with-gxx-include-dir=$FAKE_GXXINC --enable-x" ;;
esac
exit 0
)";
