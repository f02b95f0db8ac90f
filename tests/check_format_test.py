#!/usr/bin/env python3
"""Runs check_format.py with stand-in clang-format programs of several
versions and wants version 14's verdict passed on, any other version (or
none) skipped with a word.

    check_format_test.py
"""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_format.py')

# (version line the stand-in prints, its status on a dry run,
#  the check's status, a text the check must print)
CASES = [
    ('Debian clang-format version 14.0.6', 0, 0, ''),
    ('Debian clang-format version 14.0.6', 1, 1, ''),
    ('Ubuntu clang-format version 17.0.6 (1)', 1, 77,
     'skipped: {tool} is version 17; the layout is clang-format 14\'s'),
    ('', 1, 77, 'skipped: no clang-format;'),
]


def stand_in(folder, version, status):
    path = os.path.join(folder, 'clang-format')
    with open(path, 'w') as out:
        out.write(f'#!/bin/sh\n[ "$1" = --version ] && echo "{version}" && exit 0\nexit {status}\n')
    os.chmod(path, 0o755)
    return path


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for version, dry_run, want_status, want_text in CASES:
            tool = stand_in(folder, version, dry_run) if version else os.path.join(folder, 'none')
            run = subprocess.run([sys.executable, CHECK, tool, 'a.cpp'],
                                 capture_output=True, text=True, check=False)
            text = want_text.format(tool=tool)
            if run.returncode != want_status or text not in run.stdout:
                print(f'{version or "no tool"}: status {run.returncode}, printed {run.stdout!r}; '
                      f'wanted status {want_status} and {text!r}')
                failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
