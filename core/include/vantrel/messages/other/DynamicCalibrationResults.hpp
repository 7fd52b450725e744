#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/core/common/CameraBoardSocket.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// How much of the image area the collected data covers, cell by cell (a grid of cells over each image, values 0 to 1).
class CoverageData : public Buffer {
   public:
    /**
     * Marker status of one frame set when world constraints are configured.
     *
     * A frame set is accepted for the calibration only when every marker the
     * constraints refer to is seen by at least two of the calibrated cameras, at or
     * above the minimum marker size. Rejected sets are not loaded.
     */
    struct MarkerCoverage {
        std::vector<std::int32_t> requiredMarkers;
        std::map<std::int32_t, std::vector<CameraBoardSocket>> seenBy;
        std::vector<std::int32_t> missingMarkers;
        std::map<std::int32_t, float> tooSmallPx;
        float markersAcquired = 0.0f;
        bool accepted = false;
        std::uint32_t observationSets = 0;
    };

    CoverageData() = default;
    ~CoverageData() override;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::CoverageData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Coverage of the left and the right image of the pair, rows of cells.
    std::vector<std::vector<float>> coveragePerCellA;
    std::vector<std::vector<float>> coveragePerCellB;
    /// Coverage of every calibrated camera, by socket.
    std::unordered_map<CameraBoardSocket, std::vector<std::vector<float>>> coveragePerCell;
    /// Mean coverage over the cells of both images.
    float meanCoverage = 0.0f;
    /// Share of the wanted coverage reached, 0 to 1.
    float coverageAcquired = 0.0f;
    /// Share of the wanted amount of data collected, 0 to 1.
    float dataAcquired = 0.0f;
    /// Marker status of the frame set this message belongs to; set only when world constraints are configured.
    SharedOptional<MarkerCoverage> markers;
};

/// How a new calibration compares with the current one.
class CalibrationQuality : public Buffer {
   public:
    struct Data {
        /// Rotation between the current and the new calibration of the pair, Euler angles in degrees.
        std::array<float, 3> rotationChange{};
        /// Relative depth difference between the calibrations at sample distances, in percent.
        std::vector<float> depthErrorDifference;
        /// Mean Sampson error of the matched features, in pixels, under each calibration.
        float sampsonErrorCurrent = 0.0f;
        float sampsonErrorNew = 0.0f;
        /// Rotation change per camera pair, in degrees.
        std::map<std::pair<CameraBoardSocket, CameraBoardSocket>, std::vector<float>> pairwiseRotationDifference;
    };

    CalibrationQuality() = default;
    CalibrationQuality(Data qualityData, std::string info) : qualityData(qualityData), info(std::move(info)) {}
    explicit CalibrationQuality(std::string info) : info(std::move(info)) {}
    ~CalibrationQuality() override;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::CalibrationQuality; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    SharedOptional<Data> qualityData;
    std::string info;
};

/// How confident the process is in the calibration and in its data, 0 to 1.
class CalibrationMetrics : public Buffer {
   public:
    CalibrationMetrics() = default;
    ~CalibrationMetrics() override;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::CalibrationMetrics; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    double calibrationConfidence = 0.0;
    double dataConfidence = 0.0;
};

/// The calibration the process computed, with the one it replaces.
class DynamicCalibrationResult : public Buffer {
   public:
    struct Data {
        CalibrationHandler newCalibration;
        CalibrationHandler currentCalibration;
        CalibrationQuality::Data calibrationDifference;
        double dataConfidence = 0.0;
    };

    DynamicCalibrationResult() = default;
    DynamicCalibrationResult(Data data, std::string info) : calibrationData(data), info(std::move(info)) {}
    explicit DynamicCalibrationResult(std::string info) : info(std::move(info)) {}
    ~DynamicCalibrationResult() override;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::DynamicCalibrationResult; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    SharedOptional<Data> calibrationData;
    std::string info;
};

}  // namespace vnt
