#!/usr/bin/env python3
"""Writes options.def, handlers.def and option_globals.def from
options_catalog.txt.

The catalogue lists the option table's entries grouped by what they set;
the matcher needs them in table order instead: grouped by the first
character of the name (groups in GROUPS order), and within a group every
name before each shorter name that begins it, so that the longest name
that fits a word is tried first.  Entries that share a name keep the
orders in SAME_NAME_ORDER, KEYWORDS_FIRST, KEYWORDS_AROUND and
PLAIN_FIRST; a shared name that mixes keyword and plain entries without
a rule is an error, because their order decides what a word selects.

A row may stand for a family of mechanical spellings (its marks, see
expand_row); a value may be a name of the headers given (`phase::object`),
which the generator reads from their `inline constexpr` integers.

Every option global a row names is declared with the kind its suffix
names; optglobs.def adds the globals no row names, sorted by name. The
registry (option_globals.def) holds both, sorted by name.

Every row names the rows of help.def that show its option, or is hidden
(check_help), so forgetting the help of a new option stops the build at
its row. The build runs

    gen_options_def.py options_catalog.txt optglobs.def help.def HEADER... OUTDIR

which writes OUTDIR/options.def, OUTDIR/handlers.def and
OUTDIR/option_globals.def, each only when its text changed. A bad row
stops it with "file:line: what is wrong" and a nonzero status, and
nothing is written.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'util'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'cmdline'))
from genfile import write_if_changed  # noqa: E402
from gen_help_catalog import read_help  # noqa: E402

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

TOKEN = re.compile(r'"[^"]*"|\S+')
IDENT = re.compile(r'[A-Za-z_]\w*')
FIELDS = ('name', 'keyword', 'handler', 'target', 'target2', 'form', 'type',
          'value', 'mode', 'avail', 'excluded', 'help')
# The words of the fields that the table stores as enumerators of
# options.h: the argument form (arg_kind), the argument type, the match
# mode and the availability, as the matcher reads them.
FORMS = {'no-arg': 'arg_form::no_arg',
         'joined-or-missing': 'arg_form::joined_or_missing',
         'separate-or-missing': 'arg_form::separate_or_missing',
         'joined': 'arg_form::joined',
         'separate': 'arg_form::separate',
         'joined-or-separate': 'arg_form::joined_or_separate',
         'keyword-joined-or-separate': 'arg_form::keyword_joined_or_separate',
         'keyword-joined': 'arg_form::keyword_joined',
         'keyword-separate': 'arg_form::keyword_separate',
         'keyword-prefix-separate': 'arg_form::keyword_prefix_separate'}
TYPES = {'none': 'accepted_arg::none',
         'option-or-none': 'accepted_arg::option_or_none',
         'number': 'accepted_arg::number',
         'text': 'accepted_arg::text'}
MODES = {'whole': 'name_match::whole',
         'abbrev': 'name_match::abbrev',
         'caseblind-abbrev': 'name_match::caseblind_abbrev'}
AVAILABILITY = {'ignored': 'availability::ignored',
                'unsupported': 'availability::unsupported',
                'deprecated': 'availability::deprecated',
                'refused': 'availability::refused',
                'supported': 'availability::supported',
                '64bit-only': 'availability::only_64bit',
                '32bit-only': 'availability::only_32bit'}
WORDS = {'form': FORMS, 'type': TYPES, 'mode': MODES, 'avail': AVAILABILITY}


# The headers whose names a value may give, for the messages.
HEADER_NAMES = []


def fail(where, msg):
    """Stops at a bad row: where is (file, line)."""
    sys.exit('%s:%d: %s' % (where[0], where[1], msg))


def kind_of(glob, where):
    for suffix, kind in KIND_OF_SUFFIX:
        if glob.endswith(suffix):
            return kind
    fail(where, '%s has no option-global suffix' % glob)


def quoted(tok):
    return len(tok) >= 2 and tok[0] == '"' and tok[-1] == '"'


def check_field_count(where, toks):
    if len(toks) == len(FIELDS) - 1:
        fail(where, 'the row gives no help: end it with the mnemonic of the help.def row that '
             'shows the option, or with hidden')
    if len(toks) != len(FIELDS):
        fail(where, '%d fields, want %d: %s' % (len(toks), len(FIELDS), ' '.join(FIELDS)))


def split_fields(where, line):
    """The fields of one row; name and keyword lose their quotes."""
    toks = TOKEN.findall(line)
    check_field_count(where, toks)
    e = dict(zip(FIELDS, toks))
    for field in FIELDS:
        want = field in ('name', 'keyword')
        if quoted(e[field]) != want:
            fail(where, '%s %s %s' % (field, e[field], 'must be quoted' if want else 'must not be quoted'))
    e['name'], e['keyword'] = e['name'][1:-1], e['keyword'][1:-1]
    e['where'] = where
    return e


def parse_entry(where, line, names):
    e = split_fields(where, line)
    if not IDENT.fullmatch(e['handler']):
        fail(where, 'handler %r is not a name' % e['handler'])
    for field, words in WORDS.items():
        if e[field] not in words:
            fail(where, '%s %r is none of %s' % (field, e[field], ', '.join(words)))
    # The matcher reads the keyword of the keyword forms only, and the type
    # of the forms that take an argument.
    if (e['form'].startswith('keyword-')) != (e['keyword'] != ''):
        fail(where, 'form %s with keyword "%s"' % (e['form'], e['keyword']))
    if (e['form'] == 'no-arg') != (e['type'] == 'none'):
        fail(where, 'form %s with type %s' % (e['form'], e['type']))
    if not re.fullmatch(r'0x[0-9a-fA-F]{1,8}|\d+', e['excluded']) or int(e['excluded'], 0) >= 2**32:
        fail(where, 'excluded feature bits %r are not a 32-bit number' % e['excluded'])
    e['targets'] = target_fields(e, 'target') + target_fields(e, 'target2')
    e['value_text'] = value_text(e, names)
    e['help'] = help_names(where, e['help'])
    return e


def read_catalog(path, names):
    entries = []
    for where, line in expanded_rows(path):
        entries.append(parse_entry(where, line, names))
    return entries


# Marks that may open a row, each adding the spellings it names: "+_" the
# underscore twin (every inner "-" of the name an "_"), "+-" the name with
# a trailing "-" and "+no-" the name after "no-", both storing the opposite
# flag value. The rows come out in the catalogue's order of old: for each
# spelling (the name, then its twin) the "-" form before it, then the
# "no-" forms.
MARKS = ('+_', '+-', '+no-')


def twin(name):
    inner = name[1:-1].replace('-', '_')
    return name[:1] + inner + name[-1:] if len(name) > 1 else name


def expand_row(where, line):
    """The rows one catalogue line stands for, as (where, text) pairs."""
    toks = TOKEN.findall(line)
    marks = []
    while toks and toks[0].startswith('+'):
        if toks[0] not in MARKS or toks[0] in marks:
            fail(where, 'mark %s is none of %s, or given twice' % (toks[0], ' '.join(MARKS)))
        marks.append(toks.pop(0))
    if not marks:
        return [(where, line)]
    check_field_count(where, toks)
    if not quoted(toks[0]):
        fail(where, 'marks %s stand before no row' % ' '.join(marks))
    name, value = toks[0][1:-1], toks[FIELDS.index('value')]
    negated = '+-' in marks or '+no-' in marks
    if negated and (toks[FIELDS.index('handler')] != 'Read_Flag' or value not in ('0', '1')):
        fail(where, 'a "-" or "no-" form is the opposite of a Read_Flag value 0 or 1')
    spellings = [name]
    if '+_' in marks:
        if twin(name) == name:
            fail(where, '%r has no inner "-" to twin' % name)
        spellings.append(twin(name))
    opposite = '1' if value == '0' else '0'
    out = []
    for s in spellings:
        if '+-' in marks:
            out.append((s + '-', opposite))
        out.append((s, value))
    if '+no-' in marks:
        out.extend(('no-' + s, opposite) for s in spellings)
    rows = []
    for s, v in out:
        fields = list(toks)
        fields[0], fields[FIELDS.index('value')] = '"%s"' % s, v
        rows.append((where, ' '.join(fields) + '\n'))
    return rows


HEADING = re.compile(r'# (Read_\w+)(?::\s*(.*))?$')
# The mark that may follow a global a heading names: nothing reads the
# global, so the options of the block do nothing through it. The test
# options.readers (tests/check_option_readers.py) holds it both ways.
UNREAD = 'unread'


def heading_of(where, m):
    """(where, handler, the globals a heading names, those it marks unread)."""
    text = m.group(2) or ''
    unread = re.findall(r'(OPT_\w+) %s\b' % UNREAD, text)
    if len(re.findall(r'\b%s\b' % UNREAD, text)) != len(unread):
        fail(where, 'the mark %s follows no global of the heading: write it after the global, '
             'as in "# Read_Flag: OPT_posix_source_flag %s"' % (UNREAD, UNREAD))
    return where, m.group(1), re.findall(r'OPT_\w+', text), unread


def check_heading(where, line, heading):
    """A row stands under the heading that names its handler and targets,
    so a misspelt global is written twice before it passes for a new one."""
    toks = [t for t in TOKEN.findall(line) if not t.startswith('+')]
    if heading is None or len(toks) != len(FIELDS):
        return
    _, handler, targets, _ = heading
    if toks[FIELDS.index('handler')] != handler:
        fail(where, 'handler %s stands under the heading of %s' % (toks[FIELDS.index('handler')], handler))
    for field in ('target', 'target2'):
        target = toks[FIELDS.index(field)]
        if target != '-' and target not in targets:
            fail(where, '%s is not among the globals its heading names (%s)' % (target, ' '.join(targets)))


def catalogue_lines(path):
    """Every row line of the catalogue as (where, line, heading), heading
    the heading_of the heading above it, or None."""
    heading = None
    with open(path) as f:
        for lineno, line in enumerate(f, 1):
            m = HEADING.match(line.rstrip('\n'))
            if m:
                heading = heading_of((path, lineno), m)
            elif line.strip() and not line.startswith('#'):
                check_heading((path, lineno), line, heading)
                yield (path, lineno), line, heading


def expanded_rows(path):
    """Every row of the catalogue in its order, the marked ones expanded."""
    rows = []
    for where, line, _ in catalogue_lines(path):
        rows.extend(expand_row(where, line))
    return rows


# Where a row names no _val global, the global its handler stores the
# value in.
IMPLIED_GLOBAL = {'Read_Phase': 'OPT_phaselim_val', 'Read_Preproc_Phase': 'OPT_phaselim_val'}
# Handlers whose value is a code they read, given by a name that begins so.
CODE_HANDLERS = {'Read_Asm_Config_Enum': 'asm_config_entry::', 'Read_Source_Lang': 'source_language::',
                 'Read_OS_Target': 'OS_TARGET_'}
FAMILY_SECTION = '// ---- Values of the option globals'
CONSTANT = re.compile(r'inline constexpr \w+ (\w+) = (-?(?:0[xX][0-9a-fA-F]+|\d+));')


def read_value_names(headers):
    """The integer constants of the headers, "ns::name" or "NAME", with the
    patterns of the option globals a family of options.h holds."""
    names, families = {}, {}
    for path in headers:
        with open(path) as f:
            lines = f.read().split('\n')
        space, in_families, comment = None, False, []
        for line in lines:
            in_families = in_families or line.startswith(FAMILY_SECTION)
            m = re.match(r'namespace (\w+) \{', line)
            if m:
                space = m.group(1)
                if in_families:
                    g = re.match(r'(OPT_[\w*]+)((?:(?:\s*,\s*|\s+and\s+)OPT_[\w*]+)*)', ' '.join(comment))
                    if g:
                        families[space] = [re.compile(n.replace('*', r'\w*') + '$')
                                           for n in re.findall(r'OPT_[\w*]+', g.group(0))]
            elif line.startswith('}'):
                space = None
            c = CONSTANT.match(line)
            if c:
                names[(space + '::' if space else '') + c.group(1)] = int(c.group(2), 0)
            comment = comment + [line[2:].strip()] if line.startswith('//') else []
    return names, families


def row_globals(e):
    """The _val globals whose value a row gives."""
    gs = [e[f] for f in ('target', 'target2') if e[f].endswith('_val')]
    if not gs and e['handler'] in IMPLIED_GLOBAL:
        return [IMPLIED_GLOBAL[e['handler']]]
    return gs


def named_family(e, families):
    """The family of options.h that holds a global of the row, if any."""
    for space, patterns in families.items():
        for g in row_globals(e):
            if any(p.match(g) for p in patterns):
                return space, g
    return None


def resolve(e, text, names):
    """The number a value word stands for: a number or a known name."""
    where, (names, families) = e['where'], names
    if re.fullmatch(r'-?\d+', text):
        family = named_family(e, families)
        if int(text) != 0 and (family or e['handler'] in CODE_HANDLERS):
            fail(where, 'value %s is a digit: give the name of %s' %
                 (text, family[0] + '::' if family else 'the code %s reads' % e['handler']))
        return int(text)
    if text not in names:
        fail(where, 'value %s is no name of %s' % (text, ', '.join(HEADER_NAMES)))
    space = text.split('::')[0] if '::' in text else None
    code = CODE_HANDLERS.get(e['handler'])
    if code is not None:
        if not text.startswith(code):
            fail(where, '%s is no code %s reads: give a name %s...' % (text, e['handler'], code))
        return names[text]
    family = named_family(e, families)
    if (family is not None and space != family[0]) or (
            space in families and not any(p.match(g) for p in families[space] for g in row_globals(e))):
        fail(where, '%s names a value of another option global than %s'
             % (text, ' or '.join(row_globals(e)) or 'the row names'))
    return names[text]


def value_text(e, names):
    where, v = e['where'], e['value']
    m = re.fullmatch(r'pack\((\d+),(-|[^,()]+)\)', v)
    if m:
        mx, df = m.groups()
        if not 0 <= int(mx) <= 255:
            fail(where, 'maximum %s is not 0 to 255' % mx)
        if df == '-':
            return 'VAL_PACK(%s, 0, 0)' % mx
        n = resolve(e, df, names) if not re.fullmatch(r'-?\d+', df) else int(df)
        if not -32768 <= n <= 32767:
            fail(where, 'default %s is not a 16-bit number' % df)
        return 'VAL_PACK(%s, 1, %d)' % (mx, n)
    if not re.fullmatch(r'-?\d+|\w+(::\w+)?', v):
        fail(where, 'value %r is neither pack(max,default), a name nor a 32-bit number' % v)
    n = resolve(e, v, names)
    if not -2**31 <= n < 2**31:
        fail(where, 'value %r is not a 32-bit number' % v)
    return str(n)


# Help: a row ends with the mnemonics of the help.def rows that show its
# option (several separated by ","), or with "hidden" where no help shows
# it; every help.def row with an option text is named by a row.
HIDDEN = 'hidden'


def help_names(where, field):
    if field == HIDDEN:
        return []
    names = field.split(',')
    if not all(IDENT.fullmatch(n) for n in names) or len(set(names)) != len(names):
        fail(where, 'help %r is neither hidden nor mnemonics of help.def separated by ","' % field)
    return names


def shown_options(text):
    """(name, numbered) for each option a help text shows: each word that
    begins with "-" ("-fpic, -fPIC" and "-EP -P" show two), up to its
    argument ("<", "[" or "="), with "[no-]" or "[no]" read both ways;
    numbered where "<n>" or "[n]" follows, the help's way of writing a
    family of names (-i<n> for -i2, -i4 and -i8)."""
    out = []
    for word in text.split():
        if not word.startswith('-'):
            continue
        head = re.match(r'(?:[^<\[=]|\[no-?\])*', word[1:]).group(0)
        names = ['']
        for part in re.split(r'(\[no-?\])', head):
            if part in ('[no-]', '[no]'):
                names += [n + part[1:-1] for n in names]
            else:
                names = [n + part for n in names]
        numbered = word[1 + len(head):].startswith(('<n>', '[n]'))
        out.extend((n.rstrip(','), numbered) for n in names)
    return out


def dashed(name):
    """A name with its underscores read as dashes: help shows one spelling."""
    return name.replace('_', '-')


def shows(help_row, rows, names):
    """Whether a help row shows the option of a catalogue line (its rows):
    a shown name is a row's name, its name and keyword ("-pc32"), or its
    name without the "=", ":" or "," it ends with; a numbered name goes on
    with digits to a row's name; or the shown word selects a row without
    keyword that takes the rest as its argument: the row's name begins the
    word and no longer name of the catalogue does ("-Wcheck" reaches "W")."""
    shown = [(dashed(t), numbered) for t, numbered in
             shown_options(help_row['option'] or help_row['text'])]
    spelt = [(dashed(e['name']), dashed(e['keyword'])) for e in rows]
    for t, numbered in shown:
        for n, k in spelt:
            if t in (n, n + k) or (n[:-1] == t and n[-1:] in ('=', ':', ',')):
                return True
            if numbered and not k and n.startswith(t) and n[len(t):].isdigit():
                return True
    for t, _ in shown:
        for n, k in spelt:
            if not k and t.startswith(n) and not any(len(o) > len(n) and t.startswith(o) for o in names):
                return True
    return False


def check_help(entries, help_rows):
    """Each row's help rows exist and show its option; each help row with
    an option text is named by a row. A bad row is reported at its line of
    the catalogue, a help row that no row names at its line of help.def."""
    by_mnemonic = {r['mnemonic']: r for r in help_rows}
    names = {dashed(e['name']).rstrip('=:,') for e in entries}
    lines = {}
    for e in entries:
        lines.setdefault(e['where'], []).append(e)
    named = set()
    for where, rows in lines.items():
        for m in rows[0]['help']:
            if m not in by_mnemonic:
                fail(where, '%s is no row of help.def: write the help of -%s there, or mark the row %s'
                     % (m, rows[0]['name'], HIDDEN))
            if not shows(by_mnemonic[m], rows, names):
                option = by_mnemonic[m]['option']
                fail(where, '%s %s -%s' % (m, 'shows %s, not' % option if option else 'does not show',
                                           rows[0]['name']))
            named.add(m)
    for r in help_rows:
        if not r['option'] or r['mnemonic'] in named:
            continue
        hidden = [w for w, rows in lines.items() if not rows[0]['help'] and shows(r, rows, names)]
        if hidden:
            fail(r['where'], '%s shows %s, whose row %s:%d is marked %s'
                 % (r['mnemonic'], r['option'], hidden[0][0], hidden[0][1], HIDDEN))
        fail(r['where'], '%s shows %s, which is no option of the catalogue' % (r['mnemonic'], r['option']))


def same_name_order(name, group):
    """Orders the entries that share one name; a conflict is reported at
    the first of them."""
    where = group[0]['where']
    if name in SAME_NAME_ORDER:
        want = SAME_NAME_ORDER[name]
        have = sorted((e['keyword'], e['handler']) for e in group)
        if sorted(want) != have:
            fail(where, '%s: entries %s differ from the listed order %s'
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
        fail(where, '%s: several entries without keyword and no listed order' % name)
    if plain and keyed:
        if name in KEYWORDS_FIRST:
            return keyed + plain
        if name in KEYWORDS_AROUND:
            return ([e for e in keyed if e['avail'] != 'unsupported'] + plain +
                    [e for e in keyed if e['avail'] == 'unsupported'])
        if name in PLAIN_FIRST:
            return plain + keyed
        fail(where, '%s: keyword and plain entries without an order rule' % name)
    kws = [e['keyword'] for e in keyed]
    if len(set(kws)) != len(kws):
        fail(where, '%s: a keyword given twice' % name)
    return group


def table_order(path, entries):
    by_group = {c: [] for c in GROUPS}
    for e in entries:
        c = e['name'][:1]
        if c not in by_group:
            fail(e['where'], '%r starts no group' % e['name'])
        by_group[c].append(e)
    ordered = []
    for c in GROUPS:
        names = {}
        for e in by_group[c]:
            names.setdefault(e['name'], []).append(e)
        if not names:
            sys.exit('%s: no entry begins with %r, a group of the table' % (path, c))
        # Descending byte order puts every name before its own prefixes.
        for name in sorted(names, key=lambda n: n.encode(), reverse=True):
            ordered.extend(same_name_order(name, names[name]))
    return ordered


def registry(path, entries):
    """Every option global, (name, kind) sorted by name: those the rows
    name, with the kinds of their suffixes, and the rows of optglobs.def,
    which must be sorted by name and name no global of the catalogue."""
    globs = {}
    for e in entries:
        for field in ('target', 'target2'):
            if e[field] != '-':
                globs[e[field]] = kind_of(e[field], e['where'])
    previous = ''
    with open(path) as f:
        for lineno, line in enumerate(f, 1):
            if not line.strip() or line.startswith('//'):
                continue
            where = (path, lineno)
            m = re.fullmatch(r'OPTGLOB\((\w+), (\w+)\)\n?', line)
            if not m or m.group(1) not in TK:
                fail(where, 'not OPTGLOB(kind, name) with a known kind')
            kind, g = m.groups()
            if kind_of(g, where) != kind:
                fail(where, '%s has the suffix of another kind than %s' % (g, kind))
            if g.encode() <= previous.encode():
                fail(where, '%s is out of its order: the rows are sorted by name, once each' % g)
            if g in globs:
                fail(where, '%s is named by a catalogue row, which declares it' % g)
            previous = g
            globs[g] = kind
    return sorted(globs.items(), key=lambda item: item[0].encode())


def target_fields(e, field):
    g = e[field]
    if g == '-':
        return 'TK_NONE', 'nullptr'
    return TK[kind_of(g, e['where'])], '&' + g


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    if len(sys.argv) < 6:
        sys.exit('usage: gen_options_def.py CATALOG OPTGLOBS HELP_DEF HEADER... OUTDIR')
    catalog, optglobs, help_def = sys.argv[1:4]
    headers, outdir = sys.argv[4:-1], sys.argv[-1]
    HEADER_NAMES.extend(os.path.basename(h) for h in headers)
    entries = read_catalog(catalog, read_value_names(headers))
    check_help(entries, read_help(help_def))
    globs = registry(optglobs, entries)
    rows = []
    group = None
    for e in table_order(catalog, entries):
        if e['name'][0] != group:
            group = e['name'][0]
            rows.append('\n// %s\n' % group)
        tk1, t1, tk2, t2 = e['targets']
        # tag 1 and no required features in every entry.
        rows.append('OPTION(%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, 1, 0, %s)\n'
                    % (c_string(e['name']), c_string(e['keyword']),
                       e['handler'], tk1, t1, tk2, t2, TYPES[e['type']],
                       e['value_text'], MODES[e['mode']], FORMS[e['form']],
                       AVAILABILITY[e['avail']], e['excluded']))
    handlers = sorted({e['handler'] for e in entries} | {'Read_Unknown_Option'})
    os.makedirs(outdir, exist_ok=True)
    write_if_changed(outdir, 'options.def',
                     '// The option table in table order, written by gen_options_def.py from\n'
                     '// options_catalog.txt: edit the catalogue, not this file.\n'
                     '// OPTION(name, keyword, handler, target_kind, target, target2_kind,\n'
                     '//        target2, arg_type, value, match_mode, arg_kind, avail, tag,\n'
                     '//        feature_required, feature_excluded)\n' + ''.join(rows))
    write_if_changed(outdir, 'handlers.def',
                     '// Every handler the option table names: HANDLER(function), one per line.\n'
                     '// Written by gen_options_def.py from options_catalog.txt.\n' +
                     ''.join('HANDLER(%s)\n' % h for h in handlers))
    write_if_changed(outdir, 'option_globals.def',
                     '// Every option global: OPTGLOB(kind, name), sorted by name. Written by\n'
                     '// gen_options_def.py: the globals the rows of options_catalog.txt name,\n'
                     '// and those of optglobs.def.\n' +
                     ''.join('OPTGLOB(%s, %s)\n' % (kind, g) for g, kind in globs))


if __name__ == '__main__':
    main()
