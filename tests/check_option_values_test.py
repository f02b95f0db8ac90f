#!/usr/bin/env python3
"""Plants numbers where options.h names a value, and names of another
family than the global's, and wants check_option_values.py to name each
one and to pass everything else.

Each case is one small file, put beside a copy of the real options.h in a
tree of its own; the check runs on that tree as the build's test runs it.

    check_option_values_test.py SHARED_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_option_values.py')

# (what, file, text, the line the check must name, or None for a clean file)
CASES = [
    ('a comparison', 'planted.cpp', 'void f() {\n  if (OPT_thread_tool_val == 5) g();\n}\n', 2),
    ('a comparison with the number first', 'planted.cpp', 'bool f() { return 6 == OPT_thread_tool_val; }\n', 1),
    ('an order comparison', 'planted.cpp', 'bool f() { return OPT_phaselim_val > 13; }\n', 1),
    ('an assignment', 'planted.cpp', 'void f() { OPT_cxxeh_model_val = 2; }\n', 1),
    ('a negative number', 'planted.cpp', 'bool f() { return OPT_optim_ipo_mo_val != -2; }\n', 1),
    ('a hexadecimal number', 'planted.cpp', 'void f() { OPT_optim_fpimprove_val = 0x1f; }\n', 1),
    ('"not given" of any tri-state', 'planted.h', 'inline bool f() { return OPT_pic_flag3 != 255; }\n', 1),
    ('a numeric case', 'planted.cpp',
     'void f() {\n  switch (OPT_phaselim_val) {\n    case phase::help:\n    case 2:\n      break;\n  }\n}\n', 4),
    ('a row of a .def file', 'planted.def', 'FE_WORD(is, OPT_local_alloc_val, 3, "-auto_scalar")\n', 1),
    # A value name of another family: the numbers may be equal, the names
    # are not.
    ('a row testing a new global against another family\'s name', 'planted.def',
     'OPTIM_WORD(is, OPT_fp_zap_mode_val, fp_speculation::safe, "-mGLOB_fp_zap")\n', 1),
    ('a row testing a global of a family against another\'s name', 'planted.def',
     'FE_WORD(is, OPT_local_alloc_val, debug_level::full, "-automatic")\n', 1),
    ('a row testing a global against an entry code', 'planted.def',
     'BE_WORD(is, OPT_thread_tool_val, asm_config_entry::fcode_asm, "-mPGOPTI_instr_itc")\n', 1),
    ('a comparison with another family\'s name', 'planted.cpp',
     'void f() {\n  if (OPT_openmp_val == fp_speculation::safe) g();\n}\n', 2),
    ('a comparison with the other family\'s name first', 'planted.cpp',
     'bool f() { return opt_level::O2 <= OPT_phaselim_val; }\n', 1),
    ('an assignment of another family\'s name', 'planted.cpp', 'void f() { OPT_stand_val = real_size::bits_64; }\n', 1),
    ('a bit of another family', 'planted.cpp', 'void f() { OPT_asm_config_val |= isa_bit::sse; }\n', 1),
    ('a case of another family', 'planted.cpp',
     'void f() {\n  switch (OPT_phaselim_val) {\n    case phase::help:\n    case opt_level::O3:\n      break;\n  }\n}\n', 4),
    ('a name', 'planted.cpp', 'bool f() { return OPT_thread_tool_val == thread_tool::zephrel; }\n', None),
    ('names of the own family in a row, a case and a bit operation', 'planted.def',
     'FE_WORD(is, OPT_local_alloc_val, local_alloc::save, "-noautomatic")\n'
     'void f() {\n  switch (OPT_phaselim_val) {\n    case phase::help:\n      break;\n  }\n'
     '  OPT_asm_config_val |= asm_listing::code;\n}\n', None),
    ('"not given" of a tri-state, whose family is every tri-state\'s', 'planted.cpp',
     'bool f() { return OPT_pic_flag3 == tri_state::not_given; }\n', None),
    ('a function of a family, a name of no header of values', 'planted.cpp',
     'bool f() { return OPT_phaselim_val == phase::links(3) || OPT_gcc_version_val < std::size(t); }\n', None),
    ('a name of a namespace that is no family, given to a global of none', 'planted.cpp',
     'bool f() { return OPT_verbosity_val == echo_level::dry_run; }\n', None),
    ('0 and 1', 'planted.cpp', 'bool f() { return OPT_openmp_val > 1 || OPT_pic_flag3 == 0; }\n', None),
    ('a quantity', 'planted.cpp', 'bool f() { return OPT_gcc_version_val >= 300; }\n', None),
    ('a bit operation', 'planted.cpp', 'void f() { OPT_optim_fpimprove_val |= 8; }\n', None),
    ('a comment and a string', 'planted.cpp',
     '// OPT_openmp_val == 2\nconst char *s = "OPT_openmp_val == 2";\n', None),
    ('a case of a switch on something else', 'planted.cpp',
     'void f(int k) {\n  switch (OPT_phaselim_val) {\n    case phase::help:\n      switch (k) {\n'
     '        case 3:\n          break;\n      }\n  }\n}\n', None),
    ('a quantity in a .def row', 'planted.def', 'FE_NUMBER(is_not, OPT_fpe_val, -1, "-fpe", OPT_fpe_val)\n', None),
    ('an argument outside a .def file', 'planted.cpp', 'void f() { g(OPT_openmp_val, 2); }\n', None),
]


def run_check(shared):
    return subprocess.run([sys.executable, '-B', CHECK, shared], capture_output=True, text=True)


def make_tree(root, options_h_text):
    os.makedirs(os.path.join(root, 'shared', 'driver', 'options'))
    os.makedirs(os.path.join(root, 'shared', 'driver', 'pipeline'))
    with open(os.path.join(root, 'shared', 'driver', 'options', 'options.h'), 'w', encoding='utf-8') as f:
        f.write(options_h_text)
    return os.path.join(root, 'shared')


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_option_values_test.py SHARED_DIR')
    with open(os.path.join(sys.argv[1], 'driver', 'options', 'options.h'), encoding='utf-8') as f:
        options_h = f.read()
    failures = []
    for what, name, text, line in CASES:
        root = tempfile.mkdtemp()
        try:
            shared = make_tree(root, options_h)
            with open(os.path.join(shared, 'driver', 'pipeline', name), 'w', encoding='utf-8') as f:
                f.write(text)
            r = run_check(shared)
            if line is None:
                if r.returncode != 0 or r.stdout:
                    failures.append('%s: want no fault, got status %d: %s%s' % (what, r.returncode, r.stdout, r.stderr))
            else:
                want = 'shared/driver/pipeline/%s:%d: ' % (name, line)
                if r.returncode != 1 or not r.stdout.startswith(want) or r.stdout.count('\n') != 1:
                    failures.append('%s: want one fault at %s, got status %d: %s%s'
                                    % (what, want, r.returncode, r.stdout, r.stderr))
        finally:
            shutil.rmtree(root)

    # A family whose comment does not open with its globals is an error of
    # options.h itself: the check would not know what the family holds.
    root = tempfile.mkdtemp()
    try:
        unbound = options_h.replace('// OPT_jump_tables_val, how', '// How', 1)
        if unbound == options_h:
            failures.append('options.h has no comment "// OPT_jump_tables_val, how" to take the global from')
        shared = make_tree(root, unbound)
        r = run_check(shared)
        if r.returncode == 0 or 'namespace jump_tables opens with no option global' not in r.stderr:
            failures.append('an unbound family: want a failure naming it, got status %d: %s%s'
                            % (r.returncode, r.stdout, r.stderr))
    finally:
        shutil.rmtree(root)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
