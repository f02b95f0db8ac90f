#!/usr/bin/env python3
"""Fails when a file under shared/ includes a folder above its own, when
units include each other, or when a file reads the environment around its
door.

The folders stand in layers, lowest first; a file may include its own
folder and the folders below it, never one above. Generated files are
included by the path of the folder they belong to, so they count there.

A unit is the files of one folder that share a name (X.h, X.cpp, X.def).
No units may stand in a circle of includes: X includes Y's header and Y,
through any chain, X's.

A folder of the driver holds one trade, and at most MAX_UNITS units; a
folder that grows past them is split by trade into folders of their own.

The environment has one door, the lowest layer's env/env_vars: every
variable is a row of its table and every read goes through it. Any other
file that names getenv, secure_getenv, environ or __environ in its code
(comments aside) fails at that line.

The stand-ins of standin/ are programs of their own that share with the
driver only what any program could use: they include their own headers and
those of shared/util/ and shared/env/ alone, and nothing that they reach
there includes anything further (the diagnostics engine, the version, the
driver). They read their environment as any program does: the door is the
driver's.

    check_layers.py SHARED_DIR STANDIN_DIR
"""
import os
import re
import sys

# Lowest first. A file belongs to the deepest folder of this list it is in.
LAYERS = [
    'env',
    'version',
    'diag',
    'util',
    'driver/base',
    'driver/run',
    'driver/files',
    'driver/tools',
    'driver/host',
    'driver/options',
    'driver/cmdline',
    'driver/handlers',
    'driver/target',
    'driver/link',
    'driver/reconcile',
    'driver/words',
    'driver/pipeline',
]

# The units a folder of the driver may hold, every folder alike.
MAX_UNITS = 12

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ('.h', '.cpp', '.def')


def layer_of(path):
    """The layer of a path relative to shared/, or None outside them all."""
    best = None
    for rank, folder in enumerate(LAYERS):
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(LAYERS[best]):
                best = rank
    return best


def sources(shared):
    """Each source file under shared/: its path relative to shared/, and its
    lines numbered from 1."""
    for top, _, names in os.walk(shared):
        for name in sorted(names):
            if name.endswith(SOURCES):
                full = os.path.join(top, name)
                with open(full, encoding='utf-8') as f:
                    yield os.path.relpath(full, shared), list(enumerate(f, 1))


def check(shared):
    faults = []
    for own_path, lines in sources(shared):
        own = layer_of(os.path.dirname(own_path))
        if own is None:
            faults.append('%s: in no layer' % own_path)
            continue
        for number, line in lines:
            m = INCLUDE.match(line)
            if not m:
                continue
            target = layer_of(os.path.dirname(m.group(1)))
            if target is not None and target > own:
                faults.append('shared/%s:%d: includes "%s" of %s, above %s' % (
                    own_path, number, m.group(1), LAYERS[target], LAYERS[own]))
    return faults


def check_unit_counts(shared):
    units = {}
    for own_path, _ in sources(shared):
        folder = os.path.dirname(own_path)
        if folder.startswith('driver/'):
            units.setdefault(folder, set()).add(os.path.splitext(own_path)[0])
    faults = []
    for folder in sorted(units):
        if len(units[folder]) > MAX_UNITS:
            faults.append('shared/%s: holds %d units, more than %d: split it by trade' % (
                folder, len(units[folder]), MAX_UNITS))
    return faults


# The door's own unit, and what reading the environment looks like in code.
ENV_DOOR = 'env/env_vars'
ENV_READ = re.compile(r'\b(?:secure_getenv|getenv|__environ|environ)\b')
COMMENT = re.compile(r'//.*')


def check_env_reads(shared):
    faults = []
    for own_path, lines in sources(shared):
        if os.path.splitext(own_path)[0] == ENV_DOOR:
            continue
        for number, line in lines:
            m = ENV_READ.search(COMMENT.sub('', line))
            if m:
                faults.append('shared/%s:%d: reads the environment by %s, not through %s.h' % (
                    own_path, number, m.group(0), ENV_DOOR))
    return faults


def unit_graph(shared):
    """Each unit (a path relative to shared/ without its suffix) and the
    units its files include."""
    graph = {}
    for own_path, lines in sources(shared):
        unit = os.path.splitext(own_path)[0]
        edges = graph.setdefault(unit, set())
        for _, line in lines:
            m = INCLUDE.match(line)
            if m:
                target = os.path.splitext(m.group(1))[0]
                if target != unit:
                    edges.add(target)
    return graph


def circles(graph):
    """The strongly connected sets of more than one unit, each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in graph:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(tuple(sorted(part)))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(found)


def check_circles(shared):
    return ['units include each other: %s' % ' -> '.join(circle)
            for circle in circles(unit_graph(shared))]


# The folders of shared/ that the stand-ins may include.
STANDIN_REACH = ('util', 'env')
STANDIN_SOURCES = ('.hpp', '.h', '.cpp', '.def')


def includes_of(lines):
    """The line number and the name of each #include "..." of lines."""
    for number, line in lines:
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


def beyond_standin_reach(included):
    """The layer of an include of shared/ that a stand-in may not reach, or
    None for one of STANDIN_REACH."""
    layer = layer_of(os.path.dirname(included))
    if layer is not None and LAYERS[layer] in STANDIN_REACH:
        return None
    return LAYERS[layer] if layer is not None else 'no layer'


def read_lines(path):
    with open(path, encoding='utf-8') as f:
        return list(enumerate(f, 1))


def check_standins(shared, standin):
    """The includes of standin/ beyond its reach, and those of the files of
    shared/ it reaches, through any chain."""
    own = set()
    files = []
    for top, _, names in os.walk(standin):
        for name in sorted(names):
            if name.endswith(STANDIN_SOURCES):
                full = os.path.join(top, name)
                own.add(os.path.relpath(full, standin))
                files.append(full)
    faults = []
    reached = {}  # an include of shared/ -> the stand-in file that first reached it
    for full in files:
        path = os.path.relpath(full, standin)
        for number, included in includes_of(read_lines(full)):
            if os.path.normpath(os.path.join(os.path.dirname(path), included)) in own:
                continue
            beyond = beyond_standin_reach(included)
            if beyond is not None:
                faults.append('standin/%s:%d: includes "%s" of %s; a stand-in includes only %s' % (
                    path, number, included, beyond, ' and '.join('shared/%s/' % f for f in STANDIN_REACH)))
            else:
                reached.setdefault(included, 'standin/' + path)
    pending = sorted(reached)
    while pending:
        path = pending.pop()
        full = os.path.join(shared, path)
        if not os.path.isfile(full):
            continue
        for number, included in includes_of(read_lines(full)):
            beyond = beyond_standin_reach(included)
            if beyond is not None:
                faults.append('shared/%s:%d: includes "%s" of %s, which the stand-ins reach through %s' % (
                    path, number, included, beyond, reached[path]))
            elif included not in reached:
                reached[included] = reached[path]
                pending.append(included)
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: check_layers.py SHARED_DIR STANDIN_DIR')
    shared, standin = sys.argv[1], sys.argv[2]
    faults = (check(shared) + check_circles(shared) + check_env_reads(shared) +
              check_unit_counts(shared) + check_standins(shared, standin))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
