#pragma once

// Native containers that cross to Python as bound classes rather than as
// converted lists. Every binding unit sees these declarations (through
// RegistrationUnits.hpp) before it converts such a container: a unit that
// converted one as a list while another bound it as a class would give the
// same template two meanings in one module.

#include <cstdint>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

/// Byte vectors are the module's VectorUInt8 class.
PYBIND11_MAKE_OPAQUE(std::vector<std::uint8_t>)
