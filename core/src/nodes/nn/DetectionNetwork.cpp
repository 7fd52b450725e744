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

void decodeYolo(const xt::xarray<float>& tensor, const DetectionParserProperties& p, std::vector<Candidate>& found) {
    if(tensor.dimension() != 3 || tensor.shape()[0] != 1) {
        throw std::runtime_error("YOLO output must have shape [1, N, 5 + classes] or [1, 4 + classes, N]");
    }
    const std::size_t a = tensor.shape()[1];
    const std::size_t b = tensor.shape()[2];
    const int classes = p.numClasses > 0 ? p.numClasses : (p.classes ? static_cast<int>(p.classes->size()) : 0);
    // With objectness the rows run along the second axis; without it the attributes do.
    bool objectness = classes <= 0 || b == static_cast<std::size_t>(5 + classes);
    const bool attributesLast = objectness ? true : a != static_cast<std::size_t>(4 + classes);
    const std::size_t rows = attributesLast ? a : b;
    const std::size_t attributes = attributesLast ? b : a;
    if(attributes < 5) throw std::runtime_error("YOLO output rows hold fewer than 5 values");
    auto at = [&](std::size_t row, std::size_t attribute) { return attributesLast ? tensor(0, row, attribute) : tensor(0, attribute, row); };
    const std::size_t first = objectness ? 5 : 4;
    const double width = p.inputWidth > 0 ? p.inputWidth : 1.0;
    const double height = p.inputHeight > 0 ? p.inputHeight : 1.0;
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

void decodeSsd(const xt::xarray<float>& tensor, const DetectionParserProperties& p, std::vector<Candidate>& found) {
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

void DetectionParser::setNNArchive(const NNArchive& archive) {
    auto& p = properties();
    const auto& config = archive.getConfig<nn_archive::v1::Config>();
    if(config.model.heads && !config.model.heads->empty()) {
        const auto& head = config.model.heads->front();
        p.parser = head.parser;
        const auto& metadata = head.metadata;
        if(metadata.classes) p.classes = metadata.classes;
        if(metadata.nClasses) p.numClasses = static_cast<int>(*metadata.nClasses);
        if(metadata.confThreshold) p.confidenceThreshold = static_cast<float>(*metadata.confThreshold);
        if(metadata.iouThreshold) p.iouThreshold = static_cast<float>(*metadata.iouThreshold);
        if(metadata.subtype) p.subtype = *metadata.subtype;
    }
    if(const auto size = archive.getInputSize(0)) {
        p.inputWidth = size->first;
        p.inputHeight = size->second;
    }
}

void DetectionParser::setConfidenceThreshold(float threshold) { properties().confidenceThreshold = threshold; }
float DetectionParser::getConfidenceThreshold() const { return properties().confidenceThreshold; }
void DetectionParser::setIouThreshold(float threshold) { properties().iouThreshold = threshold; }
float DetectionParser::getIouThreshold() const { return properties().iouThreshold; }
void DetectionParser::setNumClasses(int numClasses) { properties().numClasses = numClasses; }
int DetectionParser::getNumClasses() const { return properties().numClasses; }
void DetectionParser::setClasses(const std::vector<std::string>& classes) {
    properties().classes = classes;
    properties().numClasses = static_cast<int>(classes.size());
}
std::optional<std::vector<std::string>> DetectionParser::getClasses() const { return properties().classes; }

void DetectionParser::runHostImplementation() {
    const auto p = properties();
    std::string family = p.parser;
    std::transform(family.begin(), family.end(), family.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool ssd = family.find("SSD") != std::string::npos;
    if(!ssd && family.find("YOLO") == std::string::npos) {
        throw std::runtime_error("DetectionParser cannot decode heads of the parser '" + p.parser + "' (YOLO and SSD heads only)");
    }
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{input};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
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
            cv::dnn::NMSBoxes(classBoxes, classScores, p.confidenceThreshold, p.iouThreshold, classKept);
            for(const int k : classKept) kept.push_back(index[k]);
        }
        std::sort(kept.begin(), kept.end(), [&](int a, int b) { return scores[a] > scores[b]; });
        auto detections = std::make_shared<ImgDetections>();
        for(const int i : kept) {
            const auto label = static_cast<std::uint32_t>(std::max(0, labels[i]));
            const std::string name = p.classes && label < p.classes->size() ? (*p.classes)[label] : "";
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
    : DeviceNodeCRTP(device),
      neuralNetwork(std::make_shared<NeuralNetwork>(device)),
      detectionParser(std::make_shared<DetectionParser>(device)) {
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

void DetectionNetwork::setNNArchive(const NNArchive& nnArchive) {
    neuralNetwork->setNNArchive(nnArchive);
    detectionParser->setNNArchive(nnArchive);
}
void DetectionNetwork::setNNArchive(const NNArchive& nnArchive, int numShaves) {
    neuralNetwork->setNNArchive(nnArchive, numShaves);
    detectionParser->setNNArchive(nnArchive);
}
void DetectionNetwork::setFromModelZoo(NNModelDescription description, bool useCached) {
    neuralNetwork->setFromModelZoo(std::move(description), useCached);
    if(const auto archive = neuralNetwork->getNNArchive()) detectionParser->setNNArchive(archive->get());
}
void DetectionNetwork::setFromModelZoo(NNModelDescription description, int numShaves, bool useCached) {
    const auto path = getModelFromZoo(description, useCached);
    setNNArchive(NNArchive(path), numShaves);
}
void DetectionNetwork::setBlobPath(const std::filesystem::path& path) { neuralNetwork->setBlobPath(path); }
void DetectionNetwork::setBlob(OpenVINO::Blob blob) { neuralNetwork->setBlob(std::move(blob)); }
void DetectionNetwork::setBlob(const std::filesystem::path& path) { neuralNetwork->setBlob(path); }
void DetectionNetwork::setModelPath(const std::filesystem::path& modelPath) { neuralNetwork->setModelPath(modelPath); }
void DetectionNetwork::setNumPoolFrames(int numFrames) { neuralNetwork->setNumPoolFrames(numFrames); }
void DetectionNetwork::setNumInferenceThreads(int numThreads) { neuralNetwork->setNumInferenceThreads(numThreads); }
void DetectionNetwork::setNumNCEPerInferenceThread(int numNCEPerThread) { neuralNetwork->setNumNCEPerInferenceThread(numNCEPerThread); }
void DetectionNetwork::setNumShavesPerInferenceThread(int numShavesPerThread) {
    neuralNetwork->setNumShavesPerInferenceThread(numShavesPerThread);
}
int DetectionNetwork::getNumInferenceThreads() const { return neuralNetwork->getNumInferenceThreads(); }
void DetectionNetwork::setBackend(std::string backend) { neuralNetwork->setBackend(std::move(backend)); }
void DetectionNetwork::setBackendProperties(std::map<std::string, std::string> backendProperties) {
    neuralNetwork->setBackendProperties(std::move(backendProperties));
}
void DetectionNetwork::setConfidenceThreshold(float threshold) { detectionParser->setConfidenceThreshold(threshold); }
float DetectionNetwork::getConfidenceThreshold() const { return detectionParser->getConfidenceThreshold(); }
std::optional<std::vector<std::string>> DetectionNetwork::getClasses() const { return detectionParser->getClasses(); }

}  // namespace node
}  // namespace vnt
