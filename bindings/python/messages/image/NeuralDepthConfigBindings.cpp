// NeuralDepthConfig and its two records.
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/NeuralDepthConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// Registers NeuralDepthConfig and its two nested records as bare classes, passes the chain on, and
// then fills all three in. The early half matters to the filters unit, which attaches filter names
// to PostProcessing while the chain runs; the late half relies on that unit and on DepthUnit being
// present on the module. Python sets values through methods on the message or through the two
// records it holds.
void NeuralDepthConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::NeuralDepthConfig;
    using Algorithm = NeuralDepthConfig::AlgorithmControl;
    using Post = NeuralDepthConfig::PostProcessing;

    // Declarations.
    auto config = declareMessage<NeuralDepthConfig, vnt::Buffer>(m, "NeuralDepthConfig", vnt::DatatypeEnum::Buffer, "NeuralDepthConfig message.");
    py::class_<Algorithm> algorithm(config, "AlgorithmControl", "");
    // This has to stay above passChainOn: the filters unit looks up
    // NeuralDepthConfig.PostProcessing and raises AttributeError if it is absent.
    py::class_<Post> post(config, "PostProcessing", "");

    passChainOn(m, callstack);

    // Definitions.
    algorithm.def(py::init<>());
    // The multiplier counts depth units per meter, so at 1000 a depth value of 2500 is 2.5 meters,
    // and at 100 a value of 250 is the same distance.
    defineFields(algorithm,
                 Field{"depthUnit", &Algorithm::depthUnit,
                       "Measurement unit for depth data. Depth data is integer value, multiple of depth\nunit."},
                 Field{"customDepthUnitMultiplier", &Algorithm::customDepthUnitMultiplier,
                       "Custom depth unit multiplier, if custom depth unit is enabled, relative to 1\n"
                       "meter. A multiplier of 1000 effectively means depth unit in millimeter."});
    // Gives the module's enumeration a second name rather than a second registration. The lookup
    // raises AttributeError if DepthUnit is missing, and since it comes after the chain, a later
    // unit may still have supplied it.
    algorithm.attr("DepthUnit") = m.attr("DepthUnit");

    config.def(py::init<>());
    defineFields(config, Field{"algorithmControl", &NeuralDepthConfig::algorithmControl,
                               "Controls the flow of stereo algorithm - left-right check, subpixel etc."});
    // reference_internal on the setters keeps a returned reference to the message from being
    // copied, so chained calls such as setEdgeThreshold(10).setConfidenceThreshold(20) work on one
    // object.
    config.def("__repr__", &NeuralDepthConfig::str)
        .def("setConfidenceThreshold", &NeuralDepthConfig::setConfidenceThreshold, py::arg("confidenceThreshold"),
             parameterDoc("Confidence threshold for disparity calculation",
                          {{"confThr", "Confidence threshold value 0..255"}}),
             py::return_value_policy::reference_internal)
        .def("getConfidenceThreshold", &NeuralDepthConfig::getConfidenceThreshold, "Get confidence threshold for disparity calculation")
        .def("setEdgeThreshold", &NeuralDepthConfig::setEdgeThreshold, py::arg("edgeThreshold"),
             parameterDoc("Set edge threshold for disparity calculation",
                          {{"edgeThr", "Edge threshold value 0..255"}}),
             py::return_value_policy::reference_internal)
        .def("getEdgeThreshold", &NeuralDepthConfig::getEdgeThreshold, "Get edge threshold for disparity calculation")
        .def("setDepthUnit", &NeuralDepthConfig::setDepthUnit, py::arg("depthUnit"), "Set depth unit of depth map.",
             py::return_value_policy::reference_internal)
        .def("getDepthUnit", &NeuralDepthConfig::getDepthUnit, "Get depth unit of depth map.")
        .def("setCustomDepthUnitMultiplier", &NeuralDepthConfig::setCustomDepthUnitMultiplier, py::arg("customDepthUnitMultiplier"),
             "Set custom depth unit multiplier relative to 1 meter.", py::return_value_policy::reference_internal)
        .def("getCustomDepthUnitMultiplier", &NeuralDepthConfig::getCustomDepthUnitMultiplier,
             "Get custom depth unit multiplier relative to 1 meter.");
    defineFields(config, Field{"postProcessing", &NeuralDepthConfig::postProcessing,
                               "Controls the postprocessing of disparity and/or depth map."});

    post.def(py::init<>());
    // The two limits are worded from opposite sides: with both at 100, a confidence of 101 is
    // valid, and an edge magnitude of 99 is invalid. In GPUStereoConfig the threshold applies to
    // matching cost instead, where values above it are dropped.
    defineFields(post,
                 Field{"confidenceThreshold", &Post::confidenceThreshold,
                       "Confidence threshold for disparity calculation, Confidences above this value\n"
                       "will be considered valid. Valid range is [0,255]."},
                 Field{"edgeThreshold", &Post::edgeThreshold,
                       "Edge threshold for disparity calculation, Pixels with edge magnitude below this\n"
                       "value will be considered invalid. Valid range is [0,255]."},
                 Field{"thresholdFilter", &Post::thresholdFilter, "Threshold filtering. Filters out distances outside of a given interval."},
                 Field{"temporalFilter", &Post::temporalFilter, "Temporal filtering with optional persistence."});
}

}  // namespace vantrel
