/*
 * Text form and destructor of a settings message, with the type name passed to fieldsText().
 */
#include "vantrel/messages/beta/XFeatStereoParserConfig.hpp"

namespace vnt::beta {

XFeatStereoParserConfig::~XFeatStereoParserConfig() = default;

std::string XFeatStereoParserConfig::str() const {
    return fieldsText("XFeatStereoParserConfig");
}

}  // namespace vnt::beta
