#!/usr/bin/env python3
"""Holds the project's #include lines to the table of allowed directions in docs/DESIGN.md.

The table is the first one under the heading "Who depends on whom": each row names a folder and
the folders its files may include (a folder's files may always include each other). A file
belongs to the row of the longest folder its path begins with; so does an included path. An
include with no folder in its path (a header beside the file, a third-party one) is not checked.
Prints every include against the table as FILE:LINE and exits with 1; also a source file in a
folder the table has no row for.
"""
import os
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SKIP = ("build", "third_party", "dist", ".git")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table():
    rows = {}
    in_section = False
    for line in (ROOT / "docs" / "DESIGN.md").read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            if rows:
                break
            in_section = line.strip() == "## Who depends on whom"
            continue
        if not in_section or not line.startswith("|"):
            if rows and not line.startswith("|"):
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        folders = re.findall(r"`([^`]+/)`", cells[0])
        if not folders:  # the header and the rule under it
            continue
        allowed = set(re.findall(r"`([^`]+/)`", cells[1]))
        anything = cells[1].lower().startswith("anything")
        for folder in folders:
            rows[folder] = "*" if anything else allowed
    if not rows:
        sys.exit("check-layers: no table under \"## Who depends on whom\" in docs/DESIGN.md")
    return rows


def folder_of(path, rows):
    best = None
    for folder in rows:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def sources():
    for folder, subfolders, files in os.walk(ROOT):
        if folder == str(ROOT):
            subfolders[:] = [d for d in subfolders if d not in SKIP]
        for name in files:
            if name.endswith((".h", ".cpp", ".c")):
                yield pathlib.Path(folder, name)


def main():
    rows = read_table()
    faults = []
    for file in sorted(sources()):
        rel = file.relative_to(ROOT).as_posix()
        own = folder_of(rel, rows)
        if own is None:
            faults.append(f"{rel}: its folder has no row in the table of docs/DESIGN.md")
            continue
        allowed = rows[own]
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1) or allowed == "*":
                continue
            target = folder_of(match.group(1), rows)
            if target is None or (target != own and target not in allowed):
                names = ", ".join(sorted(allowed)) or "nothing outside it"
                faults.append(f"{rel}:{number}: includes {match.group(1)}, but {own} may "
                              f"include only {names}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s) against the table in docs/DESIGN.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
