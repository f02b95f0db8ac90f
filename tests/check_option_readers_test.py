#!/usr/bin/env python3
"""Plants option globals that nothing reads, and marks of globals that are
read, and wants check_option_readers.py to name each one at its catalogue
line with its fix, and to pass everything else.

Each case is a small catalogue with the sources that may read its
globals, in a tree of its own; two cases plant into a copy of the real
tree, whose catalogue and sources must pass as they stand.

    check_option_readers_test.py SHARED_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_option_readers.py')
CATALOG = os.path.join('driver', 'options', 'options_catalog.txt')

FLAG = '"posix" "" Read_Flag OPT_posix_source_flag - no-arg none 1 whole %s 0x0 hidden\n'
KEPT = FLAG % 'supported'
READ = {'pipeline/planted.cpp': 'bool f() { return OPT_posix_source_flag == 1; }\n'}
FIX_READER = 'give it its reader'
FIX_MARK = 'remove the mark'

# (what, catalogue, {file under shared/driver: text}, the catalogue line the
# check must name and a text of its message, or None for a clean tree)
CASES = [
    ('a global read nowhere', '# Read_Flag: OPT_posix_source_flag\n' + KEPT, {}, (2, FIX_READER)),
    ('a global only stored into', '# Read_Flag: OPT_posix_source_flag\n' + KEPT,
     {'pipeline/planted.cpp': 'void f() {\n  OPT_posix_source_flag = 1;\n  OPT_posix_source_flag |= 1;\n}\n'},
     (2, FIX_READER)),
    ('a global whose own default alone is settled', '# Read_Flag: OPT_posix_source_flag\n' + KEPT,
     {'reconcile/planted.cpp': 'void f() { if (OPT_posix_source_flag == 0) OPT_posix_source_flag = 1; }\n'},
     (2, FIX_READER)),
    ('a global that the reset alone names', '# Read_Flag: OPT_posix_source_flag\n' + KEPT,
     {'options/options.cpp': 'void f() { if (OPT_posix_source_flag == 1) g(); }\n'}, (2, FIX_READER)),
    ('a global that a comment and a string name', '# Read_Flag: OPT_posix_source_flag\n' + KEPT,
     {'pipeline/planted.cpp': '// OPT_posix_source_flag\nconst char *s = "OPT_posix_source_flag";\n'},
     (2, FIX_READER)),
    # A new option whose word row was copied with the old option's global:
    # the old global is read twice, the new one nowhere.
    ('a word row copied with the wrong global',
     '# Read_Flag: OPT_ms_bitfields_flag\n'
     '"mms-bitfields" "" Read_Flag OPT_ms_bitfields_flag - no-arg none 1 whole supported 0x0 hidden\n'
     '# Read_Flag: OPT_unsigned_bitfields_flag\n'
     '"funsigned-bitfields" "" Read_Flag OPT_unsigned_bitfields_flag - no-arg none 1 whole supported 0x0 hidden\n',
     {'words/planted.def': 'FE_WORD(is, OPT_ms_bitfields_flag, 1, "-ms_bitfields")\n'
      'FE_WORD(is, OPT_ms_bitfields_flag, 1, "-unsigned_bitfields")\n'}, (4, FIX_READER)),
    ('a global of the second target read nowhere',
     '# Read_Allow_Opt: OPT_allow_vector, OPT_allow_flag\n'
     '"allow" "" Read_Allow_Opt OPT_allow_vector OPT_allow_flag joined-or-separate text 0 whole supported 0x0 hidden\n',
     {'words/planted.cpp': 'void f(argvect &w) { add_vector(w, OPT_allow_vector); }\n'}, (2, FIX_READER)),
    ('a marked global that is read', '# Read_Flag: OPT_posix_source_flag unread\n' + KEPT, READ, (1, FIX_MARK)),
    ('a marked global that only dropped rows set',
     '# Read_Flag: OPT_posix_source_flag unread\n' + FLAG % 'unsupported', {}, (1, FIX_MARK)),
    ('a global marked in one of its headings',
     '# Read_Flag: OPT_posix_source_flag unread\n' + KEPT +
     '# Read_Flag: OPT_posix_source_flag\n' + KEPT.replace('"posix"', '"nix"') + KEPT.replace('"posix"', '"px"'),
     {}, (3, 'mark it in every heading')),
    ('a mark after no global', '# Read_Flag: unread OPT_posix_source_flag\n' + KEPT, {}, (1, 'follows no global')),
    ('a global that a word row reads', '# Read_Flag: OPT_posix_source_flag\n' + KEPT,
     {'words/planted.def': 'FE_WORD(is, OPT_posix_source_flag, 1, "-posix")\n'}, None),
    ('a global that a step reads', '# Read_Flag: OPT_posix_source_flag\n' + KEPT, READ, None),
    ('a global read where another is stored', '# Read_Flag: OPT_posix_source_flag\n' + KEPT,
     {'reconcile/planted.cpp': 'void f() { OPT_gcc_macro_flag = OPT_posix_source_flag; }\n'}, None),
    ('a marked global read nowhere', '# Read_Flag: OPT_posix_source_flag unread\n' + KEPT, {}, None),
    ('a global that only dropped rows set', '# Read_Flag: OPT_posix_source_flag\n' + FLAG % 'unsupported'
     + FLAG.replace('"posix"', '"nix"') % 'ignored' + FLAG.replace('"posix"', '"px"') % 'refused', {}, None),
    ('the _string beside a _val',
     '# Read_Enum_Option: OPT_struct_packing_string, OPT_struct_packing_val\n'
     '"fpack-struct" "" Read_Enum_Option OPT_struct_packing_string OPT_struct_packing_val no-arg none 1 whole '
     'supported 0x0 hidden\n',
     {'words/planted.cpp': 'bool f() { return OPT_struct_packing_val != 0; }\n'}, None),
]


def run_check(shared):
    return subprocess.run([sys.executable, '-B', CHECK, shared], capture_output=True, text=True)


def write(shared, rel, text, mode='w'):
    path = os.path.join(shared, 'driver', rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode, encoding='utf-8') as f:
        f.write(text)


def judge(what, shared, want):
    """A failure text, or None when the check did as the case wants."""
    r = run_check(shared)
    out = r.stdout + r.stderr
    if want is None:
        return None if r.returncode == 0 and not out else \
            '%s: want no fault, got status %d: %s' % (what, r.returncode, out)
    line, fix = want
    at = '%s:%d: ' % (os.path.join('shared', CATALOG), line)
    if r.returncode != 1 or not out.startswith(at) or fix not in out or out.count('\n') != 1:
        return '%s: want one fault at %s naming "%s", got status %d: %s' % (what, at, fix, r.returncode, out)
    return None


def catalogue_line_count(shared):
    with open(os.path.join(shared, CATALOG), encoding='utf-8') as f:
        return f.read().count('\n')


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_option_readers_test.py SHARED_DIR')
    failures = []
    for what, catalogue, files, want in CASES:
        root = tempfile.mkdtemp()
        try:
            shared = os.path.join(root, 'shared')
            write(shared, os.path.join('options', 'options_catalog.txt'), catalogue)
            for rel, text in files.items():
                write(shared, rel, text)
            failures.append(judge(what, shared, want))
        finally:
            shutil.rmtree(root)

    # The real tree passes; a new option that nothing reads stops it at the
    # new row, and a reader given to a marked global at the mark.
    real = [('the tree as it stands', None, None, None),
            ('a new option of the tree that nothing reads', 'catalogue',
             '# Read_Flag: OPT_planted_flag\n'
             '"planted" "" Read_Flag OPT_planted_flag - no-arg none 1 whole supported 0x0 hidden\n', FIX_READER),
            ('a reader of a global the tree marks unread', 'source',
             'bool f() { return OPT_posix_source_flag == 1; }\n', FIX_MARK)]
    for what, kind, text, fix in real:
        root = tempfile.mkdtemp()
        try:
            shared = os.path.join(root, 'shared')
            shutil.copytree(os.path.join(sys.argv[1], 'driver'), os.path.join(shared, 'driver'))
            want = None
            if kind == 'catalogue':
                want = (catalogue_line_count(shared) + 2, fix)
                write(shared, os.path.join('options', 'options_catalog.txt'), text, 'a')
            elif kind == 'source':
                write(shared, 'pipeline/planted.cpp', text)
                with open(os.path.join(shared, CATALOG), encoding='utf-8') as f:
                    lines = f.read().split('\n')
                want = (lines.index('# Read_Flag: OPT_posix_source_flag unread') + 1, fix)
            failures.append(judge(what, shared, want))
        finally:
            shutil.rmtree(root)

    failures = [f for f in failures if f]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
