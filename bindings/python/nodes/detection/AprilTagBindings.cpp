// The AprilTag node unit: its properties record and the host-capable node.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/detection/AprilTag.hpp"

namespace py = pybind11;

namespace vantrel {

// Exposes the AprilTag node and its properties record to Python through pybind11. The function
// works in two phases: it creates both Python classes, hands the module and callstack to
// passChainOn, then fills the classes with fields, endpoints and methods. pybind11 writes a
// function's signature text at the moment it is defined, and only types registered by then appear
// under their Python names. New classes therefore belong above the passChainOn call and new
// members below it.
void AprilTagBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AprilTagProperties;
    using vnt::node::AprilTag;

    // Declarations.
    auto properties = declareProperties<AprilTagProperties>(m, "AprilTagProperties", "Specify properties for AprilTag");
    NodeUnit<AprilTag> unit(m, "AprilTag", NodeKind::HostCapable, "AprilTag node.");
    // The record is handed over while it has no fields yet; defineFields adds them later through
    // the same class handle.
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"initialConfig", &AprilTagProperties::initialConfig},
                 Field{"inputConfigSync", &AprilTagProperties::inputConfigSync, "Whether to wait for config at 'inputConfig' IO"},
                 Field{"numThreads", &AprilTagProperties::numThreads, "How many threads to use for AprilTag detection"});
    // The string is the name Python callers use and the pointer to member is the C++ side, so the
    // two can be changed independently, but changing the string breaks scripts.
    unit.endpoint("inputConfig", &AprilTag::inputConfig,
                  "Input AprilTagConfig message with ability to modify parameters in runtime.\n"
                  "Default queue is non-blocking with size 4.")
        .endpoint("inputImage", &AprilTag::inputImage,
                  "Input message with frame data on which tracking is performed. Default queue is\nnon-blocking with size 4.")
        .endpoint("outConfig", &AprilTag::outConfig, "Outputs AprilTagConfig message that contains current configuration.")
        .endpoint("out", &AprilTag::out, "Outputs AprilTags message that carries spatial location results.")
        .endpoint("passthroughInputImage", &AprilTag::passthroughInputImage,
                  "Passthrough message on which the calculation was performed. Suitable for when\n"
                  "input queue is set to non-blocking behavior.");
    // The lambda declares no return type, so it returns a copy of the member itself, which for a
    // smart pointer is one more handle to the same object. With no setter, assigning to
    // initialConfig from Python raises AttributeError.
    unit.cls().def_property_readonly(
        "initialConfig", [](AprilTag& node) { return node.initialConfig; },
        "Initial config to use when calculating spatial location data.");
    // The names in py::arg make wait and numThreads usable as keywords. setRunOnHost names no
    // argument, so pybind11 accepts its value by position only.
    unit.def("setWaitForConfigInput", &AprilTag::setWaitForConfigInput, py::arg("wait"),
             parameterDoc("Specify whether or not wait until configuration message arrives to inputConfig\n"
                          "Input.",
                          {{"wait", "True to wait for configuration message, false otherwise."}}))
        .def("getWaitForConfigInput", &AprilTag::getWaitForConfigInput,
             "Get whether or not wait until configuration message arrives to inputConfig\nInput.")
        .runOnHost("Check if the node is set to run on host")
        .def("setRunOnHost", &AprilTag::setRunOnHost,
             "Specify whether to run on host or device By default, the node will run on\ndevice.")
        .def("setNumThreads", &AprilTag::setNumThreads, py::arg("numThreads"),
             parameterDoc("Set number of threads to use for AprilTag detection.",
                          {{"numThreads", "Number of threads to use."}}))
        .def("getNumThreads", &AprilTag::getNumThreads,
             "Get number of threads to use for AprilTag detection.\n\nReturns:\n    Number of threads to use.");
    unit.finish();
}

}  // namespace vantrel
