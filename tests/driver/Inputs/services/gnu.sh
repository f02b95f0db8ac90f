#!/bin/sh
# A scripted stand-in for ld, gcc and g++: prints the file named by
# FAKE_OUTPUT with @ROOT@ replaced by FAKE_ROOT; without FAKE_OUTPUT, a
# libgcc path whose directory shows the locale variables it was given.
if [ -n "$FAKE_OUTPUT" ]; then
  sed "s|@ROOT@|$FAKE_ROOT|g" "$FAKE_OUTPUT"
else
  echo "/loc/LANG=${LANG-unset},LC_ALL=${LC_ALL-unset},LANGUAGE=${LANGUAGE-unset},LC_MESSAGES=${LC_MESSAGES-unset}/libgcc.a"
fi
