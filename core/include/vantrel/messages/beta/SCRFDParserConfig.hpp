#pragma once

#include <string>

#include "vantrel/messages/beta/DetectionThresholdsConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for SCRFDParser.
class SCRFDParserConfig : public DetectionThresholdsConfig {
   public:
    SCRFDParserConfig() : DetectionThresholdsConfig(0.5f, 0.5f, 100) {}
    ~SCRFDParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SCRFDParserConfig; }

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
