// Host nodes written in Python: ThreadedHostNode (a Python run) and HostNode
// (a Python processGroup over synchronised groups), their trampolines, and
// the prelude script of Python-side conveniences.
#include <cxxabi.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/eval.h>
#include <pybind11/stl.h>

// Needs Python.h, which pybind11 includes first.
#include <marshal.h>

#include "core/DeprecationWarning.hpp"
#include "core/ModuleStatics.hpp"
#include "core/PybindInternals.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/HostNodePrelude.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "pipeline/PyHostNodes.hpp"
#include "pipeline/nodeunit/NodeUnitTypes.hpp"

namespace vantrel {

namespace py = pybind11;

using vnt::Node;

// ---------------------------------------------------------------------------
// Trampolines

[[noreturn]] void rethrowQueueException() {
    bool isQueueException = false;
    std::string text;
    {
        py::gil_scoped_acquire gil;
        try {
            throw;
        } catch(py::error_already_set& e) {
            if(queueExceptionType && e.matches(queueExceptionType.get())) {
                isQueueException = true;
                text = py::str(e.value()).cast<std::string>();
            }
        }
    }
    if(isQueueException) throw vnt::MessageQueue::QueueException(text);
    throw;
}

void PyThreadedHostNode::run() {
    try {
        const PythonCallLock lock;
        // Held raw across the call (see PythonCallLock).
        PyObject* override = py::get_override(static_cast<const vnt::node::ThreadedHostNode*>(this), "run").release().ptr();
        if(override != nullptr) {
            PyObject* result = PyObject_CallNoArgs(override);
            Py_DECREF(override);
            if(result == nullptr) throw py::error_already_set();
            Py_DECREF(result);
            return;
        }
    } catch(py::error_already_set&) {
        rethrowQueueException();
    }
    throw std::runtime_error("Tried to call pure virtual function \"ThreadedHostNode::run\"");
}

void PyThreadedHostNode::onStart() {
    PYBIND11_OVERRIDE(void, vnt::node::ThreadedHostNode, onStart, );
}

void PyThreadedHostNode::onStop() {
    PYBIND11_OVERRIDE(void, vnt::node::ThreadedHostNode, onStop, );
}

void PyHostNode::findDirectProcess() {
    direct.store(nullptr);
    py::function override = py::get_override(static_cast<const vnt::node::HostNode*>(this), "processGroup");
    if(!override || !PyMethod_Check(override.ptr())) return;
    const auto function = py::reinterpret_borrow<py::object>(PyMethod_GET_FUNCTION(override.ptr()));
    const py::object single = py::getattr(function, "_single_input", py::none());
    if(!py::isinstance<py::tuple>(single) || py::len(single) != 2) return;
    const auto entry = py::reinterpret_borrow<py::tuple>(single);
    if(!py::isinstance<py::str>(entry[0])) return;
    direct.store(std::make_shared<const DirectProcess>(
        DirectProcess{py::reinterpret_borrow<py::object>(PyMethod_GET_SELF(override.ptr())), entry[1], entry[0].cast<std::string>()}));
}

std::shared_ptr<vnt::Buffer> PyHostNode::processGroup(std::shared_ptr<vnt::MessageGroup> group) {
    try {
        const PythonCallLock lock;
        if(const std::shared_ptr<const DirectProcess> found = direct.load()) return callProcess(*found, (*group)[found->input]);
        PyObject* override = py::get_override(static_cast<const vnt::node::HostNode*>(this), "processGroup").release().ptr();
        if(override == nullptr) throw std::runtime_error("Tried to call pure virtual function \"HostNode::processGroup\"");
        PyObject* argument = py::cast(std::move(group)).release().ptr();
        PyObject* result = PyObject_CallOneArg(override, argument);
        Py_DECREF(argument);
        Py_DECREF(override);
        if(result == nullptr) throw py::error_already_set();
        return messageOf(py::reinterpret_steal<py::object>(result));
    } catch(py::error_already_set&) {
        rethrowQueueException();
    }
}

std::shared_ptr<vnt::Buffer> PyHostNode::processMessage(const std::string& input, std::shared_ptr<vnt::ADatatype> message) {
    try {
        const PythonCallLock lock;
        if(const std::shared_ptr<const DirectProcess> found = direct.load()) return callProcess(*found, message);
    } catch(py::error_already_set&) {
        rethrowQueueException();
    }
    // A task the pipeline runs once the loop has ended and dropped what it found: the one-message group.
    return HostNode::processMessage(input, std::move(message));
}

void PyHostNode::ReleaseWhileWaiting::beforeWait() {
    if(!locked) return;
    saved = PyEval_SaveThread();
    locked = false;
}

void PyHostNode::ReleaseWhileWaiting::afterWait() {
    if(locked || saved == nullptr) return;
    // A thread that takes the lock of an interpreter that is shutting down is
    // ended by the interpreter; ending the loop with an error unwinds cleanly.
    if(Py_IsFinalizing()) throw std::runtime_error("The interpreter is shutting down");
    PyEval_RestoreThread(saved);
    locked = true;
}

void PyHostNode::run() {
    // The loop holds the interpreter lock while it works and releases it only
    // while it waits: groups that are ready are processed without handing the
    // lock to another thread and back for each one.
    if(!Py_IsInitialized() || Py_IsFinalizing()) return;
    const PyGILState_STATE state = PyGILState_Ensure();
    releaseWhileWaiting.locked = true;
    releaseWhileWaiting.saved = nullptr;
    try {
        findDirectProcess();
        vnt::node::HostNode::run();
    } catch(abi::__forced_unwind&) {
        // Ended by the finalising interpreter inside Python code (see PythonCallLock): its thread state and
        // the objects found are left to it.
        if(const auto found = direct.exchange(nullptr)) new std::shared_ptr<const DirectProcess>(found);
        throw;
    } catch(...) {
        // Left without the lock only when the interpreter is shutting down:
        // its thread state is then left to it, and so are the objects found.
        if(releaseWhileWaiting.locked) {
            direct.store(nullptr);
            releaseWhileWaiting.locked = false;
            PyGILState_Release(state);
        } else if(const auto found = direct.exchange(nullptr)) {
            new std::shared_ptr<const DirectProcess>(found);
        }
        throw;
    }
    direct.store(nullptr);
    releaseWhileWaiting.locked = false;
    PyGILState_Release(state);
}

void PyHostNode::onStart() {
    PYBIND11_OVERRIDE(void, vnt::node::HostNode, onStart, );
}

void PyHostNode::onStop() {
    PYBIND11_OVERRIDE(void, vnt::node::HostNode, onStop, );
}

namespace hostnode_unit {

/**
 * Constructs a Python host node: warns unless Pipeline.create is building it,
 * builds the trampoline, and adds the node (sharing ownership with the
 * Python object) to the thread's implicit pipeline.
 */
template <class Trampoline, class Class>
void constructHostNode(pybind_internals::ValueAndHolder& v_h, const char* deprecation) {
    if(!isCreateInProgress()) warnDeprecated(deprecation);
    vnt::Pipeline* pipeline = getImplicitPipeline();
    pybind_internals::construct<Class>(v_h, std::make_unique<Trampoline>(), true);
    py::handle self(reinterpret_cast<PyObject*>(v_h.inst));
    pipeline->add(self.cast<std::shared_ptr<Node>>());
}

}  // namespace hostnode_unit

void HostNodeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace hostnode_unit;
    // Declarations.
    py::module_ nodeModule = nodeSubmodule();
    using ThreadedHostNodeClass = py::class_<vnt::node::ThreadedHostNode, vnt::ThreadedNode, PyThreadedHostNode, py::smart_holder>;
    using HostNodeClass = py::class_<vnt::node::HostNode, vnt::node::ThreadedHostNode, PyHostNode, py::smart_holder>;
    ThreadedHostNodeClass threadedHostNode(nodeModule, "ThreadedHostNode");
    HostNodeClass hostNode(nodeModule, "HostNode");

    passChainOn(m, callstack);

    // Definitions.
    const Node::InputDescription inputDefaults;
    const Node::OutputDescription outputDefaults;
    threadedHostNode
        .def(
            "__init__",
            [](pybind_internals::ValueAndHolder& v_h) {
                constructHostNode<PyThreadedHostNode, ThreadedHostNodeClass>(
                    v_h, "Constructing ThreadedHostNode directly is deprecated. Use pipeline.create(...) instead.");
            },
            pybind_internals::NewStyleConstructor())
        .def("run", &vnt::ThreadedNode::run)
        .def("onStart", &Node::onStart)
        .def("onStop", &Node::onStop)
        .def("_setPythonNodeName",
             [](vnt::node::ThreadedHostNode& node, const std::string& name) {
                 if(auto* threaded = dynamic_cast<PyThreadedHostNode*>(&node)) {
                     threaded->name = name;
                 } else if(auto* host = dynamic_cast<PyHostNode*>(&node)) {
                     host->name = name;
                 }
             })
        .def(
            "createInput",
            [](vnt::node::ThreadedHostNode& node,
               std::string name,
               std::string group,
               bool blocking,
               std::int32_t queueSize,
               std::vector<Node::DatatypeHierarchy> types,
               bool waitForMessage) {
                return node.createInput({std::move(name), std::move(group), blocking, queueSize, std::move(types), waitForMessage});
            },
            py::arg("name") = inputDefaults.name,
            py::arg("group") = inputDefaults.group,
            py::arg("blocking") = inputDefaults.blocking,
            py::arg("queueSize") = inputDefaults.queueSize,
            py::arg_v("types", inputDefaults.types, BUFFER_TYPES_DEFAULT),
            py::arg("waitForMessage") = inputDefaults.waitForMessage)
        .def(
            "createOutput",
            [](vnt::node::ThreadedHostNode& node, std::string name, std::string group, std::vector<Node::DatatypeHierarchy> types) {
                return node.createOutput({std::move(name), std::move(group), std::move(types)});
            },
            py::arg("name") = outputDefaults.name,
            py::arg("group") = outputDefaults.group,
            py::arg_v("possibleDatatypes", outputDefaults.types, BUFFER_TYPES_DEFAULT));

    hostNode
        .def(
            "__init__",
            [](pybind_internals::ValueAndHolder& v_h) {
                constructHostNode<PyHostNode, HostNodeClass>(v_h,
                                                             "Constructing HostNode directly is deprecated. Use pipeline.create(...) instead.");
            },
            pybind_internals::NewStyleConstructor())
        .def("processGroup", &vnt::node::HostNode::processGroup)
        .def_property_readonly(
            "inputs", [](vnt::node::HostNode& self) -> Node::InputMap& { return self.inputs; }, py::return_value_policy::reference_internal)
        .def_property_readonly(
            "out", [](vnt::node::HostNode& self) -> Node::Output& { return self.out; }, py::return_value_policy::reference_internal)
        .def("runSyncingOnHost", &vnt::node::HostNode::runSyncingOnHost)
        .def("runSyncingOnDevice", &vnt::node::HostNode::runSyncingOnDevice)
        .def("sendProcessingToPipeline",
             &vnt::node::HostNode::sendProcessingToPipeline,
             "Send processing to pipeline. If set to true, it's important to call\n`pipeline.run()` in the main thread or "
             "`pipeline.processTasks()` in the main\nthread. Otherwise, if set to false, such action is not needed.")
        .def("onStart", &Node::onStart)
        .def("onStop", &Node::onStop);

    // The Python-side conveniences, run in the module's namespace: the code compiled at build time where this
    // interpreter runs it as it would its own compilation of the text, else the text.
    py::dict globals = m.attr("__dict__");
    if(!globals.contains("__builtins__")) {  // the dict, as running a string provides them
        globals["__builtins__"] = py::reinterpret_borrow<py::object>(PyEval_GetBuiltins());
    }
    const bool optimized = py::module_::import("sys").attr("flags").attr("optimize").cast<int>() != 0;
    const long magic = PyImport_GetMagicNumber();
    if(magic == -1 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    if(magic == hostNodePythonPreludeMagic && !optimized) {
        py::object code = py::reinterpret_steal<py::object>(PyMarshal_ReadObjectFromString(
            reinterpret_cast<const char*>(hostNodePythonPreludeCode), sizeof(hostNodePythonPreludeCode)));
        if(!code || !py::reinterpret_steal<py::object>(PyEval_EvalCode(code.ptr(), globals.ptr(), globals.ptr()))) {
            throw py::error_already_set();
        }
        return;
    }
    py::exec(hostNodePythonPrelude, globals, globals);
}

}  // namespace vantrel
