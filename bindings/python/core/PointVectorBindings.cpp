#include "core/PointVectorBindings.hpp"

#include <pybind11/stl_bind.h>

#include "core/OpaqueTypes.hpp"

namespace vantrel {

namespace py = pybind11;

py::object bindVectorPoint2f(py::module_& m) {
    using Points = std::vector<vnt::Point2f>;
    if(auto* registered = py::detail::get_type_info(typeid(Points))) {
        return py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(registered->type));
    }
    auto cls = py::bind_vector<Points>(m, "VectorPoint2f");
    py::implicitly_convertible<py::iterable, Points>();
    return std::move(cls);
}

}  // namespace vantrel
