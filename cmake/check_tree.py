#!/usr/bin/env python3
"""Fails when the tree breaks a house rule: batched units sharing names, and the rules over the whole tree.

Batched units sharing names:

The module's units and the core library's sources compile in batches (several
sources as one translation unit), so a helper, constant, alias or macro of one
source is seen by the sources batched after it. Which sources share a batch
shifts whenever one is added, so this check looks at all of a library's
sources at once instead of waiting for the compiler to meet a clash in some
batch.

    check_tree.py [--stamp FILE] [--root DIR] [SOURCE...]

It reads each source without preprocessing: comments and literals are
dropped, then every definition at namespace scope (functions, classes,
enumerations, variables, aliases, using-declarations) is keyed by its
namespace path, anonymous namespaces left out (in a batch they are one).
The same key defined in two sources is a clash, except identical aliases and
using-declarations, and (in the core) functions with external linkage that a
core header declares: one public overload set. Also reported: macros defined
and not undefined again, and using-directives at namespace scope, which both
reach later sources. SOURCE... are binding units read as one library; --root
reads both libraries of the tree (the build and scripts/lint.sh give it).

With --root, the rules over the whole tree (CONTRIBUTING.md) are checked too:
no core area includes a higher one (core < messages < device < pipeline <
nodes < services, in core/include, core/src and core/tests); the bindings'
floors include downwards only (core < external < the areas); a private helper
namespace is snake_case; enumerations are declared and given their members by
the enumeration helpers only (no pybind11::enum_ made by hand, no member
chained with .value); no def_readwrite or def_readonly in units (field
tables); ReleasedInterpreterLock is named by its own header only; the
interpreter lock is released by the one spelling (and by hand only where a
reason is given here); docstrings' parameter sections are built by
parameterDoc; a message held in a record is replaced by assignMessage;
pybind11's internals are named in core/PybindInternals.hpp only; a unit's
namespace is named after its file; JSON is parsed by the core's
depth-limited parser only; and no file speaks of how the project was
written instead of what the code does (PROJECT_WORDS).
"""

import argparse
import collections
import pathlib
import re
import sys

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\d[\w.']*|\S")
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


def strip(text, keep_literals=False):
    """Comments, string and character literals (unless kept) and preprocessor lines removed; line numbers kept."""
    out, i, n = [], 0, len(text)
    directives = []
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#" or (line_start and c in " \t" and text[i:].lstrip(" \t").startswith("#")):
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
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if c not in " \t":
            line_start = False
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i == -1 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end == -1 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            delim = text[i + 2 : text.index("(", i)]
            end = text.index(")" + delim + '"', i) + len(delim) + 2
            out.append(text[i:end] if keep_literals else '""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1] if keep_literals else '""' if c == '"' else "0")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), directives


def tokens(code):
    for number, line in enumerate(code.split("\n"), 1):
        for match in TOKEN.finditer(line):
            yield match.group(), number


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


def scan(path):
    """The namespace-scope definitions, leaking macros and using-directives of one source."""
    code, directives = strip(path.read_text(encoding="utf-8"))
    problems = []
    defined = collections.OrderedDict()
    for d in directives:
        if m := DEFINE.match(d):
            defined[m.group(1)] = True
        elif (m := UNDEF.match(d)) and m.group(1) in defined:
            del defined[m.group(1)]
    for name in defined:
        problems.append(
            f"{path}: macro {name} is defined and not #undef'd at the end of the unit; "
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
                f"{path}:{line}: '{text}' at namespace scope reaches the units batched after this one; "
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
# House rules over the whole tree (with --root)

# The core's areas, lowest first: an area includes its own headers and lower ones only.
AREAS = ("core", "messages", "device", "pipeline", "nodes", "services")
CORE_TREES = ("core/include/vantrel", "core/src", "core/tests")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
UNIT_NAMESPACE = re.compile(r"\bnamespace\s+(?:vantrel\s*::\s*)?([A-Za-z0-9_]+_unit)\b")

# (rule, what is refused, in which trees, the files allowed to (with the reason), why it is refused); rules in
# TEXT_RULES read string literals too.
PATTERNS = (
    (
        "enumeration member",
        re.compile(r"\.value\s*\(\s*[^)\s]"),
        ("bindings",),
        {"bindings/python/core/EnumHelpers.hpp": "the tables"},
        "an enumeration member chained by hand; members are one table: defineEnumMembers, or defineEnumMembersFrom "
        "for a table of the core's (core/EnumHelpers.hpp)",
    ),
    (
        "enumeration type",
        re.compile(r"\benum_\s*<[^;()&*]*?>\s*(?:[A-Za-z_]\w*\s*)?[({]"),
        ("bindings",),
        {"bindings/python/core/EnumHelpers.hpp": "the helper itself"},
        "an enumeration made by hand; declare it with declareEnum (declareCStyleEnum for a C one) from core/EnumHelpers.hpp",
    ),
    (
        "def_readwrite",
        re.compile(r"\bdef_readwrite\b"),
        ("bindings",),
        {},
        "def_readwrite in a unit; fields are one table: defineFields (core/FieldBindings.hpp)",
    ),
    (
        "def_readonly",
        re.compile(r"\bdef_readonly(?:_static)?\b"),
        ("bindings",),
        {},
        "def_readonly in a unit; fields are one table: defineFields with ReadOnlyField rows (core/FieldBindings.hpp)",
    ),
    (
        "ReleasedInterpreterLock",
        re.compile(r"\bReleasedInterpreterLock\b"),
        ("bindings",),
        {"bindings/python/core/InterpreterLock.hpp": "its own header"},
        "ReleasedInterpreterLock named outside its header; release the lock with ReleaseLock or callWithoutLock "
        "(core/InterpreterLock.hpp)",
    ),
    (
        "lock release",
        re.compile(r"\b(?:gil_scoped_release|PyEval_SaveThread|Py_BEGIN_ALLOW_THREADS)\b"),
        ("bindings",),
        {
            "bindings/python/core/InterpreterLock.hpp": "the one spelling",
            "bindings/python/pipeline/HostNodeBindings.cpp": "PyHostNode::ReleaseWhileWaiting: a Python host node's loop holds the lock while it works and gives it up "
            "only while the core's wait hooks say it waits, which no scope of a call can express",
        },
        "the interpreter lock released by hand; release it with ReleaseLock/ReleaseLockWith on the binding or "
        "callWithoutLock in a lambda (core/InterpreterLock.hpp)",
    ),
    (
        "lock release at destruction",
        re.compile(r"\brelease_gil_before_calling_cpp_dtor\b"),
        ("bindings",),
        {
            name: "destroying the last handle joins threads that take the lock"
            for name in (
                "bindings/python/device/DeviceBindings.cpp",
                "bindings/python/device/DeviceBootloaderBindings.cpp",
                "bindings/python/services/EventsManagerBindings.cpp",
                "bindings/python/services/RemoteConnectionBindings.cpp",
            )
        },
        "the lock released around a destructor in a class not known to join threads that need it; name the class in "
        'this check and in CONTRIBUTING.md ("Releasing the interpreter lock")',
    ),
    (
        "parameter section",
        re.compile(r"Parameter ``"),
        ("bindings",),
        {"bindings/python/core/DocText.hpp": "the layout", "bindings/python/core/DocText.cpp": "the layout"},
        "a docstring's parameter section written by hand; build it with parameterDoc (core/DocText.hpp)",
    ),
    (
        "message assignment",
        re.compile(r"(?:\.\s*initialConfig|\.\*\s*member)\s*=\s*\*"),
        ("bindings",),
        {"bindings/python/core/FieldAccess.hpp": "the helper itself"},
        "a message held in a record copied in by hand; replace it with vantrel::assignMessage (core/FieldAccess.hpp), "
        "which takes the lock of each message",
    ),
    (
        "pybind11 internals",
        # Anything naming the namespace but opening it for a type_caster specialisation: an alias or a using
        # directive would hide the names that follow.
        re.compile(r"\b(?:py|pybind11)\s*::\s*detail\b(?!\s*\{)"),
        ("bindings",),
        {"bindings/python/core/PybindInternals.hpp": "the one place"},
        "pybind11's internals named outside core/PybindInternals.hpp; use (or add) its named helper there, so that "
        "a pybind11 upgrade is one file of work",
    ),
    (
        "JSON parse",
        re.compile(r"\bjson\s*::\s*parse\s*\("),
        ("core/include", "core/src", "bindings"),
        {"core/include/vantrel/core/JsonDepth.hpp": "the parser", "core/src/core/JsonDepth.cpp": "the parser"},
        "a JSON parse outside the depth-limited parser; parse with vnt::parseJson (vantrel/core/JsonDepth.hpp)",
    ),
)
TEXT_RULES = {"parameter section"}


def sources(root, tree):
    base = root / tree
    return sorted(p for p in base.rglob("*") if p.suffix in (".hpp", ".cpp", ".h", ".def") and p.is_file())


def included_area(root, included):
    """The core area an include names, or None for anything else (system, third-party, test helpers)."""
    parts = included.split("/")
    if parts[0] == "vantrel" and len(parts) > 2:
        return parts[1] if parts[1] in AREAS else None
    if len(parts) > 1 and parts[0] in AREAS and (root / "core" / "src" / included).is_file():
        return parts[0]  # a private header of the core library, named by its path under core/src
    return None


def include_layers(root):
    problems = []
    for tree in CORE_TREES:
        for path in sources(root, tree):
            area = path.relative_to(root / tree).parts[0]
            if area not in AREAS:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                target = m and included_area(root, m.group(1))
                if target and AREAS.index(target) > AREAS.index(area):
                    problems.append(
                        f'{path.relative_to(root)}:{number}: includes "{m.group(1)}": area {target} '
                        f"is above {area} ({' < '.join(AREAS)}); move the type to the lowest area "
                        "that uses it"
                    )
    return problems


def expected_unit_namespace(path):
    """The namespace of a unit's helpers: its file name without Bindings, lower case (the family files of a big
    unit share the unit's: device_unit in deviceunit/)."""
    if path.parent.name.endswith("unit") and path.parent.name != "unit":
        return path.parent.name[: -len("unit")] + "_unit"
    return re.sub(r"Bindings?$", "", path.stem).lower() + "_unit"


def patterns(root, still_to_convert):
    """(rule, file, problem) for every line that breaks a rule."""
    found = []
    for path in sources(root, "bindings") + sources(root, "core/include") + sources(root, "core/src"):
        name = path.relative_to(root).as_posix()
        code = text = None
        for rule, pattern, trees, allowed, why in PATTERNS:
            if name in allowed or not any(name.startswith(tree + "/") for tree in trees):
                continue
            if rule in TEXT_RULES:
                text = text if text is not None else strip(path.read_text(encoding="utf-8"), keep_literals=True)[0]
            elif code is None:
                code = strip(path.read_text(encoding="utf-8"))[0]
            for number, line in enumerate((text if rule in TEXT_RULES else code).split("\n"), 1):
                if pattern.search(line):
                    found.append((rule, name, f"{name}:{number}: {why}"))
        if name.startswith("bindings/") and path.suffix == ".cpp":
            code = code if code is not None else strip(path.read_text(encoding="utf-8"))[0]
            expected = expected_unit_namespace(path)
            for number, line in enumerate(code.split("\n"), 1):
                for spelled in UNIT_NAMESPACE.findall(line):
                    if spelled != expected:
                        found.append(
                            (
                                "unit namespace",
                                name,
                                f"{name}:{number}: unit namespace {spelled}; a unit's "
                                f"namespace is named after its file: {expected}",
                            )
                        )
    breaking = {(rule, name) for rule, name, _ in found}
    for rule, names in sorted(still_to_convert.items()):
        for name in sorted(names):
            if (rule, name) not in breaking:  # a note only: whoever converts a file need not edit this list too
                print(f"note: {name} keeps the {rule} rule now; it can leave STILL_TO_CONVERT")
    return [text for rule, name, text in found if name not in still_to_convert.get(rule, ())]


# The floors of the bindings, lowest first: the module's core (entry, lock, errors, the NumPy table, pybind11's
# internals), then the code brought from outside (the NumPy converter), which uses the core; every other folder (the
# areas, the test hooks) stands on both. A floor includes its own headers and lower ones only.
BINDING_FLOORS = ("core", "external")


def bindings_floor(root):
    problems = []
    for floor in BINDING_FLOORS:
        for path in sources(root, f"bindings/python/{floor}"):
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                parts = m.group(1).split("/") if m else []
                target = parts[0] if len(parts) > 1 else None  # a binding folder; vantrel/ is the core library's
                if target in (None, "vantrel", floor):
                    continue
                if target not in BINDING_FLOORS or BINDING_FLOORS.index(target) > BINDING_FLOORS.index(floor):
                    problems.append(
                        f'{path.relative_to(root)}:{number}: includes "{m.group(1)}": bindings/python/{target} '
                        f"stands above {floor} ({' < '.join(BINDING_FLOORS)} < the areas); move what it needs down, or "
                        "declare it here and define it above"
                    )
    return problems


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


def namespace_spelling(root):
    """A private helper namespace (one the core's public headers do not open) is snake_case: words run together
    (`recordnodes`) read as one unknown word."""
    public = {
        part
        for header in sources(root, "core/include")
        for opened in NAMESPACE_OPENED.findall(strip(header.read_text(encoding="utf-8"))[0])
        for part in opened.split("::")
    }
    problems = []
    for path in sources(root, "core/src") + sources(root, "core/tests") + sources(root, "bindings"):
        code = strip(path.read_text(encoding="utf-8"))[0]
        vocabulary = {
            word.lower()
            for identifier in re.findall(r"[A-Za-z_]\w*", code) + list(path.relative_to(root).parts)
            for found in WORD.findall(identifier)
            if len(found) > 2
            for word in (found, found.removesuffix("s"))  # a plural names its word too
        }
        for number, line in enumerate(code.split("\n"), 1):
            for opened in NAMESPACE_OPENED.findall(line):
                for part in opened.split("::"):
                    if part not in public and "_" not in part and (words := joined_words(part, vocabulary)):
                        problems.append(
                            f"{path.relative_to(root)}:{number}: namespace {part} runs words together; a private "
                            f"helper namespace is snake_case: {'_'.join(words)}"
                        )
    return problems


# Value records are guarded in one place: a record bound as a RecordClass runs every method and property under a
# critical section on its Python object. Where else a guard may be spelled, and why.
RECORD_GUARD = re.compile(r"\b(?:guardedMethod|boundObject|scoped_critical_section)\b")
RECORD_GUARD_PLACES = {
    "bindings/python/core/GuardedClass.hpp": "the guard itself",
    "bindings/python/core/FieldAccess.hpp": "the field guard of the field table",
    "bindings/python/core/FieldBindings.hpp": "the field table: a view and its owner, together",
    "bindings/python/core/SharedItemListBinding.hpp": "the shared-item lists",
    "bindings/python/device/CrashDumpBindings.cpp": "the extra-data cache of a dump, also written back by the device's "
    "crash-dump callback, outside any bound call",
}


def record_guards(root):
    """(rule, file, problem) for every value record guarded by hand in the bindings."""
    found = []
    for path in sources(root, "bindings"):
        name = path.relative_to(root).as_posix()
        if name in RECORD_GUARD_PLACES:
            continue
        for number, line in enumerate(strip(path.read_text(encoding="utf-8"))[0].split("\n"), 1):
            if RECORD_GUARD.search(line):
                found.append(
                    (
                        "record guard",
                        name,
                        f"{name}:{number}: a value record guarded by hand; bind it as a RecordClass "
                        "(core/GuardedClass.hpp), whose every method and property runs under the record's guard",
                    )
                )
    return found


# A binding unit longer than this is split into families (CONTRIBUTING.md, "Big units").
UNIT_LINES = 300


def unit_sizes(root):
    """(rule, file, problem) for every binding unit over UNIT_LINES lines."""
    found = []
    for path in sources(root, "bindings"):
        lines = path.read_text(encoding="utf-8").count("\n")
        if path.name.endswith("Bindings.cpp") and lines > UNIT_LINES:
            name = path.relative_to(root).as_posix()
            found.append(
                (
                    "unit size",
                    name,
                    f"{name}: {lines} lines, over {UNIT_LINES}; split it into <unit>unit/ families the way device/ is "
                    '(CONTRIBUTING.md, "Big units")',
                )
            )
    return found


# FFmpeg, libarchive, libcurl and OpenCV's dnn, video, tracking and stitching modules are named only in the libraries
# the core loads the first time an operation needs them: a process that imports the module and uses none of those
# operations loads none of the libraries they link.
# (what, its headers, the library that names it, the interface the core goes through)
ON_DEMAND_HEADERS = [
    (
        "FFmpeg",
        re.compile(r"^\s*#\s*include\s*<lib(?:avcodec|avformat|avutil|avdevice|avfilter|swscale|swresample)/"),
        "core/src/nodes/media/ffmpeg/",
        "nodes/media/VideoLibrary.hpp",
    ),
    (
        "libarchive",
        re.compile(r"^\s*#\s*include\s*<archive(?:_entry)?\.h>"),
        "core/src/nodes/nn/archive/",
        "nodes/nn/ArchiveLibrary.hpp",
    ),
    ("libcurl", re.compile(r"^\s*#\s*include\s*<curl/"), "core/src/core/http/", "core/HttpLibrary.hpp"),
    (
        "OpenCV's dnn, video, tracking or stitching module",
        re.compile(r"^\s*#\s*include\s*<opencv2/(?:dnn|video|tracking|stitching)(?:\.hpp|/)"),
        "core/src/nodes/vision/",
        "nodes/VisionLibrary.hpp",
    ),
]


def ffmpeg_headers(root):
    """(rule, file, problem) for every header of an on-demand library's dependency included outside that library."""
    found = []
    for path in sources(root, "core/include") + sources(root, "core/src") + sources(root, "bindings"):
        name = path.relative_to(root).as_posix()
        for what, pattern, library, interface in ON_DEMAND_HEADERS:
            if name.startswith(library):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                if pattern.match(line):
                    found.append(
                        (
                            "ffmpeg headers",
                            name,
                            f"{name}:{number}: {what} named outside its library ({library}), which the core loads "
                            f"on first use; go through {interface}",
                        )
                    )
    return found


# Words about how the project came to be written, not about what the code does: a comment, test or document says why
# in the system's own terms. (what the words are, the words)
PROJECT_WORDS = re.compile(
    r"\bPart \d+\.\d+|\b(?:a|the|its|this|each|every|node's|unit's) Parts?\b|\b[Ss]pecifications?\b"
    r"|\b(?:the|a|its|our) spec\b|\bas specifie[d]\b|\bpiece-\d\d\b|\bas before\b"
)
# Where the words are looked for: every tracked kind of text file under these folders, and the files at the top.
WORD_TREES = ("bindings", "core", "tests", "scripts", "cmake", "benchmarks", "examples", ".ci")
WORD_SUFFIXES = {".hpp", ".cpp", ".h", ".def", ".py", ".pyi", ".sh", ".md", ".txt", ".cmake", ".patch", ".toml", ""}
WORD_PLACES = {
    "cmake/check_tree.py": "the rule itself names the words",
    "tests/api/reference": "the stubs as the generator writes them, docstrings included",
}


def project_words(root):
    """(rule, file, problem) for every line that speaks of how the project was written instead of the code."""
    paths = [p for p in root.iterdir() if p.is_file() and (p.suffix in {".md", ".toml"} or p.name == "CMakeLists.txt")]
    for tree in WORD_TREES:
        paths += [p for p in (root / tree).rglob("*") if p.is_file() and p.suffix in WORD_SUFFIXES]
    found = []
    for path in sorted(paths):
        name = path.relative_to(root).as_posix()
        if any(name == place or name.startswith(place + "/") for place in WORD_PLACES):
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except (UnicodeDecodeError, OSError):
            continue
        for number, line in enumerate(text.splitlines(), 1):
            if m := PROJECT_WORDS.search(line):
                found.append(
                    (
                        "project words",
                        name,
                        f"{name}:{number}: '{m.group(0)}' speaks of how the project was written; say why in the "
                        "system's own terms",
                    )
                )
    return found


# Rules over whole files, each its own function; STILL_TO_CONVERT may excuse files from them as from the patterns.
FILE_RULES = {
    "record guard": record_guards,
    "unit size": unit_sizes,
    "ffmpeg headers": ffmpeg_headers,
    "project words": project_words,
}


def file_rules(root, still_to_convert):
    """(problem) for every file breaking a rule of FILE_RULES that still_to_convert does not excuse."""
    found = [problem for rule in FILE_RULES.values() for problem in rule(root)]
    breaking = {(rule, name) for rule, name, _ in found}
    for rule, names in sorted(still_to_convert.items()):
        for name in sorted(names):
            if rule in FILE_RULES and (rule, name) not in breaking:
                print(f"note: {name} keeps the {rule} rule now; it can leave STILL_TO_CONVERT")
    return [text for rule, name, text in found if name not in still_to_convert.get(rule, ())]


def tree_rules(root, still_to_convert=None):
    """Every house rule over the tree at `root`."""
    still_to_convert = STILL_TO_CONVERT if still_to_convert is None else still_to_convert
    pattern_rules = {rule: names for rule, names in still_to_convert.items() if rule not in FILE_RULES}
    return (
        include_layers(root)
        + bindings_floor(root)
        + namespace_spelling(root)
        + patterns(root, pattern_rules)
        + file_rules(root, still_to_convert)
    )


# Files that still break a rule, to be converted; the check refuses every other file that breaks it (a listed file
# that keeps the rule now is noted, not refused).
STILL_TO_CONVERT = {}


def encloses(outer, inner):
    """Whether a name in `outer` is visible, unqualified, from code in `inner` (or the other way round)."""
    a, b = sorted((outer, inner), key=len)
    return b == a or b.startswith(a + "::") or a == ""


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


def batched_sources(root, tree, apart):
    base = root / tree
    return [p for p in sorted(base.rglob("*.cpp")) if not set(p.relative_to(base).parts[:-1]) & set(apart)]


def header_functions(root):
    """Names the core's headers declare as free functions (at namespace scope, which is not indented)."""
    names = set()
    for header in sorted((root / "core").rglob("*.hpp")):
        names.update(
            re.findall(
                r"^[A-Za-z_][^;{}()=]*?\b([A-Za-z_]\w*)\s*\(", strip(header.read_text(encoding="utf-8"))[0], re.M
            )
        )
    return names


def batch_clashes(sources, declared_functions=frozenset()):
    """What would meet in one batch: names two sources define in one namespace (or nested ones), leaking macros
    and namespace-scope using-directives. A function with external linkage named in `declared_functions` is an
    overload a header declares, not a unit's own helper."""
    problems = []
    definitions = collections.defaultdict(list)
    for source in sources:
        try:
            found, trouble = scan(source)
        except (ValueError, IndexError) as error:
            problems.append(f"{source}: could not be read as C++ ({error})")
            continue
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
    parser.add_argument("sources", nargs="*", type=pathlib.Path, help="binding units to check for shared names")
    args = parser.parse_args()
    failed = False
    libraries = [(BATCHED[0], args.sources)] if args.sources else []
    if args.root is not None:
        root = args.root.resolve()
        libraries += [
            (library, batched_sources(root, tree, apart)) for library in BATCHED for _, tree, apart, *_ in [library]
        ]
    for (what, _, _, where, headers_declare), sources in libraries:
        if problems := batch_clashes(
            sources, header_functions(args.root.resolve()) if headers_declare else frozenset()
        ):
            print(f"{what} compile in batches and must not share namespace-scope names.\n{where}\n", file=sys.stderr)
            print("\n".join(problems) + "\n", file=sys.stderr)
            failed = True
    if args.root is not None and (broken := tree_rules(args.root.resolve())):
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
