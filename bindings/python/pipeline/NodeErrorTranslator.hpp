// A node's failure (vnt::NodeError), raised from Pipeline.wait, run,
// processTasks and leaving a `with` block, as RuntimeError naming the node,
// with the exception the node raised as its __cause__: the very Python
// exception object for a node written in Python, the translated native
// exception for a core node.
#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "core/ModuleStatics.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/pipeline/NodeError.hpp"

namespace vantrel {

namespace detail {

/**
 * The Python exception object for the exception a node threw (interpreter lock
 * held): the Python exception itself when it came from Python, else a new one
 * of the type the module raises for that native exception. Not through the
 * registered translators: this runs inside one, where they cannot be entered
 * again (the free-threaded build guards them with a lock of their own).
 */
inline pybind11::object pythonExceptionOf(const std::exception_ptr& error) {
    PyObject* type = PyExc_RuntimeError;
    std::string text = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch(pybind11::error_already_set& e) {
        return e.value();
    } catch(const vnt::MessageQueue::QueueException& e) {
        if(queueExceptionType) type = queueExceptionType.get().ptr();
        text = e.what();
    } catch(const std::out_of_range& e) {
        type = PyExc_IndexError;
        text = e.what();
    } catch(const std::overflow_error& e) {
        type = PyExc_OverflowError;
        text = e.what();
    } catch(const std::bad_alloc& e) {
        type = PyExc_MemoryError;
        text = e.what();
    } catch(const std::invalid_argument& e) {
        type = PyExc_ValueError;
        text = e.what();
    } catch(const std::domain_error& e) {
        type = PyExc_ValueError;
        text = e.what();
    } catch(const std::length_error& e) {
        type = PyExc_ValueError;
        text = e.what();
    } catch(const std::range_error& e) {
        type = PyExc_ValueError;
        text = e.what();
    } catch(const std::exception& e) {
        text = e.what();
    } catch(...) {
    }
    PyObject* made = PyObject_CallOneArg(type, pybind11::str(text).ptr());
    if(made == nullptr) return pybind11::reinterpret_steal<pybind11::object>(PyErr_GetRaisedException());
    return pybind11::reinterpret_steal<pybind11::object>(made);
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
