// The FeatureTracker node unit: FeatureTrackerProperties and the device-only node FeatureTracker.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/FeatureTracker.hpp"

namespace py = pybind11;

namespace vantrel::featuretracker_unit {

// Registers FeatureTrackerProperties and the device-only FeatureTracker node, with the longer
// docstrings kept apart from the binding code. bind declares both classes, passes the chain on,
// then defines the property fields, the endpoints and the methods. The shave and memory slice
// counts appear twice, as two separate fields on the properties and as one combined setter on the
// node, so their documented limits are stated in both places and have to be changed together.
constexpr const char* NODE_DOC =
    "FeatureTracker node. Performs feature tracking and reidentification using motion\nestimation between 2 consecutive frames.";
constexpr const char* NUM_SHAVES_DOC =
    "Number of shaves reserved for feature tracking. Optical flow can use 1 or 2\nshaves, while for corner detection only 1 is enough. "
    "Hardware motion estimation\ndoesn't require shaves. Maximum 2, minimum 1.";
constexpr const char* NUM_MEMORY_SLICES_DOC =
    "Number of memory slices reserved for feature tracking. Optical flow can use 1 or\n2 memory slices, while for corner detection only 1 "
    "is enough. Maximum number of\nfeatures depends on the number of allocated memory slices. Hardware motion\nestimation doesn't require "
    "memory slices. Maximum 2, minimum 1.";
// Unlike the constexpr literals above, this text comes out of parameterDoc at run time, during
// static initialization, and so can only be const.
const char* const SET_HARDWARE_RESOURCES_DOC =
    parameterDoc(
        "Specify allocated hardware resources for feature tracking. 2 shaves/memory\n"
        "slices are required for optical flow, 1 for corner detection only.",
        {{"numShaves", "Number of shaves. Maximum 2."},
         {"numMemorySlices", "Number of memory slices. Maximum 2."}});

}  // namespace vantrel::featuretracker_unit

namespace vantrel {

// The using-directive makes the docstring constants visible inside this function alone, which
// keeps short names such as NODE_DOC out of the enclosing namespace, where other units have
// constants of the same name.
void FeatureTrackerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::FeatureTrackerProperties;
    using vnt::node::FeatureTracker;
    using namespace featuretracker_unit;

    // Declarations.
    auto properties = declareProperties<FeatureTrackerProperties>(m, "FeatureTrackerProperties", "Specify properties for FeatureTracker");
    NodeUnit<FeatureTracker> unit(m, "FeatureTracker", NodeKind::Device, NODE_DOC);
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defMessageField(properties, "initialConfig", &FeatureTrackerProperties::initialConfig, "Initial feature tracker config");
    // Each field is written on its own and no range check happens here: the documented limits of 1
    // to 2 are text for the Python user, not something this binding enforces.
    defineFields(properties,
                 Field{"numShaves", &FeatureTrackerProperties::numShaves, NUM_SHAVES_DOC},
                 Field{"numMemorySlices", &FeatureTrackerProperties::numMemorySlices, NUM_MEMORY_SLICES_DOC});
    unit.endpoint("inputConfig", &FeatureTracker::inputConfig,
                  "Input FeatureTrackerConfig message with ability to modify parameters in runtime.\nDefault queue is non-blocking with size 4.")
        .endpoint("inputImage", &FeatureTracker::inputImage,
                  "Input message with frame data on which feature tracking is performed. Default\nqueue is non-blocking with size 4.")
        .endpoint("outputFeatures", &FeatureTracker::outputFeatures, "Outputs TrackedFeatures message that carries tracked features results.")
        .endpoint("passthroughInputImage", &FeatureTracker::passthroughInputImage,
                  "Passthrough message on which the calculation was performed. Suitable for when\ninput queue is set to non-blocking behavior.");
    // The getter returns the member by value. When the member is a shared pointer, that copy still
    // refers to the node's own config, so edits made through it reach the node.
    unit.cls().def_property_readonly(
        "initialConfig", [](FeatureTracker& node) { return node.initialConfig; }, "Initial config to use for feature tracking.");
    // Both counts are set in one call and neither has a default, so a caller must give the two
    // together: setHardwareResources(2, 2) for optical flow, setHardwareResources(1, 1) when
    // corner detection is enough.
    unit.def("setHardwareResources", &FeatureTracker::setHardwareResources, py::arg("numShaves"), py::arg("numMemorySlices"),
             SET_HARDWARE_RESOURCES_DOC);
    unit.finish();
}

}  // namespace vantrel
