#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/nodes/nn/NeuralNetwork.hpp"

namespace vnt {

/// Specify properties for DetectionParser.
struct DetectionParserProperties : PropertiesSerializable<Properties, DetectionParserProperties> {
    /// Decoder family: "YOLO" or "SSD".
    std::string parser = "YOLO";
    std::optional<std::vector<std::string>> classes;
    int numClasses = 0;
    float confidenceThreshold = 0.5f;
    float iouThreshold = 0.5f;
    /// Network input size the box coordinates of YOLO heads refer to (0: coordinates already normalized).
    int inputWidth = 0;
    int inputHeight = 0;
    std::string subtype;
};

/// A detection network keeps its settings in its subnodes.
struct DetectionNetworkProperties : PropertiesSerializable<Properties, DetectionNetworkProperties> {};

namespace node {

/**
 * DetectionParser node. Decodes the NNData of a detection network into
 * ImgDetections with normalized boxes.
 *
 * YOLO heads: one tensor [1, N, 5 + C] (centre x, centre y, width, height,
 * objectness, class scores) or, without objectness, [1, 4 + C, N]; boxes in
 * input pixels. SSD heads: [1, 1, N, 7] rows of (image, label, confidence,
 * xmin, ymin, xmax, ymax), normalized. Boxes of one class overlapping more
 * than the IoU threshold are suppressed.
 */
class DetectionParser : public DeviceNodeCRTP<DeviceNode, DetectionParser, DetectionParserProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "DetectionParser";

    DetectionParser() = default;
    explicit DetectionParser(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~DetectionParser() override;

    /// Input NN results with detection data to parse
    Input input{*this, {"in", "", true, 5, {{DatatypeEnum::NNData, true}}, true}};
    /// Outputs image frame with detected edges
    Output out{*this, {"out", "", {{DatatypeEnum::ImgDetections, false}}}};

    /// Takes the parser, classes and thresholds of the archive's first head, and the input size.
    void setNNArchive(const NNArchive& archive);
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    void setIouThreshold(float threshold);
    float getIouThreshold() const;
    void setNumClasses(int numClasses);
    int getNumClasses() const;
    void setClasses(const std::vector<std::string>& classes);
    std::optional<std::vector<std::string>> getClasses() const;
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;
};

/// DetectionNetwork, base for different network specializations
class DetectionNetwork : public DeviceNodeCRTP<DeviceNodeGroup, DetectionNetwork, DetectionNetworkProperties> {
   public:
    static constexpr const char* NAME = "DetectionNetwork";

    explicit DetectionNetwork(std::shared_ptr<Device> device);
    ~DetectionNetwork() override;

    std::shared_ptr<NeuralNetwork> neuralNetwork;
    std::shared_ptr<DetectionParser> detectionParser;

    /**
     * Links `output` to the network and sets the archive on both subnodes. The
     * parser keeps the archive's confidence threshold unless one is given.
     */
    DetectionNetwork& build(Node::Output& output, const NNArchive& nnArchive, std::optional<float> confidenceThreshold = std::nullopt);
    /// Builds the network from a camera (see NeuralNetwork::build) and sets the parser from the model's archive.
    DetectionNetwork& build(const std::shared_ptr<Camera>& input,
                            const NNModel& model,
                            std::optional<float> fps = std::nullopt,
                            std::optional<ImgResizeMode> resizeMode = std::nullopt);
    DetectionNetwork& build(const std::shared_ptr<Camera>& input, const NNModel& model, const ImgFrameCapability& capability);

    void setNNArchive(const NNArchive& nnArchive);
    void setNNArchive(const NNArchive& nnArchive, int numShaves);
    void setFromModelZoo(NNModelDescription description, bool useCached = true);
    void setFromModelZoo(NNModelDescription description, int numShaves, bool useCached = true);
    void setBlobPath(const std::filesystem::path& path);
    void setBlob(OpenVINO::Blob blob);
    void setBlob(const std::filesystem::path& path);
    void setModelPath(const std::filesystem::path& modelPath);
    void setNumPoolFrames(int numFrames);
    void setNumInferenceThreads(int numThreads);
    void setNumNCEPerInferenceThread(int numNCEPerThread);
    void setNumShavesPerInferenceThread(int numShavesPerThread);
    int getNumInferenceThreads() const;
    void setBackend(std::string backend);
    void setBackendProperties(std::map<std::string, std::string> properties);
    /// Specifies confidence threshold at which to filter the rest of the detections.
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    std::optional<std::vector<std::string>> getClasses() const;
};

}  // namespace node
}  // namespace vnt
