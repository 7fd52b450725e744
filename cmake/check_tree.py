#!/usr/bin/env python3
"""Fails when the tree breaks a house rule: batched units sharing names, and the rules over the whole tree.

    check_tree.py [--stamp FILE] [--root DIR] [--jobs N] [SOURCE...]

Batched units sharing names: the module's units and the core library's sources
compile in batches (several sources as one translation unit), so a helper,
constant, alias or macro of one source is seen by the sources batched after
it. Which sources share a batch shifts whenever one is added, so this check
looks at all of a library's sources at once instead of waiting for the
compiler to meet a clash in some batch. Each source is read without
preprocessing: comments and literals are dropped, then every definition at
namespace scope (functions, classes, enumerations, variables, aliases,
using-declarations) is keyed by its namespace path, anonymous namespaces left
out (in a batch they are one). The same key defined in two sources is a clash,
except identical aliases and using-declarations, and (in the core) functions
with external linkage that a core header declares: one public overload set.
Also reported: macros defined and not undefined again, and using-directives at
namespace scope, which both reach later sources. SOURCE... are binding units
read as one library; --root reads both libraries of the tree (the build and
scripts/lint.sh give it).

With --root, the house rules of CONTRIBUTING.md are checked too: RULES below
is their one registry, each rule with what it checks, the files it reads and
the files allowed to break it (with the reason).

Every file is read and stripped once, by a pool of --jobs processes (the CPUs
this process may use, by default); what they find is put together in the order
of RULES, then of file names, so the output does not depend on the pool.
"""

import argparse
import collections
import dataclasses
import functools
import multiprocessing
import os
import pathlib
import re
import sys
from typing import Callable, Optional

TOKEN_OR_LINE_END = re.compile(r"(\n)|[A-Za-z_]\w*|::|\d[\w.']*|\S")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)")
KEYWORDS = {
    "const",
    "constexpr",
    "consteval",
    "constinit",
    "inline",
    "static",
    "extern",
    "thread_local",
    "volatile",
    "mutable",
    "unsigned",
    "signed",
    "long",
    "short",
    "int",
    "char",
    "bool",
    "float",
    "double",
    "void",
    "auto",
}


# What ends a run of plain code: a line end, a comment, a raw string or a literal.
SPECIAL = re.compile(r"\n|//|/\*|R\"|[\"']")
DIRECTIVE_START = re.compile(r"[ \t]*#")
LITERAL = {q: re.compile(q + r"[^" + q + r"\\]*(?:\\[\s\S][^" + q + r"\\]*)*(" + q + ")?") for q in "\"'"}


@dataclasses.dataclass(frozen=True)
class Stripped:
    """A C++ source without comments and preprocessor lines, line numbers kept: `code` without its literals too
    (a string is "", a character 0), `text` with them; `directives` are the preprocessor lines."""

    code: str
    text: str
    directives: list


def strip_source(text):
    """The source `text` stripped (see Stripped), in one pass."""
    code, kept, directives = [], [], []
    i, n = 0, len(text)
    line_start = True  # at a line's first character: a directive may start here, after spaces
    while i < n:
        if line_start and DIRECTIVE_START.match(text, i):
            end = i
            while True:  # a directive runs on over escaped line ends
                end = text.find("\n", end)
                if end == -1:
                    end = n
                    break
                if text[end - 1] != "\\":
                    break
                end += 1
            directives.append(text[i:end])
            code.append("\n" * text.count("\n", i, end))
            kept.append(code[-1])
            i = end
            continue
        line_start = False
        m = SPECIAL.search(text, i)
        j = m.start() if m else n
        if j > i:
            code.append(text[i:j])
            kept.append(code[-1])
        if not m:
            break
        special = m.group()
        if special == "\n":
            code.append("\n")
            kept.append("\n")
            i, line_start = j + 1, True
        elif special == "//":
            i = text.find("\n", j)
            i = n if i == -1 else i
        elif special == "/*":
            end = text.find("*/", j + 2)
            end = n if end == -1 else end + 2
            code.append("\n" * text.count("\n", j, end))
            kept.append(code[-1])
            i = end
        elif special == 'R"' and (j == 0 or not (text[j - 1].isalnum() or text[j - 1] == "_")):
            delim = text[j + 2 : text.index("(", j)]
            end = text.index(")" + delim + '"', j) + len(delim) + 2
            code.append('""' + "\n" * text.count("\n", j, end))
            kept.append(text[j:end])
            i = end
        elif special == 'R"' or (special == "'" and j > 0 and text[j - 1].isalnum()):
            code.append(special[0])  # a name ending in R, or a digit separator
            kept.append(special[0])
            i = j + 1
        else:
            literal = LITERAL[special].match(text, j)
            end = literal.end() if literal.group(1) else n  # an unclosed literal runs to the end
            code.append('""' if special == '"' else "0")
            kept.append(text[j:end])
            i = end
    return Stripped("".join(code), "".join(kept), directives)


def tokens(code):
    number = 1
    for match in TOKEN_OR_LINE_END.finditer(code):
        if match.group(1) is None:
            yield match.group(), number
        else:
            number += 1


def skip_template_head(stmt):
    """Drops a leading `template <...>` from a statement's tokens."""
    while len(stmt) > 1 and stmt[0][0] == "template" and stmt[1][0] == "<":
        depth, k = 0, 1
        for k in range(1, len(stmt)):
            depth += {"<": 1, ">": -1}.get(stmt[k][0], 0)
            if depth == 0:
                break
        stmt = stmt[k + 1 :]
    return stmt


def top_level(stmt, wanted):
    """Index of the first of `wanted` outside parentheses and brackets, or None."""
    depth = 0
    for k, (tok, _) in enumerate(stmt):
        # The `=` of `operator=` or `operator==` is a name, not an initialiser.
        if depth == 0 and tok in wanted and (tok != "=" or "operator" not in (w for w, _ in stmt[max(k - 2, 0) : k])):
            return k
        depth += {"(": 1, "[": 1, ")": -1, "]": -1}.get(tok, 0)
    return None


def declared(stmt, opens_body):
    """(name, kind, text) a namespace-scope statement defines, or None when it defines nothing of its own."""
    stmt = skip_template_head(stmt)
    words = [tok for tok, _ in stmt]
    if not words or words[0] in ("static_assert", "friend", "extern", "typedef" if opens_body else ""):
        return None
    text = " ".join(words)
    if words[0] == "using":
        if len(words) > 1 and words[1] == "namespace":
            return ("", "using-directive", text)
        if "=" in words:
            return (words[1], "alias", text)
        return (words[-1], "alias", text)  # using-declaration: the same one twice is allowed
    if words[0] == "typedef":
        return (words[-1], "alias", text)
    if words[0] == "namespace" and "=" in words:
        return (words[1], "alias", text)
    for k, word in enumerate(words):
        if word in ("struct", "class", "union", "enum"):
            if not opens_body and top_level(stmt, {"=", "("}) is None:
                return None  # a forward declaration names, it defines nothing
            names = [
                w
                for w in words[k + 1 : top_level(stmt, {":", "{"}) or len(words)]
                if w not in ("class", "struct", "final")
            ]
            name = names[0] if names else ""
            rest = words[k + 1 + words[k + 1 :].index(name) + 1 :] if name else []
            if rest[:1] == ["<"]:  # an explicit specialisation is keyed with its arguments
                depth, args = 0, []
                for w in rest:
                    depth += {"<": 1, ">": -1}.get(w, 0)
                    args.append(w)
                    if depth == 0:
                        break
                name += "".join(args)
            if name and name != "::":
                return (name, "type", text)
            break
    equals, paren = top_level(stmt, {"="}), top_level(stmt, {"("})
    if equals is not None and (paren is None or equals < paren):
        cut = equals
    elif paren is not None:
        if not opens_body:
            return None  # a function declared here is defined elsewhere
        if "operator" in words[:paren]:
            return None
        cut = paren
    else:
        cut = top_level(stmt, {"{"}) if opens_body else len(stmt)
        cut = len(stmt) if cut is None else cut
    while cut > 0 and words[cut - 1] in ("]", ">", "*", "&"):
        cut -= 1  # arrays, template arguments of a variable template
        if words[cut] in ("]", ">"):
            closing = {"]": "[", ">": "<"}[words[cut]]
            while cut > 0 and words[cut] != closing:
                cut -= 1
    if cut == 0 or not re.match(r"[A-Za-z_]", words[cut - 1]) or words[cut - 1] in KEYWORDS:
        return None
    if cut > 1 and words[cut - 2] in ("::", "~"):
        return None  # a qualified name (or a destructor) belongs to something declared elsewhere
    return (words[cut - 1], "function" if paren is not None and cut == paren else "variable", text)


def scan(label, stripped):
    """The namespace-scope definitions, leaking macros and using-directives of one stripped source."""
    code, directives = stripped.code, stripped.directives
    problems = []
    defined = collections.OrderedDict()
    for d in directives:
        if m := DEFINE.match(d):
            defined[m.group(1)] = True
        elif (m := UNDEF.match(d)) and m.group(1) in defined:
            del defined[m.group(1)]
    for name in defined:
        problems.append(
            f"{label}: macro {name} is defined and not #undef'd at the end of the unit; "
            "it would reach the units batched after it"
        )
    scopes = []  # the open namespaces, '' for an anonymous one
    stmt = []
    drop = False  # after a class body or a braced initialiser: the rest up to ';' defines nothing new
    toks = list(tokens(code))

    def skip_body(start):
        depth = 0
        for k in range(start, len(toks)):
            depth += {"{": 1, "}": -1}.get(toks[k][0], 0)
            if depth == 0:
                return k + 1
        raise ValueError("unbalanced braces")

    def record(opens_body):
        d = declared(stmt, opens_body)
        if not d:
            return
        name, kind, text = d
        line = stmt[0][1]
        if kind == "using-directive":
            problems.append(
                f"{label}:{line}: '{text}' at namespace scope reaches the units batched after this one; "
                "write it inside a function, or qualify the names"
            )
        else:
            internal = "" in scopes or "static" in (tok for tok, _ in stmt)
            results.append(("::".join(s for s in scopes if s) + "::" + name, kind, text, line, internal))

    results = []
    i = 0
    while i < len(toks):
        tok, line = toks[i]
        if drop:
            if tok == "{":
                i = skip_body(i)
                continue
            drop = tok != ";"
            i += 1
            continue
        if tok == "}":
            if not scopes:
                raise ValueError(f"unbalanced '}}' on line {line}")
            scopes.pop()
            stmt = []
            i += 1
            continue
        # A macro call at namespace scope (PYBIND11_MAKE_OPAQUE(T)) may end without a semicolon.
        if not stmt and re.fullmatch(r"[A-Z][A-Z0-9_]+", tok) and i + 1 < len(toks) and toks[i + 1][0] == "(":
            depth, k = 0, i + 1
            for k in range(i + 1, len(toks)):
                depth += {"(": 1, ")": -1}.get(toks[k][0], 0)
                if depth == 0:
                    break
            i = k + 1
            if i < len(toks) and toks[i][0] == ";":
                i += 1
            continue
        if tok == ";":
            if stmt:
                record(False)
            stmt = []
            i += 1
            continue
        if tok != "{":
            stmt.append((tok, line))
            i += 1
            continue
        words = [t for t, _ in stmt]
        if "namespace" in words[:2] and "=" not in words:
            scopes.append("".join(words[words.index("namespace") + 1 :]))  # '' when anonymous
            stmt = []
            i += 1
            continue
        if words[:1] == ["extern"] and set(words[1:]) == {'"'}:  # extern "C" { ... } (its literal read as "")
            scopes.append("")
            stmt = []
            i += 1
            continue
        colon = top_level(stmt, {":"})
        if colon is not None and ")" in words[:colon] and words[-1] not in (")", "}", "const", "noexcept"):
            # a constructor's initialiser list: a brace after a member's name initialises it
            i = skip_body(i)
            stmt.append(("{}", line))
            continue
        if stmt:
            record(True)
        i = skip_body(i)
        function_like = top_level(skip_template_head(stmt), {"("}) is not None and top_level(stmt, {"="}) is None
        drop = bool(stmt) and not function_like
        stmt = []
    if scopes:
        raise ValueError("a namespace is not closed")
    return results, problems


# ---------------------------------------------------------------------------
# The files of the tree, each read once and stripped at most once

SOURCE_SUFFIXES = frozenset({".hpp", ".cpp", ".h", ".def"})
# Where the rules look: these folders, and the files at the top of the tree ("").
TREES = ("bindings", "core", "tests", "scripts", "cmake", "benchmarks", "examples", ".ci", "")


class SourceFile:
    """A file of the tree, named by its path under the root; its text, lines and stripped forms are made the first
    time a rule asks for them."""

    def __init__(self, root, name):
        self.root, self.name = root, name
        self.path = root / name if root is not None else pathlib.Path(name)

    @functools.cached_property
    def raw(self):
        return self.path.read_text(encoding="utf-8")

    @functools.cached_property
    def lines(self):
        return self.raw.splitlines()

    @functools.cached_property
    def stripped(self):
        return strip_source(self.raw)

    @functools.cached_property
    def code_lines(self):
        return self.stripped.code.split("\n")

    @functools.cached_property
    def text_lines(self):
        return self.stripped.text.split("\n")

    def under(self, *trees):
        return any(self.name.startswith(tree + "/") for tree in trees)

    def part(self, tree, index):
        """The `index`th part of the name below `tree`, or None."""
        parts = self.name[len(tree) + 1 :].split("/")
        return parts[index] if len(parts) > index + 1 else None


# ---------------------------------------------------------------------------
# The house rules over the whole tree (with --root), in the one registry RULES at the end of this part


@dataclasses.dataclass(frozen=True)
class Rule:
    """A house rule of CONTRIBUTING.md.

    name: the rule's key. checks: what it refuses and what to do instead. reads: the
    folders whose files it reads ("": the files at the top of the tree), of the kinds in suffixes. allowed: the
    files or folders allowed to break it, each with the reason. A line rule refuses `pattern` on a line of the
    file read as `of`: "code" (comments, literals and preprocessor lines removed), "text" (literals kept) or "raw"
    (as written); its message is `checks`. Any other rule has `find(file)`, giving (line, message) for each
    breach in the file (`of` says what it reads), and a rule over several files has `conclude(found, tree)` too,
    which turns the (file, line, what find gave) of every file into (file, line, message)."""

    name: str
    checks: str
    reads: tuple
    allowed: dict = dataclasses.field(default_factory=dict)
    pattern: Optional[re.Pattern] = None
    of: str = "code"
    suffixes: frozenset = SOURCE_SUFFIXES
    find: Optional[Callable] = None
    conclude: Optional[Callable] = None

    def reads_file(self, name, suffix):
        folder = name.rpartition("/")[0]
        return (
            suffix in self.suffixes
            and any(tree == "" and folder == "" or tree and name.startswith(tree + "/") for tree in self.reads)
            and not any(name == place or name.startswith(place + "/") for place in self.allowed)
        )

    def breaches(self, file):
        if self.find is not None:
            return self.find(file)
        whole, lines = {"code": ("code", "code_lines"), "text": ("text", "text_lines"), "raw": ("raw", "lines")}[
            self.of
        ]
        if not self.pattern.search(getattr(file.stripped, whole) if whole != "raw" else file.raw):
            return ()  # a line that matches is a match in the whole file: most files need no line read
        return (
            (number, f"{file.name}:{number}: {self.checks}")
            for number, line in enumerate(getattr(file, lines), 1)
            if self.pattern.search(line)
        )


@dataclasses.dataclass(frozen=True)
class Tree:
    """What the rules over several files know of the whole tree."""

    public_namespaces: frozenset


# The core's areas, lowest first: an area includes its own headers and lower ones only.
AREAS = ("core", "messages", "device", "pipeline", "nodes", "services")
CORE_TREES = ("core/include/vantrel", "core/src", "core/tests")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def core_tree(file):
    return next(tree for tree in CORE_TREES if file.under(tree))


def included_area(root, included):
    """The core area an include names, or None for anything else (system, third-party, test helpers)."""
    parts = included.split("/")
    if parts[0] == "vantrel" and len(parts) > 2:
        return parts[1] if parts[1] in AREAS else None
    if len(parts) > 1 and parts[0] in AREAS and (root / "core" / "src" / included).is_file():
        return parts[0]  # a private header of the core library, named by its path under core/src
    return None


def area_layers(file):
    area = file.part(core_tree(file), 0)
    if area not in AREAS:
        return
    for number, line in enumerate(file.lines, 1):
        m = INCLUDE.match(line)
        target = m and included_area(file.root, m.group(1))
        if target and AREAS.index(target) > AREAS.index(area):
            yield (
                number,
                f'{file.name}:{number}: includes "{m.group(1)}": area {target} is above {area} '
                f"({' < '.join(AREAS)}); move the type to the lowest area that uses it",
            )


# Node areas that include each other both ways, and why; any other pair includes one way only (or not at all).
MUTUAL_NODE_AREAS = {
    frozenset({"beta", "nn"}): "parsers are built from the nn area's archives and model zoo; the network tests feed "
    "networks into parsers",
    frozenset({"camera", "depth"}): "depth nodes are built over cameras; the emulated sensor places its cameras by the "
    "stereo engine's poses",
    frozenset({"camera", "media"}): "a camera replays recorded streams and auto calibration gates its frames; holistic "
    "recording makes the cameras it records",
    frozenset(
        {"depth", "sensors"}
    ): "RGBD and Depth take a time-of-flight source; ToF stereo fusion fuses neural depth",
}


def included_node_area(root, included):
    """The node area (camera, depth, …) an include names, or None."""
    parts = included.split("/")
    if parts[:2] == ["vantrel", "nodes"] and len(parts) > 3:
        return parts[2]
    if parts[0] == "nodes" and len(parts) > 2 and (root / "core" / "src" / included).is_file():
        return parts[1]
    return None


def node_area_includes(file):
    """(line, (this area, the area included, the include)) for every include of another node area."""
    tree = core_tree(file)
    if file.part(tree, 0) != "nodes" or (area := file.part(tree, 1)) is None:
        return
    for number, line in enumerate(file.lines, 1):
        m = INCLUDE.match(line)
        if m and (target := included_node_area(file.root, m.group(1))) not in (None, area):
            yield number, (area, target, m.group(1))


def mutual_node_areas(found, tree):
    first = {}
    for name, number, (area, target, included) in found:
        first.setdefault((area, target), (name, number, included))
    for pair in sorted(MUTUAL_NODE_AREAS, key=sorted):
        a, b = sorted(pair)
        if (a, b) not in first or (b, a) not in first:
            print(f"note: nodes/{a} and nodes/{b} no longer include each other; the pair can leave MUTUAL_NODE_AREAS")
    for (a, b), (name, number, included) in sorted(first.items()):
        if a < b and (b, a) in first and frozenset((a, b)) not in MUTUAL_NODE_AREAS:
            other, other_number, _ = first[(b, a)]
            yield (
                name,
                number,
                f'{name}:{number}: includes "{included}", and nodes/{b} includes nodes/{a} ({other}:{other_number}); '
                "two node areas include each other only where MUTUAL_NODE_AREAS names the pair and why: move what "
                "one of them uses into it, or into a lower area",
            )


# The floors of the bindings, lowest first: the module's core (entry, lock, errors, the NumPy table, pybind11's
# internals), then the code brought from outside (the NumPy converter), which uses the core; every other folder (the
# areas, the test hooks) stands on both. A floor includes its own headers and lower ones only.
BINDING_FLOORS = ("core", "external")


def bindings_floor(file):
    floor = file.part("bindings/python", 0)
    for number, line in enumerate(file.lines, 1):
        m = INCLUDE.match(line)
        parts = m.group(1).split("/") if m else []
        target = parts[0] if len(parts) > 1 else None  # a binding folder; vantrel/ is the core library's
        if target in (None, "vantrel", floor):
            continue
        if target not in BINDING_FLOORS or BINDING_FLOORS.index(target) > BINDING_FLOORS.index(floor):
            yield (
                number,
                f'{file.name}:{number}: includes "{m.group(1)}": bindings/python/{target} stands above {floor} '
                f"({' < '.join(BINDING_FLOORS)} < the areas); move what it needs down, or declare it here and "
                "define it above",
            )


NAMESPACE_OPENED = re.compile(r"\bnamespace\s+([A-Za-z_][\w:]*)\s*\{")
WORD = re.compile(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+")


def joined_words(name, vocabulary):
    """`name` cut into two or more words of `vocabulary`, or None."""
    best = {0: []}
    for end in range(1, len(name) + 1):
        for start in range(end - 2, -1, -1):
            if start in best and name[start:end] in vocabulary:
                best[end] = best[start] + [name[start:end]]
                break
    return best.get(len(name)) if len(best.get(len(name), [])) > 1 else None


def opened_namespaces(code):
    return {part for opened in NAMESPACE_OPENED.findall(code) for part in opened.split("::")}


def joined_namespaces(file):
    """(line, (namespace, its words)) for every namespace opened whose words run together; the words are those
    the file's own names and path use."""
    opened = [
        (number, part)
        for number, line in enumerate(file.code_lines, 1)
        for spelled in NAMESPACE_OPENED.findall(line)
        for part in spelled.split("::")
        if "_" not in part
    ]
    if not opened:
        return
    vocabulary = {
        word.lower()
        for identifier in set(re.findall(r"[A-Za-z_]\w*", file.stripped.code)) | set(file.name.split("/"))
        for found in WORD.findall(identifier)
        if len(found) > 2
        for word in (found, found.removesuffix("s"))  # a plural names its word too
    }
    for number, part in opened:
        if words := joined_words(part, vocabulary):
            yield number, (part, words)


def private_namespaces(found, tree):
    """A private helper namespace (one the core's public headers do not open) is snake_case."""
    for name, number, (part, words) in found:
        if part not in tree.public_namespaces:
            yield (
                name,
                number,
                f"{name}:{number}: namespace {part} runs words together; a private helper namespace is snake_case: "
                f"{'_'.join(words)}",
            )


UNIT_NAMESPACE = re.compile(r"\bnamespace\s+(?:vantrel\s*::\s*)?([A-Za-z0-9_]+_unit)\b")


def expected_unit_namespace(path):
    """The namespace of a unit's helpers: its file name without Bindings, lower case (the family files of a big
    unit share the unit's: device_unit in deviceunit/)."""
    if path.parent.name.endswith("unit") and path.parent.name != "unit":
        return path.parent.name[: -len("unit")] + "_unit"
    return re.sub(r"Bindings?$", "", path.stem).lower() + "_unit"


def unit_namespaces(file):
    expected = expected_unit_namespace(pathlib.PurePosixPath(file.name))
    for number, line in enumerate(file.code_lines, 1):
        for spelled in UNIT_NAMESPACE.findall(line):
            if spelled != expected:
                yield (
                    number,
                    f"{file.name}:{number}: unit namespace {spelled}; a unit's namespace is named after its file: "
                    f"{expected}",
                )


# A binding unit, or a family file of a big unit, longer than this is split (CONTRIBUTING.md, "Big units").
UNIT_LINES = 300


def is_family_file(name):
    path = pathlib.PurePosixPath(name)
    return path.suffix == ".cpp" and path.parent.name.endswith("unit") and path.parent.name != "unit"


def unit_sizes(file):
    lines = file.raw.count("\n")
    if lines <= UNIT_LINES:
        return
    if file.name.endswith("Bindings.cpp"):
        yield (
            0,
            f"{file.name}: {lines} lines, over {UNIT_LINES}; split it into <unit>unit/ families the way device/ is "
            '(CONTRIBUTING.md, "Big units")',
        )
    elif is_family_file(file.name):
        yield (
            0,
            f"{file.name}: {lines} lines, over {UNIT_LINES}; split the family along its sections into families "
            'of their own, one define… function each (CONTRIBUTING.md, "Big units")',
        )


# FFmpeg, libarchive, libcurl and OpenCV's dnn, video, tracking and stitching modules are named only in the libraries
# the core loads the first time an operation needs them: a process that imports the module and uses none of those
# operations loads none of the libraries they link.
# (what, its headers (a pattern over lines, re.M: the whole file is searched first), the library that names it, the
# interface the core goes through)
ON_DEMAND_HEADERS = [
    (
        "FFmpeg",
        re.compile(r"^\s*#\s*include\s*<lib(?:avcodec|avformat|avutil|avdevice|avfilter|swscale|swresample)/", re.M),
        "core/src/nodes/media/ffmpeg/",
        "nodes/media/VideoLibrary.hpp",
    ),
    (
        "libarchive",
        re.compile(r"^\s*#\s*include\s*<archive(?:_entry)?\.h>", re.M),
        "core/src/nodes/nn/archive/",
        "nodes/nn/ArchiveLibrary.hpp",
    ),
    ("libcurl", re.compile(r"^\s*#\s*include\s*<curl/", re.M), "core/src/core/http/", "core/HttpLibrary.hpp"),
    (
        "OpenCV's dnn, video, tracking or stitching module",
        re.compile(r"^\s*#\s*include\s*<opencv2/(?:dnn|video|tracking|stitching)(?:\.hpp|/)", re.M),
        "core/src/nodes/vision/",
        "nodes/VisionLibrary.hpp",
    ),
]


def on_demand_headers(file):
    for what, pattern, library, interface in ON_DEMAND_HEADERS:
        if file.name.startswith(library) or not pattern.search(file.raw):
            continue
        for number, line in enumerate(file.lines, 1):
            if pattern.match(line):
                yield (
                    number,
                    f"{file.name}:{number}: {what} named outside its library ({library}), which the core loads on "
                    f"first use; go through {interface}",
                )


# Words about how the project came to be written, not about what the code does: a comment, test or document says why
# in the system's own terms.
PROJECT_WORDS = re.compile(
    r"\bPart \d+\.\d+|\b(?:a|the|its|this|each|every|node's|unit's) Parts?\b|\b[Ss]pecifications?\b"
    r"|\b(?:the|a|its|our) spec\b|\bas specifie[d]\b|\bpiece-\d\d\b|\bas before\b"
)
TEXT_SUFFIXES = frozenset(
    {".hpp", ".cpp", ".h", ".def", ".py", ".pyi", ".sh", ".md", ".txt", ".cmake", ".patch", ".toml", ""}
)


def project_words(file):
    try:
        if not PROJECT_WORDS.search(file.raw):
            return
    except (UnicodeDecodeError, OSError):
        return
    for number, line in enumerate(file.lines, 1):
        if m := PROJECT_WORDS.search(line):
            yield (
                number,
                f"{file.name}:{number}: '{m.group(0)}' speaks of how the project was written; say why in the "
                "system's own terms",
            )


# The longest line a C++, Python or Markdown file may have. The formatters keep line breaks where they are (C++) or
# leave long strings alone (Python), so a table on one line stays one line unless refused here: one row per line. A
# Markdown table row is one line whatever its length.
LINE_LIMIT = 200
LINE_SUFFIXES = SOURCE_SUFFIXES | {".py", ".pyi", ".md"}


def long_lines(file):
    for number, line in enumerate(file.lines, 1):
        if len(line) > LINE_LIMIT and not (file.name.endswith(".md") and line.startswith("|")):
            yield (
                number,
                f"{file.name}:{number}: {len(line)} characters, over {LINE_LIMIT}; break it where it reads (one "
                "table row, argument or sentence per line)",
            )


BINDINGS = ("bindings",)
RULES = (
    Rule(
        "area layers",
        "a core header, private header, source or test includes headers of its own area and lower ones only: "
        + " < ".join(AREAS),
        CORE_TREES,
        of="raw",
        find=area_layers,
    ),
    Rule(
        "node areas",
        "two node areas include each other only where MUTUAL_NODE_AREAS names the pair and why",
        CORE_TREES,
        of="raw",
        find=node_area_includes,
        conclude=mutual_node_areas,
    ),
    Rule(
        "bindings floor",
        "a floor of the bindings includes its own headers and lower ones only: "
        + " < ".join(BINDING_FLOORS)
        + " < the areas",
        tuple(f"bindings/python/{floor}" for floor in BINDING_FLOORS),
        of="raw",
        find=bindings_floor,
    ),
    Rule(
        "namespace spelling",
        "a private helper namespace (one no public core header opens) is snake_case",
        ("core/src", "core/tests", "bindings"),
        find=joined_namespaces,
        conclude=private_namespaces,
    ),
    Rule(
        "enumeration member",
        "an enumeration member chained by hand; members are one table: defineEnumMembers, or defineEnumMembersFrom "
        "for a table of the core's (core/EnumHelpers.hpp)",
        BINDINGS,
        {"bindings/python/core/EnumHelpers.hpp": "the tables"},
        re.compile(r"\.value\s*\(\s*[^)\s]"),
    ),
    Rule(
        "enumeration type",
        "an enumeration made by hand; declare it with declareEnum (declareCStyleEnum for a C one) from "
        "core/EnumHelpers.hpp",
        BINDINGS,
        {"bindings/python/core/EnumHelpers.hpp": "the helper itself"},
        re.compile(r"\benum_\s*<[^;()&*]*?>\s*(?:[A-Za-z_]\w*\s*)?[({]"),
    ),
    Rule(
        "def_readwrite",
        "def_readwrite in a unit; fields are one table: defineFields (core/FieldBindings.hpp)",
        BINDINGS,
        pattern=re.compile(r"\bdef_readwrite\b"),
    ),
    Rule(
        "def_readonly",
        "def_readonly in a unit; fields are one table: defineFields with ReadOnlyField rows (core/FieldBindings.hpp)",
        BINDINGS,
        pattern=re.compile(r"\bdef_readonly(?:_static)?\b"),
    ),
    Rule(
        "ReleasedInterpreterLock",
        "ReleasedInterpreterLock named outside its header; release the lock with ReleaseLock or callWithoutLock "
        "(core/InterpreterLock.hpp)",
        BINDINGS,
        {"bindings/python/core/InterpreterLock.hpp": "its own header"},
        re.compile(r"\bReleasedInterpreterLock\b"),
    ),
    Rule(
        "lock release",
        "the interpreter lock released by hand; release it with ReleaseLock/ReleaseLockWith on the binding or "
        "callWithoutLock in a lambda (core/InterpreterLock.hpp)",
        BINDINGS,
        {
            "bindings/python/core/InterpreterLock.hpp": "the one spelling",
            "bindings/python/pipeline/HostNodeBindings.cpp": "PyHostNode::ReleaseWhileWaiting: a Python host node's "
            "loop holds the lock while it works and gives it up only while the core's wait hooks say it waits, "
            "which no scope of a call can express",
        },
        re.compile(r"\b(?:gil_scoped_release|PyEval_SaveThread|Py_BEGIN_ALLOW_THREADS)\b"),
    ),
    Rule(
        "lock release at destruction",
        "the lock released around a destructor in a class not known to join threads that need it; name the class in "
        'this check and in CONTRIBUTING.md ("Releasing the interpreter lock")',
        BINDINGS,
        {
            name: "destroying the last handle joins threads that take the lock"
            for name in (
                "bindings/python/device/DeviceBindings.cpp",
                "bindings/python/device/DeviceBootloaderBindings.cpp",
                "bindings/python/services/EventsManagerBindings.cpp",
                "bindings/python/services/RemoteConnectionBindings.cpp",
            )
        },
        re.compile(r"\brelease_gil_before_calling_cpp_dtor\b"),
    ),
    Rule(
        "parameter section",
        "a docstring's parameter section written by hand; build it with parameterDoc (core/DocText.hpp)",
        BINDINGS,
        {"bindings/python/core/DocText.hpp": "the layout", "bindings/python/core/DocText.cpp": "the layout"},
        re.compile(r"Parameter ``"),
        of="text",
    ),
    Rule(
        "message assignment",
        "a message held in a record copied in by hand; replace it with vantrel::assignMessage (core/FieldAccess.hpp), "
        "which takes the lock of each message",
        BINDINGS,
        {"bindings/python/core/FieldAccess.hpp": "the helper itself"},
        re.compile(r"(?:\.\s*initialConfig|\.\*\s*member)\s*=\s*\*"),
    ),
    Rule(
        "pybind11 internals",
        "pybind11's internals named outside core/PybindInternals.hpp; use (or add) its named helper there, so that "
        "a pybind11 upgrade is one file of work",
        BINDINGS,
        {"bindings/python/core/PybindInternals.hpp": "the one place"},
        # Anything naming the namespace but opening it for a type_caster specialisation: an alias or a using
        # directive would hide the names that follow.
        re.compile(r"\b(?:py|pybind11)\s*::\s*detail\b(?!\s*\{)"),
    ),
    Rule(
        "JSON parse",
        "a JSON parse outside the depth-limited parser; parse with vnt::parseJson (vantrel/core/JsonDepth.hpp)",
        ("core/include", "core/src", "bindings"),
        {"core/include/vantrel/core/JsonDepth.hpp": "the parser", "core/src/core/JsonDepth.cpp": "the parser"},
        re.compile(r"\bjson\s*::\s*parse\s*\("),
    ),
    Rule(
        "unit namespace",
        "a unit's helpers are in a namespace named after its file (vantrel::<unit>_unit; a big unit's families "
        "share the unit's)",
        BINDINGS,
        suffixes=frozenset({".cpp"}),
        find=unit_namespaces,
    ),
    Rule(
        "record guard",
        "a value record guarded by hand; bind it as a RecordClass (core/GuardedClass.hpp), whose every method and "
        "property runs under the record's guard",
        BINDINGS,
        {
            "bindings/python/core/GuardedClass.hpp": "the guard itself",
            "bindings/python/core/FieldAccess.hpp": "the field guard of the field table",
            "bindings/python/core/FieldBindings.hpp": "the field table: a view and its owner, together",
            "bindings/python/core/SharedItemListBinding.hpp": "the shared-item lists",
            "bindings/python/device/CrashDumpBindings.cpp": "the extra-data cache of a dump, also written back by the "
            "device's crash-dump callback, outside any bound call",
        },
        re.compile(r"\b(?:guardedMethod|boundObject|scoped_critical_section)\b"),
    ),
    Rule(
        "unit size",
        f"a binding unit (<Unit>Bindings.cpp) or a family file of a big unit (<unit>unit/*.cpp) has {UNIT_LINES} "
        "lines at most",
        BINDINGS,
        suffixes=frozenset({".cpp"}),
        of="raw",
        find=unit_sizes,
    ),
    Rule(
        "on-demand libraries",
        "a header of a library the core loads on first use (FFmpeg, libarchive, libcurl, OpenCV's dnn, video, "
        "tracking and stitching modules) is included in that library's folder only (ON_DEMAND_HEADERS)",
        ("core/include", "core/src", "bindings"),
        of="raw",
        find=on_demand_headers,
    ),
    Rule(
        "line length",
        f"a line of C++, Python or Markdown (but a Markdown table row) has {LINE_LIMIT} characters at most",
        TREES,
        {"tests/api/reference": "the stubs as the generator writes them"},
        suffixes=LINE_SUFFIXES,
        of="raw",
        find=long_lines,
    ),
    Rule(
        "project words",
        "no file speaks of how the project was written instead of what the code does (PROJECT_WORDS)",
        TREES,
        {
            "cmake/check_tree.py": "the rule itself names the words",
            "tests/api/reference": "the stubs as the generator writes them, docstrings included",
        },
        suffixes=TEXT_SUFFIXES,
        of="raw",
        find=project_words,
    ),
)

# ---------------------------------------------------------------------------
# Reading the files in parallel

# The libraries whose units compile in batches: (what they are, their sources under the root, the sources of
# other targets below them, where a unit's private helpers go, whether a function with external linkage may share
# its name with another unit's: the core's public functions are overloads declared in its headers, and two
# definitions of one overload fail the link in any batching).
BATCHED = (
    (
        "Binding units",
        "bindings/python",
        ("testing", "external"),
        "Put a unit's private helpers in its own namespace, vantrel::<unit>_unit (see CONTRIBUTING.md, \"One "
        'binding namespace").',
        False,
    ),
    (
        "Sources of the core library",
        "core/src",
        ("window",),
        "Put a source's private helpers in its own namespace, vnt::<snake_case_name>, named for what it holds.",
        True,
    ),
)
HEADER_FUNCTION = re.compile(r"^[A-Za-z_][^;{}()=]*?\b([A-Za-z_]\w*)\s*\(", re.M)


def batched_library(name):
    """The index in BATCHED of the library whose batches compile the file `name`, or None."""
    path = pathlib.PurePosixPath(name)
    for index, (_, tree, apart, *_) in enumerate(BATCHED):
        if path.suffix == ".cpp" and name.startswith(tree + "/"):
            folders = path.relative_to(tree).parts[:-1]
            return None if set(folders) & set(apart) else index
    return None


@dataclasses.dataclass
class FileReport:
    """What was found in one file: per rule, the (line, breach); and what the rules over files need of it."""

    name: str
    found: dict = dataclasses.field(default_factory=dict)
    scan: object = None  # (definitions, problems) of a batched source, or the text of why it could not be read
    namespaces: frozenset = frozenset()  # the namespaces a public core header opens
    functions: frozenset = frozenset()  # the free functions a core header declares
    unreadable: Optional[str] = None


def report(task):
    """The FileReport of one file; `task` is (root, name, batched): root None for a binding unit named on the
    command line (only its names are read), batched the index of its library in BATCHED."""
    root, name, batched = task
    file = SourceFile(root, name)
    result = FileReport(name)
    suffix = pathlib.PurePosixPath(name).suffix
    is_source = suffix in SOURCE_SUFFIXES
    if is_source and (root is None or batched is not None or name.startswith("core/") or name.startswith("bindings/")):
        try:
            _ = file.stripped  # stripped once, here: every rule after this reads it
        except (ValueError, IndexError) as error:
            result.unreadable = f"could not be read as C++ ({error})"
    label = str(file.path)
    if batched is not None:
        result.scan = result.unreadable or scan(label, file.stripped)
    if root is None:
        return result
    if is_source and result.unreadable is None:
        if name.startswith("core/include/"):
            result.namespaces = frozenset(opened_namespaces(file.stripped.code))
        if name.startswith("core/") and name.endswith(".hpp"):
            result.functions = frozenset(HEADER_FUNCTION.findall(file.stripped.code))
    for rule in RULES:
        if rule.reads_file(name, suffix) and (rule.of == "raw" or result.unreadable is None):
            if breaches := list(rule.breaches(file)):
                result.found[rule.name] = breaches
    return result


def read_files(tasks, jobs):
    """The reports of `tasks`, in their order, made by `jobs` processes."""
    if jobs <= 1 or len(tasks) < 4 * jobs:
        return [report(task) for task in tasks]
    with multiprocessing.get_context("fork").Pool(jobs) as pool:
        return pool.map(report, tasks, chunksize=max(1, len(tasks) // (jobs * 8)))


def tree_files(root):
    """The names of the files the rules and the batches read, sorted."""
    names = []
    for tree in TREES:
        if tree == "":
            names += [p.name for p in root.iterdir() if p.is_file()]
        elif (root / tree).is_dir():
            names += [p.relative_to(root).as_posix() for p in (root / tree).rglob("*") if p.is_file()]
    return sorted(names)


def read_tree(root, jobs):
    return read_files([(root, name, batched_library(name)) for name in tree_files(root)], jobs)


def house_rules(reports):
    """The breaches of RULES in `reports`, in the order of RULES, then of the files, then of their lines."""
    problems = [f"{r.name}: {r.unreadable}" for r in reports if r.unreadable]
    tree = Tree(public_namespaces=frozenset().union(*(r.namespaces for r in reports)))
    for rule in RULES:
        per_file = [(r.name, number, item) for r in reports for number, item in r.found.get(rule.name, ())]
        if rule.conclude is not None:
            per_file = list(rule.conclude(per_file, tree))
        problems += [message for _, _, message in per_file]
    return problems


def tree_rules(root, jobs=1):
    """Every house rule over the tree at `root`."""
    return house_rules(read_tree(pathlib.Path(root), jobs))


# ---------------------------------------------------------------------------
# Names shared by batched units


def encloses(outer, inner):
    """Whether a name in `outer` is visible, unqualified, from code in `inner` (or the other way round)."""
    a, b = sorted((outer, inner), key=len)
    return b == a or b.startswith(a + "::") or a == ""


def batch_clashes(scans, declared_functions=frozenset()):
    """What would meet in one batch: names two sources define in one namespace (or nested ones), leaking macros
    and namespace-scope using-directives. `scans` are (source, what scan found or why it could not be read). A
    function with external linkage named in `declared_functions` is an overload a header declares, not a unit's
    own helper."""
    problems = []
    definitions = collections.defaultdict(list)
    for source, scanned in scans:
        if isinstance(scanned, str):
            problems.append(f"{source}: {scanned}")
            continue
        found, trouble = scanned
        problems += trouble
        for key, kind, text, line, internal in found:
            if not (kind == "function" and not internal and key.rsplit("::", 1)[1] in declared_functions):
                definitions[key].append((source, line, kind, text))
    # A name clashes with the same name in the same namespace, and also with one in an enclosing
    # namespace: code of the inner namespace would silently find the other unit's definition.
    by_name = collections.defaultdict(list)
    for key, places in definitions.items():
        by_name[key.rsplit("::", 1)[1]] += [(key.rsplit("::", 1)[0], *place) for place in places]
    for name, places in sorted(by_name.items()):
        clashing = [
            (scope, source, line, kind, text)
            for scope, source, line, kind, text in places
            if any(other_source != source and encloses(scope, other_scope) for other_scope, other_source, *_ in places)
        ]
        if not clashing:
            continue
        if all(kind == "alias" for *_, kind, _ in clashing) and len({text for *_, text in clashing}) == 1:
            continue
        where = "\n".join(f"    {source}:{line}: {scope or '(global)'}::{name}" for scope, source, line, *_ in clashing)
        problems.append(f"'{name}' is defined by more than one unit:\n{where}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stamp")
    parser.add_argument("--root", type=pathlib.Path, help="the tree to check: its batched libraries and house rules")
    parser.add_argument(
        "--jobs", type=int, default=len(os.sched_getaffinity(0)), help="processes reading the files (default: CPUs)"
    )
    parser.add_argument("sources", nargs="*", type=pathlib.Path, help="binding units to check for shared names")
    args = parser.parse_args()
    tasks = [(None, str(source), 0) for source in args.sources]
    root = args.root.resolve() if args.root is not None else None
    if root is not None:
        tasks += [(root, name, batched_library(name)) for name in tree_files(root)]
    reports = read_files(tasks, args.jobs)
    given, in_tree = reports[: len(args.sources)], reports[len(args.sources) :]
    libraries = [(BATCHED[0], [(r.name, r.scan) for r in given])] if args.sources else []
    if root is not None:
        libraries += [
            (
                library,
                [
                    (str(root / r.name), r.scan)
                    for r in in_tree
                    if r.scan is not None and batched_library(r.name) == index
                ],
            )
            for index, library in enumerate(BATCHED)
        ]
    failed = False
    functions = frozenset().union(*(r.functions for r in in_tree))
    for (what, _, _, where, headers_declare), scans in libraries:
        if problems := batch_clashes(scans, functions if headers_declare else frozenset()):
            print(f"{what} compile in batches and must not share namespace-scope names.\n{where}\n", file=sys.stderr)
            print("\n".join(problems) + "\n", file=sys.stderr)
            failed = True
    if root is not None and (broken := house_rules(in_tree)):
        print("The tree breaks the house rules of CONTRIBUTING.md:\n", file=sys.stderr)
        print("\n".join(broken), file=sys.stderr)
        failed = True
    if failed:
        return 1
    if args.stamp:
        pathlib.Path(args.stamp).write_text("")
    return 0


if __name__ == "__main__":
    sys.exit(main())
