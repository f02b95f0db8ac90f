#!/bin/sh
# A scripted stand-in tool. The first argument says what to do; with one
# argument "@FILE" the arguments are the lines of FILE.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  file=${1#@}
  set --
  while IFS= read -r line; do set -- "$@" "$line"; done < "$file"
fi
what=$1
shift
case $what in
  args) for a in "$@"; do printf 'arg: [%s]\n' "$a"; done ;;
  exit) exit "$1" ;;
  kill) kill -"$1" $$ ;;
  out) echo "to stdout"; echo "to stderr" >&2 ;;
  # Records its process id, then sleeps: killed if the driver ends it.
  sleep) echo $$ > "$1"; exec sleep "$2" ;;
  # Records its process id, sleeps, then leaves a mark that it finished.
  finish) echo $$ > "$1"; sleep "$2"; echo done > "$3" ;;
esac
