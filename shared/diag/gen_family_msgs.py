#!/usr/bin/env python3
"""Writes the catalogue rows of the compiler family's other components.

The driver reports only its own messages (driver_msgs.def) and the engine's
(engine_msgs.def), but a diagnostic-control list may name any message of any
component, so the catalogue holds every block with its ids and mnemonics.
Their real texts belong to the components themselves; the rows written here
keep each block's size, id ranges, default severities and groups, with a
plain text and a unique mnemonic of the component's form.

The blocks are listed in family_blocks.txt; the rules below name each
component's messages and place them in groups. The build runs

    gen_family_msgs.py family_blocks.txt OUTDIR

which writes OUTDIR/family_front.def (the rows before the driver block) and
OUTDIR/family_back.def (after it). A bad block stops it with
"file:line: what is wrong" and a nonzero status, and nothing is written.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'util'))
from genfile import write_if_changed  # noqa: E402

PARTS = {"front": "family_front.def", "back": "family_back.def"}
SEVERITIES = ("error", "warning", "remark", "text")

# C/C++ front end: the placeholders are its last 251 ids, the `internal`
# group the 119 ids before them; one message keeps its known name.
CFE_TAG_FIRST_ID = 2058
CFE_INTERNAL_IDS = range(1939, 2058)
CFE_NAMED = {1782: ("pragma_once_obsolete", 3)}
# Optimization report: groups of its first 65 messages.
OPTREPORT_GROUPS = ([("vec", 40), ("openmp", 15), ("par", 7), ("ssp", 1),
                     ("cpu_dispatch", 1), ("kelvane", 1)])
# Mnemonic prefixes of the components named by one prefix.
PREFIX = {"pgo": "PGO_MESSAGE", "sv": "SV_CHECK", "opt": "FE_DIAG",
          "optreport": "FE_DIAG", "il0": "IL0_DIAG", "ipo_optreport": "IPO_RPT",
          "pgo_optreport": "PGO_RPT", "hlo_optreport": "HLO", "hpo_optreport": "HPO_RPT",
          "il0_optreport": "IL0_RPT"}
COMPONENTS = {"edgcpfe", "fort", "ipo"} | set(PREFIX)

TOKEN = re.compile(r'"[^"]*"|\S+')
HEADER = """\
// Written by gen_family_msgs.py from family_blocks.txt: edit those, not this file.
// FAMILY_MSG(message number, numeric id, component, mnemonic, severity,
//            group, reserved, text)
"""


def fail(where, msg):
    sys.exit("%s:%d: %s" % (where[0], where[1], msg))


def mnemonic(comp, num_id):
    if comp == "edgcpfe":
        if num_id in CFE_NAMED:
            return CFE_NAMED[num_id][0]
        if num_id >= CFE_TAG_FIRST_ID:
            return "tag_placeholder_%d" % num_id
        return "cfe_message_%d" % num_id
    if comp == "fort":
        return "xF90_MESSAGE_%d" % num_id
    if comp == "ipo":
        prefix = "IPO" if num_id < 11030 else "OBJREAD" if num_id < 11040 else "ILIO"
        return "%s_MESSAGE_%d" % (prefix, num_id)
    return "%s_%d" % (PREFIX[comp], num_id)


def group(comp, index):
    if comp == "edgcpfe":
        return "internal" if index in CFE_INTERNAL_IDS else "none"
    if comp == "optreport":
        for name, count in OPTREPORT_GROUPS:
            if index < count:
                return name
            index -= count
    return "none"


def parse_ids(where, text):
    """The ids of "lo-hi,lo-hi,...", which must ascend."""
    ids = []
    for r in text.split(","):
        m = re.fullmatch(r"(\d+)-(\d+)", r)
        if not m:
            fail(where, "id range %r is not lo-hi" % r)
        lo, hi = int(m.group(1)), int(m.group(2))
        if lo > hi or (ids and lo <= ids[-1]):
            fail(where, "id range %r does not ascend" % r)
        ids.extend(range(lo, hi + 1))
    return ids


def parse_severities(where, text):
    """One severity per row, from "severity:count,...", in order."""
    sevs = []
    for s in text.split(","):
        m = re.fullmatch(r"(\w+):(\d+)", s)
        if not m:
            fail(where, "severity %r is not severity:count" % s)
        if m.group(1) not in SEVERITIES:
            fail(where, "unknown severity %r" % m.group(1))
        if int(m.group(2)) == 0:
            fail(where, "severity %r has no messages" % s)
        sevs.extend([m.group(1)] * int(m.group(2)))
    return sevs


def parse_block(where, line):
    toks = TOKEN.findall(line)
    if len(toks) != 6:
        fail(where, '%d fields, want: part component first ids severities "what"' % len(toks))
    part, comp, first, ids, sevs, what = toks
    if part not in PARTS:
        fail(where, "part %r is neither front nor back" % part)
    if comp not in COMPONENTS:
        fail(where, "component %r has no naming rule in gen_family_msgs.py" % comp)
    if not first.isdigit():
        fail(where, "first message number %r is not a number" % first)
    if len(what) < 2 or what[0] != '"' or what[-1] != '"' or "\\" in what:
        fail(where, "the text %s is not one quoted text without backslashes" % what)
    b = dict(where=where, part=part, comp=comp, first=int(first),
             ids=parse_ids(where, ids), sevs=parse_severities(where, sevs), what=what[1:-1])
    if len(b["ids"]) != len(b["sevs"]):
        fail(where, "%d severities for %d ids" % (len(b["sevs"]), len(b["ids"])))
    return b


def read_blocks(path):
    blocks = []
    with open(path) as f:
        for lineno, line in enumerate(f, 1):
            if line.strip() and not line.startswith("#"):
                blocks.append(parse_block((path, lineno), line))
    return blocks


def rows(blocks):
    """The rows of each part; the blocks of a part must number their
    messages on from one another, and every mnemonic must be unique."""
    out = {part: [] for part in PARTS}
    seen_comps = set()
    seen_mnemonics = set()
    next_number = {}
    for b in blocks:
        if b["comp"] in seen_comps:
            fail(b["where"], "component %s has a block already" % b["comp"])
        seen_comps.add(b["comp"])
        want = next_number.get(b["part"], b["first"])
        if b["first"] != want:
            fail(b["where"], "block starts at message %d, the one before it ends at %d"
                 % (b["first"], want - 1))
        next_number[b["part"]] = b["first"] + len(b["ids"])
        for k, (num_id, sev) in enumerate(zip(b["ids"], b["sevs"])):
            mn = mnemonic(b["comp"], num_id)
            if mn in seen_mnemonics:
                fail(b["where"], "mnemonic %s is given twice" % mn)
            seen_mnemonics.add(mn)
            reserved = 0
            if b["comp"] == "edgcpfe":
                reserved = CFE_NAMED.get(num_id, (None, 2))[1]
            out[b["part"]].append(
                'FAMILY_MSG(%d, %d, %s, %s, %s, %s, %d, "%s diagnostic %d")\n' % (
                    b["first"] + k, num_id, b["comp"], mn, sev,
                    group(b["comp"], k if b["comp"] == "optreport" else num_id),
                    reserved, b["what"], num_id))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_family_msgs.py BLOCKS OUTDIR")
    blocks_path, outdir = sys.argv[1:]
    parts = rows(read_blocks(blocks_path))
    os.makedirs(outdir, exist_ok=True)
    for part, name in PARTS.items():
        write_if_changed(outdir, name, HEADER + "".join(parts[part]))


if __name__ == "__main__":
    main()
