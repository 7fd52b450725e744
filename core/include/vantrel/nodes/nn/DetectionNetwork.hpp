#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <array>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "vantrel/core/common/DetectionParserOptions.hpp"
#include "vantrel/messages/nn/DetectionParserConfig.hpp"
#include "vantrel/messages/nn/TensorInfo.hpp"
#include "vantrel/nodes/nn/DetectingNetwork.hpp"
#include "vantrel/nodes/nn/NNArchiveVersionedConfig.hpp"
#include "vantrel/nodes/nn/NeuralNetwork.hpp"

namespace vnt {

/// Specify properties for DetectionParser.
struct DetectionParserProperties : PropertiesSerializable<Properties, DetectionParserProperties> {
    /// Num frames in output pool
    std::int32_t numFramesPool = 8;
    /// Network inputs
    std::unordered_map<std::string, TensorInfo> networkInputs;
    /// Options for parser
    DetectionParserOptions parser;
};

/// A detection network keeps its settings in its subnodes.
struct DetectionNetworkProperties : PropertiesSerializable<Properties, DetectionNetworkProperties> {};

namespace node {

/**
 * DetectionParser node. Parses detection results from Mobilenet-SSD or YOLO neural
 * networks.
 *
 * YOLO heads: one tensor [1, N, 5 + C + extra] (centre x, centre y, width,
 * height, objectness, class scores, extra) or, without objectness,
 * [1, 4 + C + extra, N]; boxes in input pixels. The extra values are the
 * keypoints (x, y, confidence each) when keypoint decoding is on, then one
 * coefficient per segmentation prototype when segmentation decoding is on; the
 * prototypes come as a second tensor [1, M, H, W] and give the message's
 * instance mask. Mobilenet-SSD heads: [1, 1, N, 7] rows of (image, label,
 * confidence, xmin, ymin, xmax, ymax), normalized. Boxes of one class
 * overlapping more than the IoU threshold are suppressed. If multiple detection
 * heads are present in the NNArchive, only one type is supported (either YOLO
 * or Mobilenet-SSD) and the last one will be used; a head with a keypoint count
 * turns keypoint decoding on, one with prototypes segmentation decoding.
 */
class DetectionParser : public DeviceNodeCRTP<DeviceNode, DetectionParser, DetectionParserProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "DetectionParser";

    DetectionParser() = default;
    explicit DetectionParser(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~DetectionParser() override;

    /// Initial runtime thresholds. Send a config to inputConfig to change them after startup.
    std::shared_ptr<DetectionParserConfig> initialConfig = std::make_shared<DetectionParserConfig>();
    /// Runtime threshold configuration. Non-blocking queue of size 4; does not wait by default.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::DetectionParserConfig, false}}, false}};
    /// Input NN results with detection data to parse Default queue is blocking with size 5
    Input input{*this, {"in", "", true, 5, {{DatatypeEnum::NNData, true}}, true}};
    /// Outputs the parsed detections.
    Output out{*this, {"out", "", {{DatatypeEnum::ImgDetections, false}}}};

    /// Links `output` to this node's input and configures the node from the archive.
    DetectionParser& build(Node::Output& output, const NNArchive& nnArchive);
    /// Links `output` to this node's input and configures the node from one archive head.
    DetectionParser& build(Node::Output& output, const nn_archive::v1::Head& head);

    /// Configures the node from the archive's last YOLO or SSD head, and the input size.
    void setNNArchive(const NNArchive& archive);
    /// Configures the node from one archive head.
    void setNNArchiveHead(const nn_archive::v1::Head& head);
    /**
     * Get NNArchive set for this node
     * @throws std::runtime_error when no archive was set
     */
    const NNArchiveVersionedConfig& getNNArchiveVersionedConfig() const;
    /// Takes the input tensors of the blob.
    void setBlob(const OpenVINO::Blob& blob);
    /// Loads a network blob and takes its input tensors. Throws if the file doesn't exist or isn't a valid network blob.
    void setBlobPath(const std::filesystem::path& path);
    /// Records network xml and bin files; throws when the file does not exist.
    void setModelPath(const std::filesystem::path& modelPath);
    void setNumFramesPool(std::int32_t numFramesPool);
    std::int32_t getNumFramesPool() const;
    /// The network's input image size (instead of setBlob, not besides it).
    void setInputImageSize(std::int32_t width, std::int32_t height);
    void setNNFamily(DetectionNetworkType type);
    DetectionNetworkType getNNFamily() const;
    /// Sets the startup confidence threshold (a detection passes when its confidence is greater).
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    /// Sets the startup IoU threshold of non-maximum suppression.
    void setIouThreshold(float threshold);
    float getIouThreshold() const;
    /// This clears any previously set class names.
    void setNumClasses(std::int32_t numClasses);
    std::int32_t getNumClasses() const;
    /// This clears any previously set number of classes (it becomes the number of names).
    void setClasses(const std::vector<std::string>& classes);
    std::optional<std::vector<std::string>> getClasses() const;
    void setCoordinateSize(std::int32_t coordinates);
    std::int32_t getCoordinateSize() const;
    void setAnchors(const std::vector<std::vector<std::vector<float>>>& anchors);
    /// The flat (older) form of the anchors.
    void setAnchors(const std::vector<float>& anchors);
    std::vector<float> getAnchors() const;
    void setAnchorMasks(const std::map<std::string, std::vector<std::int32_t>>& anchorMasks);
    std::map<std::string, std::vector<std::int32_t>> getAnchorMasks() const;
    void setSubtype(const std::string& subtype);
    std::string getSubtype() const;
    /// If enabled, number of keypoints must also be set.
    void setDecodeKeypoints(bool decode);
    bool getDecodeKeypoints() const;
    void setDecodeSegmentation(bool decode);
    bool getDecodeSegmentation() const;
    /// Automatically enables keypoints decoding.
    void setNumKeypoints(std::int32_t numKeypoints);
    std::int32_t getNKeypoints() const;
    void setStrides(const std::vector<std::int32_t>& strides);
    std::vector<std::int32_t> getStrides() const;
    void setKeypointEdges(const std::vector<std::array<std::uint32_t, 2>>& edges);
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;

   private:
    std::optional<NNArchiveVersionedConfig> archiveConfig;
    std::int32_t inputWidth = 0;
    std::int32_t inputHeight = 0;
};

/// DetectionNetwork, base for different network specializations
class DetectionNetwork : public DeviceNodeCRTP<DeviceNodeGroup, DetectionNetwork, DetectionNetworkProperties>, public DetectingNetwork {
   public:
    static constexpr const char* NAME = "DetectionNetwork";

    explicit DetectionNetwork(std::shared_ptr<Device> device);
    ~DetectionNetwork() override;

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
    /// Builds the network from a replayed video (see NeuralNetwork::build) and sets the parser from the model's archive.
    DetectionNetwork& build(const std::shared_ptr<ReplayVideo>& input, const NNModel& model, std::optional<float> fps = std::nullopt);
    using DetectingNetwork::setFromModelZoo;
};

}  // namespace node
}  // namespace vnt
