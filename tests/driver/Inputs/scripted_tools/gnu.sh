#!/bin/sh
# A scripted stand-in for ld, gcc and g++.
# With FAKE_TREE, it answers each question as the real program does: the
# file FAKE_TREE/<program>.<question> (libgcc, search-dirs, v, version, link,
# or other), or nothing and a failure when there is none.
# Else it prints the file named by FAKE_OUTPUT whatever it is asked; without
# either, a libgcc path whose directory shows the locale variables it was
# given. @ROOT@ in an answer becomes FAKE_ROOT.
if [ -n "$FAKE_TREE" ]; then
  case "$1" in
    -print-libgcc-file-name|--print-libgcc-file-name) question=libgcc ;;
    -print-search-dirs|--print-search-dirs) question=search-dirs ;;
    -v) question=v ;;
    -version) question=version ;;
    -\#\#\#) question=link ;;
    *) question=other ;;
  esac
  answer="$FAKE_TREE/${0##*/}.$question"
  [ -f "$answer" ] || exit 1
  sed "s|@ROOT@|$FAKE_ROOT|g" "$answer"
elif [ -n "$FAKE_OUTPUT" ]; then
  sed "s|@ROOT@|$FAKE_ROOT|g" "$FAKE_OUTPUT"
else
  echo "/loc/LANG=${LANG-unset},LC_ALL=${LC_ALL-unset},LANGUAGE=${LANGUAGE-unset},LC_MESSAGES=${LC_MESSAGES-unset}/libgcc.a"
fi
