/*
 * Passes its own class name to fieldsText, which builds the text.
 */
#include "vantrel/messages/beta/HRNetParserConfig.hpp"

namespace vnt::beta {

HRNetParserConfig::~HRNetParserConfig() = default;

std::string HRNetParserConfig::str() const {
    return fieldsText("HRNetParserConfig");
}

}  // namespace vnt::beta
