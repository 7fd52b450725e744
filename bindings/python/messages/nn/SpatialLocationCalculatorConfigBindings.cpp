// The spatial location calculator's configuration: thresholds, statistic,
// per-region entries and the message with its global parameters.
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace spatiallocationcalculatorconfig_unit {

// Makes the settings for computing spatial positions from a depth map available to Python.
// Settings exist on two levels: global values on the message, and a list of per-region entries
// that override them, each with its own region, thresholds, step size and algorithm. The long
// documentation texts come first as constants, and bind then declares the types, passes the
// callstack on and attaches the members. The global values can be reached both as fields and
// through setters and getters. The defaults listed in this text are only a description, so a
// changed default in the C++ class has to be repeated here.
constexpr const char* CONFIG_DOC =
    "Configuration for SpatialLocationCalculator.\n\n"
    "Holds global parameters and optional per-ROI entries used to compute 3D spatial\n"
    "locations from a depth map.\n\n"
    "Global parameters (defaults): - Lower depth threshold [mm]: 0 - Upper depth\n"
    "threshold [mm]: 65535 - Calculation algorithm: MEDIAN - Step size: AUTO -\n"
    "Keypoint radius [px]: 10 - Calculate spatial keypoints: true - Use segmentation\n"
    "for ImgDetections: true - Segmentation passthrough: true - Bounding box scale\n"
    "factor: 1.0\n\n"
    "An optional list of per-ROI configurations is available via `config`. ROI\n"
    "settings override the corresponding global values where specified.";

// Used for the per-region field only. The message's setCalculationAlgorithm carries its own list
// of methods, so a new algorithm needs an entry in both texts and in the enumeration's members.
constexpr const char* ALGORITHM_FIELD_DOC =
    "Calculation method used to obtain spatial locations Average/mean: the average of\n"
    "ROI is used for calculation. Min: the minimum value inside ROI is used for\n"
    "calculation. Max: the maximum value inside ROI is used for calculation. Mode:\n"
    "the most frequent value inside ROI is used for calculation. Median: the median\n"
    "value inside ROI is used for calculation. Default: median.";

// Along a row of 10 pixels, step size 1 reads all 10 values and step size 2 reads 5. With AUTO the
// step follows the algorithm, so switching from MEDIAN to AVERAGE also moves it from 2 to 1. The
// text of setStepSize states the same rule and should change with this one.
constexpr const char* STEP_SIZE_FIELD_DOC =
    "Step size for calculation. Step size 1 means that every pixel is taken into\n"
    "calculation, size 2 means every second etc. Default value AUTO: for AVERAGE,\n"
    "MIN, MAX step size is 1; for MODE/MEDIAN it's 2.";

}  // namespace spatiallocationcalculatorconfig_unit

// Works in two phases, with the chain call between them. The first creates the Python types
// without members, the second fills them in. Methods and fields refer to the other types, for
// instance the algorithm enumeration and the region entries, and pybind11 resolves those names
// when a member is defined; declaring every type first gives readable signatures whatever the
// order of the definitions.
void SpatialLocationCalculatorConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace spatiallocationcalculatorconfig_unit;
    using vnt::SpatialLocationCalculatorAlgorithm;
    using vnt::SpatialLocationCalculatorConfig;
    using vnt::SpatialLocationCalculatorConfigData;
    using vnt::SpatialLocationCalculatorConfigThresholds;

    // Declarations.
    py::class_<SpatialLocationCalculatorConfigThresholds> thresholds(
        m, "SpatialLocationCalculatorConfigThresholds",
        "SpatialLocation configuration thresholds structure\n\n"
        "Contains configuration data for lower and upper threshold in depth units\n"
        "(millimeter by default) for ROI. Values outside of threshold range will be\n"
        "ignored when calculating spatial coordinates from depth map.");
    // Only the type exists from here on. Its values are attached after the chain call, so code run
    // by that call can name the enumeration in a signature but should not count on a value such as
    // MEDIAN being there.
    auto algorithm = declareEnum<SpatialLocationCalculatorAlgorithm>(
        m, "SpatialLocationCalculatorAlgorithm",
        "SpatialLocationCalculatorAlgorithm configuration modes\n\nContains calculation method used to obtain spatial locations.");
    // The declarations do not depend on one another, because no member that mentions another type
    // is defined yet.
    py::class_<SpatialLocationCalculatorConfigData> data(m, "SpatialLocationCalculatorConfigData",
                                                         "SpatialLocation configuration data structure");
    // Buffer is the base given for this message, so it has to be registered before this line runs.
    auto config = declareMessage<SpatialLocationCalculatorConfig, vnt::Buffer>(
        m, "SpatialLocationCalculatorConfig", vnt::DatatypeEnum::SpatialLocationCalculatorConfig, CONFIG_DOC);

    // Has to stay between the two phases: later bindings may use the four types above in their
    // signatures, and the definitions below may use types that are registered during this call.
    passChainOn(m, callstack);

    // Definitions.
    thresholds.def(py::init<>());
    // The two limits work as a pair, and depth values outside them are ignored. With 100 and 5000,
    // a reading of 0 or 8000 is left out and one of 1500 counts.
    defineFields(thresholds, Field{"lowerThreshold", &SpatialLocationCalculatorConfigThresholds::lowerThreshold},
                 Field{"upperThreshold", &SpatialLocationCalculatorConfigThresholds::upperThreshold});

    // The strings are the names Python scripts use, so renaming one breaks callers even if the C++
    // enumerator stays. AVERAGE and MEAN are separate entries here, while the field documentation
    // describes average/mean as one method.
    defineEnumMembers(algorithm, {{"AVERAGE", SpatialLocationCalculatorAlgorithm::AVERAGE},
                                  {"MEAN", SpatialLocationCalculatorAlgorithm::MEAN},
                                  {"MIN", SpatialLocationCalculatorAlgorithm::MIN},
                                  {"MAX", SpatialLocationCalculatorAlgorithm::MAX},
                                  {"MODE", SpatialLocationCalculatorAlgorithm::MODE},
                                  {"MEDIAN", SpatialLocationCalculatorAlgorithm::MEDIAN}});

    // The only constructor takes no arguments: a script creates an entry, assigns its fields, and
    // then hands it to the message through addROI or setROIs.
    data.def(py::init<>());
    // An entry keeps its limits in one nested depthThresholds object, whereas the message has two
    // separate numbers for them. Keypoint radius, box scale factor and the segmentation switches
    // have no counterpart here and can be set only for the whole message.
    defineFields(data, Field{"stepSize", &SpatialLocationCalculatorConfigData::stepSize, STEP_SIZE_FIELD_DOC},
                 Field{"roi", &SpatialLocationCalculatorConfigData::roi, "Region of interest for spatial location calculation."},
                 Field{"depthThresholds", &SpatialLocationCalculatorConfigData::depthThresholds,
                       "Upper and lower thresholds for depth values to take into consideration."},
                 Field{"calculationAlgorithm", &SpatialLocationCalculatorConfigData::calculationAlgorithm, ALGORITHM_FIELD_DOC});

    // The starting values come from the C++ constructor; nothing in the binding sets them.
    config.def(py::init<>());
    // These are the members behind several of the setters bound further down, under slightly
    // different names: globalKeypointRadius goes with setKeypointRadius, for example. The interval
    // (0,1] documented at setBoundingBoxScaleFactor applies to bBoxScaleFactor too, so a script
    // that assigns the field has to respect it as well: 1.0 is allowed, 0 is not.
    defineFields(config, Field{"bBoxScaleFactor", &SpatialLocationCalculatorConfig::bBoxScaleFactor},
                 Field{"config", &SpatialLocationCalculatorConfig::config},
                 Field{"globalCalculationAlgorithm", &SpatialLocationCalculatorConfig::globalCalculationAlgorithm},
                 Field{"globalKeypointRadius", &SpatialLocationCalculatorConfig::globalKeypointRadius},
                 Field{"segmentationPassthrough", &SpatialLocationCalculatorConfig::segmentationPassthrough});
    config.def("__repr__", &SpatialLocationCalculatorConfig::str);
    // Assigning globalLowerThreshold or globalUpperThreshold changes one limit and leaves the
    // other, whereas setDepthThresholds passes both each time.
    defineFields(config, Field{"globalStepSize", &SpatialLocationCalculatorConfig::globalStepSize},
                 Field{"globalLowerThreshold", &SpatialLocationCalculatorConfig::globalLowerThreshold},
                 Field{"globalUpperThreshold", &SpatialLocationCalculatorConfig::globalUpperThreshold},
                 Field{"calculateSpatialKeypoints", &SpatialLocationCalculatorConfig::calculateSpatialKeypoints},
                 Field{"useSegmentation", &SpatialLocationCalculatorConfig::useSegmentation});
    // pybind11 cannot read default arguments from a member pointer, so those of setDepthThresholds
    // are written out here. They differ from the initial state: the documented global lower limit
    // is 0, but setDepthThresholds(upperThreshold=5000) passes 100 and 5000. Setters bound without
    // py::arg, such as setStepSize, accept their value by position only; setStepSize(2) works,
    // while a keyword raises a TypeError. Adding names later is harmless to callers, but renaming
    // an existing one, such as ROIs, breaks those that use it.
    config
        .def("setROIs", &SpatialLocationCalculatorConfig::setROIs, py::arg("ROIs"),
             parameterDoc("Set a vector of ROIs as configuration data.",
                          {{"ROIs", "Vector of configuration parameters for ROIs (region of interests)"}}))
        .def("addROI", &SpatialLocationCalculatorConfig::addROI, py::arg("ROI"),
             parameterDoc("Add a new ROI to configuration data.",
                          {{"roi", "Configuration parameters for ROI (region of interest)"}}))
        .def("getConfigData", &SpatialLocationCalculatorConfig::getConfigData,
             "Retrieve configuration data for SpatialLocationCalculator\n\nReturns:\n"
             "    Vector of configuration parameters for ROIs (region of interests)")
        .def("setDepthThresholds", &SpatialLocationCalculatorConfig::setDepthThresholds, py::arg("lowerThreshold") = 100,
             py::arg("upperThreshold") = 65535,
             parameterDoc("Set the lower and upper depth value thresholds to be used in the spatial\n"
                          "calculations.",
                          {{"lowerThreshold", "Lower threshold in depth units (millimeter by default)."},
                           {"upperThreshold", "Upper threshold in depth units (millimeter by default)."}}))
        .def("setCalculationAlgorithm", &SpatialLocationCalculatorConfig::setCalculationAlgorithm,
             "Set spatial location calculation algorithm. Possible values:\n\n- MEDIAN: Median of all depth values in the ROI\n"
             "- AVERAGE: Average of all depth values in the ROI\n- MIN: Minimum depth value in the ROI\n"
             "- MAX: Maximum depth value in the ROI\n- MODE: Most frequent depth value in the ROI")
        .def("setStepSize", &SpatialLocationCalculatorConfig::setStepSize,
             "Set step size for spatial location calculation. Step size 1 means that every\n"
             "pixel is taken into calculation, size 2 means every second etc. for AVERAGE,\n"
             "MIN, MAX step size is 1; for MODE/MEDIAN it's 2.")
        .def("setKeypointRadius", &SpatialLocationCalculatorConfig::setKeypointRadius,
             parameterDoc("Set radius around keypoints to calculate spatial coordinates.",
                          {{"radius", "Radius in pixels."}}))
        .def("setCalculateSpatialKeypoints", &SpatialLocationCalculatorConfig::setCalculateSpatialKeypoints,
             "If false, spatial coordinates of keypoints will not be calculated.")
        .def("setUseSegmentation", &SpatialLocationCalculatorConfig::setUseSegmentation,
             "Specify whether to consider only segmented pixels within a detection bounding\nbox for spatial calculations.")
        .def("setSegmentationPassthrough", &SpatialLocationCalculatorConfig::setSegmentationPassthrough,
             "Specify whether to passthrough segmentation mask along with spatial detections.")
        .def("setBoundingBoxScaleFactor", &SpatialLocationCalculatorConfig::setBoundingBoxScaleFactor,
             "Set scale factor for bounding boxes used in spatial calculations.\n\n"
             "Scale factor must be in the interval (0,1].")
        .def("getDepthThresholds", &SpatialLocationCalculatorConfig::getDepthThresholds)
        .def("getCalculationAlgorithm", &SpatialLocationCalculatorConfig::getCalculationAlgorithm)
        .def("getStepSize", &SpatialLocationCalculatorConfig::getStepSize)
        .def("getKeypointRadius", &SpatialLocationCalculatorConfig::getKeypointRadius,
             "Retrieve radius around keypoints used to calculate spatial coordinates.")
        .def("getCalculateSpatialKeypoints", &SpatialLocationCalculatorConfig::getCalculateSpatialKeypoints,
             "Retrieve whether keypoints are used for spatial location calculation.")
        .def("getUseSegmentation", &SpatialLocationCalculatorConfig::getUseSegmentation,
             "Retrieve whether segmentation is used for spatial location calculation.")
        .def("getSegmentationPassthrough", &SpatialLocationCalculatorConfig::getSegmentationPassthrough,
             "Retrieve whether segmentation is passed through along with spatial detections.")
        .def("getBoundingBoxScaleFactor", &SpatialLocationCalculatorConfig::getBoundingBoxScaleFactor,
             "Retrieve scale factor for bounding boxes used in spatial calculations.");
}

}  // namespace vantrel
