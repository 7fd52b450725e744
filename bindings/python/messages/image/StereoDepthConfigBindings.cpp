// StereoDepthConfig, its nested configuration records and enumerations. The
// members of each family are in stereodepthconfigunit/.
#include "core/RegistrationUnits.hpp"
#include "messages/image/stereodepthconfigunit/StereoDepthConfigUnitTypes.hpp"

namespace vantrel {

// Creates the Python classes and enumerations of the stereo depth configuration without their
// members, and keeps the handles together in one object. bind builds that object first, passes the
// chain on, and then hands it by reference to four functions that add the members. Each nested
// class takes its parent's handle as scope, so parents must be initialised before children:
// config, then post, then decimation, then decimationMode. C++ initialises members in the order
// the class declares them, not in the order of this list, so both orders must agree.
StereoDepthConfigUnitTypes::StereoDepthConfigUnitTypes(py::module_& m)
    : module(m),
      config(declareMessage<vnt::StereoDepthConfig, vnt::Buffer>(m, "StereoDepthConfig", vnt::DatatypeEnum::StereoDepthConfig,
                                                                 "StereoDepthConfig message.")),
      metrics(config, "ConfidenceMetrics", stereodepthconfig_unit::CONFIDENCE_METRICS_DOC),
      algorithm(config, "AlgorithmControl", ""),
      depthAlign(declareEnum<stereodepthconfig_unit::Algorithm::DepthAlign>(algorithm, "DepthAlign",
                                                                            "Align the disparity/depth to the perspective of a rectified output, or center it")),
      post(config, "PostProcessing", "Post-processing filters, all the filters are applied in disparity domain."),
      brightness(post, "BrightnessFilter", stereodepthconfig_unit::BRIGHTNESS_DOC),
      decimation(post, "DecimationFilter", stereodepthconfig_unit::DECIMATION_DOC),
      decimationMode(declareEnum<stereodepthconfig_unit::Post::DecimationFilter::DecimationMode>(decimation, "DecimationMode", "Decimation algorithm type.")),
      holeFilling(post, "HoleFilling", stereodepthconfig_unit::HOLE_FILLING_DOC),
      adaptiveMedian(post, "AdaptiveMedianFilter", stereodepthconfig_unit::ADAPTIVE_MEDIAN_DOC),
      aggregation(config, "CostAggregation", stereodepthconfig_unit::COST_AGGREGATION_DOC),
      p1(aggregation, "P1Config", stereodepthconfig_unit::P1_DOC),
      p2(aggregation, "P2Config", stereodepthconfig_unit::P2_DOC),
      matching(config, "CostMatching", stereodepthconfig_unit::COST_MATCHING_DOC),
      linear(matching, "LinearEquationParameters", stereodepthconfig_unit::LINEAR_EQUATION_DOC),
      disparityWidth(declareEnum<stereodepthconfig_unit::Matching::DisparityWidth>(matching, "DisparityWidth",
                                                                                   "Disparity search range: 64 or 96 pixels are supported by the HW.")),
      census(config, "CensusTransform", stereodepthconfig_unit::CENSUS_DOC),
      kernelSize(declareEnum<stereodepthconfig_unit::Census::KernelSize>(census, "KernelSize", "Census transform kernel size possible values.")),
      filter(declareEnum<stereodepthconfig_unit::Post::Filter>(post, "Filter", "")) {}

void StereoDepthConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    StereoDepthConfigUnitTypes types(m);

    // The filters unit needs StereoDepthConfig.PostProcessing to exist when it runs, and attaches
    // the shared filter classes to it. types stays alive on the stack meanwhile.
    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineAlgorithmControl(types);
    // Runs after the chain, so filter types registered by the filters unit can appear under their
    // Python names here.
    definePostProcessing(types);
    defineCostRecords(types);
    defineStereoDepthConfig(types);
}

}  // namespace vantrel
