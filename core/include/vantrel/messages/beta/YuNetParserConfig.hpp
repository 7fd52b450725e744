#pragma once

#include <string>

#include "vantrel/messages/beta/DetectionThresholdsConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for YuNetParser.
class YuNetParserConfig : public DetectionThresholdsConfig {
   public:
    YuNetParserConfig() : DetectionThresholdsConfig(0.8f, 0.3f, 5000) {}
    ~YuNetParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::YuNetParserConfig; }

    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when both thresholds lie in [0, 1]; any maximum detection count is
     *     valid (zero or less means unlimited)
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;
};

}  // namespace vnt::beta
