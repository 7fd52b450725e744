#!/usr/bin/env python3
"""Checks that the C++ lines changed since a commit follow .clang-format.

    format_changed_lines.py SINCE [--rev REV | --fix] [--clang-format BINARY]

The changed lines are those `git diff -M` reports against SINCE: a moved or
renamed file counts only the lines that changed in it, not all of its lines
(git clang-format, which diffs without rename detection, would count them all).
Without --rev the working tree is checked (committed or not); with --rev, the
tree of that commit, read from git, so any branch can be checked without
checking it out. Prints what clang-format would change and exits 1 when
anything differs; with --fix, rewrites those lines instead.
"""

import argparse
import difflib
import re
import subprocess
import sys

PATTERNS = ("*.cpp", "*.hpp", "*.h", "*.cc")
HUNK = re.compile(r"^@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@")


def git(*args):
    return subprocess.run(("git", *args), check=True, capture_output=True, text=True).stdout


def changed_lines(since, rev):
    """{path: [(first, last), ...]} of the added or changed lines of every C++ file."""
    diff = git("diff", "--no-color", "--no-ext-diff", "-M", "-U0", "--diff-filter=AMR", since,
               *([rev] if rev else []), "--", *PATTERNS)
    ranges, path = {}, None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            path = line[6:] if line.startswith("+++ b/") else None
        elif path and (m := HUNK.match(line)):
            first, count = int(m.group(1)), int(m.group(2) or 1)
            if count:
                ranges.setdefault(path, []).append((first, first + count - 1))
    return ranges


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("since")
    parser.add_argument("--rev", help="check this commit's tree instead of the working tree")
    parser.add_argument("--clang-format", default="clang-format-15")
    parser.add_argument("--fix", action="store_true", help="rewrite the changed lines in the working tree instead")
    args = parser.parse_args()
    if args.fix and args.rev:
        parser.error("--fix rewrites the working tree; it cannot be combined with --rev")
    differing = 0
    for path, ranges in sorted(changed_lines(args.since, args.rev).items()):
        text = git("show", f"{args.rev}:{path}") if args.rev else open(path, encoding="utf-8").read()
        formatted = subprocess.run([args.clang_format, "--style=file", f"--assume-filename={path}",
                                    *(f"--lines={a}:{b}" for a, b in ranges)],
                                   input=text, check=True, capture_output=True, text=True).stdout
        if formatted != text and args.fix:
            with open(path, "w", encoding="utf-8") as out:
                out.write(formatted)
        elif formatted != text:
            differing += 1
            sys.stdout.writelines(difflib.unified_diff(text.splitlines(True), formatted.splitlines(True),
                                                       f"a/{path}", f"b/{path}", n=1))
    if differing:
        print(f"format: changed lines of {differing} file(s) differ from .clang-format", file=sys.stderr)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
