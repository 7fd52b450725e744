#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/device/OpenVINO.hpp"
#include "vantrel/nodes/nn/ModelZoo.hpp"
#include "vantrel/nodes/nn/NNArchive.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

/// Specify properties for NeuralNetwork such as blob path, ...
struct NeuralNetworkProperties : PropertiesSerializable<Properties, NeuralNetworkProperties> {
    /// Specify where the node should source the model
    enum class ModelSource : std::int32_t { BLOB = 0,
                                            CUSTOM_MODEL = 1 };

    ModelSource modelSource = ModelSource::BLOB;
    std::optional<std::uint32_t> blobSize;
    std::string blobUri;
    /// Uri which points to the model description
    std::string modelUri;
    std::uint32_t numFrames = 8;
    std::uint32_t numThreads = 0;
    std::uint32_t numNCEPerThread = 0;
    /// Number of Shaves per inference thread. 0 = auto
    std::uint32_t numShavesPerThread = 0;
    /// Specify which backend is used. "" = auto
    std::string backend;
    /// Specify backend properties
    std::map<std::string, std::string> backendProperties;
    /// Device model from device model zoo
    std::optional<DeviceModelZoo> deviceModel;
};

namespace node {

class Camera;
class ReplayVideo;

/// A model: a zoo description, an archive, or a model id string (looked up in the zoo for the node's platform).
using NNModel = std::variant<NNModelDescription, NNArchive, std::string>;

/**
 * NeuralNetwork node. Runs a neural inference on input data.
 *
 * Outside device firmware (the host's emulated devices) the node runs models
 * that OpenCV's dnn module reads (ONNX) on the CPU: an image input is resized,
 * reordered and normalised as the archive's preprocessing says; raw tensors
 * and NNData inputs are taken as they are. Compiled blobs run only in device
 * firmware, so a pipeline holding one cannot start on an emulated device.
 */
class NeuralNetwork : public DeviceNodeCRTP<DeviceNode, NeuralNetwork, NeuralNetworkProperties> {
   public:
    static constexpr const char* NAME = "NeuralNetwork";

    NeuralNetwork() = default;
    explicit NeuralNetwork(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~NeuralNetwork() override;

    /// Input message with data to be inferred upon
    Input input{*this, {"in", "", true, 3, {{DatatypeEnum::Buffer, true}}, true}};
    /// Outputs NNData message that carries inference results
    Output out{*this, {"out", "", {{DatatypeEnum::NNData, false}}}};
    /// Passthrough message on which the inference was performed.
    Output passthrough{*this, {"passthrough", "", {{DatatypeEnum::Buffer, true}}}};
    /// Inputs mapped to network inputs (by input name).
    InputMap inputs{*this, "inputs", {"", "", false, 1, {{DatatypeEnum::Buffer, true}}, true}};
    /// Passthroughs which correspond to specified input
    OutputMap passthroughs{*this, "passthroughs", {"", "", {{DatatypeEnum::Buffer, true}}}, true};

    /// Connects `output` to this node's input and sets the archive.
    NeuralNetwork& build(Output& output, const NNArchive& nnArchive);
    /**
     * Requests a camera output fitted to the model's first input (its size, and
     * its frame type: the archive's, else BGR888p for three channels and GRAY8
     * for one), at `fps` (empty: the sensor's) and `resizeMode` (empty: the
     * archive's, else CROP), links it to this node's input and sets the model.
     * A description or model id is resolved through the zoo (cached copies
     * first); an empty platform is the device's.
     * @throws std::invalid_argument for a null camera or a model that is no archive
     * @throws std::runtime_error when the camera is not built or the model has no image input size
     */
    NeuralNetwork& build(const std::shared_ptr<Camera>& input,
                         const NNModel& model,
                         std::optional<float> fps = std::nullopt,
                         std::optional<ImgResizeMode> resizeMode = std::nullopt);
    /**
     * The same with the camera output's capability given; its empty size and
     * type are filled from the model's first input.
     */
    NeuralNetwork& build(const std::shared_ptr<Camera>& input, const NNModel& model, const ImgFrameCapability& capability);
    /**
     * Sets the replay's frame size and type to the model's first input (and
     * its rate, when `fps` is given), links its output to this node's input
     * and sets the model.
     * @throws std::invalid_argument for a null replay node, another pipeline's or a rate that is not positive
     */
    NeuralNetwork& build(const std::shared_ptr<ReplayVideo>& input, const NNModel& model, std::optional<float> fps = std::nullopt);

    /// The archive `model` stands for on this node's device (zoo lookups for descriptions and ids).
    NNArchive resolveModel(const NNModel& model) const;
    /**
     * The frame capability that feeds the archive's first input: its size and
     * frame type, the given rate, and the resize mode (given, else the
     * archive's, else CROP).
     * @throws std::runtime_error when the input has no image size
     */
    static ImgFrameCapability inputCapability(const NNArchive& archive, std::optional<float> fps, std::optional<ImgResizeMode> resizeMode);

    void setNNArchive(const NNArchive& nnArchive);
    /// @throws std::invalid_argument when the archive's model is not a superblob
    void setNNArchive(const NNArchive& nnArchive, int numShaves);
    /// Download model from zoo and set it for this Node
    void setFromModelZoo(NNModelDescription description, bool useCached = true);
    /// Load network blob into assets and use once pipeline is started.
    void setBlobPath(const std::filesystem::path& path);
    void setBlob(OpenVINO::Blob blob);
    void setBlob(const std::filesystem::path& path);
    /// Load network model into assets and use once pipeline is started.
    void setOtherModelFormat(std::vector<std::uint8_t> model);
    /// Registers a model file, read when the pipeline is built.
    void setOtherModelFormat(const std::filesystem::path& path);
    void setModelPath(const std::filesystem::path& modelPath);
    void setNumPoolFrames(int numFrames);
    void setNumInferenceThreads(int numThreads);
    void setNumNCEPerInferenceThread(int numNCEPerThread);
    void setNumShavesPerInferenceThread(int numShavesPerInferenceThread);
    /// Number of threads, 0, 1 or 2. Zero means AUTO
    int getNumInferenceThreads() const;
    void setBackend(std::string backend);
    void setBackendProperties(std::map<std::string, std::string> properties);
    /// The archive the node holds, if any.
    std::optional<std::reference_wrapper<const NNArchive>> getNNArchive() const;
    void setModelFromDeviceZoo(DeviceModelZoo model);
    /// Resize policy for image inputs (default: the archive's, else CROP).
    void setResizeMode(std::optional<ImgResizeMode> mode);

    bool hasHostImplementation() const override;
    /// @throws std::runtime_error when no model is set, saying how to set one
    void buildStage1() override;

   protected:
    void runHostImplementation() override;

   private:
    enum class ModelKind { NONE,
                           BLOB,
                           OTHER,
                           DEVICE_ZOO };
    void setModelBytes(ModelKind kind, std::vector<std::uint8_t> bytes, const std::string& name);
    void checkCamera(const std::shared_ptr<Camera>& camera) const;
    NeuralNetwork& connectCamera(Camera& camera, const NNArchive& archive, const ImgFrameCapability& capability);

    std::optional<NNArchive> archive;
    ModelKind modelKind = ModelKind::NONE;
    std::vector<std::uint8_t> modelBytes;
    std::string modelName;
    std::filesystem::path lazyModelPath;
    std::optional<ImgResizeMode> resizeMode;
};

}  // namespace node
}  // namespace vnt
