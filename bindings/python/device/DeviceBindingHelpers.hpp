// Helpers shared by the device binding units.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/InterpreterLock.hpp"

namespace vantrel {

/// A new bytes object with a copy of `data`.
inline pybind11::bytes bytesFrom(const std::vector<std::uint8_t>& data) {
    PyObject* bytes = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(data.data()), static_cast<Py_ssize_t>(data.size()));
    if(bytes == nullptr) {
        PyErr_Clear();
        throw std::runtime_error("Could not allocate bytes object!");
    }
    return pybind11::reinterpret_steal<pybind11::bytes>(bytes);
}

/// Reads a text with the "replace" error handler: invalid UTF-8 becomes U+FFFD.
inline pybind11::str decodeLeniently(const std::string& text) {
    PyObject* bytes = PyBytes_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    if(bytes == nullptr) {
        PyErr_Clear();
        throw std::runtime_error("Could not allocate bytes object!");
    }
    return pybind11::reinterpret_steal<pybind11::bytes>(bytes).attr("decode")("utf-8", "replace");
}

}  // namespace vantrel
