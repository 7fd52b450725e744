// Containers bound as Python list types (VectorUInt8, VectorPoint2f) rather
// than converted to and from Python lists. The declaration must be seen by
// every translation unit of the module that converts one of them, so the
// precompiled header includes this file.
#pragma once

#include <cstdint>
#include <vector>

#include <pybind11/pybind11.h>

#include "vantrel/core/common/Point2f.hpp"

PYBIND11_MAKE_OPAQUE(std::vector<std::uint8_t>)
PYBIND11_MAKE_OPAQUE(std::vector<vnt::Point2f>)
