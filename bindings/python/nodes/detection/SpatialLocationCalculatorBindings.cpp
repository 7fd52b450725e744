// The SpatialLocationCalculator node unit: its properties record and the
// host-capable node with its shared initial configuration.
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/detection/SpatialLocationCalculator.hpp"

namespace py = pybind11;

namespace vantrel {

namespace spatiallocationcalculator_unit {

// Shown in Python as the docstring of the node class. Adjacent literals are joined by the
// compiler, so each line break in the help text has to be written as an explicit \n.
constexpr const char* NODE_DOC =
    "SpatialLocationCalculator node. Calculates the spatial locations of detected\n"
    "objects from the input depth map. Segmentation masks of the detections can\n"
    "refine the calculation to the object's own pixels; with keypoints, the location\n"
    "is also calculated around each keypoint.";

}  // namespace spatiallocationcalculator_unit

// Works in two phases around passChainOn: first the properties record and the node class are
// declared, then fields, endpoints and the configuration accessor are attached to those same
// objects. Nothing is returned; the result is the set of classes registered on m.
void SpatialLocationCalculatorBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace spatiallocationcalculator_unit;
    using vnt::SpatialLocationCalculatorConfig;
    using vnt::SpatialLocationCalculatorProperties;
    using vnt::node::SpatialLocationCalculator;

    // Declarations.
    auto properties = declareProperties<SpatialLocationCalculatorProperties>(m, "SpatialLocationCalculatorProperties",
                                                                             "Specify properties for SpatialLocationCalculator");
    NodeUnit<SpatialLocationCalculator> unit(m, "SpatialLocationCalculator", NodeKind::HostCapable, NODE_DOC);
    // The record was declared as a class of its own just above and is tied to the node's unit
    // here, before the chain goes on.
    unit.adoptProperties(properties);

    // Class declarations stay above this call and member definitions below it. pybind11 writes a
    // signature's text at the moment a method is registered, and a type not registered by then
    // appears in it under its C++ name.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"roiConfig", &SpatialLocationCalculatorProperties::roiConfig});
    // The string is the name Python scripts use, while the member pointer is checked by the
    // compiler. Renaming the C++ member therefore breaks the build here, but changing the string
    // breaks scripts without any build error.
    unit.endpoint("inputConfig", &SpatialLocationCalculator::inputConfig,
                  "Input SpatialLocationCalculatorConfig message with ability to modify parameters\n"
                  "in runtime. Default queue is non-blocking with size 4.")
        .endpoint("inputDetections", &SpatialLocationCalculator::inputDetections)
        .endpoint("inputDepth", &SpatialLocationCalculator::inputDepth,
                  "Input message with depth data used to retrieve spatial information about\n"
                  "detected object. Default queue is non-blocking with size 4.")
        .endpoint("out", &SpatialLocationCalculator::out,
                  "Outputs SpatialLocationCalculatorData message that carries spatial location\n"
                  "results of each additional ROI of the configuration.")
        .endpoint("outputDetections", &SpatialLocationCalculator::outputDetections,
                  "Outputs SpatialImgDetections message that carries the spatial locations along\nwith the input detections.")
        .endpoint("passthroughDepth", &SpatialLocationCalculator::passthroughDepth,
                  "Passthrough message on which the calculation was performed. Suitable for when\n"
                  "input queue is set to non-blocking behavior.");
    // No setter is registered, so assigning to initialConfig from Python raises AttributeError.
    // The lambda has no reference in its return type, so it hands over a copy of the member
    // itself.
    unit.cls().def_property_readonly(
        "initialConfig", [](SpatialLocationCalculator& node) { return node.initialConfig; },
        "Initial config to use when calculating spatial location data.");
    unit.setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .runOnHost("Check if the node is set to run on host");
    // Closes the unit. New endpoint or method registrations belong above this call, since nothing
    // is registered on a unit after it in these bindings.
    unit.finish();
}

}  // namespace vantrel
