#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/MultiDeviceCalibrationHandler.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/**
 * Final result of running multi-device calibration.
 *
 * The result includes the estimated cross-device calibration graph (only when
 * the run passed), metrics evaluating the reliability of the estimate
 * (dataConfidence, 0 to 1) and the quality of the data used to compute it
 * (sampsonError, the RMS reprojection error in pixels), and a human-readable
 * description of why a run did not pass. The graph is a snapshot that the node
 * never applies to a device or pipeline: getHandler() resolves it, and the
 * pipeline's setMultiDeviceCalibration stores it on a pipeline.
 */
class MultiDeviceCalibrationResult : public Buffer {
   public:
    MultiDeviceCalibrationResult() = default;
    explicit MultiDeviceCalibrationResult(std::string info) : info(std::move(info)) {}
    ~MultiDeviceCalibrationResult() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::MultiDeviceCalibrationResult; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Build a MultiDeviceCalibrationHandler from the calibration graph; none when
     * the result carries no graph.
     * @throws std::invalid_argument when the graph is not valid
     */
    std::optional<MultiDeviceCalibrationHandler> getHandler() const;

    std::optional<std::vector<MultiDeviceExtrinsics>> graph;
    bool passed = false;
    double dataConfidence = 0.0;
    double sampsonError = 0.0;
    std::string info;
};

}  // namespace vnt::beta
