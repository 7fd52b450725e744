// Members of StereoDepthConfig itself.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/image/stereodepthconfigunit/StereoDepthConfigUnitTypes.hpp"

namespace vantrel {

// Completes the message type after its parts have been declared. pybind11 builds the signature
// text of a function at the moment of def, and a parameter or result type that is not registered
// by then is shown under its C++ name. That is why t has to exist in full first, with its enums
// and records. The function keeps no state of its own: all results go into the Python type behind
// t.config, and a second call would add duplicate overloads to it.
void defineStereoDepthConfig(StereoDepthConfigUnitTypes& t) {
    using namespace stereodepthconfig_unit;
    auto& config = t.config;
    // Makes the message constructible from Python with no arguments. The section records then hold
    // whatever the C++ default constructor gives them, and a script changes only what it needs,
    // through the fields or the setters below; both act on the same C++ object.
    config.def(py::init<>());
    // Exposes the sections of the message as attributes, so a script can reach settings that have
    // no setter below, such as those of the census transform or cost aggregation. The member
    // pointers tie the entries to the C++ struct at compile time, while the attribute names are
    // free strings that scripts rely on. The confidence text comes from the shared header; the
    // other texts are written here and have to be edited here.
    defineFields(config, Field{"filtersBackend", &StereoDepthConfig::filtersBackend, "Compute backend for post-processing filters. ZQV4 only."},
                 Field{"algorithmControl", &StereoDepthConfig::algorithmControl,
                       "Controls the flow of stereo algorithm - left-right check, subpixel etc."},
                 Field{"postProcessing", &StereoDepthConfig::postProcessing, "Controls the postprocessing of disparity and/or depth map."},
                 Field{"censusTransform", &StereoDepthConfig::censusTransform, "Census transform settings."},
                 Field{"costMatching", &StereoDepthConfig::costMatching, "Cost matching settings."},
                 Field{"costAggregation", &StereoDepthConfig::costAggregation, "Cost aggregation settings."},
                 Field{"confidenceMetrics", &StereoDepthConfig::confidenceMetrics, CONFIDENCE_METRICS_DOC});
    // The setters use reference_internal, which asks pybind11 to expose a returned reference in
    // place and tie its lifetime to the config, as call chaining needs. Names given with py::arg
    // are keywords that scripts may use, so renaming one breaks callers; setters without it, such
    // as setDepthUnit and setDisparityShift, take positional arguments only. Plain member pointers
    // work while a C++ method has a single overload; a second one makes the expression ambiguous
    // until py::overload_cast selects one. Settings also interact: 3 fractional bits give 8 steps
    // per disparity and 5 give 32, but median filtering needs 3.
    config.def("__repr__", &StereoDepthConfig::str)
        .def("setDepthAlign", &StereoDepthConfig::setDepthAlign, py::arg("align"),
             parameterDoc("",
                          {{"align",
                            "Set the disparity/depth alignment: centered (between the 'left' and 'right'\n"
                            "inputs), or from the perspective of a rectified output stream"}}),
             py::return_value_policy::reference_internal)
        .def("setConfidenceThreshold", &StereoDepthConfig::setConfidenceThreshold, py::arg("confThr"),
             parameterDoc("Confidence threshold for disparity calculation",
                          {{"confThr", "Confidence threshold value 0..255"}}),
             py::return_value_policy::reference_internal)
        .def("setMedianFilter", &StereoDepthConfig::setMedianFilter, py::arg("median"),
             parameterDoc("",
                          {{"median", "Set kernel size for disparity/depth median filtering, or disable"}}),
             py::return_value_policy::reference_internal)
        .def("setBilateralFilterSigma", &StereoDepthConfig::setBilateralFilterSigma, py::arg("sigma"),
             parameterDoc("A larger value of the parameter means that farther colors within the pixel\n"
                          "neighborhood will be mixed together, resulting in larger areas of semi-equal\n"
                          "color.",
                          {{"sigma", "Set sigma value for 5x5 bilateral filter. 0..65535"}}),
             py::return_value_policy::reference_internal)
        .def("setLeftRightCheckThreshold", &StereoDepthConfig::setLeftRightCheckThreshold, py::arg("sigma"),
             parameterDoc("",
                          {{"threshold", "Set threshold for left-right, right-left disparity map combine, 0..255"}}),
             py::return_value_policy::reference_internal)
        .def("getConfidenceThreshold", &StereoDepthConfig::getConfidenceThreshold, "Get confidence threshold for disparity calculation")
        .def("getMedianFilter", &StereoDepthConfig::getMedianFilter, "Get median filter setting")
        .def("getBilateralFilterSigma", &StereoDepthConfig::getBilateralFilterSigma, "Get sigma value for 5x5 bilateral filter")
        .def("getLeftRightCheckThreshold", &StereoDepthConfig::getLeftRightCheckThreshold, "Get threshold for left-right check combine")
        .def("setLeftRightCheck", &StereoDepthConfig::setLeftRightCheck, py::arg("enable"),
             "Computes and combines disparities in both L-R and R-L directions, and combine\n"
             "them.\n\nFor better occlusion handling, discarding invalid disparity values",
             py::return_value_policy::reference_internal)
        .def("getLeftRightCheck", &StereoDepthConfig::getLeftRightCheck, "Get left-right check setting")
        .def("setExtendedDisparity", &StereoDepthConfig::setExtendedDisparity, py::arg("enable"),
             "Disparity range increased from 95 to 190, combined from full resolution and\n"
             "downscaled images.\n\nSuitable for short range objects",
             py::return_value_policy::reference_internal)
        .def("getExtendedDisparity", &StereoDepthConfig::getExtendedDisparity, "Get extended disparity setting")
        .def("setSubpixel", &StereoDepthConfig::setSubpixel, py::arg("enable"),
             "Computes disparity with sub-pixel interpolation (3 fractional bits by default).\n\n"
             "Suitable for long range. Currently incompatible with extended disparity",
             py::return_value_policy::reference_internal)
        .def("getSubpixel", &StereoDepthConfig::getSubpixel, "Get subpixel setting")
        .def("setSubpixelFractionalBits", &StereoDepthConfig::setSubpixelFractionalBits, py::arg("subpixelFractionalBits"),
             "Number of fractional bits for subpixel mode. Default value: 5. Valid values:\n"
             "3,4,5. Defines the number of fractional disparities: 2^x. Median filter\n"
             "postprocessing is supported only for 3 fractional bits.",
             py::return_value_policy::reference_internal)
        .def("getSubpixelFractionalBits", &StereoDepthConfig::getSubpixelFractionalBits, "Get number of fractional bits for subpixel mode")
        .def("getMaxDisparity", &StereoDepthConfig::getMaxDisparity,
             "Useful for normalization of the disparity map.\n\nReturns:\n    Maximum disparity value that the node can return")
        .def("setDepthUnit", &StereoDepthConfig::setDepthUnit,
             "Set depth unit of depth map.\n\nMeter, centimeter, millimeter, inch, foot or custom unit is available.",
             py::return_value_policy::reference_internal)
        .def("getDepthUnit", &StereoDepthConfig::getDepthUnit, "Get depth unit of depth map.")
        .def("setCustomDepthUnitMultiplier", &StereoDepthConfig::setCustomDepthUnitMultiplier,
             "Set custom depth unit multiplier relative to 1 meter.", py::return_value_policy::reference_internal)
        .def("getCustomDepthUnitMultiplier", &StereoDepthConfig::getCustomDepthUnitMultiplier,
             "Get custom depth unit multiplier relative to 1 meter.")
        .def("setDisparityShift", &StereoDepthConfig::setDisparityShift,
             "Shift input frame by a number of pixels to increase minimum depth. For example\n"
             "shifting by 48 will change effective disparity search range from (0,95] to\n"
             "[48,143]. An alternative approach to reducing the minZ. We normally only\n"
             "recommend doing this when it is known that there will be no objects farther\n"
             "away than MaxZ, such as having a depth camera mounted above a table pointing\n"
             "down at the table surface.",
             py::return_value_policy::reference_internal)
        .def("setNumInvalidateEdgePixels", &StereoDepthConfig::setNumInvalidateEdgePixels,
             "Invalidate X amount of pixels at the edge of disparity frame. For right and\n"
             "center alignment X pixels will be invalidated from the right edge, for left\n"
             "alignment from the left edge.",
             py::return_value_policy::reference_internal)
        .def("setFiltersComputeBackend", &StereoDepthConfig::setFiltersComputeBackend, py::arg("filtersBackend"),
             "Set filters compute backend ZQV4 only.", py::return_value_policy::reference_internal)
        .def("getFiltersComputeBackend", &StereoDepthConfig::getFiltersComputeBackend, "Get filters compute backend ZQV4 only.");
}

}  // namespace vantrel
