// The Rectification node unit: RectificationProperties and the host-capable node.
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/depth/Rectification.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers RectificationProperties and the Rectification node, declaring both classes before
// passChainOn and filling them in after it. The properties class has to exist before
// adoptProperties can tie it to the node's unit.
void RectificationBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::RectificationProperties;
    using vnt::node::Rectification;

    // Declarations.
    auto properties = declareProperties<RectificationProperties>(m, "RectificationProperties", "");
    NodeUnit<Rectification> unit(m, "Rectification", NodeKind::HostCapable, "");
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>());
    defineFields(properties, Field{"enableRectification", &RectificationProperties::enableRectification},
                 Field{"outputWidth", &RectificationProperties::outputWidth}, Field{"outputHeight", &RectificationProperties::outputHeight});
    // The methods return the node with reference_internal, so Python calls can be chained on the
    // same object. setOutputSize has one C++ form, taking width and height; the lambda adds a
    // Python form that takes a pair and unpacks it, so setOutputSize((640, 400)) ends up as
    // setOutputSize(640, 400). The pair holds unsigned values, so a negative size fails argument
    // conversion with a TypeError before the node is touched.
    unit.endpoint("passthrough1", &Rectification::passthrough1, "Passthrough for input messages (so the node can be placed between other nodes)")
        .endpoint("passthrough2", &Rectification::passthrough2)
        .endpoint("output1", &Rectification::output1, "Send outputs")
        .endpoint("output2", &Rectification::output2)
        .endpoint("input1", &Rectification::input1, "Input images to be rectified")
        .endpoint("input2", &Rectification::input2)
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .def("enableRectification", &Rectification::enableRectification, py::arg("enable"),
             "Enable or disable rectification (useful for minimal changes during debugging)", py::return_value_policy::reference_internal)
        .def("setOutputSize", &Rectification::setOutputSize, py::arg("width"), py::arg("height"), "Set output size",
             py::return_value_policy::reference_internal)
        .def(
            "setOutputSize",
            [](Rectification& node, std::pair<std::uint32_t, std::uint32_t> size) -> Rectification& { return node.setOutputSize(size.first, size.second); },
            py::arg("size"), "Set output size", py::return_value_policy::reference_internal);
    unit.finish();
}

}  // namespace vantrel
