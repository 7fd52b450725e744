/*
 * Holds two thresholds and a detection limit, and takes the object's lock around each get and set.
 * Setters store what they are given, so range checks happen later, through thresholdsInUnitRange
 * and the validation that calls it. fieldsText builds the printable form for a caller that
 * supplies the class name.
 */
#include "vantrel/messages/beta/DetectionThresholdsConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/UnitRange.hpp"

namespace vnt::beta {

DetectionThresholdsConfig::~DetectionThresholdsConfig() = default;

void DetectionThresholdsConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
        j["iouThreshold"] = iouThreshold;
        j["maxDetections"] = maxDetections;
    });
}

void DetectionThresholdsConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}

float DetectionThresholdsConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}

void DetectionThresholdsConfig::setIouThreshold(float threshold) {
    const auto guard = lock();
    iouThreshold = threshold;
}

float DetectionThresholdsConfig::getIouThreshold() const {
    const auto guard = lock();
    return iouThreshold;
}

void DetectionThresholdsConfig::setMaxDetections(std::int32_t maxDetections) {
    const auto guard = lock();
    this->maxDetections = maxDetections;
}

std::int32_t DetectionThresholdsConfig::getMaxDetections() const {
    const auto guard = lock();
    return maxDetections;
}

// Takes no lock itself, unlike the accessors, so the caller must hold it for both thresholds to be
// read as one consistent pair. maxDetections is not looked at here and needs its own test.
bool DetectionThresholdsConfig::thresholdsInUnitRange() const {
    return inUnitRange(confidenceThreshold) && inUnitRange(iouThreshold);
}

std::string DetectionThresholdsConfig::fieldsText(std::string_view className) const {
    const auto guard = lock();
    return fmt::format("{}(confidenceThreshold={}, iouThreshold={}, maxDetections={})", className, confidenceThreshold, iouThreshold,
                       maxDetections);
}

}  // namespace vnt::beta
