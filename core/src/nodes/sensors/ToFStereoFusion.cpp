/*
 * Wires a composite node in which a ToF node and a neural stereo node feed one fusion network. The
 * constructor creates the three subnodes and links them once; build() then validates two cameras,
 * asks each for a stream of the stereo model's size and hands both to the stereo subnode. Data
 * runs from the cameras through stereo depth and confidence, joins the ToF depth at the network,
 * and returns on fusionInput. build() needs cameras that are already built and sit in the same
 * pipeline as this node.
 */
#include "vantrel/nodes/sensors/ToFStereoFusion.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "vantrel/device/Device.hpp"
#include "vantrel/nodes/sensors/SensorPresence.hpp"

namespace vnt::beta::node {

namespace {

// The null test comes first because the later ones dereference the camera. A bad argument gives
// invalid_argument, while a camera that is merely not built yet gives runtime_error.
void checkFusionCamera(const std::shared_ptr<vnt::node::Camera>& camera, const char* side, const Node::Input& own) {
    if(!camera) throw std::invalid_argument(fmt::format("ToFStereoFusion.build: the {} camera is None", side));
    // Checked before the camera gains an output that could not be linked.
    if(!camera->raw.isSamePipeline(own)) {
        throw std::invalid_argument(
            fmt::format("ToFStereoFusion.build: the {} camera '{}' and this node are in different pipelines", side, camera->getName()));
    }
    if(!camera->isBuilt()) throw std::runtime_error(fmt::format("ToFStereoFusion.build: call build() on the {} camera first", side));
}

}  // namespace

// Returns its argument so that the check can sit inside a member initializer: an absent or
// unsupported device throws before the ToF subnode is created from it.
std::shared_ptr<Device> ToFStereoFusion::supportedDevice(std::shared_ptr<Device> device) {
    if(!device) throw std::invalid_argument("ToFStereoFusion needs a device");
    if(device->getPlatform() != Platform::ZQV4) {
        throw std::runtime_error(fmt::format("ToFStereoFusion is supported on ZQV4 devices only; device {} is {}", device->getDeviceInfo().name,
                                             device->getPlatformAsString()));
    }
    return device;
}

ToFStereoFusion::ToFStereoFusion(std::shared_ptr<Device> device)
    : DeviceNodeCRTP(device),
      tof(std::make_shared<vnt::node::ToF>(supportedDevice(device))),
      neuralDepth(std::make_shared<vnt::node::NeuralDepth>(device)),
      neuralNetwork(std::make_shared<vnt::node::NeuralNetwork>(device)),
      inputLeft(neuralDepth->left()),
      inputRight(neuralDepth->right()) {
    // attachSubnode also passes this node's device down and runs the child's postCreateStage.
    attachSubnode(tof, "tof");
    attachSubnode(neuralDepth, "neuralDepth");
    attachSubnode(neuralNetwork, "neuralNetwork");
    // The fusion network takes the ToF depth with the stereo depth and its
    // confidence, and hands its result back to this node.
    tof->depth.link(neuralNetwork->inputs["tofDepth"]);
    neuralDepth->depth.link(neuralNetwork->inputs["stereoDepth"]);
    neuralDepth->confidence.link(neuralNetwork->inputs["stereoConfidence"]);
    neuralNetwork->out.link(fusionInput);
}

ToFStereoFusion::~ToFStereoFusion() = default;

ToFStereoFusion& ToFStereoFusion::build(const std::shared_ptr<vnt::node::Camera>& left, const std::shared_ptr<vnt::node::Camera>& right, float fps) {
    // The checks precede the first requestOutput, so a call they refuse leaves neither camera with
    // an extra output.
    checkFusionCamera(left, "left", fusionInput);
    checkFusionCamera(right, "right", fusionInput);
    if(left == right) throw std::invalid_argument("ToFStereoFusion.build: the left and right cameras are the same node");
    if(!std::isfinite(fps) || fps <= 0.0f) throw std::invalid_argument(fmt::format("ToFStereoFusion.build: fps must be finite and positive, got {}", fps));

    // Both streams get the stereo model's own input size and one rate, and the ToF subnode below
    // is built with that rate too.
    const auto [width, height] = vnt::node::NeuralDepth::getInputSize(STEREO_MODEL);
    const std::pair<std::uint32_t, std::uint32_t> size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    auto* leftOutput = left->requestOutput(size, std::nullopt, ImgResizeMode::CROP, fps);
    auto* rightOutput = right->requestOutput(size, std::nullopt, ImgResizeMode::CROP, fps);
    neuralDepth->build(*leftOutput, *rightOutput, STEREO_MODEL);
    tof->build(CameraBoardSocket::AUTO, ImageFiltersPresetMode::TOF_MID_RANGE, fps);
    return *this;
}

void ToFStereoFusion::buildStage1() {
    // Before the subnodes' own checks, so the error names this node.
    vnt::node::requireSensor(*this, CameraBoardSocket::AUTO, CameraSensorType::TOF);
    if(const auto device = getDevice()) {
        throw std::runtime_error(fmt::format("Node '{}' (id {}) cannot run on device {}: the neural stereo and fusion network weights are not available",
                                             getName(), id, device->getDeviceInfo().name));
    }
}

}  // namespace vnt::beta::node
