#!/bin/sh
# A compiler proper for an IPO run that stops at the assembly files, linked
# as bin/brenn. The whole-program run names three groups, a.o, slow.o and
# b.o; a group run writes the assembly file it is asked for, except that
# the group of slow.o writes half of it, waits until the group of a.o has
# ended (its process id gone from a.pid; at most the tests' hang guard),
# and fails.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  file=${1#@}
  set --
  while IFS= read -r line; do set -- "$@" "$line"; done < "$file"
fi
objects= newlink= sources= sdata= files= asm=
for w in "$@"; do
  case $w in
    -mIPOPT_object_files=*) objects=${w#*=} ;;
    -mIPOPT_cmdline_link_new=*) newlink=${w#*=} ;;
    -mIPOPT_source_files_list=*) sources=${w#*=} ;;
    -mIPOPT_short_data_info=*) sdata=${w#*=} ;;
    -mIPOPT_this_file_name=*) files=${w#*=} ;;
    -mGLOB_as_output_file=*) asm=${w#*=} ;;
  esac
done
if [ -n "$objects" ]; then
  : > "$objects"
  : > "$newlink"
  printf 'a.o\n;;\nslow.o\n;;\nb.o\n' > "$sources"
  printf 0 > "$sdata"
  exit 0
fi
case $files in
  a.o)
    echo $$ > a.pid.part && mv a.pid.part a.pid ;;
  slow.o)
    echo half > "$asm"
    i=0
    until [ -s a.pid ] && ! kill -0 "$(cat a.pid)" 2>/dev/null || [ $i -ge $((${TULVO_TEST_GUARD:-120} * 20)) ]; do
      sleep 0.05
      i=$((i + 1))
    done
    exit 3 ;;
esac
echo whole > "$asm"
exit 0
