#include "core/ExceptionTranslation.hpp"

#include <deque>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ModuleStatics.hpp"
#include "vantrel/core/ErrorNotes.hpp"

namespace py = pybind11;

namespace vantrel {

namespace exceptiontranslation_unit {

struct DeclaredType {
    detail::ExceptionMatcher matches;
    InterpreterBoundReference type;
};

// Filled while the module executes (lock held), read by the translator
// afterwards; released at exit only while the interpreter lives. Held through
// pointers that are never freed: static destruction order must not matter.
std::deque<DeclaredType>& declaredTypes() {
    static auto* types = new std::deque<DeclaredType>();
    return *types;
}

std::vector<SpecialTranslation>& specialTranslations() {
    static auto* translations = new std::vector<SpecialTranslation>();
    return *translations;
}

// The Python type for a native exception and its text: a declared type (the
// most derived first: they are declared base first), else the type of
// pybind11's own exceptions, else the standard mapping of std:: exceptions,
// else RuntimeError. Empty for a pybind11 exception of a type not listed.
py::handle pythonTypeOf(const std::exception_ptr& error, std::string& text) {
    const auto& declared = declaredTypes();
    for(auto entry = declared.rbegin(); entry != declared.rend(); ++entry) {
        if(entry->matches(error)) {
            try {
                std::rethrow_exception(error);
            } catch(const std::exception& e) {
                text = e.what();
            } catch(...) {
            }
            return entry->type.get();
        }
    }
    try {
        std::rethrow_exception(error);
    } catch(const py::stop_iteration& e) {
        text = e.what();
        return PyExc_StopIteration;
    } catch(const py::index_error& e) {
        text = e.what();
        return PyExc_IndexError;
    } catch(const py::key_error& e) {
        text = e.what();
        return PyExc_KeyError;
    } catch(const py::value_error& e) {
        text = e.what();
        return PyExc_ValueError;
    } catch(const py::type_error& e) {
        text = e.what();
        return PyExc_TypeError;
    } catch(const py::buffer_error& e) {
        text = e.what();
        return PyExc_BufferError;
    } catch(const py::import_error& e) {
        text = e.what();
        return PyExc_ImportError;
    } catch(const py::attribute_error& e) {
        text = e.what();
        return PyExc_AttributeError;
    } catch(const py::builtin_exception& e) {
        text = e.what();
        return {};  // another of pybind11's own (a cast error): it raises itself
    } catch(const std::bad_alloc& e) {
        text = e.what();
        return PyExc_MemoryError;
    } catch(const std::out_of_range& e) {
        text = e.what();
        return PyExc_IndexError;
    } catch(const std::overflow_error& e) {
        text = e.what();
        return PyExc_OverflowError;
    } catch(const std::invalid_argument& e) {
        text = e.what();
        return PyExc_ValueError;
    } catch(const std::domain_error& e) {
        text = e.what();
        return PyExc_ValueError;
    } catch(const std::length_error& e) {
        text = e.what();
        return PyExc_ValueError;
    } catch(const std::range_error& e) {
        text = e.what();
        return PyExc_ValueError;
    } catch(const std::exception& e) {
        text = e.what();
        return PyExc_RuntimeError;
    } catch(...) {
        text = "unknown exception";
        return PyExc_RuntimeError;
    }
}

// The notes a core exception carries (vnt::ErrorNotes), copied out; empty for any other exception.
std::vector<std::string> notesOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch(const vnt::ErrorNotes& e) {
        return e.getNotes();
    } catch(...) {
    }
    return {};
}

// Adds each note to the Python exception (BaseException.add_note), so the
// text stays the core's and the hints show beside it. A note that cannot be
// added (no memory) is left out rather than replace the error. Lock held.
void addNotes(PyObject* exception, const std::vector<std::string>& notes) {
    for(const auto& note : notes) {
        PyObject* text = newErrorText(note);
        PyObject* done = text != nullptr ? PyObject_CallMethod(exception, "add_note", "O", text) : nullptr;
        Py_XDECREF(text);
        if(done == nullptr) {
            PyErr_Clear();
            return;
        }
        Py_DECREF(done);
    }
}

// Adds the error's notes to the Python exception raised now for it.
void addNotesToRaised(const std::exception_ptr& error) {
    const auto notes = notesOf(error);
    if(notes.empty() || !PyErr_Occurred()) return;
    PyObject* raised = PyErr_GetRaisedException();
    addNotes(raised, notes);
    PyErr_SetRaisedException(raised);  // steals it
}

}  // namespace exceptiontranslation_unit

py::str decodeErrorText(std::string_view text) {
    PyObject* decoded = newErrorText(text);
    if(decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

py::object pythonExceptionOf(const std::exception_ptr& error) {
    using namespace exceptiontranslation_unit;
    try {
        std::rethrow_exception(error);
    } catch(py::error_already_set& e) {
        return e.value();
    } catch(...) {
    }
    std::string text;
    py::handle type = pythonTypeOf(error, text);
    if(!type) type = PyExc_RuntimeError;
    PyObject* made = nullptr;
    if(PyObject* decoded = newErrorText(text)) {
        made = PyObject_CallOneArg(type.ptr(), decoded);
        Py_DECREF(decoded);
    }
    if(made == nullptr) return py::reinterpret_steal<py::object>(PyErr_GetRaisedException());
    addNotes(made, notesOf(error));
    return py::reinterpret_steal<py::object>(made);
}

void addSpecialTranslation(SpecialTranslation translation) {
    exceptiontranslation_unit::specialTranslations().push_back(std::move(translation));
}

namespace detail {
void addExceptionType(ExceptionMatcher matches, py::object type) {
    auto& entry = exceptiontranslation_unit::declaredTypes().emplace_back();
    entry.matches = matches;
    entry.type.reset(std::move(type));
}
}  // namespace detail

namespace exceptiontranslation_unit {

void translate(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch(const py::error_already_set&) {
        throw;  // already a Python exception: pybind11 restores it
    } catch(...) {
    }
    for(const auto& translation : specialTranslations()) {
        if(translation(error)) {
            addNotesToRaised(error);
            return;
        }
    }
    std::string text;
    const py::handle type = pythonTypeOf(error, text);
    if(!type) std::rethrow_exception(error);
    setPythonError(type, text);
    addNotesToRaised(error);
}

// Read by the modules it is offered to; never changed.
OfferedExceptionTranslator offeredTranslator{&translate};

}  // namespace exceptiontranslation_unit

void installExceptionTranslator() {
    using namespace exceptiontranslation_unit;
    // Module-local: it maps every exception, so process-wide it would take those of every pybind11 module imported
    // later (pybind11 tries the latest process-wide translator first) and turn them into ours.
    py::register_local_exception_translator(&translate);
    py::set_shared_data(exceptionTranslatorKey, &offeredTranslator);
}

}  // namespace vantrel
