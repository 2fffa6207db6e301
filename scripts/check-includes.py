#!/usr/bin/env python3
"""Checks the include graph against the link graph: every target (library,
program, test, benchmark, fuzz target) that includes a header of one of the project's
libraries, or of Qt, GoogleTest, Google Benchmark, libpng, giflib, zlib or
nlohmann-json, declares that library: links it itself, or links a library
that passes it on (PUBLIC). A library linked only privately by another
library does not count, nor one that merely happens to be in the same
program.

A header belongs to the library whose source file has its name, else to the
one library of its folder, else to the lowest library of its folder whose
files include it. Headers no library owns (tests/support/,
bench/support/, a test folder's fakes) are read as part of each target that
includes them.

Also checked: no library links one that links it back, and only the
libraries of the window folders use Qt.

Usage: scripts/check-includes.py [--verbose]
Configures the project into scratch folders, once as usual and once with
clang for the fuzz targets (a few seconds; nothing is built), prints each
problem and exits 1 if there is one.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}
SOURCE_SUFFIXES = {".cpp", ".cc", ".c"}
HEADER_SUFFIXES = {".h", ".hpp"}

# Outside libraries: the first path part of an angle include, the imported
# target prefix that declares it.
OUTSIDE = [
    (re.compile(r"^Q[A-Za-z]*(/|$)"), "Qt6::"),
    (re.compile(r"^(gtest|gmock)/"), "GTest::"),
    (re.compile(r"^benchmark/"), "benchmark::"),
    (re.compile(r"^png\.h$"), "PNG::"),
    (re.compile(r"^gif_lib\.h$"), "GIF::"),
    (re.compile(r"^zlib\.h$"), "ZLIB::"),
    (re.compile(r"^nlohmann/"), "nlohmann_json::"),
]

# The folders whose libraries may use Qt (docs/architecture.md): the windows,
# and the qt/ folder beside a plain library that holds its types as Qt's.
WINDOW_FOLDERS = re.compile(
    r"^(editor/window|editor/area|editor/.*/window|emulator/window|common/qtui|(editor|emulator)/[a-z]+/qt|tests(/.*)?|bench(/.*)?)$")
# Folders of shared test support: a header there without a source file of its
# name (a fake, a helper) is read as part of each target that includes it.
SUPPORT_FOLDERS = {"tests/support", "bench/support"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^>]+)>$")


def configure(options):
    scratch = tempfile.mkdtemp(prefix="lum-includes-")
    try:
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", scratch, "-G", "Ninja", *options,
             f"-DCMAKE_PROJECT_INCLUDE={ROOT / 'scripts' / 'include-check-targets.cmake'}"],
            check=True, stdout=subprocess.DEVNULL)
        with open(Path(scratch) / "lum-targets.jsonl", encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def all_targets():
    """The targets of the usual build, and the fuzz targets, which only a
    clang build has."""
    targets = {t["name"]: t for t in configure(
        ["-DLUM_BUILD_GUI=ON", "-DLUM_BUILD_TESTS=ON", "-DLUM_BUILD_BENCH=ON"])}
    if shutil.which("clang++"):
        for t in configure(["-DLUM_FUZZ=ON", "-DCMAKE_CXX_COMPILER=clang++", "-DLUM_BUILD_GUI=OFF",
                            "-DLUM_BUILD_TESTS=OFF", "-DLUM_BUILD_BENCH=OFF"]):
            targets.setdefault(t["name"], t)
    else:
        print("note: no clang++, the fuzz targets are not checked")
    return targets


def plain_names(entries):
    """Link entries without the markers CMake adds for links made from
    another folder; (name, link_only) pairs."""
    out = []
    for e in entries:
        if not e or e.startswith("::@"):
            continue
        m = LINK_ONLY.match(e)
        out.append((m.group(1), True) if m else (e, False))
    return out


def main():
    verbose = "--verbose" in sys.argv
    targets = all_targets()
    for t in targets.values():
        d = Path(t["dir"])
        t["files"] = [Path(s) if os.path.isabs(s) else d / s for s in t["sources"] if s]
        t["links"] = plain_names(t["links"])
        t["interface"] = plain_names(t["interface"])

    # Which library owns each header and source file.
    owner = {}
    libraries_in = {}
    for t in targets.values():
        if t["type"] not in LIBRARY_TYPES:
            continue
        libraries_in.setdefault(Path(t["dir"]), []).append(t["name"])
        for f in t["files"]:
            owner[f.resolve()] = t["name"]
            for suffix in HEADER_SUFFIXES:
                h = f.with_suffix(suffix)
                if f.suffix in SOURCE_SUFFIXES and h.exists():
                    owner.setdefault(h.resolve(), t["name"])
    def declared(name):
        """The libraries a target may include: what it links, and what those
        pass on."""
        seen = set()
        todo = [n for n, _ in targets[name]["links"]]
        while todo:
            n = todo.pop()
            if n in seen:
                continue
            seen.add(n)
            if n in targets:
                todo += [m for m, link_only in targets[n]["interface"] if not link_only]
        return seen

    def resolve(including, text):
        for base in (ROOT, including.parent):
            p = (base / text).resolve()
            if p.is_file():
                return p
        return None

    def includes(f):
        text = f.read_text(encoding="utf-8", errors="replace")
        return INCLUDE.findall(text)

    def files_of(name):
        """A target's sources and the headers it owns."""
        return [f.resolve() for f in targets[name]["files"]] + [
            h for h, o in owner.items() if o == name and h.suffix in HEADER_SUFFIXES]

    # A header without a source file of its name, in a folder of several
    # libraries, belongs to the lowest of those whose sources include it: the
    # one the others link.
    unowned = []
    for d, names in libraries_in.items():
        if d.resolve().relative_to(ROOT).as_posix() in SUPPORT_FOLDERS:
            continue
        for h in sorted(d.iterdir()):
            if h.suffix not in HEADER_SUFFIXES or h.resolve() in owner:
                continue
            users = [n for n in names
                     if any(resolve(f, inc) == h.resolve()
                            for f in files_of(n) for kind, inc in includes(f) if kind == '"')]
            lowest = [n for n in users if all(n == m or n in declared(m) for m in users)]
            if len(names) == 1:
                owner[h.resolve()] = names[0]
            elif len(lowest) == 1:
                owner[h.resolve()] = lowest[0]
            else:
                unowned.append((h, names))

    problems = []
    for t in sorted(targets.values(), key=lambda t: t["name"]):
        name = t["name"]
        allowed = declared(name)
        seen = set()
        queue = files_of(name)
        while queue:
            f = queue.pop()
            if f in seen or not f.exists():
                continue
            seen.add(f)
            for kind, inc in includes(f):
                where = f.relative_to(ROOT)
                if kind == "<":
                    for pattern, prefix in OUTSIDE:
                        if pattern.match(inc) and not any(a.startswith(prefix) for a in allowed):
                            problems.append(f"{name}: {where} includes <{inc}> without linking {prefix}*")
                    continue
                p = resolve(f, inc)
                if p is None:
                    continue
                o = owner.get(p)
                if o is None:
                    # A header no library owns is read as part of this target.
                    queue.append(p)
                elif o != name and o not in allowed:
                    problems.append(f"{name}: {where} includes {inc} without linking {o}")
        if verbose:
            print(f"{name}: {len(seen)} files read, links {sorted(allowed)}")

    # The links among the project's libraries run one way: no library
    # reaches itself. Only the window folders use Qt.
    libraries = [n for n, t in targets.items() if t["type"] in LIBRARY_TYPES]
    for name in sorted(libraries):
        direct = [n for n, _ in targets[name]["links"]]
        if any(name in declared(n) for n in direct if n in targets):
            problems.append(f"{name}: links a library that links it back")
        folder = Path(targets[name]["dir"]).relative_to(ROOT).as_posix()
        if not WINDOW_FOLDERS.match(folder) and any(n.startswith("Qt6::") for n in declared(name)):
            problems.append(f"{name}: a library outside the window folders ({folder}) uses Qt")

    for h, names in unowned:
        print(f"note: {h.relative_to(ROOT)}, in the folder of {', '.join(names)}, has no "
              "owner: read as part of each target that includes it")
    for p in sorted(set(problems)):
        print(p)
    print(f"{len(targets)} targets checked, {len(set(problems))} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
