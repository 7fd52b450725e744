"""Writes the type stubs of the importable `vantrel` module as the package `vantrel-stubs`.

    python scripts/generate_stubs.py [--module-dir DIR] OUTPUT_DIR

makes OUTPUT_DIR/vantrel-stubs (replacing an older one) from the module in DIR,
else from the installed one. The build runs it on the module it has just linked
(its folder given as DIR, so the import path the environment sets stays whole:
pip's isolated builds provide the generator and NumPy through it), the API
snapshot test on the installed module, and scripts/update_stubs.sh to refresh
the reviewed reference copy: all three share the generator settings below. Any error of the generator (a default value
or a type it cannot write as Python) fails the run.
"""

import argparse
import importlib
import keyword
import re
import shutil
import sys
import types
from pathlib import Path

import pybind11_stubgen
from pybind11_stubgen.parser.interface import IParser
from pybind11_stubgen.parser.mixins.fix import FixTypingTypeNames
from pybind11_stubgen.parser.mixins.parse import ParserDispatchMixin
from pybind11_stubgen.structs import Function, Identifier, Import, Method, QualifiedName, ResolvedType, TypeVar_


def enumerations(module):
    """Every enumeration class of `module` and its submodules, by bare name, with the
    dotted path of the scope it lives in."""
    found = {}
    seen = set()

    def visit(scope, path):
        if id(scope) in seen:
            return
        seen.add(id(scope))
        # vars(), not getattr(): reading a deprecated member name would warn.
        for name, value in list(vars(scope).items()):
            if isinstance(value, types.ModuleType) and value.__name__ == f"{path}.{name}":
                visit(value, value.__name__)
            elif isinstance(value, type) and value.__name__ == name and value.__module__.startswith(module.__name__):
                if "__entries" in vars(value):
                    found.setdefault(name, {})[path] = value
                visit(value, f"{path}.{name}")

    visit(module, module.__name__)
    return found


class ModuleNames(ParserDispatchMixin):
    """What the generator cannot know from the texts pybind11 writes.

    - An enumeration member prints as <Name.MEMBER: value> with the bare class
      name. A name that one enumeration has maps to it; one that several share
      maps only in its qualified form (<Outer.Name.MEMBER: value>, as the
      bindings describe such defaults), so it never names the wrong class.
    - A default made before its enumeration's members were registered prints
      as <Name.???: value>: the member of that value is looked up now.
    - A type bound later than a signature that uses it appears under its C++
      name (vnt::a::B): it maps to the Python class of the same path, or else
      to the one class of that name.
    - The attributes that name the build (version with commit, commit, dates)
      differ from build to build: the stub gives their type only.
    - Python keywords used as names: a parameter so named can only be passed by
      position, which the stub says (positional-only, renamed with a trailing
      underscore); a member so named (reachable only through getattr) cannot be
      declared in a stub and is left out.
    - A default that is an enumeration member is written by its name
      (ImgResizeMode.CROP), as help() shows it.
    - Type variables that signatures name (Pipeline.create and the host
      nodes' createSubnode take type[T] and return T) exist in the stubs only:
      they are declared in the module that uses them.
    - Members that the host-node prelude gives every HostNode subclass when the
      subclass is made (link_args) are declared on HostNode, so that a
      subclass sees them.
    - os.PathLike, which pybind11 names bare, is a path of str, and
      `*args`/`**kwargs` without a type take any value: strict checkers report
      unknown types in a user's program that calls them otherwise.
    """

    _type_vars = {"vantrel": [("T", "Node")], "vantrel.node": [("T", "vantrel.Node")]}
    _subclass_members = {"vantrel.node.HostNode": [("link_args", "self, *args: vantrel.Node.Output", "typing.Self")]}

    _unnamed_member = re.compile(r"<(?P<enum>\w+(\.\w+)*)\.\?\?\?: (?P<value>-?\d+)>$")
    _named_member = re.compile(r"(?P<enum>\w+(\.\w+)*)\.(?P<member>\w+)$")
    _cpp_name = re.compile(r"vnt(::\w+)+$")

    def setup_module_names(self, module):
        self._enums = {}  # name or qualified name -> class
        self._classes = {}  # dotted path -> class, and bare name -> [paths]
        locations = {}
        for name, places in enumerations(module).items():
            for path, cls in places.items():
                qualified = f"{path}.{name}"[len(module.__name__) + 1 :]
                # Enumerations of submodules are named in full (their module prefix included).
                self._enums[qualified] = cls
                locations[re.compile(re.escape(qualified) + "$")] = module.__name__
            if len(places) == 1:
                ((path, cls),) = places.items()
                self._enums[name] = cls
                locations[re.compile(re.escape(name) + "$")] = path
        self.set_pybind11_enum_locations(locations)
        self._collect_classes(module, module.__name__, set())

    def _collect_classes(self, scope, path, seen):
        if id(scope) in seen:
            return
        seen.add(id(scope))
        for name, value in list(vars(scope).items()):
            if isinstance(value, types.ModuleType) and value.__name__ == f"{path}.{name}":
                self._collect_classes(value, value.__name__, seen)
            elif isinstance(value, type) and value.__name__ == name and value.__module__.startswith("vantrel"):
                self._classes[f"{path}.{name}"] = value
                self._classes.setdefault(name, []).append(f"{path}.{name}")
                self._collect_classes(value, f"{path}.{name}", seen)

    def handle_module(self, path, module):
        result = super().handle_module(path, module)
        if result is not None:
            for name, bound in self._type_vars.get(module.__name__, []):
                result.type_vars.append(
                    TypeVar_(name=Identifier(name), bound=ResolvedType(name=QualifiedName.from_str(bound)))
                )
                result.imports.add(Import(name=None, origin=QualifiedName.from_str("typing")))
        return result

    def handle_class(self, path, class_):
        result = super().handle_class(path, class_)
        if result is not None:
            for name, args, returns in self._subclass_members.get(f"{class_.__module__}.{class_.__qualname__}", []):
                function = Function(
                    name=Identifier(name), args=self.parse_args_str(args), returns=self.parse_annotation_str(returns)
                )
                result.methods.append(Method(function=function, modifier=None))
        return result

    def handle_module_member(self, path, module, obj):
        if keyword.iskeyword(path[-1]):
            return None
        return super().handle_module_member(path, module, obj)

    def handle_class_member(self, path, class_, obj):
        if keyword.iskeyword(path[-1]):
            return None
        return super().handle_class_member(path, class_, obj)

    _build_attributes = {"__version__", "__commit__", "__commit_datetime__", "__build_datetime__"}

    def handle_attribute(self, path, value):
        result = super().handle_attribute(path, value)
        if result is not None and str(path[-1]) in self._build_attributes:
            result.value = None
        return result

    def parse_args_str(self, args_str):
        args = super().parse_args_str(args_str)
        for arg in args:
            if (arg.variadic or arg.kw_variadic) and arg.annotation is None:
                arg.annotation = self.parse_annotation_str("typing.Any")
        named = [i for i, arg in enumerate(args) if arg.name is not None and keyword.iskeyword(arg.name)]
        for arg in args[: max(named, default=-1) + 1]:
            arg.pos_only = True
            if keyword.iskeyword(arg.name):
                arg.name = Identifier(f"{arg.name}_")
        return args

    def parse_value_str(self, value):
        named = self._named_member.match(value.strip())
        if named is not None and named.group("enum") in self._enums:
            entries = vars(self._enums[named.group("enum")])["__entries"]
            if named.group("member") in entries:
                value = f"<{value.strip()}: {int(entries[named.group('member')][0])}>"
        match = self._unnamed_member.match(value.strip())
        if match is not None and match.group("enum") in self._enums:
            number = int(match.group("value"))
            entries = vars(self._enums[match.group("enum")])["__entries"]
            names = [name for name, (member, _) in entries.items() if int(member) == number]
            if names:
                value = f"<{match.group('enum')}.{names[0]}: {number}>"
        return super().parse_value_str(value)

    def parse_annotation_str(self, annotation_str):
        text = annotation_str.strip()
        if any(text == name for names in self._type_vars.values() for name, _ in names):
            return ResolvedType(name=QualifiedName.from_str(text))  # declared by handle_module, not imported
        return super().parse_annotation_str(annotation_str)

    def parse_type_str(self, annotation_str):
        text = annotation_str.strip()
        if self._cpp_name.match(text):
            path = "vantrel." + ".".join(text.split("::")[1:])
            if not isinstance(self._classes.get(path), type):
                candidates = self._classes.get(text.rsplit("::", 1)[1], [])
                path = candidates[0] if len(candidates) == 1 else None
            if path is not None:
                return super().parse_type_str(path)
        elif text == "json":
            # pybind11_json's name for any JSON-convertible Python value.
            return super().parse_type_str("typing.Any")
        elif text == "os.PathLike":
            return super().parse_type_str("os.PathLike[str]")
        return super().parse_type_str(annotation_str)


class ModuleClassesKeepTheirNames(IParser):
    """A class of the module named like a typing name (vantrel.Buffer) stays the
    module's class: the generator would take it for typing_extensions.Buffer.
    Placed just before that renaming in the parser's bases, so it sees its
    result before the imports are resolved."""

    def parse_annotation_str(self, annotation_str):
        result = super().parse_annotation_str(annotation_str)
        text = annotation_str.strip()
        if (
            isinstance(result, ResolvedType)
            and str(result.name).startswith(("typing.", "typing_extensions."))
            and text.startswith("vantrel.")
            and text.rsplit(".", 1)[-1] == str(result.name).rsplit(".", 1)[-1]
        ):
            return ResolvedType(name=QualifiedName.from_str(text.rsplit(".", 1)[-1]))
        return result


def generate(output_dir):
    output_dir = Path(output_dir)
    package = output_dir / "vantrel-stubs"
    if package.exists():
        shutil.rmtree(package)
    module = importlib.import_module("vantrel")
    args = pybind11_stubgen.arg_parser().parse_args(
        ["--exit-code", "--root-suffix=-stubs", "-o", str(output_dir), "vantrel"], namespace=pybind11_stubgen.CLIArgs()
    )
    base = type(pybind11_stubgen.stub_parser_from_args(args))
    mixins = list(base.__bases__)
    mixins.insert(mixins.index(FixTypingTypeNames), ModuleClassesKeepTheirNames)
    parser = type("Parser", (ModuleNames, *mixins), {})()
    parser.setup_module_names(module)
    pybind11_stubgen.logging.basicConfig(
        level=pybind11_stubgen.logging.INFO, format="%(name)s - [%(levelname)7s] %(message)s"
    )
    pybind11_stubgen.run(
        parser,
        pybind11_stubgen.Printer(invalid_expr_as_ellipses=True, print_value_comments=False),
        args.module_names,
        args.output_dir,
        root_suffix=args.root_suffix,
        dry_run=False,
        writer=pybind11_stubgen.Writer(stub_ext="pyi"),
    )
    return package


if __name__ == "__main__":
    options = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    options.add_argument("--module-dir", help="folder of the module to describe, ahead of the installed one")
    options.add_argument("output_dir")
    given = options.parse_args()
    if given.module_dir:
        sys.path.insert(0, given.module_dir)
    generate(given.output_dir)
