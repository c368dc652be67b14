#!/usr/bin/env python3
"""Orbital-element table generator.

Two modes:

  gen_elements.py extract TABLES.md [-o tools/data/elements.txt]
      Reads markdown tables of orbital elements and perturbation blocks from TABLES.md
      (rows whose first columns give an entry number or range such as "17-19"), checks that
      entries 1..409 are each given exactly once, and writes the data file: one line per entry,
      "index value note", the value's text unchanged.

  gen_elements.py generate [-i tools/data/elements.txt] [-o src/engine/elements_table.inc]
      Reads the data file and writes the C++ initialiser of the 411-entry table (entries 0 and
      410 hold 0).

The generated file and the data file are both kept in the repository; the build never runs
this script.
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_DATA = ROOT / "tools" / "data" / "elements.txt"
DEFAULT_INC = ROOT / "src" / "engine" / "elements_table.inc"

TABLE_SIZE = 411      # indices 0..410
LAST_IN_USE = 409     # entries 1..409 hold the theory, 410 holds 0

BODIES = ("Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
          "Pluto", "Chiron")
NUMBER = re.compile(r"^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$")
RANGE = re.compile(r"^(\d+)(?:\s*[-\u2013\u2014]\s*(\d+))?$")


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


GREEK = {"\u03c9": "omega", "\u03a9": "node", "M": "M", "e": "e", "a": "a", "i": "i"}


def describe(label, offset, polynomial):
    """A short ASCII note for one entry: 'M c0', 'block 2 c1', 'term 3 f'."""
    label = label.split(":")[0].strip()
    if label.startswith("term"):
        return f"{label} {('A', 'f', 'phi')[offset]}"
    label = GREEK.get(label, label)
    return f"{label} {('c0', 'c1', 'c2')[offset]}" if polynomial else label


def normalise_number(text):
    text = text.replace("\u2212", "-").replace(" ", "")
    if not NUMBER.match(text):
        raise ValueError(f"not a number: {text!r}")
    return text


def extract(source):
    """Returns {index: (value_text, note)} from the markdown text."""
    entries = {}
    kind = None          # "elements" or "blocks" while inside such a table
    body = None
    for lineno, raw in enumerate(source.splitlines(), 1):
        line = raw.strip()
        if not line.startswith("|"):
            kind = None
            for name in BODIES:
                if line.startswith(name + ","):
                    body = name
            continue
        row = cells(line)
        lower = [c.lower() for c in row]
        if lower[:3] == ["body", "entries", "element"] and "c0" in lower:
            kind = "elements"
            continue
        if lower[:2] == ["entries", "row"]:
            kind = "blocks"
            continue
        if kind is None or set(line) <= set("|-: "):
            continue
        if kind == "elements":
            name, span, label, values = row[0], row[1], row[2], row[3:6]
            if name:
                body = name.split("(")[0].strip()
        else:
            span, label, values = row[0], row[1], row[2:5]
        m = RANGE.match(span)
        if not m:
            raise SystemExit(f"line {lineno}: bad entry range {span!r}")
        first = int(m.group(1))
        last = int(m.group(2) or first)
        values = [v for v in values if v != ""]
        if len(values) != last - first + 1:
            raise SystemExit(f"line {lineno}: {len(values)} values for entries {span}")
        for offset, value in enumerate(values):
            index = first + offset
            if index in entries:
                raise SystemExit(f"line {lineno}: entry {index} given twice")
            note = f"{body} {describe(label, offset, last > first)}"
            try:
                entries[index] = (normalise_number(value), note)
            except ValueError as err:
                raise SystemExit(f"line {lineno}: {err}")
    missing = [i for i in range(1, LAST_IN_USE + 1) if i not in entries]
    extra = [i for i in entries if not 1 <= i <= LAST_IN_USE]
    if missing or extra:
        raise SystemExit(f"missing entries {missing[:10]}, out-of-range entries {extra[:10]}")
    return entries


def read_data(path):
    entries = {}
    for lineno, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split(None, 2)
        if len(parts) < 2:
            raise SystemExit(f"{path}:{lineno}: expected 'index value [note]'")
        index = int(parts[0])
        if not 1 <= index <= LAST_IN_USE or index in entries:
            raise SystemExit(f"{path}:{lineno}: bad or repeated index {index}")
        entries[index] = (normalise_number(parts[1]), parts[2] if len(parts) > 2 else "")
    if len(entries) != LAST_IN_USE:
        raise SystemExit(f"{path}: {len(entries)} entries, expected {LAST_IN_USE}")
    return entries


def write_data(entries, path):
    lines = [
        "# Orbital-element and perturbation table: entry number, value, what it is.",
        "# Element sets: M, e (c0 c1 c2), a, omega, node, i (c0 c1 c2); blocks: c0 c1 c2, then",
        "# A f phi per periodic term. Entry 410 is 0 and not listed.",
    ]
    for index in sorted(entries):
        value, note = entries[index]
        lines.append(f"{index} {value} {note}".rstrip())
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def cxx_literal(value):
    if not any(c in value for c in ".eE"):
        value += ".0"
    return value


def write_inc(entries, path):
    lines = [
        "// Generated by tools/gen_elements.py from tools/data/elements.txt. Do not edit by hand.",
        "// Initialiser of the 411-entry orbital-element table; entries 0 and 410 hold 0.",
        "{",
        "    0.0,  // 0 (unused)",
    ]
    for index in range(1, LAST_IN_USE + 1):
        value, note = entries[index]
        lines.append(f"    {cxx_literal(value)},  // {index} {note}".rstrip())
    lines.append("    0.0,  // 410 (unused)")
    lines.append("}")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="mode", required=True)
    ex = sub.add_parser("extract", help="markdown tables -> data file")
    ex.add_argument("source", type=pathlib.Path)
    ex.add_argument("-o", "--output", type=pathlib.Path, default=DEFAULT_DATA)
    gen = sub.add_parser("generate", help="data file -> C++ initialiser")
    gen.add_argument("-i", "--input", type=pathlib.Path, default=DEFAULT_DATA)
    gen.add_argument("-o", "--output", type=pathlib.Path, default=DEFAULT_INC)
    args = parser.parse_args(argv)

    if args.mode == "extract":
        entries = extract(args.source.read_text(encoding="utf-8"))
        write_data(entries, args.output)
    else:
        entries = read_data(args.input)
        write_inc(entries, args.output)
    zeros = sum(1 for v, _ in entries.values() if float(v) == 0.0) + 1  # + entry 410
    print(f"{len(entries)} entries written to {args.output}; {zeros} of entries 1..410 are 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
