/*
 * Decodes a network's raw tensors into detection messages on the host, and joins the network node
 * and that parser into one composite node. Settings reach the parser's properties from an archive,
 * one of its heads, a blob or single setters; where two of them set the same value, the later call
 * wins. The host loop copies the options once at its start, then pairs each tensor message with
 * the newest thresholds and hands both to decode(). The input size kept beside the properties
 * decides how decode() normalizes boxes. The composite builds its network node first and then
 * gives the parser the same archive.
 */
#include "vantrel/nodes/nn/DetectionNetwork.hpp"

#include <algorithm>
#include <stdexcept>

#include "nodes/nn/DetectionDecoding.hpp"
#include "vantrel/core/Logging.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt {
namespace node {

DetectionParser::~DetectionParser() = default;

DetectionParser& DetectionParser::build(Node::Output& output, const NNArchive& nnArchive) {
    // Read before the link is made, so an archive that throws here leaves the parser unlinked.
    setNNArchive(nnArchive);
    output.link(input);
    return *this;
}

DetectionParser& DetectionParser::build(Node::Output& output, const nn_archive::v1::Head& head) {
    setNNArchiveHead(head);
    output.link(input);
    return *this;
}

// Takes the decoding options from one head, the input size from the archive's first input, and
// keeps the versioned config for getNNArchiveVersionedConfig. The config is stored last, so an
// exception on the way leaves the earlier one in place.
void DetectionParser::setNNArchive(const NNArchive& archive) {
    const auto& config = archive.getConfig<nn_archive::v1::Config>();
    if(config.model.heads) {
        // The last YOLO or SSD head decides; with none of those, the last head.
        const nn_archive::v1::Head* chosen = nullptr;
        for(const auto& head : *config.model.heads) {
            std::string parser = head.parser;
            std::transform(parser.begin(), parser.end(), parser.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            // The null test holds for the first head alone, so that head is the fallback. Parsers
            // A, yolo, B choose A, then move to yolo and stay there; A, B stay at A.
            if(parser.find("YOLO") != std::string::npos || parser.find("SSD") != std::string::npos || chosen == nullptr) chosen = &head;
        }
        if(chosen != nullptr) setNNArchiveHead(*chosen);
    }
    // An archive without a size leaves the earlier width and height as they were.
    if(const auto size = archive.getInputSize(0)) setInputImageSize(size->first, size->second);
    archiveConfig = archive.getVersionedConfig();
}

// Optional metadata is written only where the head has it, so options from an earlier head or
// setter survive a head that does not mention them. The family is set in every case.
void DetectionParser::setNNArchiveHead(const nn_archive::v1::Head& head) {
    auto& p = properties().parser;
    std::string parser = head.parser;
    std::transform(parser.begin(), parser.end(), parser.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // YOLO is the default: a parser name that holds neither word is decoded as YOLO too.
    p.nnFamily = parser.find("SSD") != std::string::npos ? DetectionNetworkType::MOBILENET : DetectionNetworkType::YOLO;
    const auto& metadata = head.metadata;
    if(metadata.classes) {
        p.classNames = metadata.classes;
        p.classes = static_cast<std::int32_t>(metadata.classes->size());
    }
    // Comes after the names so that an explicit count wins: with 3 names and a count of 80,
    // classes is 80 while the names stay at 3.
    if(metadata.nClasses) p.classes = static_cast<std::int32_t>(*metadata.nClasses);
    if(metadata.subtype) p.subtype = *metadata.subtype;
    if(metadata.nKeypoints) {
        p.nKeypoints = static_cast<std::int32_t>(*metadata.nKeypoints);
        // A count of 0 switches keypoint decoding off; decode() throws when it is asked for
        // keypoints without a count.
        p.decodeKeypoints = *metadata.nKeypoints > 0;
    }
    // This can switch segmentation on but not off: a later head without prototypes keeps the
    // earlier setting.
    if(metadata.nPrototypes || metadata.protosOutputs) p.decodeSegmentation = true;
    if(metadata.strides) p.strides.assign(metadata.strides->begin(), metadata.strides->end());
    if(metadata.anchors) {
        // Layers are appended below, so without the clear a second head would add its anchors to
        // those of the first.
        p.anchorsV2.clear();
        for(const auto& layer : *metadata.anchors) {
            auto& out = p.anchorsV2.emplace_back();
            for(const auto& anchor : layer) out.emplace_back(anchor.begin(), anchor.end());
        }
    }
    // Goes through the setters rather than the properties, so that initialConfig, from which the
    // host loop takes its first thresholds, changes too.
    if(metadata.confThreshold) setConfidenceThreshold(static_cast<float>(*metadata.confThreshold));
    if(metadata.iouThreshold) setIouThreshold(static_cast<float>(*metadata.iouThreshold));
    if(head.outputs) p.outputNamesToUse = *head.outputs;
}

// setNNArchiveHead does not fill this config, so a parser built from a single head throws here.
const NNArchiveVersionedConfig& DetectionParser::getNNArchiveVersionedConfig() const {
    if(!archiveConfig) throw std::runtime_error("DetectionParser has no NNArchive set; call setNNArchive or build first");
    return *archiveConfig;
}

// Takes the input size from the first entry of the blob's inputs. With no inputs, or fewer than
// two dimensions, the earlier size stays.
void DetectionParser::setBlob(const OpenVINO::Blob& blob) {
    properties().networkInputs = {blob.networkInputs.begin(), blob.networkInputs.end()};
    if(!blob.networkInputs.empty()) {
        const TensorInfo& first = blob.networkInputs.begin()->second;
        if(first.dims.size() >= 2) setInputImageSize(static_cast<std::int32_t>(first.getWidth()), static_cast<std::int32_t>(first.getHeight()));
    }
}

void DetectionParser::setBlobPath(const std::filesystem::path& path) {
    setBlob(OpenVINO::Blob(path));
}

void DetectionParser::setModelPath(const std::filesystem::path& modelPath) {
    if(!std::filesystem::is_regular_file(modelPath)) throw std::runtime_error("Model file " + modelPath.string() + " does not exist");
}

void DetectionParser::setNumFramesPool(std::int32_t numFramesPool) { properties().numFramesPool = numFramesPool; }
std::int32_t DetectionParser::getNumFramesPool() const { return properties().numFramesPool; }
// The size by which decode() divides pixel coordinates; 0 tells it that the values are normalized
// already.
void DetectionParser::setInputImageSize(std::int32_t width, std::int32_t height) {
    inputWidth = width;
    inputHeight = height;
}
void DetectionParser::setNNFamily(DetectionNetworkType type) { properties().parser.nnFamily = type; }
DetectionNetworkType DetectionParser::getNNFamily() const { return properties().parser.nnFamily; }
// The threshold lives in two places: the properties, which the getter reads, and initialConfig,
// which seeds the host loop. Both have to change together.
void DetectionParser::setConfidenceThreshold(float threshold) {
    properties().parser.confidenceThreshold = threshold;
    if(initialConfig) initialConfig->setConfidenceThreshold(threshold);
}
float DetectionParser::getConfidenceThreshold() const { return properties().parser.confidenceThreshold; }
void DetectionParser::setIouThreshold(float threshold) {
    properties().parser.iouThreshold = threshold;
    if(initialConfig) initialConfig->setIouThreshold(threshold);
}
float DetectionParser::getIouThreshold() const { return properties().parser.iouThreshold; }
// Drops the class names, since names set for another count would no longer match. setClasses sets
// both from one list.
void DetectionParser::setNumClasses(std::int32_t numClasses) {
    properties().parser.classes = numClasses;
    properties().parser.classNames.reset();
}
std::int32_t DetectionParser::getNumClasses() const { return properties().parser.classes; }
void DetectionParser::setClasses(const std::vector<std::string>& classes) {
    properties().parser.classNames = classes;
    properties().parser.classes = static_cast<std::int32_t>(classes.size());
}
std::optional<std::vector<std::string>> DetectionParser::getClasses() const { return properties().parser.classNames; }
void DetectionParser::setCoordinateSize(std::int32_t coordinates) { properties().parser.coordinates = coordinates; }
std::int32_t DetectionParser::getCoordinateSize() const { return properties().parser.coordinates; }
// The two overloads fill different fields: the nested form goes to anchorsV2, the flat one to
// anchors, and getAnchors returns the flat one.
void DetectionParser::setAnchors(const std::vector<std::vector<std::vector<float>>>& anchors) { properties().parser.anchorsV2 = anchors; }
void DetectionParser::setAnchors(const std::vector<float>& anchors) { properties().parser.anchors = anchors; }
std::vector<float> DetectionParser::getAnchors() const { return properties().parser.anchors; }
void DetectionParser::setAnchorMasks(const std::map<std::string, std::vector<std::int32_t>>& anchorMasks) {
    properties().parser.anchorMasks = anchorMasks;
}
std::map<std::string, std::vector<std::int32_t>> DetectionParser::getAnchorMasks() const { return properties().parser.anchorMasks; }
void DetectionParser::setSubtype(const std::string& subtype) { properties().parser.subtype = subtype; }
std::string DetectionParser::getSubtype() const { return properties().parser.subtype; }
void DetectionParser::setDecodeKeypoints(bool decode) { properties().parser.decodeKeypoints = decode; }
bool DetectionParser::getDecodeKeypoints() const { return properties().parser.decodeKeypoints; }
void DetectionParser::setDecodeSegmentation(bool decode) { properties().parser.decodeSegmentation = decode; }
bool DetectionParser::getDecodeSegmentation() const { return properties().parser.decodeSegmentation; }
// Also switches keypoint decoding on, so a setDecodeKeypoints(false) has to come after this call
// to hold.
void DetectionParser::setNumKeypoints(std::int32_t numKeypoints) {
    properties().parser.nKeypoints = numKeypoints;
    properties().parser.decodeKeypoints = true;
}
std::int32_t DetectionParser::getNKeypoints() const { return properties().parser.nKeypoints.value_or(0); }
void DetectionParser::setStrides(const std::vector<std::int32_t>& strides) { properties().parser.strides = strides; }
std::vector<std::int32_t> DetectionParser::getStrides() const { return properties().parser.strides; }
void DetectionParser::setKeypointEdges(const std::vector<std::array<std::uint32_t, 2>>& edges) { properties().parser.keypointEdges = edges; }

// Works on copies of the options and thresholds, so setters called while the loop runs do not
// reach it; new thresholds arrive as messages on inputConfig.
void DetectionParser::runHostImplementation() {
    const DetectionParserOptions options = properties().parser;
    auto config = std::make_shared<DetectionParserConfig>();
    if(initialConfig) {
        config->setConfidenceThreshold(initialConfig->getConfidenceThreshold());
        config->setIouThreshold(initialConfig->getIouThreshold());
    }
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, input};
        // A wait that ends without a message leaves the loop only when the node has stopped;
        // otherwise it waits again.
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto c = inputConfig.tryGet<DetectionParserConfig>()) config = c;
        // The configs were drained first, so the last one queued already applies to this message.
        // The wait may have ended for a config alone, hence the non-blocking read; a null or a
        // message of another type is skipped.
        auto data = std::dynamic_pointer_cast<NNData>(input.tryGet());
        if(!data) continue;
        std::size_t dropped = 0;
        auto detections =
            detection_decoding::decode(*data, options, inputWidth, inputHeight, {config->getConfidenceThreshold(), config->getIouThreshold()}, &dropped);
        // Dropped rows are only logged: the remaining detections are still sent, even when none
        // are left.
        if(dropped > 0) {
            logger()->debug("Node '{}' (id {}): dropped {} detection(s) of message {} with an unusable box or label", getName(), id, dropped,
                            data->getSequenceNum());
        }
        out.send(std::move(detections));
    }
}

DetectionNetwork::DetectionNetwork(std::shared_ptr<Device> device)
    : DeviceNodeCRTP(device), DetectingNetwork(std::make_shared<NeuralNetwork>(device), std::make_shared<DetectionParser>(device)) {
    add(neuralNetwork);
    add(detectionParser);
    // Linked here once for all build overloads, which therefore give the parser its archive
    // through setNNArchive and not through its own build, which would link an output again.
    neuralNetwork->out.link(detectionParser->input);
}

DetectionNetwork::~DetectionNetwork() = default;

DetectionNetwork& DetectionNetwork::build(Node::Output& output, const NNArchive& nnArchive, std::optional<float> confidenceThreshold) {
    neuralNetwork->build(output, nnArchive);
    detectionParser->setNNArchive(nnArchive);
    // Has to follow setNNArchive, because a threshold in the archive would overwrite the caller's.
    if(confidenceThreshold) detectionParser->setConfidenceThreshold(*confidenceThreshold);
    return *this;
}

DetectionNetwork& DetectionNetwork::build(const std::shared_ptr<Camera>& input, const NNModel& model, std::optional<float> fps,
                                          std::optional<ImgResizeMode> resizeMode) {
    neuralNetwork->build(input, model, fps, resizeMode);
    // The parser reads the archive that the network node holds after its build, so the build has
    // to come first; both then describe the same model.
    detectionParser->setNNArchive(neuralNetwork->getNNArchive()->get());
    return *this;
}

DetectionNetwork& DetectionNetwork::build(const std::shared_ptr<Camera>& input, const NNModel& model, const ImgFrameCapability& capability) {
    neuralNetwork->build(input, model, capability);
    detectionParser->setNNArchive(neuralNetwork->getNNArchive()->get());
    return *this;
}

DetectionNetwork& DetectionNetwork::build(const std::shared_ptr<ReplayVideo>& input, const NNModel& model, std::optional<float> fps) {
    neuralNetwork->build(input, model, fps);
    detectionParser->setNNArchive(neuralNetwork->getNNArchive()->get());
    return *this;
}

}  // namespace node
}  // namespace vnt
