#!/usr/bin/env python3
"""lumtool's manual page and its --help name the same commands and options,
and the command takes every option its usage names.

The overview (`lumtool --help`) lists the commands and the program's own
options; each command's usage line (`lumtool COMMAND --help`, up to the first
blank line) its options. The manual page lists the commands as the entries of
COMMANDS, each entry's tag naming the command's options, and the program's
own options under OPTIONS.

Usage: manual_options_test.py LUMTOOL MANUAL_PAGE
"""

import re
import subprocess
import sys

OPTION = re.compile(r"--[a-z0-9][a-z0-9-]*")


def run(lumtool, *args):
    done = subprocess.run([lumtool, *args], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True)
    return done.returncode, done.stdout, done.stderr


def usage_paragraph(text):
    return text.split("\n\n", 1)[0]


def roff_plain(line):
    """A roff line as it reads: no font changes, no macro, hyphens as typed."""
    line = re.sub(r"\\f[BIRP]", "", line).replace("\\-", "-").replace('"', "")
    return re.sub(r"^\.[A-Z]+\s*", "", line)


def manual_sections(page):
    sections = {}
    name = None
    for line in page.splitlines():
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            sections[name] = []
        elif name:
            sections[name].append(line)
    return sections


def entry_tags(lines):
    """The tag line of each .TP entry."""
    return [lines[i + 1] for i, line in enumerate(lines[:-1]) if line.startswith(".TP")]


def main(lumtool, manual_path):
    with open(manual_path, encoding="utf-8") as f:
        sections = manual_sections(f.read())
    problems = []

    code, overview, _ = run(lumtool, "--help")
    if code != 0:
        return [f"lumtool --help exits {code}"]
    listed = overview.split("commands:\n", 1)[1]
    commands = [m.group(1) for m in re.finditer(r"^  ([a-z0-9]+) ", listed, re.MULTILINE)]
    manual_commands = {}
    for tag in entry_tags(sections.get("COMMANDS", [])):
        plain = roff_plain(tag).split()
        manual_commands[plain[0]] = set(OPTION.findall(" ".join(plain[1:])))
    if sorted(commands) != sorted(manual_commands):
        problems.append(f"commands: --help lists {sorted(commands)}, "
                        f"the manual page {sorted(manual_commands)}")

    own = set(OPTION.findall(usage_paragraph(overview)))
    manual_own = {OPTION.findall(roff_plain(tag))[0] for tag in entry_tags(sections.get("OPTIONS", []))}
    if own != manual_own:
        problems.append(f"lumtool's own options: --help {sorted(own)}, "
                        f"the manual page {sorted(manual_own)}")
    for option in own:
        code, _, err = run(lumtool, option)
        if code != 0:
            problems.append(f"lumtool {option} exits {code}: {err.strip()}")

    for command in commands:
        code, usage, _ = run(lumtool, command, "--help")
        if code != 0:
            problems.append(f"lumtool {command} --help exits {code}")
            continue
        line = usage_paragraph(usage)
        options = set(OPTION.findall(line))
        if command in manual_commands and options != manual_commands[command]:
            problems.append(f"{command}: --help names {sorted(options)}, "
                            f"the manual page {sorted(manual_commands[command])}")
        # The parser takes each: a value option asks for its value when it
        # comes last; a flag (no value after it in the usage) lets a later
        # --help through. An unknown option is refused either way.
        for option in sorted(options):
            takes_value = re.search(re.escape(option) + r" [^-\[\]|()\s]", line) is not None
            args = [command, option] if takes_value else [command, option, "--help"]
            code, _, err = run(lumtool, *args)
            answered = f"{option} needs a value" in err if takes_value else code == 0
            if not answered:
                problems.append(f"lumtool {' '.join(args)} does not take {option}: "
                                f"exit {code}, {err.strip()}")
    return problems


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    found = main(sys.argv[1], sys.argv[2])
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
