#!/usr/bin/env python3
"""Writes the help catalogue's source from the help table.

The install tree carries helpf.cat beside the driver, so that -help finds
a catalogue and prints without a warning. Its texts are the table's own
built-in texts, each under the entry's catalogue number in set 1, so the
listing is the same with the catalogue and without it. The build runs

    gen_help_catalog.py help.def OUTDIR

which writes OUTDIR/helpf.msg for gencat. gen_options_def.py reads the
table through read_help, to hold it against the option catalogue. A row it cannot read, a text
with an escape or character it does not carry, or a catalogue number given
twice stops it with "file:line: what is wrong" and a nonzero status, and
nothing is written.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'util'))
from genfile import write_if_changed  # noqa: E402

# The tokens of a row: C string literals, words, and the punctuation of a
# call; // comments and blanks between them are skipped.
TOKEN = re.compile(r'(?P<str>"(?:[^"\\\n]|\\.)*")|(?P<comment>//[^\n]*)'
                   r'|(?P<word>[A-Za-z0-9_:]+)|(?P<punct>[(),])|(?P<blank>\s+)|(?P<bad>.)')
# The escapes the help texts use, decoded as C decodes them.
C_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
# What gencat reads back to the same text inside a quoted message.
MSG_ESCAPES = {"\n": "\\n", "\t": "\\t", '"': '\\"', "\\": "\\\\"}
HEADER = """\
$ Written by gen_help_catalog.py from help.def: edit that, not this file.
$ Set 1 holds each help entry's built-in text under its catalogue number.
$quote "
$set 1
"""


def fail(where, msg):
    sys.exit("%s:%d: %s" % (where[0], where[1], msg))


def tokens(path, text):
    """(kind, value, line) for every token that is no comment or blank."""
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind == "bad":
            fail((path, line), "unexpected character %r" % m.group())
        if kind not in ("comment", "blank"):
            yield kind, m.group(), line
        line += m.group().count("\n")


def decode(where, literal):
    """The text of one C string literal."""
    out = []
    body = iter(literal[1:-1])
    for c in body:
        if c == "\\":
            e = next(body)
            if e not in C_ESCAPES:
                fail(where, "the escape \\%s is not one of the help texts' own" % e)
            out.append(C_ESCAPES[e])
        elif not (" " <= c <= "~"):
            fail(where, "the character %r is not printable ASCII" % c)
        else:
            out.append(c)
    return "".join(out)


def arguments(path, toks):
    """The arguments of each HELP(...) row, with the row's line: a word, or
    the text of adjacent string literals."""
    toks = list(toks)
    i = 0
    while i < len(toks):
        kind, value, line = toks[i]
        where = (path, line)
        if value != "HELP" or i + 1 >= len(toks) or toks[i + 1][1] != "(":
            fail(where, "want a HELP( row, got %r" % value)
        i += 2
        args, current = [], None
        while True:
            if i >= len(toks):
                fail(where, "the row does not end")
            kind, value, line = toks[i]
            i += 1
            if kind == "str":
                current = (current or "") + decode((path, line), value)
            elif kind == "word" and current is None:
                current = value
            elif value in (",", ")") and current is not None:
                args.append(current)
                current = None
                if value == ")":
                    break
            else:
                fail((path, line), "unexpected %r in the row" % value)
        yield where, args


HELP_FIELDS = ("number", "mnemonic", "category", "option", "excluded", "text")


def read_help(path):
    """The rows of the help table, each a dict of HELP_FIELDS with its
    "where"; a catalogue number is above 0 and given once."""
    with open(path) as f:
        text = f.read()
    rows, numbers = [], set()
    for where, args in arguments(path, tokens(path, text)):
        if len(args) != len(HELP_FIELDS):
            fail(where, "%d fields, want: %s" % (len(args), ", ".join(HELP_FIELDS)))
        row = dict(zip(HELP_FIELDS, args), where=where)
        if not row["number"].isdigit() or int(row["number"]) == 0:
            fail(where, "catalogue number %r is not a number above 0" % row["number"])
        if int(row["number"]) in numbers:
            fail(where, "catalogue number %s is given twice" % row["number"])
        numbers.add(int(row["number"]))
        rows.append(row)
    return rows


def catalogue(rows):
    """The message lines of set 1, in ascending number."""
    texts = {int(row["number"]): row["text"] for row in rows}
    return "".join('%d "%s"\n' % (n, "".join(MSG_ESCAPES.get(c, c) for c in texts[n]))
                   for n in sorted(texts))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_help_catalog.py HELP_DEF OUTDIR")
    help_def, outdir = sys.argv[1:]
    lines = catalogue(read_help(help_def))
    os.makedirs(outdir, exist_ok=True)
    write_if_changed(outdir, "helpf.msg", HEADER + lines)


if __name__ == "__main__":
    main()
