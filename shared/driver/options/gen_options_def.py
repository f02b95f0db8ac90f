#!/usr/bin/env python3
"""Writes options.def and handlers.def from options_catalog.txt.

The catalogue lists the option table's entries grouped by what they set;
the matcher needs them in table order instead: grouped by the first
character of the name (groups in GROUPS order), and within a group every
name before each shorter name that begins it, so that the longest name
that fits a word is tried first.  Entries that share a name keep the
orders in SAME_NAME_ORDER, KEYWORDS_FIRST, KEYWORDS_AROUND and
PLAIN_FIRST; a shared name that mixes keyword and plain entries without
a rule is an error, because their order decides what a word selects.

The build does not run this script: run it after editing the catalogue
and commit what it writes.  It also checks that every target is declared
in optglobs.def with the kind its suffix names.

    python3 shared/driver/gen_options_def.py
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOG = os.path.join(HERE, 'options_catalog.txt')
OPTIONS_DEF = os.path.join(HERE, 'options.def')
HANDLERS_DEF = os.path.join(HERE, 'handlers.def')
OPTGLOBS_DEF = os.path.join(HERE, 'optglobs.def')

# First characters of the groups, in table order.
GROUPS = '#-01678BCDEFGIKLNOPQSTUVWXYZabcdefghiklmnopqrstuvwxyz'

# Entries that share a name and are tried in this order: (keyword, handler).
SAME_NAME_ORDER = {
    'W': [('', 'Read_Val'), ('', 'Read_Unknown_Option')],
    'cxxlib': [('', 'Read_Flag'), ('', 'Read_Gcc_Root')],
    'diag-error-limit': [('', 'Read_Error_Limit'), ('', 'Read_Flag')],
    'diag_error_limit': [('', 'Read_Error_Limit'), ('', 'Read_Flag')],
    'march': [('veltraii', 'Read_Unsupported_Option'),
              ('veltraiii', 'Read_Unsupported_Option'),
              ('meltar2', 'Read_Ext_Insts_Gcc'),
              ('i386', 'Read_Ext_Insts_Gcc'),
              ('i386', 'Read_Unknown_Option'),
              ('i486', 'Read_Unknown_Option'),
              ('i586', 'Read_Unknown_Option'),
              ('i686', 'Read_Ext_Insts_Gcc'),
              ('kelmora', 'Read_Ext_Insts_Gcc'),
              ('veltra', 'Read_Unknown_Option'),
              ('veltra2', 'Read_Ext_Insts_Gcc'),
              ('veltra3', 'Read_Ext_Insts_Gcc'),
              ('veltra3m', 'Read_Ext_Insts_Gcc'),
              ('veltra4', 'Read_Ext_Insts_Gcc'),
              ('veltra4m', 'Read_Ext_Insts_Gcc'),
              ('veltrapro', 'Read_Ext_Insts_Gcc'),
              ('wendrake', 'Read_Ext_Insts_Gcc')],
    'no-cxxlib': [('', 'Read_Flag'), ('', 'Read_Enum_Option')],
    'opt-jump-tables': [('', 'Read_Jump_Tables'),
                        ('default', 'Read_Enum_Option'),
                        ('large', 'Read_Enum_Option'),
                        ('never', 'Read_Enum_Option'),
                        ('', 'Read_Bad_Arg')],
}
for _n in ('finline-limit', 'inline-max-size', 'inline-max-total-size',
           'inline-min-size', 'inline_max_size', 'inline_max_total_size',
           'inline_min_size', 'inline-factor', 'inline-max-per-compile',
           'inline-max-per-routine', 'inline_factor',
           'inline_max_per_compile', 'inline_max_per_routine'):
    SAME_NAME_ORDER[_n] = [('', 'Read_Inline_Flag'), ('', 'Read_Inline_Val')]
for _n in ('opt-prefetch', 'opt_prefetch'):
    SAME_NAME_ORDER[_n] = [('', 'Read_Prefetch_Flag'), ('', 'Read_Prefetch_Val')]

# A full keyword must reach its keyword entry ("-stand f90" selects f90),
# so the keyword entries come before the entry that takes any word.
KEYWORDS_FIRST = {'stand', 'falign-functions', 'prof-gen', 'prof_gen'}

# The plain entry between the keywords that choose a processor and those
# dropped as unsupported: "-K i486" still selects its keyword, and "-Kc++"
# ends on a keyword entry, so it is refused as an invalid argument of -K.
KEYWORDS_AROUND = {'K'}

# The keyword entries of "opt-ra-region-strategy" take their keyword
# attached only, which the plain entry refuses: any order gives the same.
PLAIN_FIRST = {'opt-ra-region-strategy'}

KIND_OF_SUFFIX = [('_flag3', 'flag3'), ('_flag', 'flag'), ('_val', 'val'),
                  ('_name', 'name'), ('_string', 'string'),
                  ('_vector', 'vector')]
TK = {'flag': 'TK_FLAG', 'flag3': 'TK_FLAG3', 'val': 'TK_VAL',
      'name': 'TK_NAME', 'string': 'TK_STRING', 'vector': 'TK_VECTOR'}

TOKEN = re.compile(r'"([^"]*)"|(\S+)')
FIELDS = ('name', 'keyword', 'handler', 'target', 'target2', 'form', 'type',
          'value', 'mode', 'avail', 'excluded')


def fail(msg):
    sys.exit('gen_options_def: ' + msg)


def kind_of(glob):
    for suffix, kind in KIND_OF_SUFFIX:
        if glob.endswith(suffix):
            return kind
    fail('%s: no option-global suffix' % glob)


def read_catalog():
    entries = []
    with open(CATALOG) as f:
        for lineno, line in enumerate(f, 1):
            if not line.strip() or line.startswith('#'):
                continue
            toks = [q if q is not None and m.group(0).startswith('"') else p
                    for m in TOKEN.finditer(line) for q, p in [m.groups()]]
            if len(toks) != len(FIELDS):
                fail('line %d: %d fields' % (lineno, len(toks)))
            e = dict(zip(FIELDS, toks))
            e['line'] = lineno
            e['seq'] = len(entries)
            entries.append(e)
    return entries


def value_text(e):
    v = e['value']
    m = re.fullmatch(r'pack\((\d+),(-|-?\d+)\)', v)
    if m:
        mx, df = m.groups()
        if not 0 <= int(mx) <= 255:
            fail('line %d: maximum out of range' % e['line'])
        if df == '-':
            return 'VAL_PACK(%s, 0, 0)' % mx
        if not -32768 <= int(df) <= 32767:
            fail('line %d: default out of range' % e['line'])
        return 'VAL_PACK(%s, 1, %s)' % (mx, df)
    if not re.fullmatch(r'-?\d+', v):
        fail('line %d: bad value %r' % (e['line'], v))
    return v


def same_name_order(name, group):
    """Orders the entries that share one name."""
    if name in SAME_NAME_ORDER:
        want = SAME_NAME_ORDER[name]
        have = sorted((e['keyword'], e['handler']) for e in group)
        if sorted(want) != have:
            fail('%s: entries %s differ from the listed order %s'
                 % (name, have, want))
        rest = list(group)
        out = []
        for kw, handler in want:
            e = next(x for x in rest
                     if x['keyword'] == kw and x['handler'] == handler)
            rest.remove(e)
            out.append(e)
        return out
    plain = [e for e in group if not e['keyword']]
    keyed = [e for e in group if e['keyword']]
    if len(plain) > 1:
        fail('%s: several entries without keyword and no listed order' % name)
    if plain and keyed:
        if name in KEYWORDS_FIRST:
            return keyed + plain
        if name in KEYWORDS_AROUND:
            return ([e for e in keyed if e['avail'] != '1'] + plain +
                    [e for e in keyed if e['avail'] == '1'])
        if name in PLAIN_FIRST:
            return plain + keyed
        fail('%s: keyword and plain entries without an order rule' % name)
    kws = [e['keyword'] for e in keyed]
    if len(set(kws)) != len(kws):
        fail('%s: a keyword given twice' % name)
    return group


def table_order(entries):
    by_group = {c: [] for c in GROUPS}
    for e in entries:
        c = e['name'][:1]
        if c not in by_group:
            fail('line %d: %r starts no group' % (e['line'], e['name']))
        by_group[c].append(e)
    ordered = []
    for c in GROUPS:
        names = {}
        for e in by_group[c]:
            names.setdefault(e['name'], []).append(e)
        if not names:
            fail('group %r is empty' % c)
        # Descending byte order puts every name before its own prefixes.
        for name in sorted(names, key=lambda n: n.encode(), reverse=True):
            ordered.extend(same_name_order(name, names[name]))
    return ordered


def declared_globals():
    decl = {}
    with open(OPTGLOBS_DEF) as f:
        for line in f:
            m = re.match(r'OPTGLOB\((\w+), (\w+)\)', line)
            if m:
                decl[m.group(2)] = m.group(1)
    return decl


def target_fields(e, field, decl):
    g = e[field]
    if g == '-':
        return 'TK_NONE', 'nullptr'
    kind = kind_of(g)
    if decl.get(g) != kind:
        fail('line %d: %s is not declared as %s in optglobs.def'
             % (e['line'], g, kind))
    return TK[kind], '&' + g


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    entries = read_catalog()
    decl = declared_globals()
    rows = []
    group = None
    for e in table_order(entries):
        if e['name'][0] != group:
            group = e['name'][0]
            rows.append('\n// %s\n' % group)
        tk1, t1 = target_fields(e, 'target', decl)
        tk2, t2 = target_fields(e, 'target2', decl)
        # tag 1 and no required features in every entry.
        rows.append('OPTION(%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, 1, 0, %s)\n'
                    % (c_string(e['name']), c_string(e['keyword']),
                       e['handler'], tk1, t1, tk2, t2, e['type'],
                       value_text(e), e['mode'], e['form'], e['avail'],
                       e['excluded']))
    with open(OPTIONS_DEF, 'w') as f:
        f.write('// The option table in table order, written by gen_options_def.py from\n'
                '// options_catalog.txt: edit the catalogue and rerun the script.\n'
                '// OPTION(name, keyword, handler, target_kind, target, target2_kind,\n'
                '//        target2, arg_type, value, match_mode, arg_kind, avail, tag,\n'
                '//        feature_required, feature_excluded)\n')
        f.writelines(rows)
    handlers = sorted({e['handler'] for e in entries} | {'Read_Unknown_Option'})
    with open(HANDLERS_DEF, 'w') as f:
        f.write('// Every handler the option table names: HANDLER(function), one per line.\n'
                '// Written by gen_options_def.py.\n')
        f.writelines('HANDLER(%s)\n' % h for h in handlers)
    print('%d entries, %d handlers' % (len(entries), len(handlers)))


if __name__ == '__main__':
    main()
