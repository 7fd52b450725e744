/*
 * Parser settings whose text form comes from fieldsText() under the class's own name.
 */
#include "vantrel/messages/beta/XFeatMonoParserConfig.hpp"

namespace vnt::beta {

XFeatMonoParserConfig::~XFeatMonoParserConfig() = default;

std::string XFeatMonoParserConfig::str() const {
    return fieldsText("XFeatMonoParserConfig");
}

}  // namespace vnt::beta
