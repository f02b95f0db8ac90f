#!/usr/bin/env python3
"""Checks that every C++ file given is laid out as its nearest .clang-format
says, with the clang-format given.

The layout is clang-format 14's: other versions lay out some constructs
differently, so they would fail files nobody touched. With another version,
or none, the check says so and is skipped (exit status 77).

    check_format.py CLANG_FORMAT FILE...
"""
import re
import subprocess
import sys

LAYOUT_VERSION = 14
SKIPPED = 77


def major_version(clang_format):
    """The major version clang_format reports, or None when it cannot run."""
    try:
        out = subprocess.run([clang_format, '--version'], capture_output=True,
                             text=True, check=False).stdout
    except OSError:
        return None
    found = re.search(r'version (\d+)\.', out)
    return int(found.group(1)) if found else None


def main(argv):
    clang_format, files = argv[1], argv[2:]
    version = major_version(clang_format)
    if version != LAYOUT_VERSION:
        found = ('no clang-format' if version is None
                 else f'{clang_format} is version {version}')
        print(f'format.tree skipped: {found}; the layout is clang-format '
              f'{LAYOUT_VERSION}\'s (scripts/setup.sh installs clang-format-14)')
        return SKIPPED
    return subprocess.run([clang_format, '--dry-run', '-Werror',
                           '--ferror-limit=1', *files], check=False).returncode


if __name__ == '__main__':
    sys.exit(main(sys.argv))
