#pragma once

#include <string>

#include "vantrel/messages/beta/DetectionThresholdsConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for MPPalmDetectionParser.
class MPPalmDetectionParserConfig : public DetectionThresholdsConfig {
   public:
    MPPalmDetectionParserConfig() : DetectionThresholdsConfig(0.5f, 0.5f, 100) {}
    ~MPPalmDetectionParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::MPPalmDetectionParserConfig; }

    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when both thresholds lie in [0, 1] and the maximum detection count
     *     is positive
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;
};

}  // namespace vnt::beta
