#pragma once

#include <string>

#include "vantrel/messages/beta/KeypointScoreConfig.hpp"

namespace vnt::beta {

/// Runtime configuration for SuperAnimalParser.
class SuperAnimalParserConfig : public KeypointScoreConfig {
   public:
    SuperAnimalParserConfig() = default;
    ~SuperAnimalParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SuperAnimalParserConfig; }

    /// Text form: the class name and every field.
    std::string str() const;
};

}  // namespace vnt::beta
