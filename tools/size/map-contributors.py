#!/usr/bin/env python3
"""Sums a GNU ld map file's input sections by where they came from.

    tools/size/map-contributors.py MAP [TOP]

Prints the TOP (default 15) largest object files (an archive member counts as
its own file) and the total of each archive, in bytes of the sections that
land in the exe (discarded sections and debug sections left out).
"""
import collections
import os
import re
import sys

# " .text  0x0000000140001000  0x530 /path/lib.a(member.o)"; a long section
# name puts the address, size and file on the next line.
ENTRY = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
STATEMENTS = ("BYTE", "SHORT", "LONG", "QUAD", "FILL")
LOADED = ("text", "data", "rdata", "pdata", "xdata", "bss", "idata", "CRT", "tls", "rsrc", "reloc")


def contributors(lines):
    files = collections.Counter()
    sections = collections.Counter()
    output = None
    pending = None
    in_map = False
    for line in lines:
        line = line.rstrip("\n")
        if line.startswith("Linker script and memory map"):
            in_map = True
            continue
        if not in_map:
            continue
        head = re.match(r"^(\.\S+|/DISCARD/)\s", line + " ")
        if head and not line.startswith(" "):
            output = head.group(1)
            pending = None
            continue
        if re.match(r"^ \S+$", line):
            pending = line.strip()
            continue
        m = ENTRY.match(line)
        if not m:
            pending = None
            continue
        name = m.group(1) or pending
        pending = None
        size = int(m.group(3), 16)
        source = m.group(4).strip()
        if not name or size == 0 or output is None or output.lstrip(".") not in LOADED:
            continue
        # Linker script statements, not input files.
        if source.startswith(("*", "load address")) or "=" in source or source.split()[0] in STATEMENTS:
            continue
        files[source] += size
        sections[output] += size
    return files, sections


def short(path):
    m = re.match(r"^(.*?)([^/]+\.a)\((.*)\)$", path)
    if m:
        return "%s(%s)" % (m.group(2), m.group(3))
    return os.path.basename(path)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        files, sections = contributors(f)
    archives = collections.Counter()
    for path, size in files.items():
        m = re.match(r"^(.*?)([^/]+\.a)\(", path)
        archives[m.group(2) if m else short(path)] += size
    print("Input sections by output section (bytes):")
    for name, size in sections.most_common():
        print("  %-10s %9d" % (name, size))
    print("Largest object files (bytes):")
    for path, size in files.most_common(top):
        print("  %9d  %s" % (size, short(path)))
    print("By archive (bytes):")
    for name, size in archives.most_common(top):
        print("  %9d  %s" % (size, name))


main()
