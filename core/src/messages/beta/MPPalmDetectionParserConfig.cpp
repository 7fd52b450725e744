/*
 * Accepts its settings only when thresholdsInUnitRange passes and maxDetections is positive; str
 * hands the class name to fieldsText.
 */
#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"

namespace vnt::beta {

MPPalmDetectionParserConfig::~MPPalmDetectionParserConfig() = default;

bool MPPalmDetectionParserConfig::validate() const {
    // thresholdsInUnitRange reads the fields without locking, so the lock is taken before the
    // call.
    const auto guard = lock();
    return thresholdsInUnitRange() && maxDetections > 0;
}

std::string MPPalmDetectionParserConfig::str() const {
    return fieldsText("MPPalmDetectionParserConfig");
}

}  // namespace vnt::beta
