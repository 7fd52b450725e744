// Members of CensusTransform, CostMatching and CostAggregation.
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/image/stereodepthconfigunit/StereoDepthConfigUnitTypes.hpp"

namespace vantrel {

// Exposes the matching-cost side of the stereo configuration to Python: the census transform, the
// cost matching and the cost aggregation, with the enumerations and small records they contain.
// Inner types get their members before the record that holds them, so each group reads from the
// parts to the whole. The Python types themselves must already exist in t. Several fields depend
// on one another, above all the P1 and P2 penalties, and those rules are stated in the help texts,
// so a change to one text may call for a change to its counterpart.
void defineCostRecords(StereoDepthConfigUnitTypes& t) {
    using namespace stereodepthconfig_unit;
    // The references from here to kernelSize alias handles inside t; no Python type is created or
    // copied by them.
    auto& aggregation = t.aggregation;
    auto& p1 = t.p1;
    auto& p2 = t.p2;
    auto& matching = t.matching;
    auto& linear = t.linear;
    auto& disparityWidth = t.disparityWidth;
    auto& census = t.census;
    auto& kernelSize = t.kernelSize;
    using KS = Census::KernelSize;
    // The digits in these names are part of the Python interface, including the lower-case x, so
    // scripts must write KERNEL_7x9 exactly.
    defineEnumMembers(kernelSize,
                      {{"AUTO", KS::AUTO}, {"KERNEL_5x5", KS::KERNEL_5x5}, {"KERNEL_7x7", KS::KERNEL_7x7}, {"KERNEL_7x9", KS::KERNEL_7x9}});
    // Creates a census record with its C++ defaults, which Python code then adjusts field by
    // field.
    census.def(py::init<>());
    // kernelMask and kernelSize belong together: the help text gives a different mask for each
    // explicit kernel size, so a script that sets a mask by hand should revisit it when it changes
    // the size. The two noise fields have different lower bounds: -1 lies within [-128,127] for
    // noiseThresholdScale but outside [0,127] for noiseThresholdOffset.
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

    // LinearEquationParameters is a record of its own, so Python can construct one separately and
    // assign it to the linearEquationParameters field of the matching record below.
    linear.def(py::init<>());
    // The threshold here is a different member from the census threshold above, although both have
    // the same Python name; which one a script changes depends on the record it goes through.
    defineFields(linear, Field{"alpha", &Matching::LinearEquationParameters::alpha, ""},
                 Field{"beta", &Matching::LinearEquationParameters::beta, ""},
                 Field{"threshold", &Matching::LinearEquationParameters::threshold, ""});

    using DW = Matching::DisparityWidth;
    // Only these two widths have names, so a script chooses the search range by member and not by
    // a free number of pixels.
    defineEnumMembers(disparityWidth, {{"DISPARITY_64", DW::DISPARITY_64}, {"DISPARITY_96", DW::DISPARITY_96}});
    matching.def(py::init<>());
    // The companding figures add up as follows: 48 + 32 + 16 = 96 disparities are still matched,
    // but with steps of 1, 2 and 4 pixels they span 48 + 64 + 64 = 176. The range grows without
    // more matches, at the cost of coarser steps in the far part of the search. disparityWidth
    // takes a member of the enumeration defined just above, and linearEquationParameters holds the
    // small record defined before it.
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

    // P1Config and P2Config are separate C++ types, so each needs its own constructor and field
    // list, even where the names agree.
    p1.def(py::init<>());
    // The two thresholds appear in this record only, and their texts say that P2 uses them too, so
    // changing edgeThreshold or smoothThreshold here also affects the P2 penalties. The penalty
    // ranges of P1, [10,50], and P2, [20,100], overlap between 20 and 50, so staying in range is
    // not enough: a P1 default of 40 with a P2 default of 30 is within both ranges yet breaks the
    // rule that P1 must be the smaller.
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
    // This list mirrors the P1 list without the thresholds, which P2 shares. The rule differs by
    // field: the default penalty must be strictly larger than P1's, while the edge and smooth
    // penalties may equal theirs. With P1 values of 20, a P2 edgeValue of 20 is allowed, but a P2
    // defaultValue of 20 is not.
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

    // Constructs the outer record that contains a P1Config and a P2Config, so a script gets both
    // along with the direct penalty costs.
    aggregation.def(py::init<>());
    // The horizontal and vertical penalty costs are plain fields of this record, separate from the
    // values inside p1Config and p2Config, and setting one group does not write to the other. The
    // last two entries take their help from the P1_DOC and P2_DOC constants instead of text
    // written here, so their wording is changed where those are defined.
    defineFields(aggregation,
                 Field{"divisionFactor", &Aggregation::divisionFactor, "Cost calculation linear equation parameters. ZQV2 only."},
                 Field{"horizontalPenaltyCostP1", &Aggregation::horizontalPenaltyCostP1, "Horizontal P1 penalty cost parameter. ZQV2 only."},
                 Field{"horizontalPenaltyCostP2", &Aggregation::horizontalPenaltyCostP2, "Horizontal P2 penalty cost parameter. ZQV2 only."},
                 Field{"verticalPenaltyCostP1", &Aggregation::verticalPenaltyCostP1, "Vertical P1 penalty cost parameter. ZQV2 only."},
                 Field{"verticalPenaltyCostP2", &Aggregation::verticalPenaltyCostP2, "Vertical P2 penalty cost parameter. ZQV2 only."},
                 Field{"p1Config", &Aggregation::p1Config, P1_DOC}, Field{"p2Config", &Aggregation::p2Config, P2_DOC});
}

}  // namespace vantrel
