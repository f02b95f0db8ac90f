#!/usr/bin/env python3
"""Writes the static Fortran run-time script from its template.

A program links GCC's Fortran run-time archive, and a Fortran shared
library it uses calls GCC's shared run time. ld takes an archive member
only for a reference of the program's own objects (a library's references
carry GCC's symbol versions), so a routine the program does not call would
run in the shared copy, which knows nothing of the program's units. The
script therefore names, in an EXTERN list ahead of its INPUT, every entry
point of shared state: the names that the shared copy exports, the archive
defines and a row of shared_entries.txt matches. ld then exports each one
that a shared library of the link refers to, and the dynamic linker binds
the library's versioned reference to the program's unversioned definition.
The build runs

    gen_runtime_script.py ENTRIES NM SHARED ARCHIVE TEMPLATE NAME=VALUE... OUTDIR

which writes OUTDIR/libqfcore.ld from TEMPLATE libqfcore.ld.in: its "@NAME@"
words replaced by the values given, and the line "@TULVO_SHARED_ENTRIES@"
by the EXTERN list. When SHARED or ARCHIVE is not a file (GCC named
neither), the list is left out. A row that matches no name, or a word left
without a value, stops it with "file:line: what is wrong" and a nonzero
status, and nothing is written.
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'shared', 'util'))
from genfile import write_if_changed  # noqa: E402

ENTRIES_WORD = '@TULVO_SHARED_ENTRIES@'
WORD = re.compile(r'@([A-Za-z0-9_]+)@')


def fail(where, msg):
    sys.exit('%s:%d: %s' % (where[0], where[1], msg))


def read_rows(path):
    """The patterns of the entries file, each with its place."""
    rows = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith('#'):
                continue
            try:
                rows.append(((path, number), re.compile(text)))
            except re.error as e:
                fail((path, number), 'not a regular expression: %s' % e)
    return rows


def defined_names(nm, path, dynamic):
    """The global names that `path` defines, without version suffixes.

    Of a shared object only the default versions ("name@@VERSION") and the
    unversioned names count; the version nodes themselves (type A) do not.
    """
    words = [nm, '--defined-only', '-g'] + (['-D'] if dynamic else []) + [path]
    # nm says "no symbols" of every empty archive member: only a failure
    # shows what it wrote to standard error.
    run = subprocess.run(words, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True)
    if run.returncode != 0:
        sys.exit('gen_runtime_script.py: %s failed:\n%s' % (' '.join(words), run.stderr))
    out = run.stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) != 3 or fields[1] == 'A':
            continue
        name, at, version = fields[2].partition('@')
        if at and not version.startswith('@'):
            continue  # a non-default version, kept for old programs only
        names.add(name)
    return names


def shared_entries(nm, rows, shared, archive):
    """The sorted names of shared state that both copies of the run time hold."""
    candidates = defined_names(nm, shared, True) & defined_names(nm, archive, False)
    chosen = set()
    for where, pattern in rows:
        matched = {n for n in candidates if pattern.fullmatch(n)}
        if not matched:
            fail(where, 'no entry point of %s matches %s' % (shared, pattern.pattern))
        chosen |= matched
    return sorted(chosen)


def extern_list(names):
    if not names:
        return ''
    return 'EXTERN (\n' + ''.join('  %s\n' % n for n in names) + ')\n'


def fill(template, values, entries):
    """The template's text with its words replaced."""
    lines = []
    with open(template) as f:
        for number, line in enumerate(f, 1):
            if line.strip() == ENTRIES_WORD:
                lines.append(entries)
                continue
            for word in WORD.findall(line):
                if word not in values:
                    fail((template, number), 'no value for @%s@' % word)
            lines.append(WORD.sub(lambda m: values[m.group(1)], line))
    return ''.join(lines)


def main():
    if len(sys.argv) < 7:
        sys.exit('usage: gen_runtime_script.py ENTRIES NM SHARED ARCHIVE TEMPLATE '
                 'NAME=VALUE... OUTDIR')
    entries_file, nm, shared, archive, template = sys.argv[1:6]
    outdir = sys.argv[-1]
    values = {}
    for setting in sys.argv[6:-1]:
        name, eq, value = setting.partition('=')
        if not eq:
            sys.exit('gen_runtime_script.py: not NAME=VALUE: %s' % setting)
        values[name] = value
    rows = read_rows(entries_file)
    names = []
    if os.path.isfile(shared) and os.path.isfile(archive):
        names = shared_entries(nm, rows, shared, archive)
    text = fill(template, values, extern_list(names))
    name = os.path.basename(template)
    if name.endswith('.in'):
        name = name[:-len('.in')]
    os.makedirs(outdir, exist_ok=True)
    write_if_changed(outdir, name, text)


if __name__ == '__main__':
    main()
