#!/usr/bin/env python3
"""Sorts the include blocks of C++ files by the tree's .clang-format and
leaves every other line as it is; with --check, changes nothing and fails
naming each file whose blocks are out of order.

  check_includes.py [--check] [--clang-format PROGRAM] FILE...

The rows an X-macro table includes (".def" files) stay in the order the
table needs, so a block that includes one is never sorted.
"""
import re
import subprocess
import sys

INCLUDE = re.compile(r'\s*#\s*include\b')


def include_blocks(lines):
    """The 1-based line ranges of runs of include lines, less table rows."""
    blocks, start = [], None
    for number, line in enumerate(lines + [''], 1):
        if INCLUDE.match(line):
            start = number if start is None else start
        elif start is not None:
            blocks.append((start, number - 1))
            start = None
    return [(a, b) for a, b in blocks if not any('.def"' in lines[k - 1] for k in range(a, b + 1))]


def sorted_text(program, path, text):
    blocks = include_blocks(text.split('\n'))
    if not blocks:
        return text
    command = [program, '--sort-includes', f'--assume-filename={path}']
    command += [f'--lines={a}:{b}' for a, b in blocks]
    return subprocess.run(command, input=text, capture_output=True, text=True, check=True).stdout


def main(argv):
    check = '--check' in argv
    argv = [a for a in argv if a != '--check']
    program = 'clang-format'
    if argv[:1] == ['--clang-format']:
        program, argv = argv[1], argv[2:]
    unsorted = []
    for path in argv:
        with open(path) as f:
            text = f.read()
        new = sorted_text(program, path, text)
        if new == text:
            continue
        unsorted.append(path)
        if not check:
            with open(path, 'w') as f:
                f.write(new)
    if check and unsorted:
        for path in unsorted:
            print(f'{path}: include blocks out of order (tests/check_includes.py FILE sorts them)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
