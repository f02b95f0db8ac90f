#!/usr/bin/env python3
"""Fails where a number stands for a value that options.h names.

options.h names the values of the option globals that hold an enumeration
(or a bit set, or the tri-state "not given") in families: each family is a
namespace whose comment opens with the globals that hold it, as in

    // OPT_openmp_val, the OpenMP mode.
    // OPT_diag_driver_output_file_type_val and OPT_sv_res_file_type_val: how

with "*" standing for any part of a name (OPT_*_flag3). Under
shared/driver, code must not compare one of those globals (==, !=, <, >,
<=, >=) with a number other than 0 and 1, nor assign it one, nor switch on
it with a numeric case label; and a row of a .def file must not give one of
them such a number as the value it is tested against. Quantities (versions,
counts, levels given as numbers) belong to no family and may be numbers.

    check_option_values.py SHARED_DIR

prints "file:line: what is wrong" for each such place and exits with 1.
"""
import os
import re
import sys

OPTIONS_H = os.path.join('driver', 'options', 'options.h')
SECTION = '// ---- Values of the option globals'
SOURCES = ('.h', '.cpp', '.def')

NUMBER = r'-?\s*(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*'
# A global, an operator (not <<, >>, <=> or ==, where a shorter one would
# match), a number that is not the start of a longer name or number.
COMPARED = re.compile(r'\b(OPT_\w+)\s*(==|!=|<=|>=|<(?![<=])|>(?![>=])|=(?!=))\s*(' + NUMBER + r')(?![\w.])')
COMPARED_AFTER = re.compile(r'(?<![\w.])(' + NUMBER + r')\s*(==|!=|<=|>=|<(?!<)|>(?!>))\s*(OPT_\w+)\b')
SWITCH = re.compile(r'\bswitch\s*\(\s*(OPT_\w+)\s*\)\s*\{')
CASE = re.compile(r'\bcase\s+(' + NUMBER + r')\s*:')
# In a .def row: the setting and then the value it is tested against.
ROW_VALUE = re.compile(r'\b(OPT_\w+)\s*,\s*(' + NUMBER + r')\s*[,)]')
GLOBALS = re.compile(r'(OPT_[\w*]+)((?:(?:\s*,\s*|\s+and\s+)OPT_[\w*]+)*)')


def number_of(text):
    return int(re.sub(r'[uUlL]+$', '', text.replace(' ', '')), 0)


def families(path):
    """The families of options.h: (namespace, [patterns of its globals])."""
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    start = next((i for i, line in enumerate(lines) if line.startswith(SECTION)), None)
    if start is None:
        sys.exit('%s: no line begins with "%s"' % (path, SECTION))
    out = []
    for i in range(start + 1, len(lines)):
        m = re.match(r'namespace (\w+) \{', lines[i])
        if not m:
            continue
        first = i
        while first > start + 1 and lines[first - 1].startswith('//'):
            first -= 1
        comment = ' '.join(line[2:].strip() for line in lines[first:i])
        g = GLOBALS.match(comment)
        if not g:
            sys.exit('%s:%d: the comment of namespace %s opens with no option global' % (path, first + 1, m.group(1)))
        names = re.findall(r'OPT_[\w*]+', g.group(0))
        out.append((m.group(1), [re.compile(n.replace('*', r'\w*')) for n in names]))
    return out


def blank_comments_and_literals(text):
    """The text with comments, strings and characters blanked and every
    newline kept, so that offsets and line numbers stay."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
        elif text[i] in '"\'':
            j = i + 1
            while j < n and text[j] != text[i] and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j += 1
        else:
            out.append(text[i])
            i += 1
            continue
        out.append(re.sub(r'[^\n]', ' ', text[i:j]))
        i = j
    return ''.join(out)


def case_labels(code, switch):
    """The numeric case labels of the switch's own block (not of a switch
    nested in it), with their offsets."""
    depth, i = 1, switch.end()
    while depth and i < len(code):
        c = code[i]
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
        elif depth == 1 and c == 'c' and (i == 0 or not re.match(r'\w', code[i - 1])):
            m = CASE.match(code, i)
            if m:
                yield i, m.group(1)
        i += 1


def faults_of(name, text, fams):
    """(line, what is wrong) for each number that stands for a named value."""
    def family(glob):
        return next((ns for ns, pats in fams if any(p.fullmatch(glob) for p in pats)), None)

    code = blank_comments_and_literals(text)
    found = []

    def note(offset, glob, what, number):
        ns = family(glob)
        if ns is not None:
            found.append((code.count('\n', 0, offset) + 1,
                          '%s %s %s; name it (options.h, namespace %s)' % (glob, what, number.replace(' ', ''), ns)))

    for m in COMPARED.finditer(code):
        if number_of(m.group(3)) not in (0, 1):
            what = 'assigned' if m.group(2) == '=' else 'compared (%s) with' % m.group(2)
            note(m.start(), m.group(1), what, m.group(3))
    for m in COMPARED_AFTER.finditer(code):
        if number_of(m.group(1)) not in (0, 1):
            note(m.start(), m.group(3), 'compared (%s) with' % m.group(2), m.group(1))
    for m in SWITCH.finditer(code):
        for offset, number in case_labels(code, m):
            note(offset, m.group(1), 'switched on with the case', number)
    if name.endswith('.def'):
        for m in ROW_VALUE.finditer(code):
            if number_of(m.group(2)) not in (0, 1):
                note(m.start(), m.group(1), 'tested in a row against', m.group(2))
    return sorted(found)


def check(shared):
    fams = families(os.path.join(shared, OPTIONS_H))
    faults = []
    for top, dirs, names in os.walk(os.path.join(shared, 'driver')):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(SOURCES):
                continue
            full = os.path.join(top, name)
            with open(full, encoding='utf-8') as f:
                text = f.read()
            rel = os.path.relpath(full, os.path.dirname(os.path.abspath(shared)))
            for line, what in faults_of(name, text, fams):
                faults.append('%s:%d: %s' % (rel, line, what))
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_option_values.py SHARED_DIR')
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
