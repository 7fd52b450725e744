/*
 * Keeps the stereo depth settings, grouped into nested records such as algorithmControl,
 * postProcessing and costMatching, plus the separate filtersBackend value. Setters change one
 * field under the guard from lock() and return the object for chaining; getters read under the
 * same kind of guard. Some setters clamp their argument, one throws, and the others store it as
 * given. serialize() writes the groups to JSON through a callback, str() prints a selection, and
 * getMaxDisparity() derives its result from fields of two groups.
 */
#include "vantrel/messages/image/StereoDepthConfig.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/image/FilterParamsJson.hpp"

namespace vnt {

// Defaulted here and not in the class body, so the destructor is generated in this source file.
StereoDepthConfig::~StereoDepthConfig() = default;

void StereoDepthConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // The callback assigns each top-level key as a whole, replacing any value j already holds
    // under it. The short names a, p, c, m, g and k are references to the live groups, so nothing
    // is copied before it is converted.
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        const auto& a = algorithmControl;
        // A braced list becomes a JSON object when every element is a pair that starts with a
        // string; one malformed pair would turn the whole group into an array. Enums go out as
        // their integer values, so renumbering an enumerator changes the output. An unset
        // centerAlignmentShiftFactor is written as null, with its key still present; both branches
        // of that choice are json values so that they share one type.
        j["algorithmControl"] = {{"depthAlign", static_cast<std::int32_t>(a.depthAlign)},
                                 {"depthUnit", static_cast<std::int32_t>(a.depthUnit)},
                                 {"customDepthUnitMultiplier", a.customDepthUnitMultiplier},
                                 {"enableLeftRightCheck", a.enableLeftRightCheck},
                                 {"enableSwLeftRightCheck", a.enableSwLeftRightCheck},
                                 {"enableExtended", a.enableExtended},
                                 {"enableSubpixel", a.enableSubpixel},
                                 {"leftRightCheckThreshold", a.leftRightCheckThreshold},
                                 {"subpixelFractionalBits", a.subpixelFractionalBits},
                                 {"disparityShift", a.disparityShift},
                                 {"centerAlignmentShiftFactor", a.centerAlignmentShiftFactor ? nlohmann::json(*a.centerAlignmentShiftFactor) : nlohmann::json()},
                                 {"numInvalidateEdgePixels", a.numInvalidateEdgePixels}};
        const auto& p = postProcessing;
        // Created explicitly as an array: a default json is null, so an empty filteringOrder would
        // otherwise be written as null and not as []. The loop keeps the order of the filters.
        nlohmann::json order = nlohmann::json::array();
        for(auto f : p.filteringOrder) order.push_back(static_cast<std::int32_t>(f));
        // The brightness, decimation, hole filling and adaptive median records are spelled out
        // field by field, while the other filter records go through the toJson helpers. A field
        // added to a spelled-out record reaches the JSON only if it is added here too.
        j["postProcessing"] = {{"filteringOrder", order},
                               {"median", static_cast<std::int32_t>(p.median)},
                               {"bilateralSigmaValue", p.bilateralSigmaValue},
                               {"spatialFilter", filters::params::toJson(p.spatialFilter)},
                               {"temporalFilter", filters::params::toJson(p.temporalFilter)},
                               {"thresholdFilter", filters::params::toJson(p.thresholdFilter)},
                               {"brightnessFilter", {{"minBrightness", p.brightnessFilter.minBrightness}, {"maxBrightness", p.brightnessFilter.maxBrightness}}},
                               {"speckleFilter", filters::params::toJson(p.speckleFilter)},
                               {"decimationFilter",
                                {{"decimationFactor", p.decimationFilter.decimationFactor},
                                 {"decimationMode", static_cast<std::int32_t>(p.decimationFilter.decimationMode)}}},
                               {"holeFilling",
                                {{"enable", p.holeFilling.enable},
                                 {"highConfidenceThreshold", p.holeFilling.highConfidenceThreshold},
                                 {"fillConfidenceThreshold", p.holeFilling.fillConfidenceThreshold},
                                 {"minValidDisparity", p.holeFilling.minValidDisparity},
                                 {"invalidateDisparities", p.holeFilling.invalidateDisparities}}},
                               {"adaptiveMedianFilter",
                                {{"enable", p.adaptiveMedianFilter.enable}, {"confidenceThreshold", p.adaptiveMedianFilter.confidenceThreshold}}}};
        const auto& c = censusTransform;
        j["censusTransform"] = {{"kernelSize", static_cast<std::int32_t>(c.kernelSize)},
                                {"kernelMask", c.kernelMask},
                                {"enableMeanMode", c.enableMeanMode},
                                {"threshold", c.threshold},
                                {"noiseThresholdOffset", c.noiseThresholdOffset},
                                {"noiseThresholdScale", c.noiseThresholdScale}};
        const auto& m = costMatching;
        // The confidenceThreshold in this group is the one that setConfidenceThreshold() changes.
        // The adaptiveMedianFilter entry above has a separate value under the same key name.
        j["costMatching"] = {{"disparityWidth", static_cast<std::int32_t>(m.disparityWidth)},
                             {"enableCompanding", m.enableCompanding},
                             {"invalidDisparityValue", m.invalidDisparityValue},
                             {"confidenceThreshold", m.confidenceThreshold},
                             {"enableSwConfidenceThresholding", m.enableSwConfidenceThresholding},
                             {"linearEquationParameters",
                              {{"alpha", m.linearEquationParameters.alpha},
                               {"beta", m.linearEquationParameters.beta},
                               {"threshold", m.linearEquationParameters.threshold}}}};
        const auto& g = costAggregation;
        // The two nested penalty records differ: p1Config also carries edgeThreshold and
        // smoothThreshold, which p2Config does not have.
        j["costAggregation"] = {{"divisionFactor", g.divisionFactor},
                                {"horizontalPenaltyCostP1", g.horizontalPenaltyCostP1},
                                {"horizontalPenaltyCostP2", g.horizontalPenaltyCostP2},
                                {"verticalPenaltyCostP1", g.verticalPenaltyCostP1},
                                {"verticalPenaltyCostP2", g.verticalPenaltyCostP2},
                                {"p1Config",
                                 {{"enableAdaptive", g.p1Config.enableAdaptive},
                                  {"defaultValue", g.p1Config.defaultValue},
                                  {"edgeValue", g.p1Config.edgeValue},
                                  {"smoothValue", g.p1Config.smoothValue},
                                  {"edgeThreshold", g.p1Config.edgeThreshold},
                                  {"smoothThreshold", g.p1Config.smoothThreshold}}},
                                {"p2Config",
                                 {{"enableAdaptive", g.p2Config.enableAdaptive},
                                  {"defaultValue", g.p2Config.defaultValue},
                                  {"edgeValue", g.p2Config.edgeValue},
                                  {"smoothValue", g.p2Config.smoothValue}}}};
        const auto& k = confidenceMetrics;
        j["confidenceMetrics"] = {{"occlusionConfidenceWeight", k.occlusionConfidenceWeight},
                                  {"motionVectorConfidenceWeight", k.motionVectorConfidenceWeight},
                                  {"motionVectorConfidenceThreshold", k.motionVectorConfidenceThreshold},
                                  {"flatnessConfidenceWeight", k.flatnessConfidenceWeight},
                                  {"flatnessConfidenceThreshold", k.flatnessConfidenceThreshold},
                                  {"flatnessOverride", k.flatnessOverride}};
        // Sits at the top level beside the groups, matching the member, which belongs to none of
        // them.
        j["filtersBackend"] = static_cast<std::int32_t>(filtersBackend);
    });
}

// Prints a selection, not the full state: the sigma, the disparity shift and the census and
// aggregation groups, for example, appear only in serialize(). The arguments must stay in the
// order of the placeholders, since they are matched by position. Enums are shown as integers.
std::string StereoDepthConfig::str() const {
    const auto guard = lock();
    const auto& a = algorithmControl;
    const auto& p = postProcessing;
    return fmt::format(
        "StereoDepthConfig(depthAlign={}, depthUnit={}, leftRightCheck={}, extended={}, subpixel={}, subpixelFractionalBits={}, "
        "leftRightCheckThreshold={}, confidenceThreshold={}, median={}, spatialFilter={}, temporalFilter={}, speckleFilter={}, "
        "thresholdFilter=[{}, {}], decimationFactor={}, filtersBackend={})",
        static_cast<std::int32_t>(a.depthAlign), static_cast<std::int32_t>(a.depthUnit), a.enableLeftRightCheck, a.enableExtended,
        a.enableSubpixel, a.subpixelFractionalBits, a.leftRightCheckThreshold, costMatching.confidenceThreshold,
        static_cast<std::int32_t>(p.median), p.spatialFilter.enable, p.temporalFilter.enable, p.speckleFilter.enable, p.thresholdFilter.minRange,
        p.thresholdFilter.maxRange, p.decimationFilter.decimationFactor, static_cast<std::int32_t>(filtersBackend));
}

StereoDepthConfig& StereoDepthConfig::setDepthAlign(AlgorithmControl::DepthAlign align) {
    const auto guard = lock();
    algorithmControl.depthAlign = align;
    return *this;
}

// Clamps before narrowing to 8 bits, so 300 is stored as 255 and -5 as 0. A bare cast would wrap
// 300 to 44.
StereoDepthConfig& StereoDepthConfig::setConfidenceThreshold(int confThr) {
    const auto guard = lock();
    costMatching.confidenceThreshold = static_cast<std::uint8_t>(std::clamp(confThr, 0, 255));
    return *this;
}

// Changes the median choice alone; filteringOrder is left as it was.
StereoDepthConfig& StereoDepthConfig::setMedianFilter(MedianFilter median) {
    const auto guard = lock();
    postProcessing.median = median;
    return *this;
}

StereoDepthConfig& StereoDepthConfig::setBilateralFilterSigma(std::uint16_t sigma) {
    const auto guard = lock();
    // The record keeps a signed 16-bit sigma; larger values saturate.
    postProcessing.bilateralSigmaValue = static_cast<std::int16_t>(std::min<std::uint16_t>(sigma, 32767));
    return *this;
}

// Out-of-range values saturate without an error: 400 is stored as 255 and -1 as 0. This does not
// switch the check on, which is the job of setLeftRightCheck().
StereoDepthConfig& StereoDepthConfig::setLeftRightCheckThreshold(int threshold) {
    const auto guard = lock();
    algorithmControl.leftRightCheckThreshold = std::clamp(threshold, 0, 255);
    return *this;
}

// Widens the stored 8-bit value to int, so the result lies in 0 to 255 and may differ from the
// argument last given to the setter.
int StereoDepthConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return costMatching.confidenceThreshold;
}

StereoDepthConfig::MedianFilter StereoDepthConfig::getMedianFilter() const {
    const auto guard = lock();
    return postProcessing.median;
}

// The field is signed, so a negative value is reported as 0. Without the max, -1 would convert to
// 65535.
std::uint16_t StereoDepthConfig::getBilateralFilterSigma() const {
    const auto guard = lock();
    return static_cast<std::uint16_t>(std::max<std::int16_t>(postProcessing.bilateralSigmaValue, 0));
}

int StereoDepthConfig::getLeftRightCheckThreshold() const {
    const auto guard = lock();
    return algorithmControl.leftRightCheckThreshold;
}

// Leaves enableSwLeftRightCheck and the threshold untouched; they are separate fields in the same
// group.
StereoDepthConfig& StereoDepthConfig::setLeftRightCheck(bool enable) {
    const auto guard = lock();
    algorithmControl.enableLeftRightCheck = enable;
    return *this;
}

bool StereoDepthConfig::getLeftRightCheck() const {
    const auto guard = lock();
    return algorithmControl.enableLeftRightCheck;
}

// Independent of subpixel mode. When both are on, getMaxDisparity() multiplies their factors
// together.
StereoDepthConfig& StereoDepthConfig::setExtendedDisparity(bool enable) {
    const auto guard = lock();
    algorithmControl.enableExtended = enable;
    return *this;
}

bool StereoDepthConfig::getExtendedDisparity() const {
    const auto guard = lock();
    return algorithmControl.enableExtended;
}

StereoDepthConfig& StereoDepthConfig::setSubpixel(bool enable) {
    const auto guard = lock();
    algorithmControl.enableSubpixel = enable;
    return *this;
}

bool StereoDepthConfig::getSubpixel() const {
    const auto guard = lock();
    return algorithmControl.enableSubpixel;
}

// Rejects a bad value with an exception, where the threshold setters clamp. The bits are stored
// even while subpixel mode is off, but getMaxDisparity() uses them only when it is on.
StereoDepthConfig& StereoDepthConfig::setSubpixelFractionalBits(int subpixelFractionalBits) {
    // Checked before the guard is taken and before anything is stored, so a rejected 2 or 6 leaves
    // the previous setting in place.
    if(subpixelFractionalBits < 3 || subpixelFractionalBits > 5) {
        throw std::invalid_argument(fmt::format("subpixelFractionalBits must be 3, 4 or 5, not {}", subpixelFractionalBits));
    }
    const auto guard = lock();
    algorithmControl.subpixelFractionalBits = subpixelFractionalBits;
    return *this;
}

int StereoDepthConfig::getSubpixelFractionalBits() const {
    const auto guard = lock();
    return algorithmControl.subpixelFractionalBits;
}

// Starts from the disparity width and scales by the enabled modes. Width 64 with extended mode and
// 3 subpixel bits gives 63 * 2 * 8 = 1008; the 95 base with extended mode and 5 bits gives 95 * 2
// * 32 = 6080. disparityShift plays no part in the result.
float StereoDepthConfig::getMaxDisparity() const {
    // One guard covers all the reads, so the width, modes and bits are taken together. The fields
    // are read directly and not through the getters, which would each call lock() again.
    const auto guard = lock();
    // Every width other than DISPARITY_64 takes the 95 base, so a new enumerator would need its
    // own case here.
    float maxDisparity = costMatching.disparityWidth == CostMatching::DisparityWidth::DISPARITY_64 ? 63.0f : 95.0f;
    if(algorithmControl.enableExtended) maxDisparity *= 2.0f;
    // The clamp bounds the shift whatever the field holds: a stored 10 counts as 8, a factor of
    // 256, and a negative value counts as 0, a factor of 1. Shifting by a negative count would be
    // undefined.
    if(algorithmControl.enableSubpixel) maxDisparity *= static_cast<float>(1 << std::clamp(algorithmControl.subpixelFractionalBits, 0, 8));
    return maxDisparity;
}

StereoDepthConfig& StereoDepthConfig::setDepthUnit(LengthUnit depthUnit) {
    const auto guard = lock();
    algorithmControl.depthUnit = depthUnit;
    return *this;
}

LengthUnit StereoDepthConfig::getDepthUnit() const {
    const auto guard = lock();
    return algorithmControl.depthUnit;
}

// Sets the multiplier without touching depthUnit, so choosing a unit remains a separate call to
// setDepthUnit().
StereoDepthConfig& StereoDepthConfig::setCustomDepthUnitMultiplier(float multiplier) {
    const auto guard = lock();
    algorithmControl.customDepthUnitMultiplier = multiplier;
    return *this;
}

float StereoDepthConfig::getCustomDepthUnitMultiplier() const {
    const auto guard = lock();
    return algorithmControl.customDepthUnitMultiplier;
}

// Stored as given, negative values included, with no clamp or exception.
StereoDepthConfig& StereoDepthConfig::setDisparityShift(int disparityShift) {
    const auto guard = lock();
    algorithmControl.disparityShift = disparityShift;
    return *this;
}

StereoDepthConfig& StereoDepthConfig::setNumInvalidateEdgePixels(int numPixels) {
    const auto guard = lock();
    algorithmControl.numInvalidateEdgePixels = numPixels;
    return *this;
}

// Writes the top-level filtersBackend and leaves the filter settings in postProcessing unchanged.
StereoDepthConfig& StereoDepthConfig::setFiltersComputeBackend(ProcessorType backend) {
    const auto guard = lock();
    filtersBackend = backend;
    return *this;
}

ProcessorType StereoDepthConfig::getFiltersComputeBackend() const {
    const auto guard = lock();
    return filtersBackend;
}

}  // namespace vnt
