/*
 * Picks one depth backend for a device and wires it on demand. The setters and build overloads
 * check and record requests; the first call to an output accessor or hasRectifiedOutputs runs
 * wire, which resolves the algorithm, attaches the subnodes and links them. After that
 * requireUnwired rejects further changes, since the links are already made. StereoDepth takes an
 * alignment target itself, while the other backends get a separate alignment node behind them. The
 * accessors then go by which backend pointer is set.
 */
#include "vantrel/nodes/depth/Depth.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "nodes/depth/DepthAlignment.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/sensors/ToF.hpp"

namespace vnt {
namespace node {

namespace {

// Names for error messages; a value outside the enum falls through the switch to "?".
const char* algorithmName(Depth::Algorithm algorithm) {
    switch(algorithm) {
        case Depth::Algorithm::AUTO: return "AUTO";
        case Depth::Algorithm::STEREO: return "STEREO";
        case Depth::Algorithm::NEURAL: return "NEURAL";
        case Depth::Algorithm::NEURAL_ASSISTED_STEREO: return "NEURAL_ASSISTED_STEREO";
        case Depth::Algorithm::TOF: return "TOF";
        case Depth::Algorithm::GPU_STEREO: return "GPU_STEREO";
        case Depth::Algorithm::TOF_STEREO_FUSION: return "TOF_STEREO_FUSION";
    }
    return "?";
}

bool hasTimeOfFlight(Device& device) {
    return !device.getConnectedCameras(CameraSensorType::TOF).empty();
}

}  // namespace

Depth::~Depth() = default;

// With both a pair and a sensor the order is STEREO, TOF, GPU_STEREO; with neither the list is
// empty, where getDefaultAlgorithm throws.
std::vector<Depth::Algorithm> Depth::getSupportedAlgorithms(const std::shared_ptr<Device>& device) {
    if(!device) throw std::runtime_error("Depth: the device is null");
    // Stereo matching (on the CPU or the GPU's stand-in) needs a stereo pair, time of flight its sensor; the neural
    // backends need model weights the device does not carry.
    std::vector<Algorithm> supported;
    const bool pair = !device->getStereoPairs().empty();
    if(pair) supported.push_back(Algorithm::STEREO);
    if(hasTimeOfFlight(*device)) supported.push_back(Algorithm::TOF);
    if(pair) supported.push_back(Algorithm::GPU_STEREO);
    return supported;
}

// With both a pair and a sensor, ZQV4 gets STEREO and other platforms get TOF. With only one of
// the two, that one decides on every platform.
Depth::Algorithm Depth::getDefaultAlgorithm(const std::shared_ptr<Device>& device) {
    if(!device) throw std::runtime_error("Depth: the device is null");
    const bool pair = !device->getStereoPairs().empty();
    const bool tofSensor = hasTimeOfFlight(*device);
    if(!pair && !tofSensor) throw std::runtime_error("Depth: the device has neither a stereo pair nor a time-of-flight sensor");
    // ZQV4 would prefer neural depth, which needs weights the device lacks: stereo. Elsewhere a ToF sensor wins.
    if(device->getPlatform() != Platform::ZQV4 && tofSensor) return Algorithm::TOF;
    return pair ? Algorithm::STEREO : Algorithm::TOF;
}

// Each setter and build overload calls this before touching a field, so a refused call leaves the
// recorded requests as they were.
void Depth::requireUnwired(const char* what) const {
    if(wired) throw std::runtime_error(fmt::format("Depth: {} must come before the first output access; the node is already wired", what));
}

Depth& Depth::setAlgorithm(Algorithm algorithm) {
    requireUnwired("setAlgorithm");
    requestedAlgorithm = algorithm;
    return *this;
}

// An empty optional clears an earlier choice, and wire then takes the device's first pair. A given
// pair is checked before it is stored, so a bad one does not replace the previous one.
Depth& Depth::setStereoPair(std::optional<StereoPair> stereoPair) {
    requireUnwired("setStereoPair");
    if(stereoPair) {
        if(stereoPair->left == CameraBoardSocket::AUTO || stereoPair->right == CameraBoardSocket::AUTO) {
            throw std::runtime_error("Depth: the sockets of a stereo pair must not be AUTO");
        }
        if(stereoPair->left == stereoPair->right) throw std::runtime_error("Depth: the sockets of a stereo pair must differ");
    }
    requestedPair = std::move(stereoPair);
    return *this;
}

// Not checked against the algorithm here; wire uses it only when a concrete algorithm was
// requested, and drops it for AUTO.
Depth& Depth::setConfig(Config config) {
    requireUnwired("setConfig");
    requestedConfig = config;
    return *this;
}

// Keeps the address only. It is linked later, in wire, so the output must still exist at the first
// output access.
Depth& Depth::setAlignTo(Output& output) {
    requireUnwired("setAlignTo");
    alignTo = &output;
    return *this;
}

Depth& Depth::build(std::optional<float> rate) {
    requireUnwired("build");
    fps = rate;
    return *this;
}

// Replaces algorithm, rate and size, even with empty values, but keeps a configuration set earlier
// through setConfig.
Depth& Depth::build(Algorithm algorithm, std::optional<float> rate, std::optional<std::pair<unsigned int, unsigned int>> outputSize) {
    requireUnwired("build");
    requestedAlgorithm = algorithm;
    fps = rate;
    size = outputSize;
    return *this;
}

Depth& Depth::build(Algorithm algorithm, Config config, std::optional<float> rate, std::optional<std::pair<unsigned int, unsigned int>> outputSize) {
    requireUnwired("build");
    if(algorithm == Algorithm::AUTO) throw std::runtime_error("Depth: build with a configuration needs a concrete algorithm, not AUTO");
    requestedAlgorithm = algorithm;
    requestedConfig = config;
    fps = rate;
    size = outputSize;
    return *this;
}

// Runs its body until it has succeeded once, as `wired` is set last on both successful paths. The
// time-of-flight path returns before the pair lookup, so it works on a device without stereo
// cameras.
void Depth::wire() {
    if(wired) return;
    const auto device = getDevice();
    if(!device) throw std::runtime_error("Depth: the node needs a device to wire its backend");
    Algorithm algorithm = requestedAlgorithm == Algorithm::AUTO ? getDefaultAlgorithm(device) : requestedAlgorithm;
    Config config = (requestedAlgorithm != Algorithm::AUTO && requestedConfig) ? *requestedConfig : Config{};
    if((algorithm == Algorithm::TOF || algorithm == Algorithm::TOF_STEREO_FUSION) && !hasTimeOfFlight(*device)) {
        throw std::runtime_error(fmt::format("Depth: the {} algorithm needs a time-of-flight sensor, and the device has none", algorithmName(algorithm)));
    }
    if(algorithm == Algorithm::TOF) {
        tof = std::make_shared<ToF>(device);
        attachSubnode(tof, "tof");
        tof->build(CameraBoardSocket::AUTO, ImageFiltersPresetMode::TOF_MID_RANGE, fps);
        alignBackend(tof->depth);
        resolvedAlgorithm = algorithm;
        resolvedConfig = Config{};
        wired = true;
        return;
    }
    // Comes after the sensor check, so a device without a time-of-flight sensor gets that error
    // instead of this one.
    if(algorithm == Algorithm::TOF_STEREO_FUSION) {
        throw std::runtime_error("Depth: the TOF_STEREO_FUSION algorithm needs neural stereo depth, whose model weights the device does not have");
    }
    StereoPair pair;
    if(requestedPair) {
        pair = *requestedPair;
    } else {
        const auto pairs = device->getStereoPairs();
        if(pairs.empty()) throw std::runtime_error("Depth: the device has no stereo pair");
        pair = pairs.front();
    }
    const std::pair<std::uint32_t, std::uint32_t> outSize = size ? std::pair<std::uint32_t, std::uint32_t>{size->first, size->second}
                                                                 : std::pair<std::uint32_t, std::uint32_t>{640, 400};
    // The local shared_ptr ends with the lambda, so the returned reference relies on attachSubnode
    // keeping the camera alive. Both cameras get the same size and rate, 640x400 unless build was
    // given a size.
    const auto camera = [&](CameraBoardSocket socket, const char* alias) -> Output& {
        auto node = std::make_shared<Camera>(device);
        attachSubnode(node, alias);
        // A subnode's settings under its own lock, as its own methods change them.
        const auto settings = node->lockSettings();
        node->build(socket, std::nullopt, fps);
        return *node->requestOutput(outSize, std::nullopt, ImgResizeMode::CROP, fps);
    };
    switch(algorithm) {
        case Algorithm::STEREO: {
            Output& l = camera(pair.left, "left");
            Output& r = camera(pair.right, "right");
            stereo = std::make_shared<StereoDepth>();
            attachSubnode(stereo, "stereoDepth");
            // Points into `config`, and is null when the configuration holds another type; the
            // default preset then replaces it in `config`, so the resolved value is the one
            // applied.
            const auto* preset = std::get_if<StereoDepth::PresetMode>(&config);
            {
                const auto settings = stereo->lockSettings();
                stereo->setDefaultProfilePreset(preset ? *preset : StereoDepth::PresetMode::DEFAULT);
            }
            if(!preset) config = StereoDepth::PresetMode::DEFAULT;
            l.link(stereo->left);
            r.link(stereo->right);
            // StereoDepth has its own alignment input, so this case does not call alignBackend and
            // `alignment` stays null.
            if(alignTo != nullptr) alignTo->link(stereo->inputAlignTo);
            break;
        }
        case Algorithm::NEURAL: {
            Output& l = camera(pair.left, "left");
            Output& r = camera(pair.right, "right");
            neural = std::make_shared<NeuralDepth>();
            attachSubnode(neural, "neuralDepth");
            const auto* model = std::get_if<DeviceModelZoo>(&config);
            {
                const auto settings = neural->lockSettings();
                neural->build(l, r, model ? *model : DeviceModelZoo::NEURAL_DEPTH_480X300);
                // Stores the model actually built, which becomes resolvedConfig. This overwrites
                // what `model` may point to, so it must follow the last use of `model`.
                config = neural->getModel();
            }
            alignBackend(neural->depth);
            break;
        }
        case Algorithm::NEURAL_ASSISTED_STEREO: {
            Output& l = camera(pair.left, "left");
            Output& r = camera(pair.right, "right");
            assisted = std::make_shared<NeuralAssistedStereo>();
            attachSubnode(assisted, "neuralAssistedStereo");
            const auto* model = std::get_if<DeviceModelZoo>(&config);
            assisted->build(l, r, model ? *model : DeviceModelZoo::NEURAL_DEPTH_384X240, true);
            alignBackend(assisted->depth());
            break;
        }
        case Algorithm::GPU_STEREO: {
            Output& l = camera(pair.left, "left");
            Output& r = camera(pair.right, "right");
            gpu = std::make_shared<GPUStereo>();
            attachSubnode(gpu, "gpuStereo");
            gpu->build(l, r);
            alignBackend(gpu->depth);
            break;
        }
        // AUTO is resolved and both time-of-flight algorithms have left the method above, so only
        // a value outside the enum arrives here.
        default: throw std::runtime_error(fmt::format("Depth: {} is not an algorithm", static_cast<int>(algorithm)));
    }
    resolvedAlgorithm = algorithm;
    resolvedConfig = config;
    resolvedPair = pair;
    wired = true;
}

// Wires the node to answer, because AUTO has no backend before that; asking therefore also ends
// the time for setters.
bool Depth::hasRectifiedOutputs() {
    wire();
    return stereo || neural || assisted;
}

Node::Output& Depth::rectifiedLeft() {
    wire();
    if(stereo) return stereo->rectifiedLeft;
    if(neural) return neural->rectifiedLeft();
    // NeuralAssistedStereo::build links the left camera to input1 and the right to input2, so
    // output1 is the left view and output2 the right.
    if(assisted) return requireSubnode(assisted->rectification, "NeuralAssistedStereo", "rectification").output1;
    throw std::runtime_error(fmt::format("Depth: the {} backend has no rectified outputs", algorithmName(resolvedAlgorithm)));
}

Node::Output& Depth::rectifiedRight() {
    wire();
    if(stereo) return stereo->rectifiedRight;
    if(neural) return neural->rectifiedRight();
    if(assisted) return requireSubnode(assisted->rectification, "NeuralAssistedStereo", "rectification").output2;
    throw std::runtime_error(fmt::format("Depth: the {} backend has no rectified outputs", algorithmName(resolvedAlgorithm)));
}

// Without a target nothing is created, and depth() keeps returning the backend's own output.
void Depth::alignBackend(Output& backendDepth) {
    if(alignTo == nullptr) return;
    alignment = std::make_shared<DepthAlignment>(getDevice());
    attachSubnode(alignment, "alignment");
    backendDepth.link(alignment->input);
    alignTo->link(alignment->inputAlignTo);
}

// The alignment node must be tested first: the backend pointer behind it is set as well, and would
// give the unaligned depth. wire sets one backend, so when the others are null it is `gpu`.
Node::Output& Depth::depth() {
    wire();
    if(alignment) return alignment->output;
    if(stereo) return stereo->depth;
    if(neural) return neural->depth;
    if(assisted) return assisted->depth();
    if(tof) return tof->depth;
    return gpu->depth;
}

// Taken straight from the backend: alignBackend reroutes depth only, so this map does not pass
// through the alignment node.
Node::Output& Depth::confidence() {
    wire();
    if(stereo) return stereo->confidenceMap;
    if(neural) return neural->confidence;
    if(assisted) return requireSubnode(assisted->stereoDepth, "NeuralAssistedStereo", "stereoDepth").confidenceMap;
    if(tof) return tof->confidence;
    return gpu->confidenceMap;
}

}  // namespace node
}  // namespace vnt
