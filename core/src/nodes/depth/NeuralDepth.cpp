/*
 * Links the inputs of the neural and GPU depth nodes and of the pattern node between them, and
 * stops the neural ones from running. The build methods only connect outputs and record settings,
 * so a graph with neural nodes can be put together. The refusal comes in buildStage1, where
 * NeuralDepth and NeuralAssistedStereo throw.
 */
#include "vantrel/nodes/depth/NeuralDepth.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/device/Device.hpp"

namespace vnt {
namespace node {

NeuralDepth::~NeuralDepth() = default;
GPUStereo::~GPUStereo() = default;
Vpp::~Vpp() = default;
NeuralAssistedStereo::NeuralAssistedStereo(const std::shared_ptr<Device>& device) : DeviceNodeCRTP(device) {}

NeuralAssistedStereo::~NeuralAssistedStereo() = default;

namespace neural_depth_detail {
// The stereo networks run from weights a device carries; this build has none, so the composite says so
// itself rather than leaving it to its inner network's "no model" check.
[[noreturn]] void refuseForWantOfWeights(const DeviceNode& node) {
    // May be null, in which case the message leaves out the device part.
    const auto device = node.getDevice();
    throw std::runtime_error(fmt::format("Node '{}' (id {}) cannot run{}: the neural depth network weights are not available", node.getName(),
                                         node.id, device ? " on device " + device->getDeviceInfo().name : std::string()));
}
}  // namespace neural_depth_detail

void NeuralDepth::buildStage1() {
    neural_depth_detail::refuseForWantOfWeights(*this);
}

void NeuralAssistedStereo::buildStage1() {
    neural_depth_detail::refuseForWantOfWeights(*this);
}

// Width first, then height. Values that name no neural depth model throw, which build uses as its
// check.
std::pair<int, int> NeuralDepth::getInputSize(DeviceModelZoo model) {
    switch(model) {
        case DeviceModelZoo::NEURAL_DEPTH_1248X780: return {1248, 780};
        case DeviceModelZoo::NEURAL_DEPTH_768X480: return {768, 480};
        case DeviceModelZoo::NEURAL_DEPTH_576X360: return {576, 360};
        case DeviceModelZoo::NEURAL_DEPTH_480X300: return {480, 300};
        case DeviceModelZoo::NEURAL_DEPTH_384X240: return {384, 240};
        case DeviceModelZoo::NEURAL_DEPTH_1056X660: return {1056, 660};
        case DeviceModelZoo::NEURAL_DEPTH_960X600: return {960, 600};
        case DeviceModelZoo::NEURAL_DEPTH_864X540: return {864, 540};
        case DeviceModelZoo::NEURAL_DEPTH_288X180: return {288, 180};
        case DeviceModelZoo::NEURAL_DEPTH_192X120: return {192, 120};
        default: break;
    }
    throw std::invalid_argument(fmt::format("{} is not a neural depth model", static_cast<int>(model)));
}

NeuralDepth& NeuralDepth::build(Output& leftInput, Output& rightInput, DeviceModelZoo depthModel) {
    // Runs before the model is stored or an input linked, so a refused model leaves the node
    // unchanged.
    getInputSize(depthModel);  // refuses what is no model
    model = depthModel;
    leftInput.link(left());
    rightInput.link(right());
    return *this;
}

NeuralDepth& NeuralDepth::setRectification(bool enable) {
    auto& rect = requireSubnode(rectification, NAME, "rectification");
    const auto settings = rect.lockSettings();
    rect.enableRectification(enable);
    return *this;
}

// Links the external inputs only; GPUStereo::buildStage1 later connects their sources to the
// internal inputs that the loop reads.
GPUStereo& GPUStereo::build(Output& leftInput, Output& rightInput) {
    leftInput.link(left());
    rightInput.link(right());
    return *this;
}

// The host loop copies this flag once before its first frame, so a change after that does not
// reach a running node.
GPUStereo& GPUStereo::setRectification(bool enable) {
    rectify = enable;
    return *this;
}

Vpp& Vpp::build(Output& leftInput, Output& rightInput, Output& disparityInput, Output& confidenceInput) {
    leftInput.link(left());
    rightInput.link(right());
    disparityInput.link(disparity());
    confidenceInput.link(confidence());
    return *this;
}

// The pair is rectified once and shared: neural depth computes disparity and confidence from it,
// the pattern node combines these with the same two images, and its outputs feed the stereo
// matcher.
NeuralAssistedStereo& NeuralAssistedStereo::build(Output& leftInput, Output& rightInput, DeviceModelZoo neuralModel, bool rectifyImages) {
    // All four subnodes are looked up before the first link, so a failure here leaves nothing half
    // connected.
    auto& rect = requireSubnode(rectification, NAME, "rectification");
    auto& neural = requireSubnode(neuralDepth, NAME, "neuralDepth");
    auto& pattern = requireSubnode(vpp, NAME, "vpp");
    auto& stereo = requireSubnode(stereoDepth, NAME, "stereoDepth");
    // Each subnode's settings under its own lock, as its own methods change them.
    {
        const auto settings = rect.lockSettings();
        rect.enableRectification(rectifyImages);
    }
    leftInput.link(rect.input1);
    rightInput.link(rect.input2);
    {
        const auto settings = neural.lockSettings();
        neural.build(rect.output1, rect.output2, neuralModel);
        // The images arrive already rectified, so the network's own rectification is switched off,
        // as is the matcher's below; otherwise they would be warped a second time.
        neural.setRectification(false);
    }
    pattern.build(rect.output1, rect.output2, neural.disparity, neural.confidence);
    {
        const auto settings = stereo.lockSettings();
        stereo.setRectification(false);
    }
    pattern.leftOut.link(stereo.left);
    pattern.rightOut.link(stereo.right);
    return *this;
}

}  // namespace node
}  // namespace vnt
