"""Writes the fuzzers' dictionary of option words from the option catalogue.

Each entry's name, with its leading "-" (and its keyword after "=" where it
has one), becomes one libFuzzer dictionary line, so that mutations reach
every entry of the table rather than the few the seeds hold. A marked row
stands for the entries the table generator expands it to.

Usage: option_dict.py options_catalog.txt output.dict
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'shared', 'util'))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'shared', 'driver', 'options'))
from genfile import write_if_changed  # noqa: E402
from gen_options_def import expanded_rows  # noqa: E402


def quoted_fields(line):
    """The first two quoted fields of a catalogue row, or None."""
    parts = line.split('"')
    return (parts[1], parts[3]) if len(parts) >= 5 else None


def main(catalogue, output):
    words = []
    seen = set()
    for (_, number), line in expanded_rows(catalogue):
        fields = quoted_fields(line)
        if fields is None or any(not c.isprintable() or c == '\\' for c in ''.join(fields)):
            sys.exit(f'{catalogue}:{number}: a name and keyword, quoted and printable, begin the row')
        name, keyword = fields
        word = '-' + name + ('=' + keyword if keyword else '')
        if word not in seen:
            seen.add(word)
            words.append(word)
    text = ''.join(f'"{w}"\n' for w in words)
    write_if_changed(os.path.dirname(os.path.abspath(output)), os.path.basename(output), text)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: option_dict.py options_catalog.txt output.dict')
    main(sys.argv[1], sys.argv[2])
