// The module's one exception translator. Every native exception that leaves a
// bound function becomes a Python exception here: of the type the module
// declares for it (QueueException, XLinkError, ...) or the standard one for a
// std:: exception, with its text decoded from UTF-8 with replacement. Texts
// quote file names and file contents, which need not be UTF-8; a strict decode
// would replace the error with a UnicodeDecodeError and lose it. The notes a
// core exception carries (vnt::ErrorNotes) become the Python exception's
// notes (BaseException.add_note): hints beside the text, never in it.
#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include <pybind11/pybind11.h>

namespace vantrel {

/// `text` as a new reference to a Python str, bytes that are not UTF-8 shown
/// as U+FFFD; nullptr with the decoding's own error (memory) raised. Inline:
/// the NumPy converter, linked into the test hooks too, raises through it.
inline PyObject* newErrorText(std::string_view text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

/// `text` as a Python str, bytes that are not UTF-8 shown as U+FFFD. Lock held.
pybind11::str decodeErrorText(std::string_view text);

/// Raises (sets as the current error) `type` with `text`. Lock held.
inline void setPythonError(pybind11::handle type, std::string_view text) {
    PyObject* decoded = newErrorText(text);
    if(decoded == nullptr) return;  // the decoding's own error (memory) stays raised
    PyErr_SetObject(type.ptr(), decoded);
    Py_DECREF(decoded);
}

/**
 * A new exception object of the type the module raises for `error`, not
 * raised (a node failure's cause). A Python exception carried by the error is
 * returned as it is. Lock held; safe inside a translator, as it does not go
 * through pybind11's translator list.
 */
pybind11::object pythonExceptionOf(const std::exception_ptr& error);

/// Declares the Python exception type `name` (a subclass of `base`) in
/// `scope`, raised for a native T and whatever derives from it. Returns the type.
template <class T>
pybind11::object declareException(pybind11::handle scope, const char* name, pybind11::handle base);

/// Translation of exceptions that carry more than a type and a text: returns
/// true when it raised the Python error for `error`, false to leave it to the rest.
using SpecialTranslation = std::function<bool(const std::exception_ptr& error)>;
void addSpecialTranslation(SpecialTranslation translation);

/// Installs the translator for the module's own functions (once, when the module is executed), and offers it to the
/// modules built with it (the test hooks) through pybind11's shared data, which they share with it.
void installExceptionTranslator();

/// What the module offers under `exceptionTranslatorKey`.
struct OfferedExceptionTranslator {
    void (*translate)(std::exception_ptr error);
};
inline constexpr const char* exceptionTranslatorKey = "vantrel.exceptionTranslator";

/// Translates the exceptions of the calling module's own functions as the module does its own (the test hooks raise
/// the same core exceptions). The module must have been imported first. Lock held.
inline void useModuleExceptionTranslator() {
    const auto* offered = static_cast<const OfferedExceptionTranslator*>(pybind11::get_shared_data(exceptionTranslatorKey));
    if(offered == nullptr) throw pybind11::import_error("vantrel must be imported first: it translates these exceptions");
    pybind11::ExceptionTranslator translate = offered->translate;
    pybind11::register_local_exception_translator(std::move(translate));
}

namespace detail {
using ExceptionMatcher = bool (*)(const std::exception_ptr&);
void addExceptionType(ExceptionMatcher matches, pybind11::object type);

template <class T>
bool isException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch(const T&) {
        return true;
    } catch(...) {
        return false;
    }
}
}  // namespace detail

template <class T>
pybind11::object declareException(pybind11::handle scope, const char* name, pybind11::handle base) {
    pybind11::object type = pybind11::exception<T>(scope, name, base);
    detail::addExceptionType(&detail::isException<T>, type);
    return type;
}

}  // namespace vantrel
