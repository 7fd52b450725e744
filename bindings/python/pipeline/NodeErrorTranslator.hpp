// A node's failure (vnt::NodeError), raised from Pipeline.wait, run,
// processTasks and leaving a `with` block, as RuntimeError naming the node,
// with the exception the node raised as its __cause__: the very Python
// exception object for a node written in Python, the translated native
// exception for a core node.
#pragma once

#include <exception>

#include <pybind11/pybind11.h>

#include "core/ExceptionTranslation.hpp"
#include "vantrel/pipeline/NodeError.hpp"

namespace vantrel {

inline void registerNodeErrorTranslator() {
    addSpecialTranslation([](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch(const vnt::NodeError& e) {
            pybind11::object cause = e.getCause() ? pythonExceptionOf(e.getCause()) : pybind11::object();
            setPythonError(PyExc_RuntimeError, e.what());
            if(!cause) return true;
            PyObject* raised = PyErr_GetRaisedException();
            PyException_SetCause(raised, cause.release().ptr());  // steals the cause
            PyErr_SetRaisedException(raised);
            return true;
        } catch(...) {
            return false;
        }
    });
}

}  // namespace vantrel
