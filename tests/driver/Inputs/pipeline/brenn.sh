#!/bin/sh
# A scripted compiler proper. It reads its words from "@FILE", and the first
# line of the file it compiles (the last word) says what to do:
#   "! exit N"   exit with N
#   "! crash"    end by a segmentation fault
#   "! sleep S"  record the process id in the file named on the second
#                line ("! PATH"), then become a sleep of S seconds
# Anything else compiles: the object named by -mGLOB_obj_output_file= is
# written. Every run says "compiling FILE" on standard error.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  file=${1#@}
  set --
  while IFS= read -r line; do set -- "$@" "$line"; done < "$file"
fi
obj=
for w in "$@"; do
  case $w in -mGLOB_obj_output_file=*) obj=${w#-mGLOB_obj_output_file=} ;; esac
  src=$w
done
echo "compiling $src" >&2
{ read -r bang action value; read -r bang2 pidfile; } < "$src"
case $action in
  exit) exit "$value" ;;
  crash) ulimit -c 0; kill -SEGV $$ ;;
  sleep) echo $$ > "$pidfile"; exec sleep "$value" ;;
esac
[ -n "$obj" ] && echo "object of $src" > "$obj"
exit 0
