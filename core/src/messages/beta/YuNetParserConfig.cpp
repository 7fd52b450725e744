/*
 * Settings message that validate() accepts when its thresholds, checked under the lock, lie in the
 * unit range.
 */
#include "vantrel/messages/beta/YuNetParserConfig.hpp"

namespace vnt::beta {

YuNetParserConfig::~YuNetParserConfig() = default;

bool YuNetParserConfig::validate() const {
    const auto guard = lock();
    return thresholdsInUnitRange();
}

std::string YuNetParserConfig::str() const {
    return fieldsText("YuNetParserConfig");
}

}  // namespace vnt::beta
