#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/**
 * GPUStereoConfig message: the run-time configuration of GPU stereo.
 *
 * It reports the datatype Buffer, not GPUStereoConfig.
 */
class GPUStereoConfig : public Buffer {
   public:
    GPUStereoConfig() = default;
    GPUStereoConfig(const GPUStereoConfig&) = default;
    GPUStereoConfig& operator=(const GPUStereoConfig&) = default;
    ~GPUStereoConfig() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /// Threshold in [0, 255]; 0 disables the filter; values outside are clamped.
    GPUStereoConfig& setConfidenceThreshold(int threshold);
    std::uint8_t getConfidenceThreshold() const;

    /// Confidence threshold for disparity filtering, 0 disables the filter.
    std::uint8_t confidenceThreshold = 10;
};

}  // namespace vnt
