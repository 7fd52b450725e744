#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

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

class Camera;
class Depth;
class StereoDepth;
class NeuralDepth;
class ToF;

/// A node whose depth output feeds the spatial calculation.
using DepthSource = std::variant<std::shared_ptr<Depth>, std::shared_ptr<StereoDepth>, std::shared_ptr<NeuralDepth>, std::shared_ptr<ToF>>;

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

    /**
     * Builds the network from the camera (see NeuralNetwork::build), sets the
     * parser from the model's archive and links the depth source's depth
     * output to inputDepth. A StereoDepth without a depth alignment of its own
     * (given directly or wired by a Depth group) is aligned to the camera's
     * socket; other sources keep their frame, and the calculator maps the
     * boxes into it through the frames' transformations.
     * @throws std::invalid_argument for a null camera or depth source, or a
     *         depth source of another pipeline (nothing is changed then)
     * @throws std::runtime_error when a Depth group cannot wire its backend
     *         (the network is built by then, the depth is not linked)
     */
    SpatialDetectionNetwork& build(const std::shared_ptr<Camera>& input,
                                   const DepthSource& depthSource,
                                   const NNModel& model,
                                   std::optional<float> fps = std::nullopt,
                                   std::optional<ImgResizeMode> resizeMode = std::nullopt);
    /// The same with the camera output's capability given (see NeuralNetwork::build).
    SpatialDetectionNetwork& build(const std::shared_ptr<Camera>& input,
                                   const DepthSource& depthSource,
                                   const NNModel& model,
                                   const ImgFrameCapability& capability);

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

   private:
    // The depth output of a checked source, aligned as build describes.
    Output& depthOutputOf(const DepthSource& depthSource, const Camera& camera);
    Output& alignedToNetworkInput(Output& depth);
    // After the network is built: the parser from its archive, the depth to the calculator.
    void finishBuild(const DepthSource& depthSource, const Camera& camera);
    // The calculator's initial configuration, read under the calculator's settings lock.
    std::shared_ptr<SpatialLocationCalculatorConfig> calculatorConfig() const;
};

}  // namespace node
}  // namespace vnt
