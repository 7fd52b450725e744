#pragma once

#include <string>

#include "vantrel/messages/beta/KeypointScoreConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for HRNetParser.
class HRNetParserConfig : public KeypointScoreConfig {
   public:
    HRNetParserConfig() = default;
    ~HRNetParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::HRNetParserConfig; }

    /// Text form: the class name and every field.
    std::string str() const;
};

}  // namespace vnt::beta
