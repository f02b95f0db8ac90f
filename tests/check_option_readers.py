#!/usr/bin/env python3
"""Fails where an option global that a catalogue row sets is read nowhere,
unless its heading marks it unread, and where a global marked unread is
read after all.

The globals a row sets are its target and target2, for the rows that the
matcher keeps (a row it drops, ignored, unsupported or refused, runs no
handler and sets nothing); the _string beside a _val in a row is the
option text of an enumeration and needs no reader of its own. A heading
marks a global as "# Read_Flag: OPT_posix_source_flag unread": the option
is accepted and nothing reads what it stores there.

A global is read where code under shared/driver names it (a word row, a
reconciliation step, a handler, a builder) other than to store into it:
an assignment (=, |=, ...) stores, and so does the test of a statement
that settles the global's own default, "if (OPT_x == v) OPT_x = w;". The
option reset and its defaults (options/options.cpp), the definitions
(options/options_table.cpp) and the registry (options/optglobs.def) read
nothing for an option.

    check_option_readers.py SHARED_DIR

prints "file:line: what is wrong" for each fault, at the catalogue row or
heading to mend, and exits with 1.
"""
import os
import re
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'shared', 'driver', 'options'))
from check_option_values import blank_comments_and_literals  # noqa: E402
from gen_options_def import UNREAD, catalogue_lines, expand_row, split_fields  # noqa: E402

CATALOG = os.path.join('driver', 'options', 'options_catalog.txt')
SOURCES = ('.h', '.cpp', '.def')
NOT_READERS = {os.path.join('options', n) for n in ('options.cpp', 'options_table.cpp', 'optglobs.def')}
DROPPED = {'ignored', 'unsupported', 'refused'}

GLOBAL = re.compile(r'\bOPT_\w+\b')
STORE = re.compile(r'\s*(?:=(?!=)|[-+*/%&|^]=|<<=|>>=)')
SETTLE = re.compile(r'\bif\s*\(\s*(OPT_\w+)\s*(?:==|!=|<=|>=|<|>)\s*[^()&|?;]*\)\s*\1\s*=(?!=)')


def readings(text):
    """(line, global) for each place the code reads an option global."""
    code = blank_comments_and_literals(text)
    settled = {m.start(1) for m in SETTLE.finditer(code)}
    for m in GLOBAL.finditer(code):
        if m.start() not in settled and not STORE.match(code, m.end()):
            yield code.count('\n', 0, m.start()) + 1, m.group(0)


def readers(shared):
    """The first place that reads each option global, as "file:line"."""
    found = {}
    driver = os.path.join(shared, 'driver')
    for top, dirs, names in os.walk(driver):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(top, name)
            if not name.endswith(SOURCES) or os.path.relpath(full, driver) in NOT_READERS:
                continue
            with open(full, encoding='utf-8') as f:
                text = f.read()
            for line, g in readings(text):
                found.setdefault(g, '%s:%d' % (full, line))
    return found


def catalogue(path):
    """The globals the kept rows set, each with the first row that sets it,
    and the marks: each marked global with the heading lines that mark it,
    and every heading line that names it."""
    set_at, marked, named, headings = {}, {}, {}, set()
    for where, line, heading in catalogue_lines(path):
        if heading is not None and heading[0] not in headings:
            headings.add(heading[0])
            for g in heading[2]:
                named.setdefault(g, []).append(heading[0])
                if g in heading[3]:
                    marked.setdefault(g, []).append(heading[0])
        for row_where, text in expand_row(where, line):
            e = split_fields(row_where, text)
            if e['avail'] in DROPPED:
                continue
            targets = [e[f] for f in ('target', 'target2') if e[f] != '-']
            companion = any(t.endswith('_val') for t in targets)
            for t in targets:
                if not (companion and t.endswith('_string')):
                    set_at.setdefault(t, where)
    return set_at, marked, named


def at(where):
    return '%s:%d' % where


def check(shared):
    """The faults, each "file:line: what is wrong", the file named from the
    folder above shared as the catalogue's own messages name it."""
    set_at, marked, named = catalogue(os.path.join(shared, CATALOG))
    read = readers(shared)
    faults = []

    def fault(where, what):
        faults.append((where[1], '%s: %s' % (at(where), what)))

    for g, where in set_at.items():
        if g not in read and g not in marked:
            fault(where, '%s is set here and read nowhere under shared/driver: give it its reader (a word row, '
                  'a reconciliation step, a handler), or, where the option does nothing on purpose, mark it '
                  '%s in its heading ("%s %s")' % (g, UNREAD, g, UNREAD))
    for g, wheres in marked.items():
        if g in read:
            fault(wheres[0], '%s is marked %s, but %s reads it: remove the mark' % (g, UNREAD, read[g]))
        elif g not in set_at:
            fault(wheres[0], '%s is marked %s, but no row the matcher keeps sets it (a dropped row says so '
                  'already): remove the mark' % (g, UNREAD))
        for where in named[g]:
            if where not in wheres:
                fault(where, '%s is marked %s at line %d: mark it in every heading that names it'
                      % (g, UNREAD, wheres[0][1]))
    return [text for _, text in sorted(faults)]


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_option_readers.py SHARED_DIR')
    # From the folder above shared, every file is named as the build names it.
    shared = os.path.abspath(sys.argv[1])
    os.chdir(os.path.dirname(shared))
    faults = check(os.path.basename(shared))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
