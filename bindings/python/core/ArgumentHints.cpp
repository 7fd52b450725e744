#include "core/ArgumentHints.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "vantrel/core/Logging.hpp"

namespace py = pybind11;

namespace vantrel {

namespace argumenthints_unit {

// pybind11 makes every function a builtin function object whose method record (its own, one per overload chain)
// calls one dispatcher with the fast calling convention. A hinted function's record calls the hinted dispatcher
// instead, which calls pybind11's and looks at its error only when it failed: the function object, its name,
// signatures and docstring stay pybind11's.
using Dispatcher = PyObject* (*)(PyObject* record, PyObject* const* arguments, size_t nargsf, PyObject* keywordNames);
constexpr int DISPATCHER_FLAGS = METH_FASTCALL | METH_KEYWORDS;

struct HintedFunction {
    PyObject* record;  // the function's pybind11 record (the builtin function's self), alive with the module
    ArgumentHint hint;
};

// Written while the module executes, read by calls afterwards; never freed, so that no call made while the
// interpreter finalises finds them destroyed.
Dispatcher& pybindDispatcher() {
    static Dispatcher dispatcher = nullptr;
    return dispatcher;
}

std::vector<HintedFunction>& hintedFunctions() {
    static auto* functions = new std::vector<HintedFunction>();
    return *functions;
}

// Whether `raised` is pybind11's TypeError for a call that no overload takes (not a TypeError the function raised).
bool isArgumentMismatch(PyObject* raised) {
    if(raised == nullptr || !Py_IS_TYPE(raised, reinterpret_cast<PyTypeObject*>(PyExc_TypeError))) return false;
    PyObject* text = PyObject_Str(raised);
    if(text == nullptr) {
        PyErr_Clear();
        return false;
    }
    const char* utf8 = PyUnicode_AsUTF8(text);
    const bool mismatch = utf8 != nullptr && std::strstr(utf8, "(): incompatible function arguments.") != nullptr;
    if(utf8 == nullptr) PyErr_Clear();
    Py_DECREF(text);
    return mismatch;
}

std::string noteFor(PyObject* record, const CallArguments& call) {
    for(const auto& function : hintedFunctions()) {
        if(function.record != record) continue;
        try {
            return function.hint(call);
        } catch(py::error_already_set&) {
            // Its error is dropped with it: the caller's error is the one to see.
        } catch(const std::exception&) {
        }
        return {};
    }
    return {};
}

// Adds the hint's note to the error being raised, which stays the one raised.
void addNote(PyObject* record, const CallArguments& call) {
    PyObject* raised = PyErr_GetRaisedException();
    if(isArgumentMismatch(raised)) {
        const std::string note = noteFor(record, call);
        if(!note.empty()) {
            PyObject* done = PyObject_CallMethod(raised, "add_note", "s#", note.data(), static_cast<Py_ssize_t>(note.size()));
            if(done == nullptr) PyErr_Clear();
            Py_XDECREF(done);
        }
    }
    PyErr_SetRaisedException(raised);  // steals it
}

PyObject* hintedDispatcher(PyObject* record, PyObject* const* arguments, size_t nargsf, PyObject* keywordNames) {
    PyObject* result = pybindDispatcher()(record, arguments, nargsf, keywordNames);
    if(result != nullptr) [[likely]]
        return result;
    addNote(record, CallArguments(arguments, static_cast<std::size_t>(PyVectorcall_NARGS(nargsf)), keywordNames));
    return nullptr;
}

// A hint that cannot be given leaves the function as pybind11 made it: the import goes on, the log says why.
void refuse(const char* name, const std::string& what) {
    vnt::logger()->warn("Cannot give '{}' an argument hint: {} (core/ArgumentHints.cpp reads pybind11's function objects)", name, what);
}

}  // namespace argumenthints_unit

py::handle CallArguments::get(std::size_t position, const char* keyword) const {
    if(position < positional) return arguments[position];
    if(keywordNames == nullptr) return {};
    const Py_ssize_t count = PyTuple_GET_SIZE(keywordNames);
    for(Py_ssize_t i = 0; i < count; ++i) {
        const char* name = PyUnicode_AsUTF8(PyTuple_GET_ITEM(keywordNames, i));
        if(name == nullptr) {
            PyErr_Clear();
            continue;
        }
        if(std::strcmp(name, keyword) == 0) return arguments[positional + static_cast<std::size_t>(i)];
    }
    return {};
}

void addArgumentHint(py::handle scope, const char* name, ArgumentHint hint) {
    using namespace argumenthints_unit;
    // Read from the class's own dictionary: a method is an instance method around the builtin function, a
    // static method a static method around it.
    if(!PyType_Check(scope.ptr())) return refuse(name, "its scope is not a class");
    PyObject* entry = PyDict_GetItemString(reinterpret_cast<PyTypeObject*>(scope.ptr())->tp_dict, name);
    if(entry == nullptr) return refuse(name, "the class defines no such member");
    py::object function = py::reinterpret_borrow<py::object>(entry);
    if(PyInstanceMethod_Check(function.ptr())) {
        function = py::reinterpret_borrow<py::object>(PyInstanceMethod_GET_FUNCTION(function.ptr()));
    } else if(py::isinstance(function, py::module_::import("builtins").attr("staticmethod"))) {
        function = function.attr("__func__");
    }
    if(!PyCFunction_Check(function.ptr())) {
        return refuse(name, "not a builtin function but a " + py::type::of(function).attr("__name__").cast<std::string>());
    }
    auto* definition = reinterpret_cast<PyCFunctionObject*>(function.ptr())->m_ml;
    PyObject* record = PyCFunction_GET_SELF(function.ptr());
    if(record == nullptr || definition->ml_flags != DISPATCHER_FLAGS) return refuse(name, "not called as pybind11's functions are");
    const auto dispatcher = reinterpret_cast<Dispatcher>(reinterpret_cast<void (*)()>(definition->ml_meth));
    const auto hinted = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&hintedDispatcher));
    if(definition->ml_meth == hinted) return refuse(name, "it has one already");
    if(pybindDispatcher() == nullptr) pybindDispatcher() = dispatcher;
    if(dispatcher != pybindDispatcher()) return refuse(name, "its dispatcher is not the one pybind11's other functions call");
    hintedFunctions().push_back({record, std::move(hint)});
    definition->ml_meth = hinted;
}

std::string reprOf(py::handle value) {
    try {
        return py::repr(value);
    } catch(py::error_already_set&) {
        return {};
    }
}

ArgumentHint intTimeoutHint(std::size_t position) {
    return [position](const CallArguments& call) -> std::string {
        const py::handle timeout = call.get(position, "timeout");
        if(!timeout || !PyLong_CheckExact(timeout.ptr())) return {};
        const std::string count = reprOf(timeout);
        return "timeout is seconds as a float or a datetime.timedelta, not an int: pass " + count
               + ".0 for seconds or datetime.timedelta(seconds=" + count + ")";
    };
}

}  // namespace vantrel
