#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/image/FilterParams.hpp"

namespace vnt {

/// Run-time configuration of the time-of-flight decoder.
class ToFConfig : public Buffer {
   public:
    enum class Profile : std::int32_t { LOW_RANGE = 0,
                                        MID_RANGE = 1,
                                        HIGH_RANGE = 2 };

    ToFConfig() = default;
    ~ToFConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ToFConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /**
     * Set kernel size for depth median filtering, or disable
     * @param median kernel size, or MEDIAN_OFF
     */
    ToFConfig& setMedianFilter(filters::params::MedianFilter median);

    /**
     * Set preset mode for ToFConfig. Records the profile and sets the
     * decoder for the range: phase unwrapping level 0 without unwrapping for
     * LOW_RANGE (one modulation frequency, short unambiguous range), 4 for
     * MID_RANGE and 6 for HIGH_RANGE with unwrapping on; a 3x3 median for
     * LOW_RANGE and a 5x5 one otherwise.
     * @param presetMode the preset mode
     */
    void setProfilePreset(Profile presetMode);

    Profile profile = Profile::MID_RANGE;
    /// Set kernel size for depth median filtering, or disable
    filters::params::MedianFilter median = filters::params::MedianFilter::MEDIAN_OFF;
    std::int32_t phaseUnwrappingLevel = 4;
    std::uint16_t phaseUnwrapErrorThreshold = 100;
    bool enablePhaseShuffleTemporalFilter = true;
    /// Capture each stack's frequencies back to back and publish depth once per stack (no intermediate updates).
    bool enableBurstMode = false;
    bool enableDistortionCorrection = true;
    std::optional<bool> enableFPPNCorrection;
    std::optional<bool> enableOpticalCorrection;
    std::optional<bool> enableTemperatureCorrection;
    std::optional<bool> enableWiggleCorrection;
    std::optional<bool> enablePhaseUnwrapping;
    /**
     * Publish intermediate depth updates using the frequency history of the
     * previous stack (keeps the output cadence); false publishes only depth
     * from both frequency pairs of the current stack. Applies with phase
     * unwrapping on; burst mode always suppresses intermediate updates.
     */
    bool enableIntermediateDepth = true;
};

}  // namespace vnt
