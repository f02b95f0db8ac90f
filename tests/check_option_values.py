#!/usr/bin/env python3
"""Fails where a number stands for a value that options.h names, or a
value name of another family than its option global's.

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

Where a name stands instead (a comparison, an assignment, a bit operation,
a case label, a .def row's value), it must be of the global's own family:
a name of another namespace of options.h given to a global of a family,
or a family's name given to a global that holds none, is refused too,
since the two numbers may well be equal and nothing else would tell.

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
# The same places with a value name (ns::name, not a call of a function of
# the namespace) where the number stands; bit operations count here, since
# a bit of another family is as wrong as its number.
NAME = r'(\w+)::(\w+)\b(?!\s*[(:<])'
NAME_OPERATOR = r'==|!=|<=|>=|<(?![<=])|>(?![>=])|=(?!=)|\|=|&=|\^=|&(?![&=])|\|(?![|=])|\^(?!=)'
NAMED = re.compile(r'\b(OPT_\w+)\s*(' + NAME_OPERATOR + r')\s*' + NAME)
NAMED_AFTER = re.compile(r'(?<![\w:])(\w+)::(\w+)\s*(==|!=|<=|>=|<(?![<=])|>(?![>=])|&(?!&)|\|(?!\|)|\^)\s*(OPT_\w+)\b')
CASE_NAME = re.compile(r'\bcase\s+(\w+)::(\w+)\s*:(?!:)')
ROW_NAME = re.compile(r'\b(OPT_\w+)\s*,\s*(\w+)::(\w+)\s*[,)]')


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


def value_namespaces(path):
    """Every namespace of options.h, the families and the entry codes alike."""
    with open(path, encoding='utf-8') as f:
        return set(re.findall(r'^namespace (\w+) \{', f.read(), re.M))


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


def case_labels(code, switch, label=CASE):
    """The case labels of the switch's own block (not of a switch nested in
    it) that `label` matches, numeric by default, as matches."""
    depth, i = 1, switch.end()
    while depth and i < len(code):
        c = code[i]
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
        elif depth == 1 and c == 'c' and (i == 0 or not re.match(r'\w', code[i - 1])):
            m = label.match(code, i)
            if m:
                yield m
        i += 1


def faults_of(name, text, fams, spaces=frozenset()):
    """(line, what is wrong) for each number that stands for a named value,
    and each value name of another family than its global's; `spaces` are
    the namespaces of options.h."""
    def families_of(glob):
        return [ns for ns, pats in fams if any(p.fullmatch(glob) for p in pats)]

    def family(glob):
        return next(iter(families_of(glob)), None)

    code = blank_comments_and_literals(text)
    found = []

    def note(offset, glob, what, number):
        ns = family(glob)
        if ns is not None:
            found.append((code.count('\n', 0, offset) + 1,
                          '%s %s %s; name it (options.h, namespace %s)' % (glob, what, number.replace(' ', ''), ns)))

    def note_name(offset, glob, what, space, value):
        own = families_of(glob)
        held = [p.pattern.replace(r'\w*', '*') for ns, pats in fams if ns == space for p in pats]
        if space in own:
            return
        if own and space in spaces:
            hint = 'name a value of namespace %s (options.h)' % ' or '.join(own)
        elif not own and held:
            hint = '%s holds no family of options.h' % glob
        else:
            return
        of = 'of the family of %s' % ' and '.join(held) if held else \
            'of namespace %s, no family of option globals' % space
        found.append((code.count('\n', 0, offset) + 1,
                      '%s %s %s::%s, a value %s; %s' % (glob, what, space, value, of, hint)))

    def operation(op):
        if op == '=':
            return 'assigned'
        return '%s (%s) with' % ('combined' if op.rstrip('=') in ('&', '|', '^') else 'compared', op)

    for m in NAMED.finditer(code):
        note_name(m.start(), m.group(1), operation(m.group(2)), m.group(3), m.group(4))
    for m in NAMED_AFTER.finditer(code):
        note_name(m.start(), m.group(4), operation(m.group(3)), m.group(1), m.group(2))
    for m in SWITCH.finditer(code):
        for c in case_labels(code, m, CASE_NAME):
            note_name(c.start(), m.group(1), 'switched on with the case', c.group(1), c.group(2))
    if name.endswith('.def'):
        for m in ROW_NAME.finditer(code):
            note_name(m.start(), m.group(1), 'tested in a row against', m.group(2), m.group(3))

    for m in COMPARED.finditer(code):
        if number_of(m.group(3)) not in (0, 1):
            what = 'assigned' if m.group(2) == '=' else 'compared (%s) with' % m.group(2)
            note(m.start(), m.group(1), what, m.group(3))
    for m in COMPARED_AFTER.finditer(code):
        if number_of(m.group(1)) not in (0, 1):
            note(m.start(), m.group(3), 'compared (%s) with' % m.group(2), m.group(1))
    for m in SWITCH.finditer(code):
        for c in case_labels(code, m):
            note(c.start(), m.group(1), 'switched on with the case', c.group(1))
    if name.endswith('.def'):
        for m in ROW_VALUE.finditer(code):
            if number_of(m.group(2)) not in (0, 1):
                note(m.start(), m.group(1), 'tested in a row against', m.group(2))
    return sorted(found)


def check(shared):
    fams = families(os.path.join(shared, OPTIONS_H))
    spaces = value_namespaces(os.path.join(shared, OPTIONS_H))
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
            for line, what in faults_of(name, text, fams, spaces):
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
