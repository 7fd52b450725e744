#pragma once

#include <cstdint>
#include <memory>

#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"
#include "vantrel/nodes/detection/SpatialLocationCalculator.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace vnt {

/// Specify properties for SpatialDetectionNetwork
struct SpatialDetectionNetworkProperties : PropertiesSerializable<Properties, SpatialDetectionNetworkProperties> {
    float detectedBBScaleFactor = 1.0f;
    SpatialLocationCalculatorConfigThresholds depthThresholds;
    SpatialLocationCalculatorAlgorithm calculationAlgorithm = SpatialLocationCalculatorAlgorithm::MEDIAN;
    std::int32_t stepSize = -1;
};

namespace node {

/**
 * SpatialDetectionNetwork node. Runs a neural inference on input image and
 * calculates spatial location data: a NeuralNetwork, a DetectionParser and a
 * SpatialLocationCalculator, linked network -> parser -> calculator. The spatial
 * settings are kept in the properties and in the calculator's initial
 * configuration alike.
 */
class SpatialDetectionNetwork : public DeviceNodeCRTP<DeviceNodeGroup, SpatialDetectionNetwork, SpatialDetectionNetworkProperties>,
                                public DetectingNetwork {
   public:
    static constexpr const char* NAME = "SpatialDetectionNetwork";

    explicit SpatialDetectionNetwork(std::shared_ptr<Device> device);
    ~SpatialDetectionNetwork() override;

    std::shared_ptr<SpatialLocationCalculator> spatialLocationCalculator;

    /// Step size of the depth sampling: 1 takes every pixel, 2 every second pixel, and so on.
    void setSpatialCalculationStepSize(std::int32_t stepSize);
    /// Lower depth threshold in depth units (millimetres by default).
    void setDepthLowerThreshold(std::uint32_t lowerThreshold);
    /// Upper depth threshold in depth units.
    void setDepthUpperThreshold(std::uint32_t upperThreshold);
    /// Scale factor of the detected bounding boxes, in (0, 1].
    void setBoundingBoxScaleFactor(float scaleFactor);
    /// Specifies spatial location calculator algorithm: Average/Min/Max
    void setSpatialCalculationAlgorithm(SpatialLocationCalculatorAlgorithm calculationAlgorithm);
};

}  // namespace node
}  // namespace vnt
