#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/XFeatStereoParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void XFeatStereoParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::XFeatStereoParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<XFeatStereoParserConfig, vnt::Buffer>(beta, "XFeatStereoParserConfig", vnt::DatatypeEnum::XFeatStereoParserConfig, "Runtime configuration for XFeatStereoParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &XFeatStereoParserConfig::str);
    defineFields(config,
                 Field{"maxKeypoints", &XFeatStereoParserConfig::maxKeypoints, nullptr});
    config
        .def("setMaxKeypoints", &XFeatStereoParserConfig::setMaxKeypoints, py::arg("maxKeypoints"),
             "Set the maximum number of keypoints to retain from each frame in the stereo\npair.\n\nParameter ``maxKeypoints``:\n    Maximum keypoint count, which must be positive")
        .def("getMaxKeypoints", &XFeatStereoParserConfig::getMaxKeypoints,
             "Get the maximum number of keypoints to retain from each frame in the stereo\npair.\n\nReturns:\n    Maximum keypoint count applied to each frame")
        .def("validate", &XFeatStereoParserConfig::validate,
             "Check whether all configuration values are valid.\n\nReturns:\n    True when the maximum keypoint count is positive");
}

}  // namespace vantrel
