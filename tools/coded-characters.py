#!/usr/bin/env python3
"""Writes src/run/codedcharacters.inc: the characters that a message shows as codes even where it
shows letters of every script as they are (see src/run/showntext.h). They are the ones that act on
the display or cannot be seen: control (Cc), format (Cf: bidi controls, zero-width characters),
unassigned (Cn), private use (Co), surrogates (Cs), line and paragraph separators (Zl, Zp), and
every space but the ASCII one (Zs), which would pass for it. Taken from the Unicode data of the
Python that runs this script: run it with a Python as new as the Qt the program is built with.

    python3 tools/coded-characters.py > src/run/codedcharacters.inc
"""
import unicodedata

CODED = {"Cc", "Cf", "Cn", "Co", "Cs", "Zl", "Zp"}


def coded(cp):
    category = unicodedata.category(chr(cp))
    return category in CODED or (category == "Zs" and cp != 0x20)


ranges = []
start = None
for cp in range(0x110000):
    if coded(cp):
        if start is None:
            start = cp
    elif start is not None:
        ranges.append((start, cp - 1))
        start = None
if start is not None:
    ranges.append((start, 0x10FFFF))

print(f"// Written by tools/coded-characters.py from Unicode {unicodedata.unidata_version}; do not edit.")
print("// Ranges of code points, first and last, in ascending order.")
line = ""
for first, last in ranges:
    item = f"{{0x{first:X}, 0x{last:X}}},"
    if len(line) + 1 + len(item) > 100:
        print(line)
        line = ""
    line = f"{line} {item}" if line else item
print(line)
