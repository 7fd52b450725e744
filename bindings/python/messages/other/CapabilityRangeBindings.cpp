/*
 * Exposes four instantiations of one range template to Python under separate names, since Python
 * has no templates, and then passes the registration chain on.
 */
#include <tuple>
#include <utility>
#include <vector>

#include <pybind11/stl.h>

#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/other/Capability.hpp"

namespace vantrel {

namespace py = pybind11;

namespace capabilityrange_unit {

// minMax takes two bounds or one pair of them: for an integer range, minMax(1, 5) and minMax((1,
// 5)) set the same limits.
template <class T>
void defineRange(py::module_& m, const char* name) {
    using Range = vnt::CapabilityRange<T>;
    // Ranges have no constructor: Python reaches them only as fields of a capability.
    py::class_<Range>(m, name)
        .def("fixed", &Range::fixed)
        .def("minMax", py::overload_cast<const std::pair<T, T>&>(&Range::minMax))
        .def("minMax", [](Range& self, const std::tuple<T, T>& range) { self.minMax(std::get<0>(range), std::get<1>(range)); })
        .def("minMax", py::overload_cast<const T&, const T&>(&Range::minMax))
        .def("discrete", &Range::discrete);
}

}  // namespace capabilityrange_unit

void CapabilityRangeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace capabilityrange_unit;
    using Size = std::pair<std::uint32_t, std::uint32_t>;
    // Complete before the chain goes on.
    defineRange<std::uint32_t>(m, "CapabilityRangeUint");
    // With a pair as element type, each bound is itself a pair, as in minMax((640, 480), (1920,
    // 1080)).
    defineRange<Size>(m, "CapabilityRangeUintPair");
    defineRange<float>(m, "CapabilityRangeFloat");
    defineRange<std::pair<float, float>>(m, "CapabilityRangeFloatPair");

    passChainOn(m, callstack);
}

}  // namespace vantrel
