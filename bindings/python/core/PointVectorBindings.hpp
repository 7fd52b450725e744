#pragma once

#include <pybind11/pybind11.h>

namespace vantrel {

/**
 * The list type VectorPoint2f (std::vector<vnt::Point2f>): built from any
 * iterable of Point2f, implicitly converted from a Python list, items read as
 * copies. Registered once per module: the first caller binds it, later callers
 * get the registered class. Units that take or return point lists call this
 * before defining such members.
 */
pybind11::object bindVectorPoint2f(pybind11::module_& m);

}  // namespace vantrel
