// The Python types that StereoDepthConfigBindings::bind declares before it
// passes the chain on, the texts of the records, and the functions (one per
// family, in the sources of this folder) that define their members after the
// chain has returned.
#pragma once

#include <pybind11/pybind11.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/StereoDepthConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace stereodepthconfig_unit {

using vnt::StereoDepthConfig;
using Algorithm = StereoDepthConfig::AlgorithmControl;
using Post = StereoDepthConfig::PostProcessing;
using Census = StereoDepthConfig::CensusTransform;
using Matching = StereoDepthConfig::CostMatching;
using Aggregation = StereoDepthConfig::CostAggregation;
using Metrics = StereoDepthConfig::ConfidenceMetrics;

// The texts are inline so that the sources including this header share one variable each. They
// point to string literals, which live as long as the program, so they can be handed to pybind11
// at any stage of module setup.
inline constexpr const char* BRIGHTNESS_DOC =
    "Brightness filtering. If input frame pixel is too dark or too bright, disparity\n"
    "will be invalidated. The idea is that for too dark/too bright pixels we have low\n"
    "confidence, since that area was under/over exposed and details were lost.";
// The decimationFilter field of PostProcessing carries its own, different text, so a change here
// does not reach that field.
inline constexpr const char* DECIMATION_DOC =
    "Decimation filter. Reduces the depth scene complexity. The filter runs on kernel\n"
    "sizes [2x2] to [8x8] pixels.";
inline constexpr const char* CENSUS_DOC =
    "The basic cost function used by the Stereo Accelerator for matching the left and\n"
    "right images is the Census Transform. It works on a block of pixels and computes\n"
    "a bit vector which represents the structure of the image in that block. There\n"
    "are two types of Census Transform based on how the middle pixel is used: Classic\n"
    "Approach and Modified Census. The comparisons that are made between pixels can\n"
    "be or not thresholded. In some cases a mask can be applied to filter out only\n"
    "specific bits from the entire bit stream. All these approaches are: Classic CT,\n"
    "Modified CT, Classic CT with Threshold, Modified CT with Threshold, Classic CT\n"
    "with Mask, Modified CT with Mask.";
inline constexpr const char* COST_MATCHING_DOC =
    "The matching cost is way of measuring the similarity of image locations in\n"
    "stereo correspondence algorithm. Based on the configuration parameters and based\n"
    "on the descriptor type, a linear equation is applied to computing the cost for\n"
    "each candidate disparity at each pixel.";
// Worked through with α = 3, β = 2, AD = 10 and CTC = 5: 3*10 + 2*(5<<3) = 110, and 110 >> 5 = 3,
// which a threshold of 2 would clamp to 2. Python decodes help texts as UTF-8, so the Greek
// letters need this header to be saved and compiled in that encoding.
inline constexpr const char* LINEAR_EQUATION_DOC =
    "The linear equation applied for computing the cost is: COMB_COST = α*AD +\n"
    "β*(CTC<<3). CLAMP(COMB_COST >> 5, threshold). Where AD is the Absolute\n"
    "Difference between 2 pixels values. CTC is the Census Transform Cost between 2\n"
    "pixels, based on Hamming distance (xor). The α and β parameters are subject to\n"
    "fine tuning by the user. ZQV2 only.";
inline constexpr const char* COST_AGGREGATION_DOC =
    "Cost Aggregation is based on Semi Global Block Matching (SGBM). This algorithm\n"
    "uses a semi global technique to aggregate the cost map. Ultimately the idea is\n"
    "to build inertia into the stereo algorithm. If a pixel has very little texture\n"
    "information, then odds are the correct disparity for this pixel is close to\n"
    "that of the previous pixel considered. This means that we get improved results\n"
    "in areas with low texture.";
inline constexpr const char* P1_DOC = "Adaptive P1 penalty configuration. ZQV4 only.";
inline constexpr const char* P2_DOC = "Adaptive P2 penalty configuration. ZQV4 only.";
inline constexpr const char* HOLE_FILLING_DOC = "Hole-filling configuration. ZQV4 only.";
inline constexpr const char* ADAPTIVE_MEDIAN_DOC = "Adaptive median filter configuration. ZQV4 only.";
inline constexpr const char* CONFIDENCE_METRICS_DOC = "Confidence metrics settings. ZQV4 only.";
// The unit therefore sets both step and reach: a distance of 1.5 m is stored as 1500 in
// millimeters but as 150 in centimeters.
inline constexpr const char* DEPTH_UNIT_DOC =
    "Measurement unit for depth data. Depth data is integer value, multiple of depth\nunit.";
// The help of setMedianFilter repeats this wording as its own literal, so an edit here changes the
// median field alone.
inline constexpr const char* MEDIAN_DOC = "Set kernel size for disparity/depth median filtering, or disable";

}  // namespace stereodepthconfig_unit

// Carries the Python types from the declaring phase to the defining phase. C++ initializes members
// in the order they stand here, whatever order a constructor lists them in, so a type that serves
// as the scope of another has to stand above it: config before the records, post before its
// filters, aggregation before p1 and p2. Reordering the members reorders their registration.
struct StereoDepthConfigUnitTypes {
    // pybind11 throws when a C++ type is registered a second time, so the types held here must not
    // be declared anywhere else as well.
    explicit StereoDepthConfigUnitTypes(py::module_& m);

    // A counted reference to the Python module object, not a copy of the module.
    py::module_ module;
    // vnt::Buffer is named as the base, and pybind11 needs a base class to be registered before a
    // class derived from it.
    MessageClass<vnt::StereoDepthConfig, vnt::Buffer> config;
    py::class_<stereodepthconfig_unit::Metrics> metrics;
    py::class_<stereodepthconfig_unit::Algorithm> algorithm;
    py::enum_<stereodepthconfig_unit::Algorithm::DepthAlign> depthAlign;
    py::class_<stereodepthconfig_unit::Post> post;
    py::class_<stereodepthconfig_unit::Post::BrightnessFilter> brightness;
    py::class_<stereodepthconfig_unit::Post::DecimationFilter> decimation;
    // The enum follows the filter it belongs to, so that filter's Python type already exists when
    // the enum is created.
    py::enum_<stereodepthconfig_unit::Post::DecimationFilter::DecimationMode> decimationMode;
    py::class_<stereodepthconfig_unit::Post::HoleFilling> holeFilling;
    py::class_<stereodepthconfig_unit::Post::AdaptiveMedianFilter> adaptiveMedian;
    py::class_<stereodepthconfig_unit::Aggregation> aggregation;
    py::class_<stereodepthconfig_unit::Aggregation::P1Config> p1;
    py::class_<stereodepthconfig_unit::Aggregation::P2Config> p2;
    py::class_<stereodepthconfig_unit::Matching> matching;
    py::class_<stereodepthconfig_unit::Matching::LinearEquationParameters> linear;
    py::enum_<stereodepthconfig_unit::Matching::DisparityWidth> disparityWidth;
    py::class_<stereodepthconfig_unit::Census> census;
    py::enum_<stereodepthconfig_unit::Census::KernelSize> kernelSize;
    py::enum_<stereodepthconfig_unit::Post::Filter> filter;
};

// Member groups, in the order StereoDepthConfigBindings::bind defines them.
void defineAlgorithmControl(StereoDepthConfigUnitTypes& t);  // with the DepthAlign and Filter members
// Like its siblings it takes t by reference and leaves its results in the Python type objects.
// Those are reference counted and do not depend on t, which may be destroyed once the last group
// has run.
void definePostProcessing(StereoDepthConfigUnitTypes& t);    // ConfidenceMetrics, the filters, PostProcessing
void defineCostRecords(StereoDepthConfigUnitTypes& t);       // CensusTransform, CostMatching, CostAggregation
void defineStereoDepthConfig(StereoDepthConfigUnitTypes& t);

}  // namespace vantrel
