#pragma once

#include <string>

#include "vantrel/messages/beta/KeypointLimitConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for XFeatStereoParser.
class XFeatStereoParserConfig : public KeypointLimitConfig {
   public:
    XFeatStereoParserConfig() = default;
    ~XFeatStereoParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::XFeatStereoParserConfig; }

    /// Text form: the class name and every field.
    std::string str() const;
};

}  // namespace vnt::beta
