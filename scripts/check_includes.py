#!/usr/bin/env python3
"""Checks that every C++ source and header includes what it uses.

The core and the module compile in unity batches (and against precompiled headers), so a source that uses a name
only because an earlier source of its batch included its header compiles today and breaks when the batches change.
This compiles each source of core/ and bindings/ on its own, and each header alone (a translation unit that
includes only it), with `-fsyntax-only` and the flags of the target it belongs to, taken from the compile commands
of existing build trees (build/core and build/cp313 by default: run scripts/build.sh first) without the
precompiled header. Each failure is printed as the file checked, then file:line, the name it lacks and the first
error.

    scripts/check_includes.py [--jobs N] [--changed-since REF] [--root DIR] [--build-dir DIR ...] [FILE ...]

FILE arguments limit the check to those files; --changed-since REF checks the files changed since the merge base
of REF and HEAD (committed or not) and every file that includes a changed header, directly or through others.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import dataclasses
import json
import os
import pathlib
import re
import resource
import shlex
import subprocess
import sys
import time

SOURCE_SUFFIXES = {".cpp", ".cc"}
HEADER_SUFFIXES = {".hpp", ".h"}
CHECKED_DIRS = ("core", "bindings")
DEFAULT_BUILDS = ("build/core", "build/cp313")
# Flags of a build that have no place in a compile of one file alone: its output, the precompiled header.
DROPPED_FLAGS = {"-Winvalid-pch", "-fpch-preprocess", "-Werror"}
DROPPED_WITH_VALUE = {"-o", "-c", "-MF", "-MT", "-MQ"}
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
ERROR_LINE = re.compile(r"^(?P<file>[^:\n]+):(?P<line>\d+):(?:\d+:)? (?:fatal )?error: (?P<text>.*)$", re.MULTILINE)
INCLUDED_FROM = re.compile(r"^(?:In file included|\s+) from ([^:\n]+):(\d+)[:,]")
# What GCC says between the chain of includes and the error ("file: In member function ...").
CONTEXT_LINE = re.compile(r"^[^:\s]+: (?:In|At) ")
FORGOTTEN_HEADER = re.compile(r"did you forget to '#include (<[^>]+>|\"[^\"]+\")'|adding '#include (<[^>]+>)'")
NAME_IN_NAMESPACE = re.compile(r"'(\w+)' (?:in namespace|is not a member of) '([\w:]+)'")
QUOTED = re.compile(r"'([^']+)'")


@dataclasses.dataclass
class Target:
    name: str
    arguments: list[str]  # the compiler and its flags, without output, input and precompiled header
    directory: str
    sources: list[pathlib.Path] = dataclasses.field(default_factory=list)


@dataclasses.dataclass
class Failure:
    checked: str
    where: str
    missing: str
    error: str
    hint: str

    def __str__(self) -> str:
        text = f"{self.checked}: does not compile alone: {self.where}: {self.missing}"
        if self.hint:
            text += f" (include {self.hint})"
        return f"{text}\n    first error: {self.error}"


def plain_arguments(command: list[str]) -> list[str]:
    kept: list[str] = []
    skip = False
    for i, arg in enumerate(command):
        if skip:
            skip = False
            continue
        if arg in DROPPED_WITH_VALUE:
            skip = True
            continue
        if arg == "-include" and i + 1 < len(command) and "cmake_pch" in command[i + 1]:
            skip = True
            continue
        if arg in DROPPED_FLAGS or arg.startswith(("-include-pch", "-MD", "-MMD")):
            continue
        kept.append(arg)
    # The input file is the last argument of a CMake compile command.
    return kept[:-1]


def target_name(command: list[str]) -> str:
    output = command[command.index("-o") + 1] if "-o" in command else ""
    return output.split(".dir/")[0].rsplit("/", 1)[-1] if ".dir/" in output else output


def read_targets(root: pathlib.Path, builds: list[pathlib.Path]) -> dict[str, Target]:
    """The targets of the build trees, each with its flags and the sources it compiles (unity batches unfolded)."""
    targets: dict[str, Target] = {}
    for build in builds:
        database = build / "compile_commands.json"
        if not database.exists():
            sys.exit(f"check_includes: {database} is missing: run scripts/build.sh first (or pass --build-dir)")
        for entry in json.loads(database.read_text()):
            command = entry.get("arguments") or shlex.split(entry["command"])
            path = pathlib.Path(entry["file"])
            if path.name.startswith("cmake_pch"):
                continue
            name = target_name(command)
            if path.parent.name == "Unity":
                sources = [pathlib.Path(p) for p in INCLUDE_LINE.findall(path.read_text())]
            else:
                # Compiled apart from the batches; without the precompiled header its flags are the target's.
                sources = [path]
            target = targets.get(name)
            if target is None:
                target = targets[name] = Target(name, plain_arguments(command), entry["directory"])
            target.sources.extend(s.resolve() for s in sources if s.resolve().is_relative_to(root))
    return targets


def choose_target(path: pathlib.Path, targets: dict[str, Target]) -> Target | None:
    """A target that compiles the file, else the one whose sources sit nearest it (of those, with most there)."""
    best, best_key = None, (False, -1, -1)
    for target in targets.values():
        depth, count = -1, 0
        for source in target.sources:
            shared = len(os.path.commonpath([source.parent, path.parent]).split(os.sep))
            if shared > depth:
                depth, count = shared, 1
            elif shared == depth:
                count += 1
        key = (path in target.sources, depth, count)
        if key > best_key:
            best, best_key = target, key
    return best


def checked_files(root: pathlib.Path) -> list[pathlib.Path]:
    """The sources and headers git knows of (tracked, or new and not ignored); every one outside a checkout."""
    suffixes = SOURCE_SUFFIXES | HEADER_SUFFIXES
    listed = subprocess.run(
        ["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", *CHECKED_DIRS],
        cwd=root,
        capture_output=True,
        text=True,
    )
    if listed.returncode == 0:
        paths = [root / f for f in listed.stdout.split()]
    else:
        paths = [p for d in CHECKED_DIRS for p in (root / d).rglob("*")]
    return sorted(p for p in paths if p.suffix in suffixes and p.is_file())


def include_graph(files: list[pathlib.Path], targets: dict[str, Target]) -> dict[pathlib.Path, set[pathlib.Path]]:
    """Which files each file includes by a quoted name, resolved as the compiler would against the -I folders."""
    folders: set[pathlib.Path] = set()
    for target in targets.values():
        args = target.arguments
        for i, arg in enumerate(args):
            if arg in ("-I", "-isystem") and i + 1 < len(args):
                folders.add(pathlib.Path(args[i + 1]))
            elif arg.startswith("-I") and len(arg) > 2:
                folders.add(pathlib.Path(arg[2:]))
    known = set(files)
    graph: dict[pathlib.Path, set[pathlib.Path]] = {}
    for path in files:
        includes = set()
        for name in INCLUDE_LINE.findall(path.read_text(errors="replace")):
            for folder in (path.parent, *folders):
                candidate = (folder / name).resolve()
                if candidate in known:
                    includes.add(candidate)
                    break
        graph[path] = includes
    return graph


def changed_files(root: pathlib.Path, ref: str) -> set[pathlib.Path]:
    # A clone made for CI may know the branch only as its remote's.
    for name in (ref, f"origin/{ref}"):
        found = subprocess.run(["git", "merge-base", name, "HEAD"], cwd=root, capture_output=True, text=True)
        if found.returncode == 0:
            base = found.stdout.strip()
            break
    else:
        sys.exit(f"check_includes: no merge base of {ref} (nor origin/{ref}) and HEAD: fetch {ref}, or name the files")
    names = subprocess.run(
        ["git", "diff", "--name-only", "--diff-filter=d", base, "--"],
        cwd=root,
        capture_output=True,
        text=True,
        check=True,
    ).stdout.split()
    untracked = subprocess.run(
        ["git", "ls-files", "--others", "--exclude-standard"], cwd=root, capture_output=True, text=True, check=True
    ).stdout.split()
    return {(root / n).resolve() for n in [*names, *untracked]}


def with_includers(selected: set[pathlib.Path], graph: dict[pathlib.Path, set[pathlib.Path]]) -> set[pathlib.Path]:
    includers: dict[pathlib.Path, set[pathlib.Path]] = {}
    for path, includes in graph.items():
        for included in includes:
            includers.setdefault(included, set()).add(path)
    result, pending = set(selected), list(selected)
    while pending:
        for user in includers.get(pending.pop(), ()):
            if user not in result:
                result.add(user)
                pending.append(user)
    return result


def first_failure(root: pathlib.Path, checked: pathlib.Path, output: str) -> Failure:
    def shown(path: str) -> str:
        if path == "<stdin>":
            return relative(root, checked)
        return relative(root, pathlib.Path(path))

    match = ERROR_LINE.search(output)
    if match is None:
        lines = output.strip().splitlines()
        return Failure(relative(root, checked), relative(root, checked), "?", lines[-1] if lines else "", "")
    text = match["text"]
    where = f"{shown(match['file'])}:{match['line']}"
    if match["file"] != "<stdin>" and not pathlib.Path(match["file"]).resolve().is_relative_to(root):
        # An error in a third-party header: the line of ours that included it (innermost first) leads to it.
        chain: list[tuple[str, str]] = []
        for line in reversed(output[: match.start()].splitlines()):
            found = INCLUDED_FROM.match(line)
            if found is None:
                if chain or not CONTEXT_LINE.match(line):
                    break
                continue
            chain.insert(0, (found[1], found[2]))
        for included in chain:
            if included[0] == "<stdin>" or pathlib.Path(included[0]).resolve().is_relative_to(root):
                where = f"{shown(included[0])}:{included[1]}, in {where}"
                break
    in_namespace = NAME_IN_NAMESPACE.search(text)
    quoted = QUOTED.search(text)
    if in_namespace:
        missing = f"'{in_namespace[2]}::{in_namespace[1]}' is not declared"
    elif "No such file" in text:
        missing = f"{text.split(':')[0]} is not found"
    elif quoted:
        missing = f"'{quoted[1]}' is not declared"
    else:
        missing = "a name is not declared"
    # GCC names the standard header of a standard name in a note right after the error.
    following = output[match.end() :].split("error:", 1)[0]
    forgotten = FORGOTTEN_HEADER.search(following)
    hint = (forgotten[1] or forgotten[2]) if forgotten else ""
    return Failure(relative(root, checked), where, missing, text, hint)


def relative(root: pathlib.Path, path: pathlib.Path) -> str:
    path = path.resolve()
    return str(path.relative_to(root)) if path.is_relative_to(root) else str(path)


def check_one(root: pathlib.Path, path: pathlib.Path, target: Target) -> Failure | None:
    env = dict(os.environ, LC_ALL="C")
    if path.suffix in HEADER_SUFFIXES:
        command = [*target.arguments, "-fsyntax-only", "-x", "c++", "-"]
        given = f'#include "{path}"\n'
    else:
        command = [*target.arguments, "-fsyntax-only", str(path)]
        given = None
    done = subprocess.run(
        command, cwd=target.directory, input=given, capture_output=True, text=True, env=env, timeout=600
    )
    if done.returncode == 0:
        return None
    return first_failure(root, path, done.stderr)


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="*", type=pathlib.Path, help="check these files only")
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[1])
    parser.add_argument("--build-dir", type=pathlib.Path, action="append", help="a build tree (repeatable)")
    parser.add_argument("--jobs", "-j", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--changed-since", metavar="REF", help="files changed since the merge base with REF")
    args = parser.parse_args(argv)

    root = args.root.resolve()
    builds = [b if b.is_absolute() else root / b for b in (args.build_dir or [pathlib.Path(d) for d in DEFAULT_BUILDS])]
    targets = read_targets(root, builds)
    files = checked_files(root)
    if args.files or args.changed_since:
        selected = {(f if f.is_absolute() else pathlib.Path.cwd() / f).resolve() for f in args.files}
        if args.changed_since:
            changed = changed_files(root, args.changed_since) & set(files)
            selected |= with_includers(changed, include_graph(files, targets))
        files = sorted(selected)

    work = []
    for path in files:
        target = choose_target(path, targets)
        if target is None:
            sys.exit(f"check_includes: no compile command fits {relative(root, path)}")
        work.append((path, target))

    start = time.monotonic()
    failures: list[Failure] = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        running = [pool.submit(check_one, root, *item) for item in work]
        for count, done in enumerate(concurrent.futures.as_completed(running), 1):
            if len(work) >= 50 and count % (len(work) // 10) == 0:
                print(
                    f"check_includes: {count} of {len(work)} files ({time.monotonic() - start:.0f} s)", file=sys.stderr
                )
            failure = done.result()
            if failure is not None:
                print(failure, flush=True)
                failures.append(failure)
    elapsed = time.monotonic() - start
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(
        f"check_includes: {len(work)} files compiled alone in {elapsed:.0f} s "
        f"({used.ru_utime + used.ru_stime:.0f} CPU-seconds) at {args.jobs} jobs: "
        f"{len(failures)} do not include what they use",
        file=sys.stderr,
    )
    if failures:
        print(
            "check_includes: add the include that declares each name to the file that uses it "
            "(a unity batch or the precompiled header hid its absence)",
            file=sys.stderr,
        )
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
