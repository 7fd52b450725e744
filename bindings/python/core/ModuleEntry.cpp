// Entry point of the extension module: the version guard, the multi-phase
// definition and the exec step that registers everything and initialises the core.
#include <cstdio>
#include <exception>
#include <string>

#include <pybind11/pybind11.h>

#include "core/AttributeGuard.hpp"
#include "core/BindingCallstack.hpp"
#include "core/ExceptionTranslation.hpp"
#include "core/ModuleStatics.hpp"
#include "core/NumpyApi.hpp"
#include "core/PybindInternals.hpp"
#include "core/VersionInfo.hpp"
#include "vantrel/core/Initialization.hpp"
#include "vantrel/core/Telemetry.hpp"
#include "vantrel/core/build/Version.hpp"

namespace py = pybind11;

namespace vantrel {

// Load-time statics, built in this order when the module file is loaded.
NodeCreatorRegistry nodeCreatorRegistry;
InterpreterBoundReference queueExceptionType;

NodeCreatorRegistry::~NodeCreatorRegistry() {
    while(!entries_.empty()) entries_.pop_back();
}

void NodeCreatorRegistry::add(py::handle nodeClass, NodeCreator creator) {
    entries_.push_back(NodeCreatorEntry{nodeClass, std::move(creator)});
}

const NodeCreator* NodeCreatorRegistry::find(py::handle nodeClass) const {
    for(const auto& entry : entries_) {
        if(entry.nodeClass.is(nodeClass)) return &entry.creator;
    }
    return nullptr;
}

InterpreterBoundReference::~InterpreterBoundReference() {
    if(handle_ && Py_IsInitialized() && !Py_IsFinalizing()) {
        py::gil_scoped_acquire gil;
        handle_.dec_ref();
    }
    handle_ = py::handle();
}

void InterpreterBoundReference::reset(py::object object) {
    if(handle_) handle_.dec_ref();
    handle_ = object.release();
}

namespace moduleentry_unit {

// An optional start-up attribute on `sys` or `builtins`, converted to a boolean.
// Only real booleans, None and types with a number-protocol truth test convert.
bool convertStartupFlag(PyObject* value, bool& out) {
    if(value == Py_True) {
        out = true;
        return true;
    }
    if(value == Py_False || value == Py_None) {
        out = false;
        return true;
    }
    PyNumberMethods* number = Py_TYPE(value)->tp_as_number;
    if(number != nullptr && number->nb_bool != nullptr) {
        int result = number->nb_bool(value);
        if(result == 0 || result == 1) {
            out = result == 1;
            return true;
        }
    }
    return false;
}

bool readSignalHandlerFlag() {
    bool flag = true;
    try {
        py::module_ sys = py::module_::import("sys");
        if(PyObject_HasAttrString(sys.ptr(), "VANTREL_INSTALL_SIGNAL_HANDLER") == 1) {
            py::object value = sys.attr("VANTREL_INSTALL_SIGNAL_HANDLER");
            if(!convertStartupFlag(value.ptr(), flag)) flag = true;
        }
    } catch(const py::error_already_set&) {
        flag = true;
    }
    try {
        py::module_ builtins = py::module_::import("builtins");
        if(PyObject_HasAttrString(builtins.ptr(), "VANTREL_INSTALL_SIGNAL_HANDLER") == 1 && flag) {
            py::object value = builtins.attr("VANTREL_INSTALL_SIGNAL_HANDLER");
            bool converted = flag;
            if(convertStartupFlag(value.ptr(), converted)) flag = converted;
        }
    } catch(const py::error_already_set&) {
    }
    PyErr_Clear();
    return flag;
}

// Reads an optional text attribute (str, bytes or bytearray); other types and
// errors leave `text` as it was.
void readStartupText(const char* moduleName, const char* attribute, std::string& text) {
    try {
        py::module_ module = py::module_::import(moduleName);
        if(PyObject_HasAttrString(module.ptr(), attribute) != 1) return;
        py::object value = module.attr(attribute);
        if(py::isinstance<py::str>(value)) {
            text = value.cast<std::string>();
        } else if(py::isinstance<py::bytes>(value)) {
            text = value.cast<py::bytes>().cast<std::string>();
        } else if(py::isinstance<py::bytearray>(value)) {
            text = py::bytearray(value).cast<std::string>();
        }
    } catch(const py::error_already_set&) {
    }
    PyErr_Clear();
}

void* readJavaVmAddress() {
    std::string text;
    readStartupText("sys", "VANTREL_LIBUSB_ANDROID_JAVAVM", text);
    readStartupText("builtins", "VANTREL_LIBUSB_ANDROID_JAVAVM", text);
    unsigned long address = 0;
    if(std::sscanf(text.c_str(), "%lu", &address) != 1) address = 0;
    return reinterpret_cast<void*>(address);
}

void setVersionAttributes(py::module_& m) {
    m.attr("__version__") = py::str(version::version);
    m.attr("__commit__") = py::str(version::commit);
    m.attr("__commit_datetime__") = py::str(version::commitDatetime);
    m.attr("__build_datetime__") = py::str(version::buildDatetime);
    m.attr("__device_version__") = py::str(vnt::build::DEVICE_VERSION);
    m.attr("__bootloader_version__") = py::str(vnt::build::BOOTLOADER_VERSION);
    m.attr("__device_zqv3_version__") = py::str(vnt::build::DEVICE_ZQV3_VERSION);
    m.attr("__device_zqv4_version__") = py::str(vnt::build::DEVICE_ZQV4_VERSION);
}

void initializeCore() {
    const bool installSignalHandler = readSignalHandlerFlag();
    void* javavm = readJavaVmAddress();
    try {
        std::string info = std::string("Python bindings - version: ") + version::version + " from "
                           + version::commitDatetime + " build: " + version::buildDatetime;
        vnt::initialize(info, installSignalHandler, javavm);
    } catch(const std::exception& e) {
        // The module stays usable without a configured core, but the reason
        // must not be lost.
        if(PyErr_WarnFormat(PyExc_RuntimeWarning, 1, "vantrel core initialization failed: %s", e.what()) < 0) {
            throw py::error_already_set();
        }
    }
}

}  // namespace moduleentry_unit

}  // namespace vantrel

static int moduleExec(PyObject* pm);

// Without a multiple_interpreters option the slot says "not supported", as intended.
PYBIND11_MODULE_PYINIT(vantrel, py::mod_gil_not_used())

static int moduleExec(PyObject* pm) {
    // The module's state (its types, the core's threads that call into Python, the pipelines stopped at exit) is
    // the process's and belongs to the main interpreter. CPython refuses an isolated subinterpreter itself; one of
    // the legacy configuration, which checks no extension, is refused here.
    if(PyInterpreterState_Get() != PyInterpreterState_Main()) {
        PyErr_SetString(PyExc_ImportError, "module vantrel does not support loading in subinterpreters");
        return -1;
    }
    try {
        vantrel::pybind_internals::ensureInternals();
        auto m = py::reinterpret_borrow<py::module_>(pm);
        if(vantrel::pybind_internals::isModuleCached(m.attr("__spec__").attr("name"))) return 0;

        vnt::utility::Telemetry::setTelemetryUsesPython(true);
        if(importNumpyCApi() < 0) {
            PyErr_Print();
            PyErr_SetString(PyExc_ImportError, "numpy._core.multiarray failed to import");
            return -1;
        }
        vantrel::moduleentry_unit::setVersionAttributes(m);
        vantrel::installExceptionTranslator();
        vantrel::runRegistrationChain(m);
        vantrel::guardAttributeAccess();
        vantrel::moduleentry_unit::initializeCore();
        vantrel::pybind_internals::cacheCompletedModule(m);
        return 0;
    }
    PYBIND11_CATCH_INIT_EXCEPTIONS
    return -1;
}

// PYBIND11_MODULE_PYINIT refers to the exec step under this name.
static int pybind11_exec_vantrel(PyObject* pm) {
    return moduleExec(pm);
}
