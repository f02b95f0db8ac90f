#!/bin/sh
# A recording tool, linked as bin/link and bin/ml64: writes its words, one
# per line, to NAME.words in the current directory (the lines of "@FILE"
# when that is its only argument), and exits with 0.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  cp "${1#@}" "${0##*/}.words"
else
  printf '%s\n' "$@" > "${0##*/}.words"
fi
exit 0
