/*
 * Holds the serialization, the text form and two setters of a ToF configuration. Some switches are
 * optional and keep a third state, unset, which both output forms show apart from false. The
 * setters work under the message lock, and setProfilePreset changes several related fields in one
 * step.
 */
#include "vantrel/messages/other/ToFConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

namespace {

// An unset switch becomes null and its key stays in the object, so a reader can tell "not chosen"
// from false.
nlohmann::json optionalJson(const std::optional<bool>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Presence is tested before the value, because an optional holding false must print "false" and
// not "unset".
std::string optionalText(const std::optional<bool>& value) {
    return value ? (*value ? "true" : "false") : "unset";
}

}  // namespace

ToFConfig::~ToFConfig() = default;

void ToFConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // Enumerations are written as their numbers, so renumbering the enumerators would change
        // the meaning of metadata already written.
        j["profile"] = static_cast<std::int32_t>(profile);
        j["median"] = static_cast<std::int32_t>(median);
        j["phaseUnwrappingLevel"] = phaseUnwrappingLevel;
        j["phaseUnwrapErrorThreshold"] = phaseUnwrapErrorThreshold;
        j["enablePhaseShuffleTemporalFilter"] = enablePhaseShuffleTemporalFilter;
        j["enableBurstMode"] = enableBurstMode;
        j["enableDistortionCorrection"] = enableDistortionCorrection;
        j["enableFPPNCorrection"] = optionalJson(enableFPPNCorrection);
        j["enableOpticalCorrection"] = optionalJson(enableOpticalCorrection);
        j["enableTemperatureCorrection"] = optionalJson(enableTemperatureCorrection);
        j["enableWiggleCorrection"] = optionalJson(enableWiggleCorrection);
        j["enablePhaseUnwrapping"] = optionalJson(enablePhaseUnwrapping);
        j["enableIntermediateDepth"] = enableIntermediateDepth;
    });
}

std::string ToFConfig::str() const {
    const auto guard = lock();
    return fmt::format(
        "ToFConfig(profile={}, median={}, phaseUnwrappingLevel={}, phaseUnwrapErrorThreshold={}, enablePhaseShuffleTemporalFilter={}, "
        "enableBurstMode={}, enableDistortionCorrection={}, enableFPPNCorrection={}, enableOpticalCorrection={}, "
        "enableTemperatureCorrection={}, enableWiggleCorrection={}, enablePhaseUnwrapping={}, enableIntermediateDepth={})",
        static_cast<std::int32_t>(profile), static_cast<std::int32_t>(median), phaseUnwrappingLevel, phaseUnwrapErrorThreshold,
        enablePhaseShuffleTemporalFilter, enableBurstMode, enableDistortionCorrection, optionalText(enableFPPNCorrection),
        optionalText(enableOpticalCorrection), optionalText(enableTemperatureCorrection), optionalText(enableWiggleCorrection),
        optionalText(enablePhaseUnwrapping), enableIntermediateDepth);
}

// Returns the object itself so that calls can be chained. The lock is released on return, so a
// chain is not one atomic change.
ToFConfig& ToFConfig::setMedianFilter(filters::params::MedianFilter kernel) {
    const auto guard = lock();
    median = kernel;
    return *this;
}

// Overwrites the unwrapping settings and the median, so individual adjustments must come after it:
// setMedianFilter(KERNEL_3x3) followed by MID_RANGE ends with KERNEL_5x5.
void ToFConfig::setProfilePreset(Profile presetMode) {
    // One lock covers all the assignments, so str cannot show the new profile with the old level.
    const auto guard = lock();
    profile = presetMode;
    // A value that matches no case changes only profile and leaves the other fields as they were.
    switch(presetMode) {
        case Profile::LOW_RANGE:
            phaseUnwrappingLevel = 0;
            enablePhaseUnwrapping = false;
            median = filters::params::MedianFilter::KERNEL_3x3;
            break;
        case Profile::MID_RANGE:
            phaseUnwrappingLevel = 4;
            enablePhaseUnwrapping = true;
            median = filters::params::MedianFilter::KERNEL_5x5;
            break;
        case Profile::HIGH_RANGE:
            phaseUnwrappingLevel = 6;
            enablePhaseUnwrapping = true;
            median = filters::params::MedianFilter::KERNEL_5x5;
            break;
    }
}

}  // namespace vnt
