// The UVC node unit: UVCProperties and the device node UVC.
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/UVC.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares the record and the node, passes the chain on, then exposes three GPIO tables on the
// record and a matching setter for each on the node: at init, when streaming starts and when it
// stops.
void UVCBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::UVCProperties;
    using vnt::node::UVC;

    // Declarations.
    auto properties = declareProperties<UVCProperties>(m, "UVCProperties", "Properties for UVC node");
    NodeUnit<UVC> unit(m, "UVC", NodeKind::Device, "UVC (USB Video Class) node");
    unit.adoptProperties(properties);

    // Splits declaration from definition: the record is already adopted by the node's unit, while
    // its fields are still to be added.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"gpioInit", &UVCProperties::gpioInit},
                 Field{"gpioStreamOn", &UVCProperties::gpioStreamOn},
                 Field{"gpioStreamOff", &UVCProperties::gpioStreamOff});
    // Python containers given to the GPIO setters go through the pybind11 stl conversions, which
    // copy the elements. Changing the container afterwards has no effect on the node; the setter
    // has to be called again.
    unit.endpoint("input", &UVC::input, "Input for image frames to be streamed over UVC Default queue is blocking with\nsize 8")
        .def("setGpiosOnInit", &UVC::setGpiosOnInit, py::arg("list"), "Set GPIO list <gpio_number, value> for GPIOs to set (on/off) at init")
        .def("setGpiosOnStreamOn", &UVC::setGpiosOnStreamOn, py::arg("list"), "Set GPIO list <gpio_number, value> for GPIOs to set when streaming is enabled")
        .def("setGpiosOnStreamOff", &UVC::setGpiosOnStreamOff, py::arg("list"), "Set GPIO list <gpio_number, value> for GPIOs to set when streaming is disabled");
    unit.finish();
}

}  // namespace vantrel
