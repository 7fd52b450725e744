// StereoDepthConfig, its nested configuration records and enumerations.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/StereoDepthConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace stereodepthconfig_unit {

constexpr const char* BRIGHTNESS_DOC =
    "Brightness filtering. If input frame pixel is too dark or too bright, disparity\n"
    "will be invalidated. The idea is that for too dark/too bright pixels we have low\n"
    "confidence, since that area was under/over exposed and details were lost.";
constexpr const char* DECIMATION_DOC =
    "Decimation filter. Reduces the depth scene complexity. The filter runs on kernel\n"
    "sizes [2x2] to [8x8] pixels.";
constexpr const char* CENSUS_DOC =
    "The basic cost function used by the Stereo Accelerator for matching the left and\n"
    "right images is the Census Transform. It works on a block of pixels and computes\n"
    "a bit vector which represents the structure of the image in that block. There\n"
    "are two types of Census Transform based on how the middle pixel is used: Classic\n"
    "Approach and Modified Census. The comparisons that are made between pixels can\n"
    "be or not thresholded. In some cases a mask can be applied to filter out only\n"
    "specific bits from the entire bit stream. All these approaches are: Classic CT,\n"
    "Modified CT, Classic CT with Threshold, Modified CT with Threshold, Classic CT\n"
    "with Mask, Modified CT with Mask.";
constexpr const char* COST_MATCHING_DOC =
    "The matching cost is way of measuring the similarity of image locations in\n"
    "stereo correspondence algorithm. Based on the configuration parameters and based\n"
    "on the descriptor type, a linear equation is applied to computing the cost for\n"
    "each candidate disparity at each pixel.";
constexpr const char* LINEAR_EQUATION_DOC =
    "The linear equation applied for computing the cost is: COMB_COST = α*AD +\n"
    "β*(CTC<<3). CLAMP(COMB_COST >> 5, threshold). Where AD is the Absolute\n"
    "Difference between 2 pixels values. CTC is the Census Transform Cost between 2\n"
    "pixels, based on Hamming distance (xor). The α and β parameters are subject to\n"
    "fine tuning by the user. ZQV2 only.";
constexpr const char* COST_AGGREGATION_DOC =
    "Cost Aggregation is based on Semi Global Block Matching (SGBM). This algorithm\n"
    "uses a semi global technique to aggregate the cost map. Ultimately the idea is\n"
    "to build inertia into the stereo algorithm. If a pixel has very little texture\n"
    "information, then odds are the correct disparity for this pixel is close to\n"
    "that of the previous pixel considered. This means that we get improved results\n"
    "in areas with low texture.";
constexpr const char* P1_DOC = "Adaptive P1 penalty configuration. ZQV4 only.";
constexpr const char* P2_DOC = "Adaptive P2 penalty configuration. ZQV4 only.";
constexpr const char* HOLE_FILLING_DOC = "Hole-filling configuration. ZQV4 only.";
constexpr const char* ADAPTIVE_MEDIAN_DOC = "Adaptive median filter configuration. ZQV4 only.";
constexpr const char* CONFIDENCE_METRICS_DOC = "Confidence metrics settings. ZQV4 only.";
constexpr const char* DEPTH_UNIT_DOC =
    "Measurement unit for depth data. Depth data is integer value, multiple of depth\nunit.";
constexpr const char* MEDIAN_DOC = "Set kernel size for disparity/depth median filtering, or disable";

}  // namespace stereodepthconfig_unit

void StereoDepthConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace stereodepthconfig_unit;
    using vnt::StereoDepthConfig;
    using Algorithm = StereoDepthConfig::AlgorithmControl;
    using Post = StereoDepthConfig::PostProcessing;
    using Census = StereoDepthConfig::CensusTransform;
    using Matching = StereoDepthConfig::CostMatching;
    using Aggregation = StereoDepthConfig::CostAggregation;
    using Metrics = StereoDepthConfig::ConfidenceMetrics;

    // Declarations.
    auto config = declareMessage<StereoDepthConfig, vnt::Buffer>(m, "StereoDepthConfig", vnt::DatatypeEnum::StereoDepthConfig,
                                                                 "StereoDepthConfig message.");
    py::class_<Metrics> metrics(config, "ConfidenceMetrics", CONFIDENCE_METRICS_DOC);
    py::class_<Algorithm> algorithm(config, "AlgorithmControl", "");
    auto depthAlign = declareEnum<Algorithm::DepthAlign>(algorithm, "DepthAlign",
                                                         "Align the disparity/depth to the perspective of a rectified output, or center it");
    py::class_<Post> post(config, "PostProcessing", "Post-processing filters, all the filters are applied in disparity domain.");
    py::class_<Post::BrightnessFilter> brightness(post, "BrightnessFilter", BRIGHTNESS_DOC);
    py::class_<Post::DecimationFilter> decimation(post, "DecimationFilter", DECIMATION_DOC);
    auto decimationMode = declareEnum<Post::DecimationFilter::DecimationMode>(decimation, "DecimationMode", "Decimation algorithm type.");
    py::class_<Post::HoleFilling> holeFilling(post, "HoleFilling", HOLE_FILLING_DOC);
    py::class_<Post::AdaptiveMedianFilter> adaptiveMedian(post, "AdaptiveMedianFilter", ADAPTIVE_MEDIAN_DOC);
    py::class_<Aggregation> aggregation(config, "CostAggregation", COST_AGGREGATION_DOC);
    py::class_<Aggregation::P1Config> p1(aggregation, "P1Config", P1_DOC);
    py::class_<Aggregation::P2Config> p2(aggregation, "P2Config", P2_DOC);
    py::class_<Matching> matching(config, "CostMatching", COST_MATCHING_DOC);
    py::class_<Matching::LinearEquationParameters> linear(matching, "LinearEquationParameters", LINEAR_EQUATION_DOC);
    auto disparityWidth = declareEnum<Matching::DisparityWidth>(matching, "DisparityWidth",
                                                                "Disparity search range: 64 or 96 pixels are supported by the HW.");
    py::class_<Census> census(config, "CensusTransform", CENSUS_DOC);
    auto kernelSize = declareEnum<Census::KernelSize>(census, "KernelSize", "Census transform kernel size possible values.");
    auto filter = declareEnum<Post::Filter>(post, "Filter", "");

    passChainOn(m, callstack);

    // Definitions.
    using DA = Algorithm::DepthAlign;
    defineEnumMembers(depthAlign, {{"AUTO", DA::AUTO},
                                   {"RECTIFIED_RIGHT", DA::RECTIFIED_RIGHT, ""},
                                   {"RECTIFIED_LEFT", DA::RECTIFIED_LEFT, ""},
                                   {"CENTER", DA::CENTER, ""},
                                   {"RIGHT", DA::RIGHT},
                                   {"LEFT", DA::LEFT}});
    algorithm.attr("DepthUnit") = m.attr("DepthUnit");
    using F = Post::Filter;
    defineEnumMembers(filter, {{"NONE", F::NONE},
                               {"DECIMATION", F::DECIMATION},
                               {"SPECKLE", F::SPECKLE},
                               {"MEDIAN", F::MEDIAN},
                               {"SPATIAL", F::SPATIAL},
                               {"TEMPORAL", F::TEMPORAL}});

    algorithm.def(py::init<>());
    defineFields(algorithm,
                 Field{"depthAlign", &Algorithm::depthAlign,
                       "Set the disparity/depth alignment to the perspective of a rectified output, or\ncenter it"},
                 Field{"depthUnit", &Algorithm::depthUnit, DEPTH_UNIT_DOC},
                 Field{"customDepthUnitMultiplier", &Algorithm::customDepthUnitMultiplier,
                       "Custom depth unit multiplier, if custom depth unit is enabled, relative to 1\n"
                       "meter. A multiplier of 1000 effectively means depth unit in millimeter."},
                 Field{"enableLeftRightCheck", &Algorithm::enableLeftRightCheck,
                       "Computes and combines disparities in both L-R and R-L directions, and combine\n"
                       "them. For better occlusion handling"},
                 Field{"enableSwLeftRightCheck", &Algorithm::enableSwLeftRightCheck, "Enables software left right check. ZQV4 only."},
                 Field{"enableExtended", &Algorithm::enableExtended,
                       "Disparity range increased from 95 to 190, combined from full resolution and\n"
                       "downscaled images. Suitable for short range objects"},
                 Field{"enableSubpixel", &Algorithm::enableSubpixel,
                       "Computes disparity with sub-pixel interpolation (5 fractional bits), suitable\nfor long range ZQV2 only."},
                 Field{"leftRightCheckThreshold", &Algorithm::leftRightCheckThreshold,
                       "Left-right check threshold for left-right, right-left disparity map combine,\n"
                       "0..128 Used only when left-right check mode is enabled. Defines the maximum\n"
                       "difference between the confidence of pixels from left-right and right-left\n"
                       "confidence maps"},
                 Field{"subpixelFractionalBits", &Algorithm::subpixelFractionalBits,
                       "Number of fractional bits for subpixel mode Valid values: 3,4,5 Defines the\n"
                       "number of fractional disparities: 2^x Median filter postprocessing is\n"
                       "supported only for 3 fractional bits ZQV2 only."},
                 Field{"disparityShift", &Algorithm::disparityShift,
                       "Shift input frame by a number of pixels to increase minimum depth. For example\n"
                       "shifting by 48 will change effective disparity search range from (0,95] to\n"
                       "[48,143]. An alternative approach to reducing the minZ. We normally only\n"
                       "recommend doing this when it is known that there will be no objects farther\n"
                       "away than MaxZ, such as having a depth camera mounted above a table pointing\n"
                       "down at the table surface. ZQV2 only."},
                 Field{"centerAlignmentShiftFactor", &Algorithm::centerAlignmentShiftFactor},
                 Field{"numInvalidateEdgePixels", &Algorithm::numInvalidateEdgePixels,
                       "Invalidate X amount of pixels at the edge of disparity frame. For right and\n"
                       "center alignment X pixels will be invalidated from the right edge, for left\n"
                       "alignment from the left edge. ZQV2 only."});

    metrics.def(py::init<>());
    defineFields(metrics,
                 Field{"occlusionConfidenceWeight", &Metrics::occlusionConfidenceWeight,
                       "Weight used with occlusion estimation to generate final confidence map. Valid\nrange is [0,32]"},
                 Field{"motionVectorConfidenceWeight", &Metrics::motionVectorConfidenceWeight,
                       "Weight used with local neighborhood motion vector variance estimation to\n"
                       "generate final confidence map. Valid range is [0,32]."},
                 Field{"motionVectorConfidenceThreshold", &Metrics::motionVectorConfidenceThreshold,
                       "Threshold offset for MV variance in confidence generation. A value of 0 allows\n"
                       "most variance. Valid range is [0,3]."},
                 Field{"flatnessConfidenceWeight", &Metrics::flatnessConfidenceWeight,
                       "Weight used with flatness estimation to generate final confidence map. Valid\nrange is [0,32]."},
                 Field{"flatnessConfidenceThreshold", &Metrics::flatnessConfidenceThreshold,
                       "Threshold for flatness check in SGM block. Valid range is [1,7]."},
                 Field{"flatnessOverride", &Metrics::flatnessOverride,
                       "Flag to indicate whether final confidence value will be overidden by flatness\nvalue."});

    brightness.def(py::init<>());
    defineFields(brightness,
                 Field{"minBrightness", &Post::BrightnessFilter::minBrightness,
                       "Minimum pixel brightness. If input pixel is less or equal than this value the\ndepth value is invalidated."},
                 Field{"maxBrightness", &Post::BrightnessFilter::maxBrightness,
                       "Maximum range in depth units. If input pixel is less or equal than this value\nthe depth value is invalidated."});

    using DM = Post::DecimationFilter::DecimationMode;
    defineEnumMembers(decimationMode,
                      {{"PIXEL_SKIPPING", DM::PIXEL_SKIPPING}, {"NON_ZERO_MEDIAN", DM::NON_ZERO_MEDIAN}, {"NON_ZERO_MEAN", DM::NON_ZERO_MEAN}});
    decimation.def(py::init<>());
    defineFields(decimation,
                 Field{"decimationFactor", &Post::DecimationFilter::decimationFactor,
                       "Decimation factor. Valid values are 1,2,3,4. Disparity/depth map x/y resolution\n"
                       "will be decimated with this value."},
                 Field{"decimationMode", &Post::DecimationFilter::decimationMode, "Decimation algorithm type."});

    holeFilling.def(py::init<>());
    defineFields(holeFilling, Field{"enable", &Post::HoleFilling::enable, "Flag to enable post-processing hole-filling."},
                 Field{"highConfidenceThreshold", &Post::HoleFilling::highConfidenceThreshold,
                       "Pixels with confidence higher than this value are used to calculate an average\n"
                       "disparity per superpixel. Valid range is [1,255]"},
                 Field{"fillConfidenceThreshold", &Post::HoleFilling::fillConfidenceThreshold,
                       "Pixels with confidence below this value will be filled with the average\n"
                       "disparity of their corresponding superpixel. Valid range is [1,255]."},
                 Field{"minValidDisparity", &Post::HoleFilling::minValidDisparity,
                       "Represents the required percentange of pixels with confidence value above\n"
                       "nHighConfThresh that are used to calculate average disparity per superpixel,\n"
                       "where 1 means 50% or half, 2 means 25% or a quarter and 3 means 12.5% or an\n"
                       "eighth. If the required number of pixels are not found, the holes will not be\n"
                       "filled."},
                 Field{"invalidateDisparities", &Post::HoleFilling::invalidateDisparities,
                       "If enabled, sets to 0 the disparity of pixels with confidence below\n"
                       "nFillConfThresh, which did not pass nMinValidPixels criteria."});

    adaptiveMedian.def(py::init<>());
    defineFields(adaptiveMedian,
                 Field{"enable", &Post::AdaptiveMedianFilter::enable,
                       "Flag to enable adaptive median filtering for a final pass of filtering on low\nconfidence pixels."},
                 Field{"confidenceThreshold", &Post::AdaptiveMedianFilter::confidenceThreshold,
                       "Confidence threshold for adaptive median filtering. Should be less than\n"
                       "nFillConfThresh value used in evaDfsHoleFillConfig. Valid range is [0,255]."});

    post.def(py::init<>());
    defineFields(post, Field{"filteringOrder", &Post::filteringOrder, "Order of filters to be applied if filtering is enabled."},
                 Field{"median", &Post::median, MEDIAN_DOC},
                 Field{"bilateralSigmaValue", &Post::bilateralSigmaValue,
                       "Sigma value for bilateral filter. 0 means disabled. A larger value of the\n"
                       "parameter means that farther colors within the pixel neighborhood will be mixed\n"
                       "together. ZQV2 only."},
                 Field{"spatialFilter", &Post::spatialFilter,
                       "Edge-preserving filtering: This type of filter will smooth the depth noise while\n"
                       "attempting to preserve edges."},
                 Field{"temporalFilter", &Post::temporalFilter, "Temporal filtering with optional persistence."},
                 Field{"thresholdFilter", &Post::thresholdFilter,
                       "Threshold filtering. Filters out distances outside of a given interval."},
                 Field{"brightnessFilter", &Post::brightnessFilter, BRIGHTNESS_DOC},
                 Field{"speckleFilter", &Post::speckleFilter, "Speckle filtering. Removes speckle noise."},
                 Field{"decimationFilter", &Post::decimationFilter,
                       "Decimation filter. Reduces disparity/depth map x/y complexity, reducing runtime\n"
                       "complexity for other filters."},
                 Field{"adaptiveMedianFilter", &Post::adaptiveMedianFilter, ADAPTIVE_MEDIAN_DOC},
                 Field{"holeFilling", &Post::holeFilling, HOLE_FILLING_DOC});

    using KS = Census::KernelSize;
    defineEnumMembers(kernelSize,
                      {{"AUTO", KS::AUTO}, {"KERNEL_5x5", KS::KERNEL_5x5}, {"KERNEL_7x7", KS::KERNEL_7x7}, {"KERNEL_7x9", KS::KERNEL_7x9}});
    census.def(py::init<>());
    defineFields(census, Field{"kernelSize", &Census::kernelSize, "Census transform kernel size. ZQV2 only."},
                 Field{"kernelMask", &Census::kernelMask,
                       "Census transform mask, default - auto, mask is set based on resolution and\n"
                       "kernel size. Disabled for 400p input resolution. Enabled for 720p. 0XA82415 for\n"
                       "5x5 census transform kernel. 0XAA02A8154055 for 7x7 census transform kernel.\n"
                       "0X2AA00AA805540155 for 7x9 census transform kernel. Empirical values. ZQV2 only."},
                 Field{"enableMeanMode", &Census::enableMeanMode,
                       "If enabled, each pixel in the window is compared with the mean window value\n"
                       "instead of the central pixel. ZQV2 only."},
                 Field{"threshold", &Census::threshold, "Census transform comparison threshold value. ZQV2 only."},
                 Field{"noiseThresholdOffset", &Census::noiseThresholdOffset,
                       "Used to reduce small fixed levels of noise across all luminance values in the\n"
                       "current image. Valid range is [0,127]. Default value is 1. ZQV4 only."},
                 Field{"noiseThresholdScale", &Census::noiseThresholdScale,
                       "Used to reduce noise values that increase with luminance in the current image.\n"
                       "Valid range is [-128,127]. Default value is 1. ZQV4 only."});

    linear.def(py::init<>());
    defineFields(linear, Field{"alpha", &Matching::LinearEquationParameters::alpha, ""},
                 Field{"beta", &Matching::LinearEquationParameters::beta, ""},
                 Field{"threshold", &Matching::LinearEquationParameters::threshold, ""});

    using DW = Matching::DisparityWidth;
    defineEnumMembers(disparityWidth, {{"DISPARITY_64", DW::DISPARITY_64}, {"DISPARITY_96", DW::DISPARITY_96}});
    matching.def(py::init<>());
    defineFields(matching, Field{"disparityWidth", &Matching::disparityWidth, "Disparity search range, default 96 pixels. ZQV2 only."},
                 Field{"enableCompanding", &Matching::enableCompanding,
                       "Disparity companding using sparse matching. Matching pixel by pixel for N\n"
                       "disparities. Matching every 2nd pixel for M disparitites. Matching every 4th\n"
                       "pixel for T disparities. In case of 96 disparities: N=48, M=32, T=16. This way\n"
                       "the search range is extended to 176 disparities, by sparse matching. Note: when\n"
                       "enabling this flag only depth map will be affected, disparity map is not. ZQV2\n"
                       "only."},
                 Field{"invalidDisparityValue", &Matching::invalidDisparityValue,
                       "Used only for debug purposes, SW postprocessing handled only invalid value of 0\n"
                       "properly. ZQV2 only."},
                 Field{"confidenceThreshold", &Matching::confidenceThreshold,
                       "Disparities with confidence value over this threshold are accepted."},
                 Field{"enableSwConfidenceThresholding", &Matching::enableSwConfidenceThresholding,
                       "Enable software confidence thresholding. ZQV4 only."},
                 Field{"linearEquationParameters", &Matching::linearEquationParameters,
                       "Cost calculation linear equation parameters. ZQV2 only."});

    p1.def(py::init<>());
    defineFields(p1, Field{"enableAdaptive", &Aggregation::P1Config::enableAdaptive, "Used to disable/enable adaptive penalty."},
                 Field{"defaultValue", &Aggregation::P1Config::defaultValue,
                       "Used as the default penalty value when nAdapEnable is disabled. A bigger value\n"
                       "enforces higher smoothness and reduced noise at the cost of lower edge accuracy.\n"
                       "This value must be smaller than P2 default penalty. Valid range is [10,50]."},
                 Field{"edgeValue", &Aggregation::P1Config::edgeValue,
                       "Penalty value on edges when nAdapEnable is enabled. A smaller penalty value\n"
                       "permits higher change in disparity. This value must be smaller than or equal to\n"
                       "P2 edge penalty. Valid range is [10,50]."},
                 Field{"smoothValue", &Aggregation::P1Config::smoothValue,
                       "Penalty value on low texture regions when nAdapEnable is enabled. A smaller\n"
                       "penalty value permits higher change in disparity. This value must be smaller\n"
                       "than or equal to P2 smoothness penalty. Valid range is [10,50]."},
                 Field{"edgeThreshold", &Aggregation::P1Config::edgeThreshold,
                       "Threshold value on edges when nAdapEnable is enabled. A bigger value permits\n"
                       "higher neighboring feature dissimilarity tolerance. This value is shared with P2\n"
                       "penalty configuration. Valid range is [8,16]."},
                 Field{"smoothThreshold", &Aggregation::P1Config::smoothThreshold,
                       "Threshold value on low texture regions when nAdapEnable is enabled. A bigger\n"
                       "value permits higher neighboring feature dissimilarity tolerance. This value is\n"
                       "shared with P2 penalty configuration. Valid range is [2,12]."});

    p2.def(py::init<>());
    defineFields(p2, Field{"enableAdaptive", &Aggregation::P2Config::enableAdaptive, "Used to disable/enable adaptive penalty."},
                 Field{"defaultValue", &Aggregation::P2Config::defaultValue,
                       "Used as the default penalty value when nAdapEnable is disabled. A bigger value\n"
                       "enforces higher smoothness and reduced noise at the cost of lower edge accuracy.\n"
                       "This value must be larger than P1 default penalty. Valid range is [20,100]."},
                 Field{"edgeValue", &Aggregation::P2Config::edgeValue,
                       "Penalty value on edges when nAdapEnable is enabled. A smaller penalty value\n"
                       "permits higher change in disparity. This value must be larger than or equal to\n"
                       "P1 edge penalty. Valid range is [20,100]."},
                 Field{"smoothValue", &Aggregation::P2Config::smoothValue,
                       "Penalty value on low texture regions when nAdapEnable is enabled. A smaller\n"
                       "penalty value permits higher change in disparity. This value must be larger\n"
                       "than or equal to P1 smoothness penalty. Valid range is [20,100]."});

    aggregation.def(py::init<>());
    defineFields(aggregation,
                 Field{"divisionFactor", &Aggregation::divisionFactor, "Cost calculation linear equation parameters. ZQV2 only."},
                 Field{"horizontalPenaltyCostP1", &Aggregation::horizontalPenaltyCostP1, "Horizontal P1 penalty cost parameter. ZQV2 only."},
                 Field{"horizontalPenaltyCostP2", &Aggregation::horizontalPenaltyCostP2, "Horizontal P2 penalty cost parameter. ZQV2 only."},
                 Field{"verticalPenaltyCostP1", &Aggregation::verticalPenaltyCostP1, "Vertical P1 penalty cost parameter. ZQV2 only."},
                 Field{"verticalPenaltyCostP2", &Aggregation::verticalPenaltyCostP2, "Vertical P2 penalty cost parameter. ZQV2 only."},
                 Field{"p1Config", &Aggregation::p1Config, P1_DOC}, Field{"p2Config", &Aggregation::p2Config, P2_DOC});

    config.def(py::init<>());
    defineFields(config, Field{"filtersBackend", &StereoDepthConfig::filtersBackend, "Compute backend for post-processing filters. ZQV4 only."},
                 Field{"algorithmControl", &StereoDepthConfig::algorithmControl,
                       "Controls the flow of stereo algorithm - left-right check, subpixel etc."},
                 Field{"postProcessing", &StereoDepthConfig::postProcessing, "Controls the postprocessing of disparity and/or depth map."},
                 Field{"censusTransform", &StereoDepthConfig::censusTransform, "Census transform settings."},
                 Field{"costMatching", &StereoDepthConfig::costMatching, "Cost matching settings."},
                 Field{"costAggregation", &StereoDepthConfig::costAggregation, "Cost aggregation settings."},
                 Field{"confidenceMetrics", &StereoDepthConfig::confidenceMetrics, CONFIDENCE_METRICS_DOC});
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
