/*
 * Chains a neural network, a detection parser and a spatial location calculator into one node that
 * gives detections a 3D position. The constructor wires detections through the chain; build then
 * connects the camera and brings in depth, which must share the view the detections are in. Stereo
 * depth is aligned to the camera's socket, while other sources may pass through an extra alignment
 * node. The setters at the end write a value both to this node's properties and to the
 * calculator's shared configuration, so the two stay in step.
 */
#include "vantrel/nodes/detection/SpatialDetectionNetwork.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/depth/DepthAlignment.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/depth/Depth.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"
#include "vantrel/nodes/depth/StereoDepth.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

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

namespace {

// Refuses a missing source or one of another pipeline before anything changes.
void checkDepthSource(const DepthSource& depthSource, const Node& network) {
    // The alternatives are different node types, so the visitor reduces them to a common base
    // pointer, null if the caller passed an empty one.
    const Node* source = std::visit([](const auto& node) -> const Node* { return node.get(); }, depthSource);
    if(source == nullptr) throw std::invalid_argument("SpatialDetectionNetwork.build: the depth source is None");
    // A node without a parent pipeline counts as a mismatch, because a link to it could not belong
    // to this node's pipeline.
    const bool samePipeline = source->hasParentPipeline() && network.hasParentPipeline()
                              && source->getParentPipeline().getImpl() == network.getParentPipeline().getImpl();
    if(!samePipeline) {
        throw std::invalid_argument(
            fmt::format("SpatialDetectionNetwork.build: the depth source '{}' and this node are in different pipelines", source->getName()));
    }
}

constexpr std::uint32_t ALIGNED_DEPTH_WIDTH = 640;

// Left unaligned, stereo depth is in the left camera's view; the detections are in the camera's.
void alignToCamera(StereoDepth& stereo, const Camera& camera) {
    // Acts only while the alignment is still undecided: an explicitly chosen socket or a connected
    // inputAlignTo is the user's choice and stays.
    if(stereo.properties().depthAlignCamera == CameraBoardSocket::AUTO && !stereo.inputAlignTo.isConnected()) stereo.setDepthAlign(camera.getBoardSocket());
}

}  // namespace

// Picks the output that feeds the calculator and adds alignment where the source needs it. It must
// run after the neural network is built, because alignedToNetworkInput looks up what is connected
// to the network's input.
Node::Output& SpatialDetectionNetwork::depthOutputOf(const DepthSource& depthSource, const Camera& camera) {
    if(const auto* group = std::get_if<std::shared_ptr<Depth>>(&depthSource)) {
        Output& depth = (*group)->depth();  // wires the backend
        bool stereoBackend = false;
        // Searched after depth() has wired the backend, since the search looks for the stereo node
        // among the group's parts.
        for(const auto& part : (*group)->getAllNodes()) {
            if(auto stereo = std::dynamic_pointer_cast<StereoDepth>(part)) {
                alignToCamera(*stereo, camera);
                stereoBackend = true;
            }
        }
        // The reprojection is skipped if a stereo node was aligned above or the group reports that
        // it aligns depth itself; a second one would be redundant work.
        return stereoBackend || (*group)->alignsDepth() ? depth : alignedToNetworkInput(depth);
    }
    if(const auto* stereo = std::get_if<std::shared_ptr<StereoDepth>>(&depthSource)) {
        alignToCamera(**stereo, camera);
        return (*stereo)->depth;
    }
    if(const auto* neural = std::get_if<std::shared_ptr<NeuralDepth>>(&depthSource)) return alignedToNetworkInput((*neural)->depth);
    return alignedToNetworkInput(std::get<std::shared_ptr<ToF>>(depthSource)->depth);
}

// Depth of another camera's view, reprojected into the whole view of the camera the network sees, where the
// detections are, 640 pixels wide (a network input can be a few pixels wide).
Node::Output& SpatialDetectionNetwork::alignedToNetworkInput(Output& depth) {
    const auto sources = neuralNetwork->input.getConnectedOutputs();
    // With nothing connected to the network there is no view to align to, so the depth passes
    // through unchanged.
    if(sources.empty()) return depth;
    auto alignment = std::make_shared<DepthAlignment>(getDevice());
    alignment->setSensorViewWidth(ALIGNED_DEPTH_WIDTH);
    attachSubnode(alignment, "depthAlignment");
    depth.link(alignment->input);
    // The frames entering the network define the target view; the width set above keeps the depth
    // resolution independent of their size.
    sources.front()->link(alignment->inputAlignTo);
    return alignment->output;
}

void SpatialDetectionNetwork::finishBuild(const DepthSource& depthSource, const Camera& camera) {
    Output& depth = depthOutputOf(depthSource, camera);
    parserFromNetwork();
    depth.link(spatialLocationCalculator->inputDepth);
}

std::shared_ptr<SpatialLocationCalculatorConfig> SpatialDetectionNetwork::calculatorConfig() const {
    // Replaced under the calculator's own lock (its initialConfig property); the message locks itself.
    return spatialLocationCalculator->shareSetting(spatialLocationCalculator->initialConfig);
}

SpatialDetectionNetwork& SpatialDetectionNetwork::build(const std::shared_ptr<Camera>& input,
                                                        const DepthSource& depthSource,
                                                        const NNModel& model,
                                                        std::optional<float> fps,
                                                        std::optional<ImgResizeMode> resizeMode) {
    // Checked before the network is touched, so a bad depth source leaves this node as it was.
    checkDepthSource(depthSource, *this);
    // Held until build returns, so the network's settings stay locked through finishBuild as well.
    const auto networkSettings = neuralNetwork->lockSettings();
    neuralNetwork->build(input, model, fps, resizeMode);
    finishBuild(depthSource, *input);
    return *this;
}

SpatialDetectionNetwork& SpatialDetectionNetwork::build(const std::shared_ptr<Camera>& input,
                                                        const DepthSource& depthSource,
                                                        const NNModel& model,
                                                        const ImgFrameCapability& capability) {
    checkDepthSource(depthSource, *this);
    const auto networkSettings = neuralNetwork->lockSettings();
    neuralNetwork->build(input, model, capability);
    finishBuild(depthSource, *input);
    return *this;
}

void SpatialDetectionNetwork::setSpatialCalculationStepSize(std::int32_t stepSize) {
    properties().stepSize = stepSize;
    calculatorConfig()->setStepSize(stepSize);
}

// The lower limit must stay strictly below the upper one, which makes the order of calls matter:
// moving from 100..5000 to 6000..8000 needs the upper threshold first, since a lower value of 6000
// is refused while the upper is still 5000.
void SpatialDetectionNetwork::setDepthLowerThreshold(std::uint32_t lowerThreshold) {
    const std::uint32_t upper = properties().depthThresholds.upperThreshold;
    if(lowerThreshold >= upper) {
        throw std::invalid_argument(fmt::format("Lower depth threshold {} must lie below the upper threshold {}", lowerThreshold, upper));
    }
    properties().depthThresholds.lowerThreshold = lowerThreshold;
    calculatorConfig()->setDepthThresholds(lowerThreshold, upper);
}

void SpatialDetectionNetwork::setDepthUpperThreshold(std::uint32_t upperThreshold) {
    const std::uint32_t lower = properties().depthThresholds.lowerThreshold;
    // 65535 is the largest value a 16-bit depth pixel can hold.
    if(upperThreshold <= lower || upperThreshold > 65535) {
        throw std::invalid_argument(fmt::format("Upper depth threshold {} must lie in ({}, 65535]", upperThreshold, lower));
    }
    properties().depthThresholds.upperThreshold = upperThreshold;
    calculatorConfig()->setDepthThresholds(lower, upperThreshold);
}

void SpatialDetectionNetwork::setBoundingBoxScaleFactor(float scaleFactor) {
    // Goes first because it validates: if it throws, the property below keeps its old value.
    calculatorConfig()->setBoundingBoxScaleFactor(scaleFactor);  // checks (0, 1]
    properties().detectedBBScaleFactor = scaleFactor;
}

void SpatialDetectionNetwork::setSpatialCalculationAlgorithm(SpatialLocationCalculatorAlgorithm calculationAlgorithm) {
    properties().calculationAlgorithm = calculationAlgorithm;
    calculatorConfig()->setCalculationAlgorithm(calculationAlgorithm);
}

}  // namespace vnt::node
