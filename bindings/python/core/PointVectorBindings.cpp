/*
 * Binds the point vector as a Python class on demand, with pybind11's type registry as the only
 * record of whether that has happened.
 */
#include "core/PointVectorBindings.hpp"

#include "core/OpaqueTypes.hpp"
#include "core/PybindInternals.hpp"
#include "core/SharedItemListBinding.hpp"

namespace vantrel {

namespace py = pybind11;

py::object bindVectorPoint2f(py::module_& m) {
    using Points = std::vector<vnt::Point2f>;
    if(auto* registered = pybind_internals::typeInfo(typeid(Points))) {
        // The registry keeps its own pointer to the class, so take a new reference for the
        // returned object to drop.
        return py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(registered->type));
    }
    return bindValueList<vnt::Point2f>(m, "VectorPoint2f");
}

}  // namespace vantrel
