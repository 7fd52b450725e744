/*
 * Configures and runs a neural network node. The model setters take an archive, a file, raw bytes
 * or a zoo model and end in setModelBytes(), which records the kind of model and fills the node's
 * properties. The build() overloads for a camera or replay node also derive frame size and type
 * from the model's first input before they link. On the host, runHostImplementation() loads the
 * network once, then turns each message into a float blob, infers, and sends the result followed
 * by the message itself. A model has to be set before buildStage1(), which throws without one.
 */
#include "vantrel/nodes/nn/NeuralNetwork.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "vantrel/core/CheckedArithmetic.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/media/Replay.hpp"

#include "core/LibraryDirectory.hpp"
#include "nodes/nn/InferenceLibrary.hpp"
#include "nodes/nn/ModelArchive.hpp"

namespace vnt {

// Defined here, by its one user.
inference::InferenceLibrary& inference::inferenceLibrary() {
    return libraryBesideCore<InferenceLibrary>(INFERENCE_LIBRARY_FILE, INFERENCE_LIBRARY_ENTRY, "inference library");
}

namespace node {

namespace neural_network_detail {

// `what` only completes the error text, as in "Cannot read model file"; MAX_DATA_FILE_BYTES is
// handed on as the size bound.
std::vector<std::uint8_t> readModelFile(const std::filesystem::path& path, const char* what) {
    return readRegularFile(path, MAX_DATA_FILE_BYTES, std::string("Cannot read ") + what);
}

std::uint32_t checkedCount(int value, const char* what) {
    // Without this test the cast below would turn -1 into 4294967295. Zero passes.
    if(value < 0) throw std::invalid_argument(std::string(what) + " must not be negative, got " + std::to_string(value));
    return static_cast<std::uint32_t>(value);
}

// Where the image goes inside the network input, by resize policy.
cv::Mat resized(const cv::Mat& image, int width, int height, ImgResizeMode mode) {
    cv::Mat result;
    // An empty image also takes this way, so the divisions below never have a zero divisor.
    if(mode == ImgResizeMode::STRETCH || image.cols == 0 || image.rows == 0) {
        cv::resize(image, result, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
        return result;
    }
    // Each factor scales one side to fill the target: a 1920x1080 image for a 300x300 input gives
    // 0.15625 and about 0.2778. CROP takes the larger, so both sides are covered and the surplus
    // is cut off. The remaining mode takes the smaller, so the whole image fits and bars fill the
    // rest.
    const double scaleX = static_cast<double>(width) / image.cols;
    const double scaleY = static_cast<double>(height) / image.rows;
    if(mode == ImgResizeMode::CROP) {
        // The largest centred region of the network's aspect ratio.
        const double scale = std::max(scaleX, scaleY);
        // With the 1920x1080 image and a scale of about 0.2778, the region is 1080x1080 and starts
        // at x = 420, y = 0. std::min keeps it inside the image whatever the rounding does, as
        // OpenCV throws for a region that reaches outside.
        const int cropW = std::min(image.cols, static_cast<int>(std::lround(width / scale)));
        const int cropH = std::min(image.rows, static_cast<int>(std::lround(height / scale)));
        const cv::Rect region((image.cols - cropW) / 2, (image.rows - cropH) / 2, cropW, cropH);
        cv::resize(image(region), result, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
        return result;
    }
    const double scale = std::min(scaleX, scaleY);
    // In the same example the smaller factor gives a 300x169 picture (168.75 rounded), placed 65
    // rows from the top. The lower bound of 1 keeps a very thin image from rounding to a side of
    // 0, which cv::resize rejects.
    const int innerW = std::max(1, static_cast<int>(std::lround(image.cols * scale)));
    const int innerH = std::max(1, static_cast<int>(std::lround(image.rows * scale)));
    cv::Mat inner;
    cv::resize(image, inner, cv::Size(innerW, innerH), 0, 0, cv::INTER_LINEAR);
    // Zero-filled first, so the bars are black and are later normalised like any other black
    // pixel.
    result = cv::Mat::zeros(height, width, image.type());
    inner.copyTo(result(cv::Rect((width - innerW) / 2, (height - innerH) / 2, innerW, innerH)));
    return result;
}

// A height or width of 0 means that no size is known, and inputBlob() then takes the frame's. The
// other defaults serve a node without an archive.
struct InputShape {
    std::string layout = "NCHW";
    int channels = 3;
    int height = 0;
    int width = 0;
};

std::string shapeText(const std::vector<std::int64_t>& shape) {
    std::string text = "[";
    for(std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
    return text + "]";
}

// The image with the channel count the network takes. Only conversions with a
// defined meaning are made (grey and colour both ways, an opaque alpha added or
// dropped); a network input of any other depth cannot be fed from a frame, and
// reading the frame's buffer as if it had that depth would read past its end.
cv::Mat withChannels(const cv::Mat& image, int channels, const ImgFrame& frame, const nn_archive::v1::Input& description) {
    static constexpr int kNone = -1;
    // [channels the frame has][channels the network takes]
    static constexpr int kConversions[5][5] = {
        {kNone, kNone, kNone, kNone, kNone},
        {kNone, kNone, kNone, cv::COLOR_GRAY2BGR, cv::COLOR_GRAY2BGRA},
        {kNone, kNone, kNone, kNone, kNone},
        {kNone, cv::COLOR_BGR2GRAY, kNone, kNone, cv::COLOR_BGR2BGRA},
        {kNone, cv::COLOR_BGRA2GRAY, kNone, cv::COLOR_BGRA2BGR, kNone},
    };
    const int have = image.channels();
    // An equal count returns a header over the same pixels, not a copy, so the result must not be
    // written to.
    if(have == channels) return image;
    // The range test comes first because both numbers index the table: an input of 16 channels
    // yields kNone instead of a read outside it.
    const int code = have < 5 && channels > 0 && channels < 5 ? kConversions[have][channels] : kNone;
    if(code == kNone) {
        throw std::runtime_error("the model input '" + description.name + "' of shape " + shapeText(description.shape) + " takes " + std::to_string(channels)
                                 + " channels, but the frame of shape [" + std::to_string(image.rows) + ", " + std::to_string(image.cols) + ", "
                                 + std::to_string(have) + "] (" + std::string(frameTypeName(frame.getType())) + ") has " + std::to_string(have)
                                 + "; no conversion between them is defined");
    }
    cv::Mat converted;
    cv::cvtColor(image, converted, code);
    return converted;
}

// The network input blob for an image, as the archive's first input describes it.
cv::Mat imageBlob(const ImgFrame& frame, const nn_archive::v1::Input& description, const InputShape& shape, ImgResizeMode mode) {
    cv::Mat image = withChannels(frame.getCvFrame(), shape.channels, frame, description);
    image = resized(image, shape.width, shape.height, mode);
    const auto& pre = description.preprocessing;
    // resized() has returned a matrix of its own, so swapping in place leaves the frame's pixels
    // alone. A single channel has nothing to reverse, and alpha stays last in four-channel images.
    if(pre.reverseChannels.value_or(false)) {
        if(image.channels() == 3) cv::cvtColor(image, image, cv::COLOR_BGR2RGB);
        if(image.channels() == 4) cv::cvtColor(image, image, cv::COLOR_BGRA2RGBA);
    }
    cv::Mat values;
    // Converted before the arithmetic, because subtracting a mean from 8-bit values would saturate
    // at 0.
    image.convertTo(values, CV_32F);
    std::vector<cv::Mat> planes;
    cv::split(values, planes);
    for(std::size_t c = 0; c < planes.size(); ++c) {
        // Mean and scale are indexed after any channel reversal, so entry c belongs to the
        // network's channel c. A missing entry counts as mean 0 or scale 1, and a scale of 0 is
        // replaced by 1 to avoid dividing by zero. With a mean and scale of 127.5, a pixel of 255
        // becomes 1.0 and one of 0 becomes -1.0.
        const double mean = pre.mean && c < pre.mean->size() ? (*pre.mean)[c] : 0.0;
        const double scale = pre.scale && c < pre.scale->size() && (*pre.scale)[c] != 0.0 ? (*pre.scale)[c] : 1.0;
        planes[c] = (planes[c] - mean) / scale;
    }
    const int channels = static_cast<int>(planes.size());
    if(shape.layout == "NHWC") {
        cv::Mat interleaved;
        cv::merge(planes, interleaved);
        const int dims[] = {1, shape.height, shape.width, channels};
        // The four-dimensional header only borrows the memory of `interleaved`, which is freed on
        // return, so the blob has to be a clone.
        return cv::Mat(4, dims, CV_32F, interleaved.data).clone();
    }
    const int dims[] = {1, channels, shape.height, shape.width};
    cv::Mat blob(4, dims, CV_32F);
    for(int c = 0; c < channels; ++c) {
        // `plane` is a header over channel c's part of the blob. Its size and type match the
        // source, so copyTo() writes into the blob instead of allocating a new matrix.
        cv::Mat plane(shape.height, shape.width, CV_32F, blob.ptr<float>(0, c));
        planes[static_cast<std::size_t>(c)].copyTo(plane);
    }
    return blob;
}

/// A network input: FP32 values in row-major order of `shape`, an image's or a tensor's.
struct Blob {
    cv::Mat image;
    xt::xarray<float> tensor;
    std::vector<std::int64_t> shape;
    // inputBlob() fills the image and tensorBlob() the tensor, so an empty image means that the
    // tensor holds the values. The pointer leads into this object, which has to outlive its use.
    const float* values() const {
        return image.empty() ? tensor.data() : image.ptr<float>();
    }
};

// Takes the tensor named like the model's first input, or the message's first tensor when none has
// that name. Unlike an image, it is neither resized nor normalised, and its own shape goes to the
// network.
Blob tensorBlob(const NNData& data, const std::string& name) {
    const auto names = data.getAllLayerNames();
    if(names.empty()) throw std::runtime_error("NNData input holds no tensor");
    const auto chosen = std::find(names.begin(), names.end(), name) != names.end() ? name : names.front();
    Blob blob;
    blob.tensor = data.getTensor<float>(chosen);
    for(const auto extent : blob.tensor.shape()) {
        // The network takes signed 64-bit extents; one that does not fit is refused rather than
        // wrapped to a negative number.
        if(!std::in_range<std::int64_t>(extent)) {
            throw std::runtime_error("NNData input tensor '" + chosen + "' has an extent of " + std::to_string(extent));
        }
        blob.shape.push_back(static_cast<std::int64_t>(extent));
    }
    return blob;
}

// The order is only a label chosen by the number of dimensions, and no values are moved. Two give
// NC, three give CHW, and four or a rank not listed give NCHW.
TensorInfo::StorageOrder orderOfRank(int rank) {
    switch(rank) {
        case 1:
            return TensorInfo::StorageOrder::C;
        case 2:
            return TensorInfo::StorageOrder::NC;
        case 3:
            return TensorInfo::StorageOrder::CHW;
        default:
            return TensorInfo::StorageOrder::NCHW;
    }
}

// The frame type an image input asks for: the archive's by name, else one by channel count.
FrameType inputFrameType(const nn_archive::v1::Input& description) {
    // A name given by the archive is binding: an unknown one throws instead of falling back to the
    // channel count.
    if(const auto& named = description.preprocessing.vntType) {
        for(const auto type : kFrameTypesInPublishedOrder) {
            if(frameTypeName(type) == *named) return type;
        }
        throw std::runtime_error("The model input '" + description.name + "' names an unknown frame type '" + *named + "'");
    }
    const auto& shape = description.shape;
    if(shape.size() == 4) {
        // Without a stated layout, a last extent of at most 4 is taken for the channels: [1, 224,
        // 224, 1] is interleaved and gives GRAY8, while [1, 3, 224, 224] is planar and gives
        // BGR888p. firstInputShape() guesses by the same rule, and the two have to stay in step.
        const bool interleaved = description.layout ? *description.layout == "NHWC" : shape[3] <= 4;
        if(shape[interleaved ? 3 : 1] == 1) return FrameType::GRAY8;
    }
    return FrameType::BGR888p;
}

// The float blob an image input takes is the largest buffer the node makes for it: refused when larger than the
// bound's frame, before any frame is converted for it (a colour input of 16384x16384 would take 3 GiB).
void checkBlobBytes(const std::string& input, const InputShape& shape) {
    // Bytes are counted in 64 bits: 640x640 with 3 channels takes 640 * 640 * 3 * 4 = 4915200. A
    // product that overflows is replaced by the largest 64-bit value, so it cannot wrap to a small
    // number and pass.
    const std::int64_t extents[] = {shape.width, shape.height, shape.channels, static_cast<std::int64_t>(sizeof(float))};
    checkImageBytes("NeuralNetwork: the model input '" + input + "' of " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + " with "
                        + std::to_string(shape.channels) + " channels",
                    checkedProduct<std::uint64_t>(extents).value_or(std::numeric_limits<std::uint64_t>::max()));
}

// The archive's first input, as the node feeds it; its extents size the blob, so they are checked here, before any is
// narrowed or allocated.
InputShape firstInputShape(const NNArchive& archive, nn_archive::v1::Input& description) {
    InputShape shape;
    const auto& config = archive.getConfig<nn_archive::v1::Config>();
    // `description` is a second result: it receives a copy of the first input, or stays as the
    // caller made it when the archive lists none.
    if(!config.model.inputs.empty()) description = config.model.inputs.front();
    // The size comes as width, then height. Without one both stay 0, and the byte check at the end
    // is left to inputBlob(), which knows the frame.
    if(const auto size = archive.getInputSize(0)) {
        shape.width = size->first;
        shape.height = size->second;
    }
    const auto layout = description.layout.value_or(description.shape.size() == 4 && description.shape[3] <= 4 ? "NHWC" : "NCHW");
    shape.layout = layout == "NHWC" ? "NHWC" : "NCHW";
    if(description.shape.size() == 4) {
        // Channels sit at index 3 in NHWC and at index 1 in NCHW. There must be at least one,
        // whereas a width or height of 0 passes as unknown. A shape that does not have four
        // dimensions keeps the default of 3 channels.
        const auto channels = description.shape[shape.layout == "NHWC" ? 3 : 1];
        const auto side = [](std::int64_t extent) { return extent >= 0 && extent <= MAX_IMAGE_SIDE; };
        if(channels < 1 || channels > MAX_IMAGE_SIDE || !side(shape.width) || !side(shape.height)) {
            throw std::runtime_error("the model input '" + description.name + "' has the shape " + shapeText(description.shape) + " (" + shape.layout
                                     + "), which no image can fill");
        }
        shape.channels = static_cast<int>(channels);
    }
    if(shape.width > 0 && shape.height > 0) checkBlobBytes(description.name, shape);
    return shape;
}

/// What the inference loop carries: the loaded network, its outputs, and how inputs reach its first input.
struct InferenceSession {
    std::unique_ptr<inference::Network> net;
    std::vector<std::string> outputNames;
    nn_archive::v1::Input description;  // the first input as the archive describes it; empty without an archive
    InputShape shape;
    ImgResizeMode mode = ImgResizeMode::CROP;
};

// The engine runs the network on threads of its own, as many as the node asks for (0: as many as the engine
// chooses); other nodes and OpenCV's pool keep theirs.
std::unique_ptr<inference::Network> loadedNet(const std::vector<std::uint8_t>& bytes, const std::string& modelName, std::uint32_t threads) {
    // Fetched outside the try, so a failure to load the library itself is not reported as a model
    // that cannot be loaded.
    auto& library = inference::inferenceLibrary();
    try {
        // A request for 5000 threads is cut to 1024; 0 passes through unchanged.
        return library.readOnnxNetwork(bytes.data(), bytes.size(), std::min<std::uint32_t>(threads, 1024));
    } catch(const std::runtime_error& e) {
        throw std::runtime_error("Cannot load model '" + modelName + "' for host inference: " + e.what());
    }
}

/// The network's input for one message: an image fitted to the first input (a frame's own size when it declares
/// none), or a tensor as it is.
Blob inputBlob(const Buffer& message, const InferenceSession& session) {
    if(const auto* frame = dynamic_cast<const ImgFrame*>(&message)) {
        // A copy for this message: the session's size stays 0, so the next frame may have other
        // dimensions and gets a blob to match.
        InputShape frameShape = session.shape;
        if(frameShape.width == 0) {
            frameShape.width = static_cast<int>(frame->getWidth());
            frameShape.height = static_cast<int>(frame->getHeight());
            // firstInputShape() could not bound a size it did not know, so the check is made here
            // for each such frame, before its blob is allocated.
            checkBlobBytes(session.description.name, frameShape);
        }
        Blob blob;
        blob.image = imageBlob(*frame, session.description, frameShape, session.mode);
        // The blob's extents become the network's shape, such as {1, 3, 300, 300} for an NCHW
        // input.
        for(int d = 0; d < blob.image.dims; ++d) blob.shape.push_back(blob.image.size[d]);
        return blob;
    }
    if(const auto* data = dynamic_cast<const NNData*>(&message)) return tensorBlob(*data, session.description.name);
    throw std::runtime_error("NeuralNetwork input takes ImgFrame or NNData messages; a plain Buffer carries no shape");
}

/// The outputs of one inference as FP32 tensors, stamped with the input message's sequence number and timestamps.
std::shared_ptr<NNData> inferenceResult(const std::vector<inference::Output>& results, const std::vector<std::string>& outputNames,
                                        const Buffer& message) {
    auto result = std::make_shared<NNData>();
    // Outputs and names are paired by position, and the loop stops at the end of the shorter list.
    for(std::size_t i = 0; i < results.size() && i < outputNames.size(); ++i) {
        auto dims = results[i].shape;
        if(dims.empty()) dims.push_back(1);  // a scalar
        result->addTensor<float>(outputNames[i], results[i].values, dims, TensorInfo::DataType::FP32, orderOfRank(static_cast<int>(dims.size())));
    }
    result->setTimestamp(message.getTimestamp());
    result->setTimestampDevice(message.getTimestampDevice());
    result->setSequenceNum(message.getSequenceNum());
    return result;
}

}  // namespace neural_network_detail

NeuralNetwork::~NeuralNetwork() = default;

NeuralNetwork& NeuralNetwork::build(Output& output, const NNArchive& nnArchive) {
    // The archive comes first: if it is refused, the exception leaves before anything is linked.
    setNNArchive(nnArchive);
    output.link(input);
    return *this;
}

NNArchive NeuralNetwork::resolveModel(const NNModel& model) const {
    // Handed over as a function, so the device is looked up, and a missing one reported, only if
    // archiveOfModel() calls it.
    const auto platform = [this] {
        const auto device = getDevice();
        if(!device) throw std::runtime_error("NeuralNetwork: a model from the zoo needs the node's device for its platform");
        return device->getPlatformAsString();
    };
    return archiveOfModel(model, NAME, platform, "; building from a camera needs the archive's input description");
}

// Translates the model's first input into the frames a camera or replay node is asked for. Width
// and height must be known and positive here, although host inference can do without them by using
// each frame's own size.
ImgFrameCapability NeuralNetwork::inputCapability(const NNArchive& archive, std::optional<float> fps, std::optional<ImgResizeMode> resizeMode) {
    using namespace neural_network_detail;
    const auto& config = archive.getConfig<nn_archive::v1::Config>();
    const auto size = config.model.inputs.empty() ? std::nullopt : archive.getInputSize(0);
    if(!size || size->first <= 0 || size->second <= 0) {
        throw std::runtime_error("NeuralNetwork: the model's first input has no image size (layout NCHW or NHWC with known height and width)");
    }
    // The archive's size becomes the frames a source allocates: bounded as the host input is.
    if(size->first > MAX_IMAGE_SIDE || size->second > MAX_IMAGE_SIDE) {
        throw std::runtime_error("NeuralNetwork: the model's first input asks for " + std::to_string(size->first) + "x" + std::to_string(size->second)
                                 + " images; neither side may exceed " + std::to_string(MAX_IMAGE_SIDE));
    }
    nn_archive::v1::Input description;
    // Called only for its checks on channels and blob size; the shape it returns is not used.
    firstInputShape(archive, description);
    ImgFrameCapability capability;
    capability.size.fixed({static_cast<std::uint32_t>(size->first), static_cast<std::uint32_t>(size->second)});
    capability.type = inputFrameType(config.model.inputs.front());
    if(fps) capability.fps.fixed(*fps);
    // The caller's mode goes before the archive's, and CROP applies when neither gives one.
    capability.resizeMode = resizeMode ? *resizeMode : archive.getInputResizeMode(0).value_or(ImgResizeMode::CROP);
    return capability;
}

NeuralNetwork& NeuralNetwork::build(const std::shared_ptr<Camera>& input, const NNModel& model, std::optional<float> fps,
                                    std::optional<ImgResizeMode> resizeMode) {
    // Checked before the model is resolved, so a null, foreign or unbuilt camera fails before any
    // model work.
    checkCamera(input);
    const auto archive = resolveModel(model);
    return connectCamera(*input, archive, inputCapability(archive, fps, resizeMode));
}

NeuralNetwork& NeuralNetwork::build(const std::shared_ptr<Camera>& input, const NNModel& model, const ImgFrameCapability& capability) {
    checkCamera(input);
    const auto archive = resolveModel(model);
    // Whatever the given capability leaves open comes from the model's input.
    ImgFrameCapability request = capability;
    // Only a missing size or type is filled in; rate and resize mode stay as given. When both are
    // present inputCapability() is not called, so its demand for a known image size does not
    // apply.
    if(!request.size.value || !request.type) {
        const auto fromModel = inputCapability(archive, std::nullopt, std::nullopt);
        if(!request.size.value) request.size = fromModel.size;
        if(!request.type) request.type = fromModel.type;
    }
    return connectCamera(*input, archive, request);
}

NeuralNetwork& NeuralNetwork::build(const std::shared_ptr<ReplayVideo>& input, const NNModel& model, std::optional<float> fps) {
    if(!input) throw std::invalid_argument("NeuralNetwork.build: the replay node is None");
    // The parameter hides the member of the same name, so the node's own input is reached through
    // this->input here and at the link below.
    if(!input->out.isSamePipeline(this->input)) {
        throw std::invalid_argument("NeuralNetwork.build: the replay node '" + std::string(input->getName()) + "' and this node are in different pipelines");
    }
    const auto archive = resolveModel(model);
    const auto capability = inputCapability(archive, fps, std::nullopt);
    if(fps) input->setFps(*fps);  // first: a bad rate changes nothing
    // inputCapability() has just fixed the size and set the type, so both values are present when
    // they are read here.
    const auto [width, height] = std::get<0>(*capability.size.value);
    input->setSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    input->setOutFrameType(*capability.type);
    setNNArchive(archive);
    setResizeMode(capability.resizeMode);
    // Linked last, so a failure in a step above leaves the two nodes unconnected.
    input->out.link(this->input);
    return *this;
}

void NeuralNetwork::checkCamera(const std::shared_ptr<Camera>& camera) const {
    if(!camera) throw std::invalid_argument("NeuralNetwork.build: the camera is None");
    // Checked before the camera gains an output that could not be linked.
    if(!camera->raw.isSamePipeline(input)) {
        throw std::invalid_argument("NeuralNetwork.build: the camera '" + std::string(camera->getName()) + "' and this node are in different pipelines");
    }
    if(!camera->isBuilt()) throw std::runtime_error("NeuralNetwork.build: call build() on the camera first");
}

NeuralNetwork& NeuralNetwork::connectCamera(Camera& camera, const NNArchive& archive, const ImgFrameCapability& capability) {
    // The camera is asked first: if it throws, this node still has its former model and resize
    // mode.
    auto* output = camera.requestOutput(capability, false);
    setNNArchive(archive);
    setResizeMode(capability.resizeMode);
    output->link(input);
    return *this;
}

// Replaces the model and the properties that describe it together, so nothing of the former model
// stays behind. It clears lazyModelPath and deviceModel, so a caller that needs either must set it
// afterwards. It does not touch `archive`, which each caller sets or resets itself.
void NeuralNetwork::setModelBytes(ModelKind kind, std::vector<std::uint8_t> bytes, const std::string& name) {
    modelKind = kind;
    modelBytes = std::move(bytes);
    modelName = name;
    lazyModelPath.clear();
    auto& props = properties();
    props.modelSource = kind == ModelKind::BLOB ? NeuralNetworkProperties::ModelSource::BLOB : NeuralNetworkProperties::ModelSource::CUSTOM_MODEL;
    // The size is read from modelBytes because `bytes` has been moved from by now. Other kinds
    // clear the blob's size and address, which may still describe an earlier blob.
    props.blobSize = kind == ModelKind::BLOB ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(modelBytes.size())) : std::nullopt;
    props.blobUri = kind == ModelKind::BLOB ? "asset:__blob" : "";
    props.modelUri = kind == ModelKind::OTHER ? "asset:__model." + std::filesystem::path(name).extension().string() : "";
    props.deviceModel.reset();
}

void NeuralNetwork::setNNArchive(const NNArchive& nnArchive) {
    using namespace neural_network_detail;
    nn_archive::v1::Input description;
    firstInputShape(nnArchive, description);  // refused before the node changes
    switch(nnArchive.getModelType()) {
        case model::ModelType::BLOB:
            setModelBytes(ModelKind::BLOB, nnArchive.getModelData(), nnArchive.getModelPath());
            break;
        case model::ModelType::SUPERBLOB:
            // A superblob is asked for a blob by number of shaves. This overload takes 8; the
            // other lets the caller choose.
            setModelBytes(ModelKind::BLOB, nnArchive.getSuperBlob()->getBlobWithNumShaves(8).data, nnArchive.getModelPath());
            break;
        default:
            // Every other type is held as OTHER, the one kind that hasHostImplementation()
            // accepts.
            setModelBytes(ModelKind::OTHER, nnArchive.getModelData(), nnArchive.getModelPath());
    }
    // Stored last: if fetching the model data throws, the former model and the former archive
    // remain together.
    archive = nnArchive;
}

void NeuralNetwork::setNNArchive(const NNArchive& nnArchive, int numShaves) {
    using namespace neural_network_detail;
    // The number of shaves only has a meaning when a blob is picked from a superblob, so other
    // archives are refused rather than the number being ignored.
    if(nnArchive.getModelType() != model::ModelType::SUPERBLOB) {
        throw std::invalid_argument("setNNArchive with a number of shaves needs an archive holding a SUPERBLOB");
    }
    nn_archive::v1::Input description;
    firstInputShape(nnArchive, description);
    setModelBytes(ModelKind::BLOB, nnArchive.getSuperBlob()->getBlobWithNumShaves(numShaves).data, nnArchive.getModelPath());
    archive = nnArchive;
}

void NeuralNetwork::setFromModelZoo(NNModelDescription description, bool useCached) {
    const auto path = getModelFromZoo(description, useCached);
    // An archive is opened as such and keeps its input description; any other file goes through
    // setModelPath(), which sorts it by type again.
    if(model::readModelType(path) == model::ModelType::NNARCHIVE) {
        setNNArchive(NNArchive(path));
    } else {
        setModelPath(path);
    }
}

void NeuralNetwork::setBlobPath(const std::filesystem::path& path) { setBlob(OpenVINO::Blob(path)); }

void NeuralNetwork::setBlob(OpenVINO::Blob blob) {
    // A bare blob brings no input description, so one from an earlier archive must go, or
    // getNNArchive() would return it beside a model it does not describe.
    archive.reset();
    setModelBytes(ModelKind::BLOB, std::move(blob.data), "model.blob");
}

void NeuralNetwork::setBlob(const std::filesystem::path& path) { setBlobPath(path); }

void NeuralNetwork::setOtherModelFormat(std::vector<std::uint8_t> model) {
    archive.reset();
    // Bytes come without a file name, so this fixed one is what loading and inference errors show.
    setModelBytes(ModelKind::OTHER, std::move(model), "model.onnx");
}

void NeuralNetwork::setOtherModelFormat(const std::filesystem::path& path) { setModelPath(path); }

void NeuralNetwork::setModelPath(const std::filesystem::path& modelPath) {
    // A directory or other path that is not a regular file fails here too, with the same message.
    if(!std::filesystem::is_regular_file(modelPath)) throw std::runtime_error("Model file '" + modelPath.string() + "' does not exist");
    const auto type = model::readModelType(modelPath);
    if(type == model::ModelType::NNARCHIVE) {
        setNNArchive(NNArchive(modelPath));
        return;
    }
    if(type == model::ModelType::BLOB) {
        setBlobPath(modelPath);
        return;
    }
    archive.reset();
    // Only the file name is stored for now. The path has to be set after this call, which clears
    // it.
    setModelBytes(ModelKind::OTHER, {}, modelPath.filename().string());
    lazyModelPath = modelPath;  // read when the node starts; must stay unchanged until then
}

// A negative count throws before the property changes; the setters below work the same way.
void NeuralNetwork::setNumPoolFrames(int numFrames) { properties().numFrames = neural_network_detail::checkedCount(numFrames, "Number of pool frames"); }
void NeuralNetwork::setNumInferenceThreads(int numThreads) { properties().numThreads = neural_network_detail::checkedCount(numThreads, "Number of inference threads"); }
void NeuralNetwork::setNumNCEPerInferenceThread(int numNCEPerThread) {
    using namespace neural_network_detail;
    properties().numNCEPerThread = checkedCount(numNCEPerThread, "Number of compute engines per thread");
}
void NeuralNetwork::setNumShavesPerInferenceThread(int numShavesPerInferenceThread) {
    using namespace neural_network_detail;
    properties().numShavesPerThread = checkedCount(numShavesPerInferenceThread, "Number of shaves per thread");
}
int NeuralNetwork::getNumInferenceThreads() const { return static_cast<int>(properties().numThreads); }
void NeuralNetwork::setBackend(std::string backend) { properties().backend = std::move(backend); }
void NeuralNetwork::setBackendProperties(std::map<std::string, std::string> backendProperties) {
    properties().backendProperties = std::move(backendProperties);
}

std::optional<std::reference_wrapper<const NNArchive>> NeuralNetwork::getNNArchive() const {
    // The reference leads into the node itself, so it must not be used after a setter has cleared
    // the archive.
    if(!archive) return std::nullopt;
    return std::cref(*archive);
}

void NeuralNetwork::setModelFromDeviceZoo(DeviceModelZoo model) {
    archive.reset();
    // No bytes are held for such a model. The device model is assigned after this call, which
    // resets it.
    setModelBytes(ModelKind::DEVICE_ZOO, {}, "");
    properties().deviceModel = model;
}

void NeuralNetwork::setResizeMode(std::optional<ImgResizeMode> mode) { resizeMode = mode; }

// False for a blob or a device zoo model, as runHostImplementation() has no way to load either.
bool NeuralNetwork::hasHostImplementation() const { return modelKind == ModelKind::OTHER; }

void NeuralNetwork::buildStage1() {
    // Refused here, before anything starts: without a model the node has nothing to run anywhere.
    if(modelKind != ModelKind::NONE) return;
    throw std::runtime_error("Node '" + std::string(getName()) + "' (id " + std::to_string(id)
                             +
                             ") cannot start: no model is set; set one with build(), setNNArchive(), setModelPath(), setBlob() or "
                             "setFromModelZoo()");
}

void NeuralNetwork::runHostImplementation() {
    using namespace neural_network_detail;
    InferenceSession session;
    // Loaded once, before the loop. With a lazy path the file is read only here, so one removed
    // since setModelPath() fails at this point.
    session.net = loadedNet(lazyModelPath.empty() ? modelBytes : readModelFile(lazyModelPath, "model file"), modelName, properties().numThreads);
    session.outputNames = session.net->outputNames();
    // Without an archive, images go in as they are (NCHW, BGR).
    if(archive) session.shape = firstInputShape(*archive, session.description);
    // The mode from setResizeMode() goes before the archive's own; with neither, images are
    // cropped.
    session.mode = resizeMode ? *resizeMode : archive && archive->getInputResizeMode(0) ? *archive->getInputResizeMode(0)
                                                                                        : ImgResizeMode::CROP;

    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{input};
        // A wait that brings no message ends the loop once the node has stopped; otherwise it is
        // simply repeated.
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        auto message = std::dynamic_pointer_cast<Buffer>(input.tryGet());
        if(!message) continue;
        const Blob blob = inputBlob(*message, session);
        // A pointer, because a reference bound inside the try could not be used after it. The
        // results belong to the network, so they are put into a message before the next infer().
        const std::vector<inference::Output>* results = nullptr;
        try {
            results = &session.net->infer(blob.values(), blob.shape);
        } catch(const std::runtime_error& e) {
            throw std::runtime_error("Inference of model '" + modelName + "' failed: " + e.what());
        }
        // The result goes out before its input. Both carry the same sequence number, by which a
        // receiver can pair them.
        out.send(inferenceResult(*results, session.outputNames, *message));
        passthrough.send(message);
    }
}

}  // namespace node
}  // namespace vnt
