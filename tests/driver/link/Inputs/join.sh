# Joins a dry-run echo (the program, then one argument per line ending in
# " \") into one line of words, and drops the removal echo of temporaries.
sed -e '/^rm /d' -e '/^$/d' -e 's/ *\\$//' -e 's/^ *//' | tr '\n' ' '
echo
