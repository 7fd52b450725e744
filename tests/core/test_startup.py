import datetime
import importlib.metadata
import json
import os
import re
import signal
import sys
import types
from pathlib import Path

import pytest
import vantrel

HEX40 = r"[0-9a-f]{40}"
DATETIME = r"\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} [+-]\d{4}"

VERSION_ATTRIBUTES = {
    "__version__": rf"\d+\.\d+\.\d+\+{HEX40}",
    "__commit__": HEX40,
    "__commit_datetime__": DATETIME,
    "__build_datetime__": DATETIME,
    "__device_version__": HEX40,
    "__bootloader_version__": r"\d+\.\d+\.\d+",
    "__device_zqv3_version__": rf"\d+\.\d+\.\d+\+{HEX40}",
    "__device_zqv4_version__": rf"\d+\.\d+\.\d+\+{HEX40}",
}


@pytest.mark.parametrize("name,pattern", VERSION_ATTRIBUTES.items())
def test_version_attributes(name, pattern):
    value = getattr(vantrel, name)
    assert isinstance(value, str)
    assert re.fullmatch(pattern, value), value


def test_version_names_the_commit():
    assert vantrel.__version__.endswith("+" + vantrel.__commit__)


def test_the_installed_metadata_has_the_module_version():
    assert importlib.metadata.version("vantrel") == vantrel.__version__


def test_module_shape():
    assert vantrel.__doc__ is None
    assert Path(vantrel.__file__).name == "vantrel.cpython-313-x86_64-linux-gnu.so" or "313t" in vantrel.__file__
    assert (Path(vantrel.__file__).parent / "quillan.dylibs" / "libvantrel-core.so").exists()


def test_information_text_and_telemetry(hooks):
    record = hooks.initialization_record()
    assert record["calls"] == 1
    assert record["info"] == (
        "Python bindings - version: "
        + vantrel.__version__
        + " from "
        + vantrel.__commit_datetime__
        + " build: "
        + vantrel.__build_datetime__
    )
    assert hooks.telemetry_uses_python()


# Start-up options: (code run before the import, expected flag, expected address)
OPTION_CASES = {
    "nothing set": ("", True, 0),
    "sys False": ("sys.VANTREL_INSTALL_SIGNAL_HANDLER = False", False, 0),
    "builtins False": ("builtins.VANTREL_INSTALL_SIGNAL_HANDLER = False", False, 0),
    "sys True, builtins False": (
        "sys.VANTREL_INSTALL_SIGNAL_HANDLER = True; builtins.VANTREL_INSTALL_SIGNAL_HANDLER = False",
        False,
        0,
    ),
    "sys False, builtins True": (
        "sys.VANTREL_INSTALL_SIGNAL_HANDLER = False; builtins.VANTREL_INSTALL_SIGNAL_HANDLER = True",
        False,
        0,
    ),
    "sys list ignored": ("sys.VANTREL_INSTALL_SIGNAL_HANDLER = [0]", True, 0),
    "sys text ignored": ("sys.VANTREL_INSTALL_SIGNAL_HANDLER = 'false'", True, 0),
    "sys int 0": ("sys.VANTREL_INSTALL_SIGNAL_HANDLER = 0", False, 0),
    "sys None": ("sys.VANTREL_INSTALL_SIGNAL_HANDLER = None", False, 0),
    "address, builtins wins": (
        "sys.VANTREL_LIBUSB_ANDROID_JAVAVM = '42'; builtins.VANTREL_LIBUSB_ANDROID_JAVAVM = '77'",
        True,
        77,
    ),
    "address bytes": ("sys.VANTREL_LIBUSB_ANDROID_JAVAVM = b' 123abc'", True, 123),
    "address bytearray": ("sys.VANTREL_LIBUSB_ANDROID_JAVAVM = bytearray(b'9')", True, 9),
    "address empty": ("sys.VANTREL_LIBUSB_ANDROID_JAVAVM = ''", True, 0),
    "address letters": ("sys.VANTREL_LIBUSB_ANDROID_JAVAVM = 'abc'", True, 0),
    "address int ignored": ("sys.VANTREL_LIBUSB_ANDROID_JAVAVM = 42", True, 0),
    "int on builtins keeps sys text": (
        "sys.VANTREL_LIBUSB_ANDROID_JAVAVM = '5'; builtins.VANTREL_LIBUSB_ANDROID_JAVAVM = 6",
        True,
        5,
    ),
}


@pytest.mark.parametrize("setup,flag,address", OPTION_CASES.values(), ids=OPTION_CASES.keys())
def test_startup_options(hooks, python_run, setup, flag, address):
    proc = python_run(
        f"""
        import sys, builtins, json
        {setup}
        import vantrel, _vantrel_test_hooks
        print(json.dumps(_vantrel_test_hooks.initialization_record()))
        """
    )
    assert proc.returncode == 0, proc.stderr
    record = json.loads(proc.stdout)
    assert record["install_signal_handler"] is flag
    assert record["javavm"] == address


def test_second_import_is_served_from_cache(hooks, python_run):
    proc = python_run(
        """
        import sys, json
        import vantrel, _vantrel_test_hooks
        first = vantrel
        del sys.modules["vantrel"]
        import vantrel
        print(json.dumps([vantrel is first, _vantrel_test_hooks.initialization_record()["calls"]]))
        """
    )
    assert proc.returncode == 0, proc.stderr
    assert json.loads(proc.stdout) == [True, 1]


def bound_functions():
    """(owner, name, function) of every function bound at module or class level, found from the module down."""
    seen, owners, found = set(), [vantrel], []
    while owners:
        owner = owners.pop()
        if id(owner) in seen:
            continue
        seen.add(id(owner))
        for name, value in vars(owner).items():
            value = getattr(value, "__func__", value)  # static methods
            if isinstance(value, types.ModuleType) and value.__name__.startswith("vantrel"):
                owners.append(value)
            elif isinstance(value, type) and value.__module__.startswith("vantrel"):
                owners.append(value)
            elif type(value).__name__ in ("builtin_function_or_method", "instancemethod"):
                found.append((owner, name, getattr(value, "__func__", value)))
    return found


def test_bound_functions_name_their_module_and_types_that_exist():
    """Registration reads modules and type names directly where it can: each must match what Python says."""
    functions = bound_functions()
    assert len(functions) > 1000
    for owner, name, function in functions:
        if getattr(function, "__module__", None) is None or not (function.__doc__ or "").startswith(name):
            continue  # not ours (Python's own methods on module objects), or no signature
        module = owner.__name__ if isinstance(owner, types.ModuleType) else owner.__module__
        assert function.__module__ == module, (owner, name)
        for dotted in re.findall(r"\bvantrel(?:\.\w+)+", function.__doc__):
            target = vantrel
            for part in dotted.split(".")[1:]:
                target = getattr(target, part, None)
            assert target is not None, (owner, name, dotted)


def test_the_classes_of_a_module_share_one_working_conduit_method():
    """pybind11's cross-module conduit takes the instance as a plain object, so one per module serves its classes."""
    for first, second in [(vantrel.ImgFrame, vantrel.Buffer), (vantrel.node.Camera, vantrel.node.ImageManip)]:
        shared = first.__dict__["_pybind11_conduit_v1_"]
        assert second.__dict__["_pybind11_conduit_v1_"] is shared
        assert shared.__func__.__module__ == first.__module__
    assert (
        vantrel.ImgFrame.__dict__["_pybind11_conduit_v1_"] is not vantrel.node.Camera.__dict__["_pybind11_conduit_v1_"]
    )
    # Another build's pybind11 (another ABI) is told no, by the method bound to each instance.
    for instance in [vantrel.ImgFrame(), vantrel.Buffer()]:
        assert instance._pybind11_conduit_v1_(b"another-abi", datetime.datetime_CAPI, b"raw_pointer_ephemeral") is None


def test_numpy_missing(python_run):
    proc = python_run(
        """
        import sys
        sys.modules["numpy"] = None
        try:
            import vantrel
        except ImportError as e:
            print("ImportError:", e)
        """
    )
    assert proc.stdout.strip() == "ImportError: numpy._core.multiarray failed to import"
    assert "ModuleNotFoundError" in proc.stderr


def test_failing_registration_unit(python_run):
    proc = python_run(
        """
        try:
            import vantrel
        except ImportError as e:
            print(repr(e), "|", repr(e.__cause__))
        """,
        env={"VANTREL_TESTING_FAIL_REGISTRATION": "CommonBindings"},
    )
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout.strip() == (
        "ImportError('initialization failed') | "
        "RuntimeError('registration failed on request (VANTREL_TESTING_FAIL_REGISTRATION)')"
    )


def test_failing_core_initialization_warns_and_imports(python_run):
    proc = python_run(
        """
        import warnings
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            import vantrel
        print(vantrel.__commit__ is not None)
        for w in caught:
            print(w.category.__name__, w.message)
        """,
        env={"VANTREL_LEVEL": "chatty"},
    )
    assert proc.returncode == 0, proc.stderr
    lines = proc.stdout.splitlines()
    assert lines[0] == "True"
    assert lines[1].startswith(
        "RuntimeWarning vantrel core initialization failed: VANTREL_LEVEL: unknown log level 'chatty'"
    )


_DOUBLE_FREE = """
import ctypes
libc = ctypes.CDLL(None)
libc.malloc.restype = ctypes.c_void_p
libc.free.argtypes = [ctypes.c_void_p]
block = libc.malloc(8192)  # past the per-thread cache: freed under the arena lock
neighbour = libc.malloc(64)
libc.free(block)
libc.free(block)
"""

_FAULT_UNDER_RETURNING_HANDLER = """
import ctypes
ctypes.string_at(0)
"""


@pytest.mark.skipif(
    "libasan" in os.environ.get("LD_PRELOAD", ""), reason="the address sanitizer owns memory errors and faults"
)
@pytest.mark.parametrize(
    "before_import,fault,signal_number",
    [
        # malloc finds the corruption and aborts while holding its lock
        ("", _DOUBLE_FREE, signal.SIGABRT),
        # a Python-level handler returns, so the faulting instruction would run again
        (
            "import signal; signal.signal(signal.SIGSEGV, lambda *_: None)",
            _FAULT_UNDER_RETURNING_HANDLER,
            signal.SIGSEGV,
        ),
    ],
    ids=["inside-malloc", "previous-handler-returns"],
)
def test_fatal_signal_ends_the_process(python_run, before_import, fault, signal_number):
    proc = python_run(before_import + "\nimport vantrel\n" + fault, env={"PYTHONFAULTHANDLER": ""}, timeout=30)
    assert proc.returncode == -signal_number, proc.stderr
    assert "vantrel: fatal signal, backtrace:" in proc.stderr


# CPython refuses the module in an isolated subinterpreter itself; a legacy one (the main interpreter's allocator,
# no check of extensions) is refused by the module, whether or not the main interpreter imported it first.
@pytest.mark.parametrize(
    "config, main_first",
    [("isolated", False), ("legacy", False), ("legacy", True)],
    ids=["isolated", "legacy", "legacy after the main interpreter"],
)
def test_subinterpreters_are_refused(python_run, config, main_first):
    proc = python_run(
        f"""
        import _interpreters
        if {main_first}:
            import vantrel
        interp = _interpreters.create(_interpreters.new_config({config!r}))
        err = _interpreters.run_string(interp, "import vantrel")
        print(err.type.__name__ if err else "loaded", err.msg if err else "")
        """
    )
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout.startswith("ImportError"), proc.stdout


def _other_python():
    candidates = sorted(Path.home().glob(".pyenv/versions/3.1[0-2]*/bin/python3.1?"))
    candidates += [Path(p) for p in ("/usr/bin/python3.11", "/usr/bin/python3.12")]
    for path in candidates:
        if path.exists():
            return str(path)
    return None


@pytest.mark.skipif(sys.version_info[:2] != (3, 13), reason="checks the 3.13 guard")
def test_version_mismatch_is_refused(tmp_path, python_run):
    other = _other_python()
    if other is None:
        pytest.skip("no other CPython version on this machine")
    proc = python_run("import sys; print(sys.version)", python=other)
    if proc.returncode != 0:
        pytest.skip("the other CPython does not run here")
    module = Path(vantrel.__file__)
    # Present the 3.13 module under the other interpreter's file name; lazy
    # binding lets its init function run far enough to refuse.
    soabi = python_run("import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'))", python=other).stdout.strip()
    (tmp_path / ("vantrel" + soabi)).symlink_to(module)
    (tmp_path / "quillan.dylibs").symlink_to(module.parent / "quillan.dylibs")
    proc = python_run(
        f"""
        import os, sys
        sys.setdlopenflags(os.RTLD_LAZY)
        sys.path.insert(0, {str(tmp_path)!r})
        try:
            import vantrel
        except ImportError as e:
            print(e)
        """,
        python=other,
    )
    version = python_run("import sys; print(sys.version)", python=other).stdout.strip()
    assert proc.stdout.strip() == (
        "Python version mismatch: module was compiled for Python 3.13, "
        f"but the interpreter version is incompatible: {version}."
    ), proc.stderr
