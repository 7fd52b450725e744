#include "vantrel/nodes/detection/SpatialDetectionNetwork.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace vnt::node {

SpatialDetectionNetwork::SpatialDetectionNetwork(std::shared_ptr<Device> device)
    : DeviceNodeCRTP(device),
      DetectingNetwork(std::make_shared<NeuralNetwork>(device), std::make_shared<DetectionParser>(device)),
      spatialLocationCalculator(std::make_shared<SpatialLocationCalculator>(device)) {
    add(neuralNetwork);
    add(detectionParser);
    add(spatialLocationCalculator);
    neuralNetwork->out.link(detectionParser->input);
    detectionParser->out.link(spatialLocationCalculator->inputDetections);
}

SpatialDetectionNetwork::~SpatialDetectionNetwork() = default;

void SpatialDetectionNetwork::setSpatialCalculationStepSize(std::int32_t stepSize) {
    properties().stepSize = stepSize;
    spatialLocationCalculator->initialConfig->setStepSize(stepSize);
}

void SpatialDetectionNetwork::setDepthLowerThreshold(std::uint32_t lowerThreshold) {
    const std::uint32_t upper = properties().depthThresholds.upperThreshold;
    if(lowerThreshold >= upper) {
        throw std::invalid_argument(fmt::format("Lower depth threshold {} must lie below the upper threshold {}", lowerThreshold, upper));
    }
    properties().depthThresholds.lowerThreshold = lowerThreshold;
    spatialLocationCalculator->initialConfig->setDepthThresholds(lowerThreshold, upper);
}

void SpatialDetectionNetwork::setDepthUpperThreshold(std::uint32_t upperThreshold) {
    const std::uint32_t lower = properties().depthThresholds.lowerThreshold;
    if(upperThreshold <= lower || upperThreshold > 65535) {
        throw std::invalid_argument(fmt::format("Upper depth threshold {} must lie in ({}, 65535]", upperThreshold, lower));
    }
    properties().depthThresholds.upperThreshold = upperThreshold;
    spatialLocationCalculator->initialConfig->setDepthThresholds(lower, upperThreshold);
}

void SpatialDetectionNetwork::setBoundingBoxScaleFactor(float scaleFactor) {
    spatialLocationCalculator->initialConfig->setBoundingBoxScaleFactor(scaleFactor);  // checks (0, 1]
    properties().detectedBBScaleFactor = scaleFactor;
}

void SpatialDetectionNetwork::setSpatialCalculationAlgorithm(SpatialLocationCalculatorAlgorithm calculationAlgorithm) {
    properties().calculationAlgorithm = calculationAlgorithm;
    spatialLocationCalculator->initialConfig->setCalculationAlgorithm(calculationAlgorithm);
}

}  // namespace vnt::node
