#include "vantrel/nodes/nn/DetectionNetwork.hpp"

#include <opencv2/dnn.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt {
namespace node {

namespace detection_parser_detail {

struct Candidate {
    cv::Rect2d box;  // normalized
    float confidence;
    int label;
};

// What one decoding pass needs: the class count, the network's input size and the threshold.
struct Decoding {
    int classes = 0;
    double width = 1.0;
    double height = 1.0;
    float confidenceThreshold = 0.0f;
};

void decodeYolo(const xt::xarray<float>& tensor, const Decoding& p, std::vector<Candidate>& found) {
    if(tensor.dimension() != 3 || tensor.shape()[0] != 1) {
        throw std::runtime_error("YOLO output must have shape [1, N, 5 + classes] or [1, 4 + classes, N]");
    }
    const std::size_t a = tensor.shape()[1];
    const std::size_t b = tensor.shape()[2];
    const int classes = p.classes;
    // With objectness the rows run along the second axis; without it the attributes do.
    bool objectness = classes <= 0 || b == static_cast<std::size_t>(5 + classes);
    const bool attributesLast = objectness ? true : a != static_cast<std::size_t>(4 + classes);
    const std::size_t rows = attributesLast ? a : b;
    const std::size_t attributes = attributesLast ? b : a;
    if(attributes < 5) throw std::runtime_error("YOLO output rows hold fewer than 5 values");
    auto at = [&](std::size_t row, std::size_t attribute) { return attributesLast ? tensor(0, row, attribute) : tensor(0, attribute, row); };
    const std::size_t first = objectness ? 5 : 4;
    const double width = p.width;
    const double height = p.height;
    for(std::size_t r = 0; r < rows; ++r) {
        int best = 0;
        float bestScore = attributes > first ? at(r, first) : 1.0f;
        for(std::size_t c = first + 1; c < attributes; ++c) {
            if(at(r, c) > bestScore) {
                bestScore = at(r, c);
                best = static_cast<int>(c - first);
            }
        }
        const float confidence = objectness ? at(r, 4) * bestScore : bestScore;
        if(!(confidence > p.confidenceThreshold)) continue;
        const double cx = at(r, 0) / width, cy = at(r, 1) / height, w = at(r, 2) / width, h = at(r, 3) / height;
        found.push_back({cv::Rect2d(cx - w / 2, cy - h / 2, w, h), confidence, best});
    }
}

void decodeSsd(const xt::xarray<float>& tensor, const Decoding& p, std::vector<Candidate>& found) {
    if(tensor.size() % 7 != 0) throw std::runtime_error("SSD output must hold rows of 7 values");
    for(std::size_t r = 0; r < tensor.size() / 7; ++r) {
        const float* row = tensor.data() + r * 7;
        if(row[0] < 0) break;  // end marker
        if(!(row[2] > p.confidenceThreshold)) continue;
        found.push_back({cv::Rect2d(row[3], row[4], row[5] - row[3], row[6] - row[4]), row[2], static_cast<int>(row[1])});
    }
}

}  // namespace detection_parser_detail
using namespace detection_parser_detail;

DetectionParser::~DetectionParser() = default;

DetectionParser& DetectionParser::build(Node::Output& output, const NNArchive& nnArchive) {
    setNNArchive(nnArchive);
    output.link(input);
    return *this;
}

DetectionParser& DetectionParser::build(Node::Output& output, const nn_archive::v1::Head& head) {
    setNNArchiveHead(head);
    output.link(input);
    return *this;
}

void DetectionParser::setNNArchive(const NNArchive& archive) {
    const auto& config = archive.getConfig<nn_archive::v1::Config>();
    if(config.model.heads) {
        // The last YOLO or SSD head decides; with none of those, the last head.
        const nn_archive::v1::Head* chosen = nullptr;
        for(const auto& head : *config.model.heads) {
            std::string parser = head.parser;
            std::transform(parser.begin(), parser.end(), parser.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if(parser.find("YOLO") != std::string::npos || parser.find("SSD") != std::string::npos || chosen == nullptr) chosen = &head;
        }
        if(chosen != nullptr) setNNArchiveHead(*chosen);
    }
    if(const auto size = archive.getInputSize(0)) setInputImageSize(size->first, size->second);
    archiveConfig = archive.getVersionedConfig();
}

void DetectionParser::setNNArchiveHead(const nn_archive::v1::Head& head) {
    auto& p = properties().parser;
    std::string parser = head.parser;
    std::transform(parser.begin(), parser.end(), parser.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    p.nnFamily = parser.find("SSD") != std::string::npos ? DetectionNetworkType::MOBILENET : DetectionNetworkType::YOLO;
    const auto& metadata = head.metadata;
    if(metadata.classes) {
        p.classNames = metadata.classes;
        p.classes = static_cast<std::int32_t>(metadata.classes->size());
    }
    if(metadata.nClasses) p.classes = static_cast<std::int32_t>(*metadata.nClasses);
    if(metadata.subtype) p.subtype = *metadata.subtype;
    if(metadata.nKeypoints) p.nKeypoints = static_cast<std::int32_t>(*metadata.nKeypoints);
    if(metadata.strides) p.strides.assign(metadata.strides->begin(), metadata.strides->end());
    if(metadata.anchors) {
        p.anchorsV2.clear();
        for(const auto& layer : *metadata.anchors) {
            auto& out = p.anchorsV2.emplace_back();
            for(const auto& anchor : layer) out.emplace_back(anchor.begin(), anchor.end());
        }
    }
    if(metadata.confThreshold) setConfidenceThreshold(static_cast<float>(*metadata.confThreshold));
    if(metadata.iouThreshold) setIouThreshold(static_cast<float>(*metadata.iouThreshold));
    if(head.outputs) p.outputNamesToUse = *head.outputs;
}

const NNArchiveVersionedConfig& DetectionParser::getNNArchiveVersionedConfig() const {
    if(!archiveConfig) throw std::runtime_error("DetectionParser has no NNArchive set; call setNNArchive or build first");
    return *archiveConfig;
}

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
void DetectionParser::setInputImageSize(std::int32_t width, std::int32_t height) {
    inputWidth = width;
    inputHeight = height;
}
void DetectionParser::setNNFamily(DetectionNetworkType type) { properties().parser.nnFamily = type; }
DetectionNetworkType DetectionParser::getNNFamily() const { return properties().parser.nnFamily; }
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
void DetectionParser::setNumKeypoints(std::int32_t numKeypoints) {
    properties().parser.nKeypoints = numKeypoints;
    properties().parser.decodeKeypoints = true;
}
std::int32_t DetectionParser::getNKeypoints() const { return properties().parser.nKeypoints.value_or(0); }
void DetectionParser::setStrides(const std::vector<std::int32_t>& strides) { properties().parser.strides = strides; }
std::vector<std::int32_t> DetectionParser::getStrides() const { return properties().parser.strides; }
void DetectionParser::setKeypointEdges(const std::vector<std::array<std::uint32_t, 2>>& edges) { properties().parser.keypointEdges = edges; }

void DetectionParser::runHostImplementation() {
    const DetectionParserOptions options = properties().parser;
    const bool ssd = options.nnFamily == DetectionNetworkType::MOBILENET;
    Decoding p;
    p.classes = options.classes > 0 ? options.classes : (options.classNames ? static_cast<int>(options.classNames->size()) : 0);
    p.width = inputWidth > 0 ? inputWidth : 1.0;
    p.height = inputHeight > 0 ? inputHeight : 1.0;
    auto config = std::make_shared<DetectionParserConfig>();
    if(initialConfig) {
        config->setConfidenceThreshold(initialConfig->getConfidenceThreshold());
        config->setIouThreshold(initialConfig->getIouThreshold());
    }
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, input};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto c = inputConfig.tryGet<DetectionParserConfig>()) config = c;
        p.confidenceThreshold = config->getConfidenceThreshold();
        const float iouThreshold = config->getIouThreshold();
        auto data = std::dynamic_pointer_cast<NNData>(input.tryGet());
        if(!data) continue;
        const auto names = data->getAllLayerNames();
        if(names.empty()) throw std::runtime_error("DetectionParser got NNData without tensors");
        const auto tensor = data->getTensor<float>(names.front());
        std::vector<Candidate> found;
        if(ssd) {
            decodeSsd(tensor, p, found);
        } else {
            decodeYolo(tensor, p, found);
        }
        // Non-maximum suppression per class.
        std::vector<cv::Rect2d> boxes;
        std::vector<float> scores;
        std::vector<int> labels;
        for(const auto& c : found) {
            boxes.push_back(c.box);
            scores.push_back(c.confidence);
            labels.push_back(c.label);
        }
        std::vector<int> kept;
        for(const int label : std::set<int>(labels.begin(), labels.end())) {
            std::vector<cv::Rect2d> classBoxes;
            std::vector<float> classScores;
            std::vector<int> index;
            for(std::size_t i = 0; i < labels.size(); ++i) {
                if(labels[i] != label) continue;
                classBoxes.push_back(boxes[i]);
                classScores.push_back(scores[i]);
                index.push_back(static_cast<int>(i));
            }
            std::vector<int> classKept;
            cv::dnn::NMSBoxes(classBoxes, classScores, p.confidenceThreshold, iouThreshold, classKept);
            for(const int k : classKept) kept.push_back(index[k]);
        }
        std::sort(kept.begin(), kept.end(), [&](int a, int b) { return scores[a] > scores[b]; });
        auto detections = std::make_shared<ImgDetections>();
        for(const int i : kept) {
            const auto label = static_cast<std::uint32_t>(std::max(0, labels[i]));
            const std::string name = options.classNames && label < options.classNames->size() ? (*options.classNames)[label] : "";
            const RotatedRect box(Point2f(static_cast<float>(boxes[i].x + boxes[i].width / 2), static_cast<float>(boxes[i].y + boxes[i].height / 2)),
                                  Size2f(static_cast<float>(boxes[i].width), static_cast<float>(boxes[i].height)), 0.0f);
            detections->detections.push_back(ImgDetection(box, name, scores[i], label));
        }
        detections->setTimestamp(data->getTimestamp());
        detections->setTimestampDevice(data->getTimestampDevice());
        detections->setSequenceNum(data->getSequenceNum());
        out.send(detections);
    }
}

DetectionNetwork::DetectionNetwork(std::shared_ptr<Device> device)
    : DeviceNodeCRTP(device), DetectingNetwork(std::make_shared<NeuralNetwork>(device), std::make_shared<DetectionParser>(device)) {
    add(neuralNetwork);
    add(detectionParser);
    neuralNetwork->out.link(detectionParser->input);
}

DetectionNetwork::~DetectionNetwork() = default;

DetectionNetwork& DetectionNetwork::build(Node::Output& output, const NNArchive& nnArchive, std::optional<float> confidenceThreshold) {
    neuralNetwork->build(output, nnArchive);
    detectionParser->setNNArchive(nnArchive);
    if(confidenceThreshold) detectionParser->setConfidenceThreshold(*confidenceThreshold);
    return *this;
}

DetectionNetwork& DetectionNetwork::build(const std::shared_ptr<Camera>& input, const NNModel& model, std::optional<float> fps,
                                          std::optional<ImgResizeMode> resizeMode) {
    neuralNetwork->build(input, model, fps, resizeMode);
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
