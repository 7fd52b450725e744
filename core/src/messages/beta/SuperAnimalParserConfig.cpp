/*
 * Settings message that adds only a defaulted destructor and a text form built by fieldsText().
 */
#include "vantrel/messages/beta/SuperAnimalParserConfig.hpp"

namespace vnt::beta {

SuperAnimalParserConfig::~SuperAnimalParserConfig() = default;

std::string SuperAnimalParserConfig::str() const {
    return fieldsText("SuperAnimalParserConfig");
}

}  // namespace vnt::beta
