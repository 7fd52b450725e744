/*
 * Settings message whose validate() takes the lock once, then requires unit-range thresholds and a
 * maxDetections above zero.
 */
#include "vantrel/messages/beta/SCRFDParserConfig.hpp"

namespace vnt::beta {

SCRFDParserConfig::~SCRFDParserConfig() = default;

bool SCRFDParserConfig::validate() const {
    const auto guard = lock();
    return thresholdsInUnitRange() && maxDetections > 0;
}

std::string SCRFDParserConfig::str() const {
    return fieldsText("SCRFDParserConfig");
}

}  // namespace vnt::beta
