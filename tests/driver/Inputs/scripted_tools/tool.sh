#!/bin/sh
# A scripted stand-in tool. The first argument says what to do; with one
# argument "@FILE" the arguments are the lines of FILE.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  file=${1#@}
  set --
  while IFS= read -r line; do set -- "$@" "$line"; done < "$file"
fi

# Waits until the file $1 holds something (at most the tests' hang guard).
await() {
  i=0
  while [ ! -s "$1" ] && [ $i -lt $((${TULVO_TEST_GUARD:-120} * 20)) ]; do sleep 0.05; i=$((i + 1)); done
}

what=$1
shift
case $what in
  args) for a in "$@"; do printf 'arg: [%s]\n' "$a"; done ;;
  exit) exit "$1" ;;
  # No core image: the wait status is the signal alone, wherever it runs.
  kill) ulimit -c 0; kill -"$1" $$ ;;
  out) echo "to stdout"; echo "to stderr" >&2 ;;
  # Records its process id, then sleeps: killed if the driver ends it.
  sleep) echo $$ > "$1"; exec sleep "$2" ;;
  # Records its process id, waits for the file $2, then leaves the mark $3
  # that it finished.
  finish) echo $$ > "$1"; await "$2"; echo done > "$3" ;;
  # Waits for the file $1, then exits with $2.
  await) await "$1"; exit "$2" ;;
esac
