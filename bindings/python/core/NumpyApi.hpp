#pragma once

// NumPy's C interface. One table for the whole module, defined by the
// converter unit (external/, which sets VANTREL_DEFINE_NUMPY_API) and filled at
// start-up; every other unit refers to it.
#include <Python.h>

#define PY_ARRAY_UNIQUE_SYMBOL VANTREL_ARRAY_API
#ifndef VANTREL_DEFINE_NUMPY_API
#define NO_IMPORT_ARRAY
#endif
#include <numpy/arrayobject.h>

/// Imports NumPy's C interface into the module-wide table (defined beside the
/// table, by the converter unit). Returns -1 with a Python error pending on
/// failure (NumPy's own messages).
int importNumpyCApi();
