/*
 * Carries the settings and the outcome of automatic calibration as two messages with plain public
 * fields. Each can be default-built and then filled field by field, or built in one call from all
 * its values. Nothing here checks ranges or relations between fields, so whatever the sender
 * stores is what the message holds. getDatatype lets code holding only a Buffer tell the two
 * apart.
 */
#pragma once

#include <cstdint>
#include <string>

#include "vantrel/core/common/CalibrationHandler.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// Configuration of the automatic camera-calibration algorithm: periodic or one-time recalibration of the camera sensors.
class AutoCalibrationConfig : public Buffer {
   public:
    /// Defines when the auto-calibration process should be triggered.
    enum class Mode : std::int32_t { ON_START = 1,
                                     CONTINUOUS = 2 };

    AutoCalibrationConfig() = default;
    // Takes all eight values in field order, without defaults or checks. Number types convert into
    // each other, so swapped arguments still compile: in (mode, 30, 0.9, -1.0, 5, 10, 5, true) the
    // two thresholds could trade places unnoticed.
    AutoCalibrationConfig(Mode mode,
                          std::int32_t sleepingTime,
                          double calibrationConfidenceThreshold,
                          double dataConfidenceThreshold,
                          std::uint32_t maxIterations,
                          std::uint32_t maxImagesPerRecalibration,
                          std::int32_t validationSetSize,
                          bool flashCalibration)
        : mode(mode),
          sleepingTime(sleepingTime),
          calibrationConfidenceThreshold(calibrationConfidenceThreshold),
          dataConfidenceThreshold(dataConfidenceThreshold),
          maxIterations(maxIterations),
          maxImagesPerRecalibration(maxImagesPerRecalibration),
          validationSetSize(validationSetSize),
          flashCalibration(flashCalibration) {}
    ~AutoCalibrationConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::AutoCalibrationConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    /// "<AutoCalibrationConfig mode=1 sleepingTime=30>"
    std::string str() const;

    // The initialisers from here down apply to a default-built message; the eight-argument
    // constructor replaces every one.
    Mode mode = Mode::ON_START;
    std::int32_t sleepingTime = 30;
    double calibrationConfidenceThreshold = 0.9;
    double dataConfidenceThreshold = -1.0;
    std::uint32_t maxIterations = 5;
    std::uint32_t maxImagesPerRecalibration = 10;
    std::int32_t validationSetSize = 5;
    bool flashCalibration = true;
};

/// The outcome of one automatic-calibration run.
class AutoCalibrationResult : public Buffer {
   public:
    // Reads as a run that did not pass: both confidences 0, passed false and a default-constructed
    // calibration.
    AutoCalibrationResult() = default;
    // The calibration comes in by value and is moved into the field, so a caller can hand over a
    // temporary or keep its own object.
    AutoCalibrationResult(double dataConfidence, double calibrationConfidence, bool passed, CalibrationHandler calibration)
        : dataConfidence(dataConfidence), calibrationConfidence(calibrationConfidence), passed(passed), calibration(std::move(calibration)) {}
    ~AutoCalibrationResult() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::AutoCalibrationResult; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    double dataConfidence = 0.0;
    double calibrationConfidence = 0.0;
    bool passed = false;
    CalibrationHandler calibration;
};

}  // namespace vnt
