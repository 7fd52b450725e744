// Serialised metadata of the dynamic- and auto-calibration messages: their
// fields as JSON (calibrations in their calibration JSON form).

#include <nlohmann/json.hpp>

#include "vantrel/messages/other/AutoCalibrationMessages.hpp"
#include "vantrel/messages/other/DynamicCalibrationControl.hpp"
#include "vantrel/messages/other/DynamicCalibrationResults.hpp"

namespace vnt {
namespace calibration_messages {

// Last step of each serialize in this file: dumps j, replaces whatever metadata held with the
// resulting bytes and reports the message's own datatype. Callers must have put all fields into j
// by then, since later changes to j don't reach the bytes.
void finish(const Buffer& message, nlohmann::json& j, std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) {
    // An indent of -1 gives compact single-line text. The replace handler turns invalid UTF-8 into
    // the replacement character, where the default handler would throw and no metadata would be
    // produced.
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    metadata.assign(text.begin(), text.end());
    datatype = message.getDatatype();
}

// Shared by CalibrationQuality and DynamicCalibrationResult, so both write quality figures in the
// same shape.
nlohmann::json qualityJson(const CalibrationQuality::Data& d) {
    // JSON object keys must be strings, so a map keyed by a pair becomes a list of objects: key
    // (0, 1) gives first 0, second 1 and its values. Starting from an explicit array makes an
    // empty map come out as [] and not null.
    nlohmann::json pairs = nlohmann::json::array();
    for(const auto& [key, values] : d.pairwiseRotationDifference) {
        pairs.push_back({{"first", static_cast<std::int32_t>(key.first)}, {"second", static_cast<std::int32_t>(key.second)}, {"values", values}});
    }
    return {{"rotationChange", d.rotationChange},
            {"depthErrorDifference", d.depthErrorDifference},
            {"sampsonErrorCurrent", d.sampsonErrorCurrent},
            {"sampsonErrorNew", d.sampsonErrorNew},
            {"pairwiseRotationDifference", std::move(pairs)}};
}

}  // namespace calibration_messages

CoverageData::~CoverageData() = default;
CalibrationQuality::~CalibrationQuality() = default;
CalibrationMetrics::~CalibrationMetrics() = default;
DynamicCalibrationResult::~DynamicCalibrationResult() = default;
DynamicCalibrationControl::~DynamicCalibrationControl() = default;
AutoCalibrationConfig::~AutoCalibrationConfig() = default;
AutoCalibrationResult::~AutoCalibrationResult() = default;

void CoverageData::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = {{"coveragePerCellA", coveragePerCellA},
                        {"coveragePerCellB", coveragePerCellB},
                        {"meanCoverage", meanCoverage},
                        {"coverageAcquired", coverageAcquired},
                        {"dataAcquired", dataAcquired}};
    // Starts as an object so that an empty map is written as {} and not null. The text from
    // toString is the key, so two sockets with the same text would share one entry and the later
    // grid would win.
    nlohmann::json cells = nlohmann::json::object();
    for(const auto& [socket, grid] : coveragePerCell) cells[toString(socket)] = grid;
    j["coveragePerCell"] = std::move(cells);
    // The key is left out when there are no markers, so a reader has to test for it before looking
    // inside.
    if(markers) {
        j["markers"] = {{"requiredMarkers", markers->requiredMarkers},
                        {"missingMarkers", markers->missingMarkers},
                        {"markersAcquired", markers->markersAcquired},
                        {"accepted", markers->accepted},
                        {"observationSets", markers->observationSets}};
    }
    // Gets the same object as the fields above and has to run before finish, which turns j into
    // the final bytes.
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

void CalibrationQuality::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = {{"info", info}};
    // Without quality data just info is written next to the base metadata; the key is absent, not
    // null.
    if(qualityData) j["qualityData"] = calibration_messages::qualityJson(*qualityData);
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

void CalibrationMetrics::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = {{"calibrationConfidence", calibrationConfidence}, {"dataConfidence", dataConfidence}};
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

void DynamicCalibrationResult::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = {{"info", info}};
    // The whole block depends on calibrationData being set, because the lines inside dereference
    // it. Both calibrations go through eepromToJson, so they can be compared field by field.
    if(calibrationData) {
        j["calibrationData"] = {{"newCalibration", calibrationData->newCalibration.eepromToJson()},
                                {"currentCalibration", calibrationData->currentCalibration.eepromToJson()},
                                {"calibrationDifference", calibration_messages::qualityJson(calibrationData->calibrationDifference)},
                                {"dataConfidence", calibrationData->dataConfidence}};
    }
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

void DynamicCalibrationControl::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    // Writes the zero-based position of the alternative that command holds, not the values inside
    // it: the third alternative gives 2. Reordering the alternatives would therefore change the
    // meaning of the number.
    nlohmann::json j = {{"command", command.index()}};
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

void AutoCalibrationConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    // The mode goes out as its integer value, so renumbering the enumerators changes the metadata.
    nlohmann::json j = {{"mode", static_cast<std::int32_t>(mode)},
                        {"sleepingTime", sleepingTime},
                        {"calibrationConfidenceThreshold", calibrationConfidenceThreshold},
                        {"dataConfidenceThreshold", dataConfidenceThreshold},
                        {"maxIterations", maxIterations},
                        {"maxImagesPerRecalibration", maxImagesPerRecalibration},
                        {"validationSetSize", validationSetSize},
                        {"flashCalibration", flashCalibration}};
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

std::string AutoCalibrationConfig::str() const {
    const auto guard = lock();
    // Shows two of the eight fields that serialize writes.
    return "<AutoCalibrationConfig mode=" + std::to_string(static_cast<std::int32_t>(mode)) + " sleepingTime=" + std::to_string(sleepingTime) + ">";
}

void AutoCalibrationResult::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    // The calibration is written whether passed is true or false.
    nlohmann::json j = {{"dataConfidence", dataConfidence},
                        {"calibrationConfidence", calibrationConfidence},
                        {"passed", passed},
                        {"calibration", calibration.eepromToJson()}};
    writeMetadata(j);
    calibration_messages::finish(*this, j, metadata, datatype);
}

}  // namespace vnt
