/*
 * Swaps the generic attribute slots of registered types for wrappers that make the same generic
 * call inside a critical section on the object; with the interpreter lock it compiles to an empty
 * function.
 */
#include "core/AttributeGuard.hpp"
#include "core/PybindInternals.hpp"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace vantrel {

#ifdef Py_GIL_DISABLED

namespace attributeguard_unit {

PyObject* guardedGetAttr(PyObject* self, PyObject* name) {
    PyObject* result = nullptr;
    // The macros open and close a brace scope, so the result is declared before it and returned
    // after it: a return inside would leave the object locked.
    Py_BEGIN_CRITICAL_SECTION(self);
    result = PyObject_GenericGetAttr(self, name);
    Py_END_CRITICAL_SECTION();
    return result;
}

int guardedSetAttr(PyObject* self, PyObject* name, PyObject* value) {
    int result = -1;
    Py_BEGIN_CRITICAL_SECTION(self);
    result = PyObject_GenericSetAttr(self, name, value);
    Py_END_CRITICAL_SECTION();
    return result;
}

}  // namespace attributeguard_unit

void guardAttributeAccess() {
    using namespace attributeguard_unit;
    pybind_internals::forEachRegisteredType([](PyTypeObject* type) {
        // Only the generic slots are replaced: a class with its own stays as it is.
        bool changed = false;
        if(type->tp_getattro == PyObject_GenericGetAttr) {
            type->tp_getattro = guardedGetAttr;
            changed = true;
        }
        if(type->tp_setattro == PyObject_GenericSetAttr) {
            type->tp_setattro = guardedSetAttr;
            changed = true;
        }
        // Writing slots directly bypasses type assignment, so cached lookups must be invalidated
        // here.
        if(changed) PyType_Modified(type);
    });
}

#else

void guardAttributeAccess() {}

#endif

}  // namespace vantrel
