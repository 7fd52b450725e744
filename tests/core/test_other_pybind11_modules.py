"""Another pybind11 extension in the same process, built by a user with the pybind11 release as published: both
work side by side whichever is imported first, from one thread and from many, and each module's exceptions keep
their own Python types."""

import json
import subprocess
import sysconfig

import pybind11
import pytest

# What a user writes: a class held by a shared pointer, a holder that returns its instances, an exception of its own.
NEIGHBOUR_SOURCE = r"""
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <memory>
#include <stdexcept>
#include <vector>
namespace py = pybind11;
struct Item { int value = 0; };
struct Holder {
    std::vector<std::shared_ptr<Item>> items;
    std::shared_ptr<Item> make() { return items.emplace_back(std::make_shared<Item>()); }
    std::vector<std::shared_ptr<Item>> all() const { return items; }
};
struct MyError : std::runtime_error { using std::runtime_error::runtime_error; };
PYBIND11_MODULE(neighbour, m, py::mod_gil_not_used()) {
    py::class_<Item, std::shared_ptr<Item>>(m, "Item").def(py::init<>()).def_readwrite("value", &Item::value);
    py::class_<Holder>(m, "Holder").def(py::init<>()).def("make", &Holder::make).def("all", &Holder::all);
    py::register_exception<MyError>(m, "MyError");
    m.def("fail", [] { throw MyError("boom"); });
}
"""

# Makes and drops objects of both modules from `threads` threads, then raises an exception of each module (the test
# hooks raise a core exception, which takes the module's type).
SIDE_BY_SIDE = """
import importlib, json, sys, threading
sys.path.insert(0, {folder!r})
modules = {{name: importlib.import_module(name) for name in {order!r}}}
neighbour, v = modules["neighbour"], modules["vantrel"]
import _vantrel_test_hooks as hooks

failures = []

def work():
    try:
        for _ in range(300):
            holder = neighbour.Holder()
            made = [holder.make() for _ in range(10)]
            assert holder.all() == made
            group = v.MessageGroup()
            for index in range(10):
                group[str(index)] = v.Buffer()
            assert [group[str(index)] is group[str(index)] for index in range(10)] == [True] * 10
            del holder, made, group
    except Exception as error:
        failures.append(repr(error))

threads = [threading.Thread(target=work) for _ in range({threads})]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()

closed = v.MessageQueue("closed", 2)
closed.close()
raised = {{}}
for name, call in [
    ("neighbour", neighbour.fail),
    ("vantrel", closed.get),
    ("hooks", lambda: hooks.raise_core_error("xlink", "boom")),
]:
    try:
        call()
    except Exception as error:
        raised[name] = [type(error).__module__ + "." + type(error).__qualname__, str(error)]
print(json.dumps({{"failures": failures, "raised": raised}}))
"""


@pytest.fixture(scope="module")
def neighbour_folder(tmp_path_factory):
    """The user's extension, compiled once for this interpreter against the unpatched pybind11 headers."""
    folder = tmp_path_factory.mktemp("neighbour")
    source = folder / "neighbour.cpp"
    source.write_text(NEIGHBOUR_SOURCE)
    target = folder / ("neighbour" + sysconfig.get_config_var("EXT_SUFFIX"))
    command = ["g++", "-O1", "-std=c++17", "-shared", "-fPIC", "-fvisibility=hidden"]
    command += ["-I" + pybind11.get_include(), "-I" + sysconfig.get_paths()["include"], str(source), "-o", str(target)]
    built = subprocess.run(command, capture_output=True, text=True, timeout=240)
    assert built.returncode == 0, built.stderr
    return folder


@pytest.mark.timeout(400)  # the first one compiles the extension
@pytest.mark.parametrize("threads", [1, 8])
@pytest.mark.parametrize(
    "order", [("neighbour", "vantrel"), ("vantrel", "neighbour")], ids=["neighbour first", "vantrel first"]
)
def test_another_pybind11_module_works_beside_this_one(python_run, hooks, neighbour_folder, order, threads):
    code = SIDE_BY_SIDE.format(folder=str(neighbour_folder), order=order, threads=threads)
    result = python_run(code, timeout=150)
    assert result.returncode == 0, result.stderr[-3000:]
    report = json.loads(result.stdout)
    assert report["failures"] == []
    types = {name: raised[0] for name, raised in report["raised"].items()}
    assert types == {
        "neighbour": "neighbour.MyError",
        "vantrel": "MessageQueue.QueueException",
        "hooks": "vantrel.XLinkError",
    }
    assert report["raised"]["neighbour"][1] == "boom"
