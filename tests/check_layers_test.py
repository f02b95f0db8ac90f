#!/usr/bin/env python3
"""Plants include circles, layer breaches, reads of the environment around
its door, folders of too many units and stand-ins that reach into the
driver in small trees of their own, and wants check_layers.py to
name each one and to pass a clean tree. A file named standin/... is a
stand-in's; every other is under shared/.

    check_layers_test.py
"""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_layers.py')


def folder_of(folder, count, suffixes=('.h',)):
    """A folder of `count` empty units, each of the files `suffixes`."""
    return {'%s/u%d%s' % (folder, n, suffix): '' for n in range(count) for suffix in suffixes}


# (what, {file: text}, a text the check must print, or None for a clean tree)
CASES = [
    ('two headers of one folder', {
        'driver/base/a.h': '#include "driver/base/b.h"\n',
        'driver/base/b.h': '#include "driver/base/a.h"\n',
    }, 'units include each other: driver/base/a -> driver/base/b'),
    ('a body and the header that includes its own', {
        'driver/base/a.h': '',
        'driver/base/a.cpp': '#include "driver/base/a.h"\n#include "driver/base/b.h"\n',
        'driver/base/b.h': '#include "driver/base/a.h"\n',
    }, 'units include each other: driver/base/a -> driver/base/b'),
    ('a circle of three', {
        'driver/base/a.h': '#include "driver/base/b.h"\n',
        'driver/base/b.h': '#include "driver/base/c.h"\n',
        'driver/base/c.cpp': '#include "driver/base/a.h"\n',
    }, 'units include each other: driver/base/a -> driver/base/b -> driver/base/c'),
    ('a folder above', {
        'driver/base/a.h': '#include "driver/pipeline/b.h"\n',
        'driver/pipeline/b.h': '',
    }, 'shared/driver/base/a.h:1: includes "driver/pipeline/b.h" of driver/pipeline, above driver/base'),
    ('a bare getenv', {
        'env/env_vars.h': 'inline const char *env_value(env_var v) { return std::getenv(env_name(v)); }\n',
        'driver/link/a.cpp': '#include "env/env_vars.h"\n\nconst char *a() { return std::getenv("A"); }\n',
    }, 'shared/driver/link/a.cpp:3: reads the environment by getenv, not through env/env_vars.h'),
    ('a secure_getenv below the driver', {
        'util/a.cpp': '// The value of A.\nconst char *a() {\n  return secure_getenv("A");\n}\n',
    }, 'shared/util/a.cpp:3: reads the environment by secure_getenv, not through env/env_vars.h'),
    ('a walk of environ', {
        'diag/a.cpp': 'extern char **environ;\n',
    }, 'shared/diag/a.cpp:1: reads the environment by environ, not through env/env_vars.h'),
    ('the C library\'s own name of environ', {
        'driver/run/a.cpp': 'char **a() { return __environ; }\n',
    }, 'shared/driver/run/a.cpp:1: reads the environment by __environ, not through env/env_vars.h'),
    ('the door itself, and a comment that names getenv', {
        'env/env_vars.h': 'inline const char *env_value(env_var v) { return std::getenv(env_name(v)); }\n',
        'env/env_vars.cpp': 'extern char **environ;\n',
        'driver/base/a.cpp': '#include "env/env_vars.h"\n// no bare getenv: env_value\n',
    }, None),
    ('the command-line reader on the handlers it hands words to', {
        'driver/cmdline/a.cpp': '#include "driver/handlers/b.h"\n',
        'driver/handlers/b.h': '',
    }, 'shared/driver/cmdline/a.cpp:1: includes "driver/handlers/b.h" of driver/handlers, above driver/cmdline'),
    ('the handlers on the reader and the option table below them', {
        'driver/handlers/a.cpp': '#include "driver/cmdline/b.h"\n#include "driver/options/c.h"\n',
        'driver/cmdline/b.h': '#include "driver/options/c.h"\n',
        'driver/options/c.h': '',
    }, None),
    ('a folder of the driver with one unit too many',
     folder_of('driver/tools', 13),
     'shared/driver/tools: holds 13 units, more than 12: split it by trade'),
    ('the option table\'s folder, held to the count like the others',
     folder_of('driver/options', 13),
     'shared/driver/options: holds 13 units, more than 12: split it by trade'),
    ('twelve units of three files each, and many files outside the driver',
     dict(folder_of('driver/tools', 12, ('.h', '.cpp', '.def')), **folder_of('util', 20)),
     None),
    ('a stand-in on a driver header', {
        'standin/a.hpp': '#include "b.hpp"\n#include "driver/base/drvmsg.h"\n',
        'standin/b.hpp': '',
        'driver/base/drvmsg.h': '',
    }, 'standin/a.hpp:2: includes "driver/base/drvmsg.h" of driver/base; '
       'a stand-in includes only shared/util/ and shared/env/'),
    ('a stand-in on the diagnostics engine', {
        'standin/a.cpp': '#include "diag/diag.h"\n',
        'diag/diag.h': '',
    }, 'standin/a.cpp:1: includes "diag/diag.h" of diag; '
       'a stand-in includes only shared/util/ and shared/env/'),
    ('a stand-in on a folder of no layer', {
        'standin/a.cpp': '#include "standin_extra/b.h"\n',
    }, 'standin/a.cpp:1: includes "standin_extra/b.h" of no layer; '
       'a stand-in includes only shared/util/ and shared/env/'),
    ('a stand-in that reaches the driver through a header of util', {
        'standin/a.cpp': '#include "util/b.h"\n',
        'util/b.h': '#include "util/c.h"\n',
        'util/c.h': '#include "env/d.h"\n#include "version/e.h"\n',
        'env/d.h': '',
        'version/e.h': '',
    }, 'shared/util/c.h:2: includes "version/e.h" of version, which the stand-ins reach through standin/a.cpp'),
    ('stand-ins on their own headers, on util and on env, and a util that includes the diagnostics '
     'engine where no stand-in reaches it', {
        'standin/a.cpp': '#include "a.hpp"\n#include "util/b.h"\n#include "env/c.h"\n',
        'standin/a.hpp': '#include "util/b.h"\n',
        'standin/runtime/d.cpp': '#include "../a.hpp"\n',
        'util/b.h': '#include "env/c.h"\n',
        'env/c.h': '',
        'util/e.h': '#include "diag/f.h"\n',
        'diag/f.h': '',
    }, None),
    ('a chain downwards, a body with its header and rows', {
        'driver/base/a.h': '',
        'driver/base/a.def': '',
        'driver/base/a.cpp': '#include "driver/base/a.h"\n#include "driver/base/a.def"\n',
        'driver/base/b.h': '#include "driver/base/a.h"\n',
        'driver/pipeline/c.cpp': '#include "driver/base/b.h"\n',
    }, None),
]


def run_case(files):
    with tempfile.TemporaryDirectory() as root:
        shared, standin = os.path.join(root, 'shared'), os.path.join(root, 'standin')
        os.makedirs(shared)
        os.makedirs(standin)
        for path, text in files.items():
            full = os.path.join(root if path.startswith('standin/') else shared, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        done = subprocess.run([sys.executable, '-B', CHECK, shared, standin], capture_output=True,
                              text=True)
        return done.returncode, done.stdout


def main():
    failures = 0
    for what, files, wanted in CASES:
        status, out = run_case(files)
        if wanted is None and (status != 0 or out):
            print('%s: the check failed a clean tree:\n%s' % (what, out))
            failures += 1
        elif wanted is not None and (status == 0 or wanted not in out.splitlines()):
            print('%s: the check did not print %r; it printed:\n%s' % (what, wanted, out))
            failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
