// The EdgeDetector node unit: EdgeDetectorProperties and the device-only node EdgeDetector.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/EdgeDetector.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers EdgeDetectorProperties and the device-only EdgeDetector node. The two classes are
// declared and joined through adoptProperties before the chain is passed on, and their members are
// added afterwards. Configuration has three routes: the initialConfig message, the raw property
// fields with their matching setters, and config messages arriving on an input while the node
// runs.
void EdgeDetectorBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::EdgeDetectorProperties;
    using vnt::node::EdgeDetector;

    // Declarations.
    auto properties = declareProperties<EdgeDetectorProperties>(m, "EdgeDetectorProperties", "Specify properties for EdgeDetector");
    NodeUnit<EdgeDetector> unit(m, "EdgeDetector", NodeKind::Device, "EdgeDetector node. Performs edge detection using 3x3 Sobel filter");
    unit.adoptProperties(properties);

    // Both classes exist at this point, so whatever the chain defines can name them in its
    // signatures; the definitions below can in turn name types that the chain has declared.
    passChainOn(m, callstack);

    // Definitions.
    defMessageField(properties, "initialConfig", &EdgeDetectorProperties::initialConfig, "Initial edge detector config");
    // The frame size is a byte count, not a pixel count: the 300x300 BGR example comes to 300 *
    // 300 * 3 = 270000 bytes.
    defineFields(properties,
                 Field{"outputFrameSize", &EdgeDetectorProperties::outputFrameSize,
                       "Maximum output frame size in bytes (eg: 300x300 BGR image -> 300*300*3 bytes)"},
                 Field{"numFramesPool", &EdgeDetectorProperties::numFramesPool, "Num frames in output pool"});
    unit.endpoint("passthroughInputImage", &EdgeDetector::passthroughInputImage, "Passthrough message on which the calculation was performed.");
    // A getter without a setter: the config object can be read through the node, but assigning to
    // node.initialConfig raises AttributeError.
    unit.cls().def_property_readonly(
        "initialConfig", [](EdgeDetector& node) { return node.initialConfig; }, "Initial config to use for edge detection.");
    // The two setters at the end of this chain carry no py::arg, so pybind11 takes their value by
    // position: setNumFramesPool(4) works, setNumFramesPool(numFramesPool=4) does not.
    unit.endpoint("inputConfig", &EdgeDetector::inputConfig,
                  "Input EdgeDetectorConfig message with ability to modify parameters in runtime.\nDefault queue is non-blocking with size 4.")
        .endpoint("inputImage", &EdgeDetector::inputImage,
                  "Input image on which edge detection is performed. Default queue is non-blocking\nwith size 4.")
        .endpoint("outputImage", &EdgeDetector::outputImage, "Outputs image frame with detected edges")
        .def("setNumFramesPool", &EdgeDetector::setNumFramesPool,
             parameterDoc("Specify number of frames in pool.",
                          {{"numFramesPool", "How many frames should the pool have"}}))
        .def("setMaxOutputFrameSize", &EdgeDetector::setMaxOutputFrameSize,
             parameterDoc("Specify maximum size of output image.",
                          {{"maxFrameSize", "Maximum frame size in bytes"}}));
    unit.finish();
}

}  // namespace vantrel
