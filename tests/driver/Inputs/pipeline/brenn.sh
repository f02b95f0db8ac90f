#!/bin/sh
# A scripted compiler proper. It reads its words from "@FILE", and the first
# line of the file it compiles (the last word) says what to do:
#   "! exit N"   exit with N
#   "! crash"    end by a segmentation fault
#   "! sleep S"  record the process id in the file named on the second
#                line ("! PATH"), then become a sleep of S seconds
#   "! partial N" write the object and assembly files it was asked for,
#                then exit with N
#   "! backup"   compile, and write the backup assembly file it was named
# Anything else compiles: the object named by -mGLOB_obj_output_file= is
# written. Every run says "compiling FILE" on standard error.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  file=${1#@}
  set --
  while IFS= read -r line; do set -- "$@" "$line"; done < "$file"
fi
obj= asm= backup=
for w in "$@"; do
  case $w in
    -mGLOB_obj_output_file=*) obj=${w#-mGLOB_obj_output_file=} ;;
    -mGLOB_as_output_file=*) asm=${w#-mGLOB_as_output_file=} ;;
    -mGLOB_as_output_backup_file_name=*) backup=${w#-mGLOB_as_output_backup_file_name=} ;;
  esac
  src=$w
done
echo "compiling $src" >&2
{ read -r bang action value; read -r bang2 pidfile; } < "$src"
case $action in
  exit) exit "$value" ;;
  crash) ulimit -c 0; kill -SEGV $$ ;;
  sleep) echo $$ > "$pidfile"; exec sleep "$value" ;;
  partial)
    [ -n "$obj" ] && echo "partial object of $src" > "$obj"
    [ -n "$asm" ] && echo "partial assembly of $src" > "$asm"
    exit "$value" ;;
  backup) printf '\t.text\nbackup_of_%s:\n' "$(basename "$src" .f90)" > "$backup" ;;
esac
[ -n "$asm" ] && echo "# assembly of $src" > "$asm"
[ -n "$obj" ] && echo "object of $src" > "$obj"
exit 0
