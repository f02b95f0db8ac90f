#!/bin/sh
# Scripted tools for the IPO compilation, linked as bin/brenn and bin/ld.
# Their answers come from the directory $IPO_ANSWERS; each run records its
# words, one per line, in the current directory.
#
# brenn, whole-program run (-mIPOPT_object_files=): records whole.words;
# writes the object list (objects.txt of the answers, else its inputs), the
# new link list (newlink.txt, else empty), the source list (source.lst), the
# short-data info (sdata, else "0" without a newline) and, when the answers
# hold one, the section-order fragment (layout.script).
# brenn, group run (-mIPOPT_this_file_name=): records groupN.words, N from
# -mIPOPT_ipo_mo_nfiles=; a group whose files name "fail" exits with 3,
# any other writes its object.
# ld: "-v" prints a version, $IPO_LD_VERSION or 2.40; a run that ends with
# "-verbose" records verbose.words and prints a default script with its
# ".text" section; any other run records ld.words.
if [ $# -eq 1 ] && [ "${1#@}" != "$1" ]; then
  file=${1#@}
  set --
  while IFS= read -r line; do set -- "$@" "$line"; done < "$file"
fi
case ${0##*/} in
  ld)
    if [ "$1" = -v ]; then echo "GNU ld (GNU Binutils) ${IPO_LD_VERSION:-2.40}"; exit 0; fi
    for last; do :; done
    if [ "$last" = -verbose ]; then
      printf '%s\n' "$@" > verbose.words
      printf 'GNU ld\n====\nSECTIONS\n{\n  .text           :\n  {\n    *(.text)\n  }\n}\n====\n'
      exit 0
    fi
    printf '%s\n' "$@" > ld.words
    exit 0 ;;
esac
objects= newlink= sources= sdata= layout= group= files= obj= inputs=
for w in "$@"; do
  case $w in
    -mIPOPT_object_files=*) objects=${w#*=} ;;
    -mIPOPT_cmdline_link_new=*) newlink=${w#*=} ;;
    -mIPOPT_source_files_list=*) sources=${w#*=} ;;
    -mIPOPT_short_data_info=*) sdata=${w#*=} ;;
    -mIPOPT_link_script_file=*) layout=${w#*=} ;;
    -mIPOPT_ipo_mo_nfiles=*) group=${w#*=} ;;
    -mIPOPT_this_file_name=*) files=${w#*=}; is_group=1 ;;
    -mGLOB_obj_output_file=*) obj=${w#*=} ;;
    -*) ;;
    *) inputs="$inputs$w
" ;;
  esac
done
if [ -n "$objects" ]; then
  printf '%s\n' "$@" > whole.words
  if [ -f "$IPO_ANSWERS/objects.txt" ]; then cp "$IPO_ANSWERS/objects.txt" "$objects"; else printf '%s' "$inputs" > "$objects"; fi
  if [ -f "$IPO_ANSWERS/newlink.txt" ]; then cp "$IPO_ANSWERS/newlink.txt" "$newlink"; else : > "$newlink"; fi
  cp "$IPO_ANSWERS/source.lst" "$sources"
  if [ -f "$IPO_ANSWERS/sdata" ]; then cp "$IPO_ANSWERS/sdata" "$sdata"; else printf 0 > "$sdata"; fi
  if [ -f "$IPO_ANSWERS/layout.script" ]; then cp "$IPO_ANSWERS/layout.script" "$layout"; fi
  exit 0
fi
if [ -n "$is_group" ]; then
  printf '%s\n' "$@" > "group$group.words"
  case $files in *fail*) exit 3 ;; esac
fi
[ -n "$obj" ] && echo "object" > "$obj"
exit 0
