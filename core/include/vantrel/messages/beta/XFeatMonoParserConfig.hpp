#pragma once

#include <string>

#include "vantrel/messages/beta/KeypointLimitConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for XFeatMonoParser.
class XFeatMonoParserConfig : public KeypointLimitConfig {
   public:
    XFeatMonoParserConfig() = default;
    ~XFeatMonoParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::XFeatMonoParserConfig; }

    /// Text form: the class name and every field.
    std::string str() const;
};

}  // namespace vnt::beta
