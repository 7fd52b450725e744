// A node's failure (vnt::NodeError), raised from Pipeline.wait, run,
// processTasks and leaving a `with` block, as RuntimeError naming the node,
// with the exception the node raised as its __cause__: the very Python
// exception object for a node written in Python, the translated native
// exception for a core node.
#pragma once

#include <exception>

#include <pybind11/pybind11.h>

#include "vantrel/pipeline/NodeError.hpp"

namespace vantrel {

namespace detail {

/// The Python exception object for a native exception (interpreter lock held).
inline pybind11::object pythonExceptionOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch(pybind11::error_already_set& e) {
        return e.value();
    } catch(...) {
        pybind11::detail::try_translate_exceptions();
    }
    return pybind11::reinterpret_steal<pybind11::object>(PyErr_GetRaisedException());
}

}  // namespace detail

inline void registerNodeErrorTranslator() {
    pybind11::register_exception_translator([](std::exception_ptr error) {
        try {
            if(error) std::rethrow_exception(error);
        } catch(const vnt::NodeError& e) {
            pybind11::object cause = e.getCause() ? detail::pythonExceptionOf(e.getCause()) : pybind11::object();
            PyErr_SetString(PyExc_RuntimeError, e.what());
            if(!cause) return;
            PyObject* raised = PyErr_GetRaisedException();
            PyException_SetCause(raised, cause.release().ptr());  // steals the cause
            PyErr_SetRaisedException(raised);
        }
    });
}

}  // namespace vantrel
