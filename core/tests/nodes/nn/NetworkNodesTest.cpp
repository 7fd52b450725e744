/*
 * Exercises the neural-network and detection nodes from model bytes to decoded results, on an
 * emulated device. The helpers at the top hand-encode tiny ONNX models whose output can be
 * computed by hand, pack them with a JSON description into a tar, and wrap that as a model
 * archive. Running tests then give the archive to a node, create queues, start the pipeline and
 * compare what comes out with the arithmetic of the model. Other tests stop earlier, at what a
 * node asks of its camera or replay source, how a model name resolves through a local cache, or
 * which configurations are refused. The fixture's environment settings must be in place before a
 * device is created.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <opencv2/core/utility.hpp>

#include "TestSupport.hpp"
#include "vantrel/core/Tar.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/media/Replay.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"
#include "vantrel/nodes/nn/ModelZoo.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace std::chrono_literals;

namespace {

// A few protobuf fields, enough for an ONNX model of two elementwise nodes.
std::string varint(std::uint64_t value) {
    // Emits seven bits per byte, lowest group first, with 0x80 set while more follow. For example,
    // 300 leaves 0x2C in the low group and 2 above it, giving the bytes AC 02. The do-while
    // matters for zero, which must still produce one byte.
    std::string out;
    do {
        char byte = static_cast<char>(value & 0x7F);
        value >>= 7;
        out += static_cast<char>(byte | (value ? 0x80 : 0));
    } while(value);
    return out;
}
// Wire type 0 leaves the low three bits of the key clear, so field(1, 7) becomes 08 07. A negative
// int argument would be widened to a huge unsigned value and take ten bytes.
std::string field(int number, std::uint64_t value) { return varint(static_cast<std::uint64_t>(number) << 3) + varint(value); }
// Wire type 2 marks length-prefixed bytes, so field(2, "g") becomes 12 01 67. Strings, raw data
// and nested messages share this encoding, which is why the helpers can build a message by
// concatenating fields and passing the result to another field() call.
std::string field(int number, const std::string& bytes) {
    return varint(static_cast<std::uint64_t>(number) << 3 | 2) + varint(bytes.size()) + bytes;
}
// Each dimension is a message of its own inside the shape, hence the doubled field(1, ...) in the
// loop. The shape then sits next to the element type, where 1 is ONNX's float, inside a tensor
// type, inside the type of the named value.
std::string valueInfo(const std::string& name, const std::vector<int>& shape) {
    std::string dims;
    for(const int d : shape) dims += field(1, field(1, static_cast<std::uint64_t>(d)));
    return field(1, name) + field(2, field(1, field(1, 1) + field(2, dims)));
}
// Writes no dims field, which makes the tensor rank 0, so Mul and Add can broadcast it over an
// input of whatever shape. The raw bytes are copied in host order, while ONNX defines raw data as
// little-endian, so the host has to be little-endian.
std::string scalar(const std::string& name, float value) {
    std::string raw(4, '\0');
    std::memcpy(raw.data(), &value, 4);
    return field(1, 1) + field(2, 1) + field(8, name) + field(9, raw);
}

// output = input * scale + offset, for float inputs of `shape`.
std::vector<std::uint8_t> affineOnnx(const std::vector<int>& shape, float scale, float offset) {
    // Inputs are a repeated field, so their order of writing is their position: a is the first
    // operand and b the second.
    const auto node = [](const std::string& op, const std::string& a, const std::string& b, const std::string& out) {
        return field(1, a) + field(1, b) + field(2, out) + field(4, op);
    };
    // The nodes and constants are joined purely by name: "scaled" is the Mul's output and the
    // Add's input, while "scale" and "offset" must match the names of the two initializers. ONNX
    // wants nodes in topological order, so Mul has to come before Add.
    const std::string graph = field(1, node("Mul", "input", "scale", "scaled")) + field(1, node("Add", "scaled", "offset", "output"))
                              + field(2, "g") + field(5, scalar("scale", scale)) + field(5, scalar("offset", offset))
                              + field(11, valueInfo("input", shape)) + field(12, valueInfo("output", shape));
    // The model message carries IR version 7, the graph, and an operator set import of version 13.
    const std::string model = field(1, 7) + field(7, graph) + field(8, field(1, "") + field(2, 13));
    return {model.begin(), model.end()};
}

// Like scalar(), but with a shape. The product of dims must equal the number of values, and
// nothing here checks that.
std::string tensorOf(const std::string& name, const std::vector<float>& values, const std::vector<int>& dims) {
    std::string raw(values.size() * 4, '\0');
    std::memcpy(raw.data(), values.data(), raw.size());
    std::string tensor;
    for(const int d : dims) tensor += field(1, static_cast<std::uint64_t>(d));
    return tensor + field(2, 1) + field(8, name) + field(9, raw);
}

// output = input * 0 + rows: the same rows whatever the input, for a [1, 1, 4, 7] input.
std::vector<std::uint8_t> constantOnnx(const std::vector<float>& rows) {
    // The shape is fixed at four rows of seven, so the caller must pass exactly 28 values.
    const std::vector<int> shape{1, 1, 4, 7};
    const auto node = [](const std::string& op, const std::string& a, const std::string& b, const std::string& out) {
        return field(1, a) + field(1, b) + field(2, out) + field(4, op);
    };
    // The input is multiplied by zero rather than left out, so the graph still consumes it and the
    // output keeps its shape. This gives the constant rows for finite inputs; an infinity or NaN
    // times zero would be NaN.
    const std::string graph = field(1, node("Mul", "input", "zero", "zeros")) + field(1, node("Add", "zeros", "rows", "output"))
                              + field(2, "g") + field(5, scalar("zero", 0.0f)) + field(5, tensorOf("rows", rows, shape))
                              + field(11, valueInfo("input", shape)) + field(12, valueInfo("output", shape));
    const std::string model = field(1, 7) + field(7, graph) + field(8, field(1, "") + field(2, 13));
    return {model.begin(), model.end()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Both head and input are pasted as raw JSON into their arrays, so they must leave the whole text
// valid. The path in the metadata has to equal the tar entry's name, m.onnx, which the zoo test
// also expects back from getModelPath().
std::vector<std::uint8_t> archiveBytes(const std::vector<std::uint8_t>& model, const std::string& head, const std::string& input) {
    const std::string config = R"({"config_version": "1.0", "model": {"metadata": {"name": "m", "path": "m.onnx"},
        "inputs": [)" + input + R"(], "outputs": [{"name": "output", "dtype": "float32"}], "heads": [)"
                               + head + "]}}";
    return vnt::utility::writeTar({{"config.json", bytesOf(config)}, {"m.onnx", model}});
}

// The default input description fits affineOnnx({1, 1, 2, 7}, ...). A test that runs a model of
// another shape must pass its own description, with the name "input" that the graph uses.
vnt::NNArchive archiveOf(const std::vector<std::uint8_t>& model, const std::string& head,
                         const std::string& input = R"({"name": "input", "dtype": "float32", "shape": [1, 1, 2, 7], "layout": "NCHW"})") {
    return vnt::NNArchive(archiveBytes(model, head, input));
}

// A timeout is recorded as a failure but does not end the test, and the message is returned
// regardless. Callers therefore cast it and ASSERT on the result before using it; casting a null
// pointer just yields null.
std::shared_ptr<vnt::ADatatype> getWithin(vnt::MessageQueue& queue) {
    bool timedOut = false;
    auto message = queue.get(10000ms, timedOut);
    if(timedOut) ADD_FAILURE() << "no message within the timeout";
    return message;
}

class NetworkNodes : public ::testing::Test {
   protected:
    // As members, these are set before a test body runs, hence before its device is made, and they
    // last until the fixture is destroyed.
    vnt::testing::ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    vnt::testing::ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

TEST_F(NetworkNodes, OnnxModelRunsOnAnEmulatedDevice) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    network->setNNArchive(archiveOf(affineOnnx({1, 1, 2, 7}, 2.0f, 1.0f), R"({"parser": "SSD", "metadata": {}})"));
    auto in = network->input.createInputQueue();
    auto out = network->out.createOutputQueue();
    pipeline.start();
    auto data = std::make_shared<vnt::NNData>();
    // The inputs are 0 to 13, so the expected outputs are 1, 3, 5 and on up to 27. All of them
    // differ, so values in the wrong order would fail as well as wrong values.
    xt::xarray<float> values = xt::arange<float>(14.0f);
    values.reshape({1, 1, 2, 7});
    data->addTensor<float>("input", values, vnt::TensorInfo::DataType::FP32, vnt::TensorInfo::StorageOrder::NCHW);
    in->send(data);
    auto result = std::dynamic_pointer_cast<vnt::NNData>(getWithin(*out));
    ASSERT_TRUE(result);
    const auto tensor = result->getTensor<float>("output");
    ASSERT_EQ(tensor.size(), 14u);
    for(std::size_t i = 0; i < 14; ++i) EXPECT_FLOAT_EQ(tensor.data()[i], 2.0f * static_cast<float>(i) + 1.0f);
    pipeline.stop();
}

// A node's inference threads are its own: OpenCV's pool, which every other node of the process uses, keeps its size.
TEST_F(NetworkNodes, InferenceThreadsLeaveTheProcessPoolAlone) {
    // Taken before the device and the node exist, so a change made by either of them would show.
    const int before = cv::getNumThreads();
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    network->setNNArchive(archiveOf(affineOnnx({1, 1, 2, 7}, 2.0f, 1.0f), R"({"parser": "SSD", "metadata": {}})"));
    // Picks a count that differs from the pool's present size: 2 when the pool has 1 thread,
    // otherwise 1. With an equal count, a node that resized the shared pool would go unnoticed.
    network->setNumInferenceThreads(before == 1 ? 2 : 1);
    auto in = network->input.createInputQueue();
    auto out = network->out.createOutputQueue();
    pipeline.start();
    auto data = std::make_shared<vnt::NNData>();
    xt::xarray<float> values = xt::zeros<float>({1, 1, 2, 7});
    data->addTensor<float>("input", values, vnt::TensorInfo::DataType::FP32, vnt::TensorInfo::StorageOrder::NCHW);
    in->send(data);
    // Waiting for a result makes sure inference has really run before the pool size is read again.
    ASSERT_TRUE(std::dynamic_pointer_cast<vnt::NNData>(getWithin(*out)));
    EXPECT_EQ(cv::getNumThreads(), before);
    pipeline.stop();
}

TEST_F(NetworkNodes, BlobModelsCannotRunOnAnEmulatedDevice) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    // The blob is set outside expectError, so setting it must succeed; the refusal is expected
    // from start().
    network->setBlob(vnt::OpenVINO::Blob(vnt::OpenVINO::Blob::compose(7, 1, vnt::OpenVINO::Device::VPU, {}, {}, 1, 1, 1, {})));
    vnt::testing::expectError([&] { pipeline.start(); }, {"NeuralNetwork", "cannot run on device"});
}

TEST_F(NetworkNodes, DetectionNetworkDecodesSsdRowsAndKeepsTheArchiveThreshold) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto detection = pipeline.create<vnt::node::DetectionNetwork>(device);
    // With scale 1 and offset 0 the model returns its input unchanged, so the tensor the test
    // sends is exactly what the parser gets to decode.
    const auto archive =
        archiveOf(affineOnnx({1, 1, 2, 7}, 1.0f, 0.0f), R"({"parser": "SSD", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"]}})");
    detection->setNNArchive(archive);
    EXPECT_FLOAT_EQ(detection->getConfidenceThreshold(), 0.4f);
    // The input queue feeds the network and the output queue hangs off the parser, so a message
    // has to cross the link between the two inner nodes.
    auto in = detection->neuralNetwork->input.createInputQueue();
    auto out = detection->detectionParser->out.createOutputQueue();
    pipeline.start();
    auto data = std::make_shared<vnt::NNData>();
    // An SSD row is image id, label, confidence, xmin, ymin, xmax, ymax. The first row has label
    // 1, which indexes "dog" in the classes, and confidence 0.9, which passes 0.4; the second has
    // label 0 and only 0.3.
    xt::xarray<float> rows = {0, 1, 0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0.3f, 0.5f, 0.5f, 0.9f, 0.9f};
    rows.reshape({1, 1, 2, 7});
    data->addTensor<float>("input", rows, vnt::TensorInfo::DataType::FP32, vnt::TensorInfo::StorageOrder::NCHW);
    in->send(data);
    auto result = std::dynamic_pointer_cast<vnt::ImgDetections>(getWithin(*out));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->detections.size(), 1u);  // the second row is below 0.4
    const auto& first = result->detections[0];
    EXPECT_EQ(first.labelName, "dog");
    EXPECT_NEAR(first.xmin, 0.1f, 1e-6);
    EXPECT_NEAR(first.ymax, 0.4f, 1e-6);
    pipeline.stop();
}

TEST(DetectionParserArchive, HeadsWithKeypointsOrPrototypesTurnTheirDecodingOn) {
    // The parser stands alone here, with no pipeline or device, since only its settings are read
    // back.
    vnt::node::DetectionParser parser;
    parser.setNNArchive(archiveOf(affineOnnx({1, 1, 2, 7}, 1.0f, 0.0f), R"({"parser": "YOLO", "metadata": {"n_keypoints": 17}})"));
    EXPECT_TRUE(parser.getDecodeKeypoints());
    EXPECT_EQ(parser.getNKeypoints(), 17);
    EXPECT_FALSE(parser.getDecodeSegmentation());
    // The same parser takes a second archive. Segmentation was off after the first one, so it is
    // n_prototypes that turns it on.
    parser.setNNArchive(archiveOf(affineOnnx({1, 1, 2, 7}, 1.0f, 0.0f), R"({"parser": "YOLO", "metadata": {"n_prototypes": 32}})"));
    EXPECT_TRUE(parser.getDecodeSegmentation());
}

// Camera builds: what the camera is asked for, given the archive's first input.
struct CapabilityCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::string input;
    std::optional<float> fps;
    // When unset, the archive's resize_mode decides, and CROP applies if the archive has none
    // either.
    std::optional<vnt::ImgResizeMode> resizeMode;
    // Width first, the reverse of a tensor's height then width: an NCHW shape of [1, 3, 4, 6] is
    // expected as {6, 4}.
    std::pair<std::uint32_t, std::uint32_t> size;
    vnt::FrameType type;
    vnt::ImgResizeMode expectedMode;
};

class InputCapability : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(InputCapability, FollowsTheModelInput) {
    const auto& c = GetParam();
    // The model itself is built with shape {1}, which matches none of the described inputs, so the
    // expected sizes can come only from the JSON description.
    const auto capability = vnt::node::NeuralNetwork::inputCapability(archiveOf(affineOnnx({1}, 1, 0), "", c.input), c.fps, c.resizeMode);
    ASSERT_TRUE(capability.size.value);
    EXPECT_EQ(std::get<0>(*capability.size.value), c.size);
    EXPECT_EQ(capability.type, c.type);
    EXPECT_EQ(capability.resizeMode, c.expectedMode);
    // A frame rate that was not given must stay unset instead of turning into some default.
    EXPECT_EQ(capability.fps.value.has_value(), c.fps.has_value());
    if(c.fps) EXPECT_FLOAT_EQ(std::get<0>(*capability.fps.value), *c.fps);
}

using RM = vnt::ImgResizeMode;
// The cases cover both layouts and the order of precedence. In NHWC, [1, 5, 8, 1] means height 5,
// width 8 and one channel, hence {8, 5} and GRAY8, while three channels default to BGR888p. The
// archive's own type and mode replace those defaults, and a mode passed by the caller beats the
// archive's. The last case names no layout and still has to yield {6, 4}.
INSTANTIATE_TEST_SUITE_P(
    NetworkNodes, InputCapability,
    ::testing::Values(
        CapabilityCase{"planar_colour", R"({"name": "i", "dtype": "float32", "shape": [1, 3, 4, 6], "layout": "NCHW"})", std::nullopt, std::nullopt, {6, 4}, vnt::FrameType::BGR888p, RM::CROP},
        CapabilityCase{"interleaved_mono", R"({"name": "i", "dtype": "float32", "shape": [1, 5, 8, 1], "layout": "NHWC"})", 12.5f, std::nullopt, {8, 5}, vnt::FrameType::GRAY8, RM::CROP},
        CapabilityCase{"archive_type_and_mode",
                       R"({"name": "i", "dtype": "float32", "shape": [1, 3, 4, 6], "layout": "NCHW",
                           "preprocessing": {"vnt_type": "RGB888i", "resize_mode": "LETTERBOX"}})",
                       std::nullopt,
                       std::nullopt,
                       {6, 4},
                       vnt::FrameType::RGB888i,
                       RM::LETTERBOX},
        CapabilityCase{"given_mode_wins",
                       R"({"name": "i", "dtype": "float32", "shape": [1, 3, 4, 6], "preprocessing": {"resize_mode": "LETTERBOX"}})",
                       std::nullopt,
                       RM::STRETCH,
                       {6, 4},
                       vnt::FrameType::BGR888p,
                       RM::STRETCH}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkNodesCapability, InputsWithoutAnImageSizeOrAKnownTypeAreRefused) {
    // A single dimension with layout "C" offers channels but neither height nor width.
    const auto noSize = archiveOf(affineOnnx({1}, 1, 0), "", R"({"name": "i", "dtype": "float32", "shape": [6], "layout": "C"})");
    vnt::testing::expectError([&] { vnt::node::NeuralNetwork::inputCapability(noSize, std::nullopt, std::nullopt); }, {"no image size"});
    const auto badType =
        archiveOf(affineOnnx({1}, 1, 0), "", R"({"name": "i", "dtype": "float32", "shape": [1, 3, 4, 6], "preprocessing": {"vnt_type": "JPEG9"}})");
    vnt::testing::expectError([&] { vnt::node::NeuralNetwork::inputCapability(badType, std::nullopt, std::nullopt); }, {"unknown frame type", "JPEG9"});
    // The largest side a source is asked for is the host input's bound; one more is refused.
    const auto input = [](int width) {
        // In NCHW the last dimension is the width, so only that side approaches the bound while
        // the height stays at 2.
        return R"({"name": "i", "dtype": "float32", "shape": [1, 3, 2, )" + std::to_string(width) + R"(], "layout": "NCHW"})";
    };
    const auto largest = vnt::node::NeuralNetwork::inputCapability(archiveOf(affineOnnx({1}, 1, 0), "", input(16384)), std::nullopt, std::nullopt);
    EXPECT_EQ(std::get<0>(*largest.size.value), (std::pair<std::uint32_t, std::uint32_t>{16384, 2}));
    const auto tooWide = archiveOf(affineOnnx({1}, 1, 0), "", input(16385));
    vnt::testing::expectError([&] { vnt::node::NeuralNetwork::inputCapability(tooWide, std::nullopt, std::nullopt); }, {"16385x2", "exceed 16384"});
}

TEST_F(NetworkNodes, CameraBuildRequestsTheModelInputAndRunsOnItsFrames) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto camera = pipeline.create<vnt::node::Camera>(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    const auto archive = archiveOf(affineOnnx({1, 3, 4, 6}, 2.0f, 1.0f), R"({"parser": "SSD", "metadata": {}})",
                                   R"({"name": "input", "dtype": "float32", "shape": [1, 3, 4, 6], "layout": "NCHW"})");
    // The failing build must also leave the camera untouched, which the next line checks.
    // Otherwise the later count of exactly one request would not hold.
    EXPECT_THROW(network->build(camera, archive), std::runtime_error);  // camera not built
    EXPECT_TRUE(camera->getRequestedOutputs().empty());
    camera->build(vnt::CameraBoardSocket::CAM_A);
    // build() returns the node itself, so calls can be chained; comparing addresses rules out a
    // copy.
    EXPECT_EQ(&network->build(camera, archive, 10.0f, vnt::ImgResizeMode::LETTERBOX), network.get());

    const auto requests = camera->properties().outputRequests;
    ASSERT_EQ(requests.size(), 1u);
    const auto& capability = requests[0].capability;
    EXPECT_EQ(std::get<0>(*capability.size.value), (std::pair<std::uint32_t, std::uint32_t>{6, 4}));
    EXPECT_EQ(capability.type, vnt::FrameType::BGR888p);
    EXPECT_FLOAT_EQ(std::get<0>(*capability.fps.value), 10.0f);
    EXPECT_EQ(capability.resizeMode, vnt::ImgResizeMode::LETTERBOX);
    EXPECT_TRUE(network->input.isConnected());
    ASSERT_TRUE(network->getNNArchive());

    auto out = network->out.createOutputQueue();
    auto passthrough = network->passthrough.createOutputQueue();
    pipeline.start();
    auto result = std::dynamic_pointer_cast<vnt::NNData>(getWithin(*out));
    auto frame = std::dynamic_pointer_cast<vnt::ImgFrame>(getWithin(*passthrough));
    ASSERT_TRUE(result && frame);
    // Equal sequence numbers show that the result was computed from this very frame, which the
    // pixel comparison below depends on.
    EXPECT_EQ(result->getSequenceNum(), frame->getSequenceNum());
    EXPECT_EQ(frame->getWidth(), 6u);
    EXPECT_EQ(frame->getHeight(), 4u);
    const cv::Mat pixels = frame->getCvFrame();
    const auto tensor = result->getTensor<float>("output");
    // 3 channels of 4 rows by 6 columns make 72 values.
    ASSERT_EQ(tensor.size(), 72u);
    // The tensor is planar and the Mat interleaved, so the same c picks a plane in one and a byte
    // of the pixel in the other. This also checks that both keep the same channel order. A pixel
    // byte of 100 must come out as 201.
    for(int c = 0; c < 3; ++c) {
        for(int y = 0; y < 4; ++y) {
            for(int x = 0; x < 6; ++x) EXPECT_FLOAT_EQ(tensor(0, c, y, x), 2.0f * pixels.at<cv::Vec3b>(y, x)[c] + 1.0f);
        }
    }
    pipeline.stop();
}

TEST_F(NetworkNodes, CameraBuildsCheckTheCameraAndFillTheCapability) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    // Both pipelines share one device, so the stranger's refusal below comes from its pipeline and
    // not from a different device.
    vnt::Pipeline other(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    auto stranger = other.create<vnt::node::Camera>(device);
    stranger->build(vnt::CameraBoardSocket::CAM_A);
    const auto archive = archiveOf(affineOnnx({1, 3, 4, 6}, 1, 0), "", R"({"name": "input", "dtype": "float32", "shape": [1, 3, 4, 6]})");
    EXPECT_THROW(network->build(std::shared_ptr<vnt::node::Camera>(), archive), std::invalid_argument);
    EXPECT_THROW(network->build(stranger, archive), std::invalid_argument);
    // Refused builds must leave no trace: no request on the camera and no archive on the network.
    // The archive check has to come before the first successful build, which sets one.
    EXPECT_TRUE(stranger->getRequestedOutputs().empty());
    EXPECT_FALSE(network->getNNArchive());

    auto camera = pipeline.create<vnt::node::Camera>(device);
    camera->build(vnt::CameraBoardSocket::CAM_A);
    // Only the rate and the resize mode are given, so size and type are to be filled in from the
    // archive: {6, 4} and BGR888p.
    vnt::ImgFrameCapability given;
    given.fps.fixed(5.0f);
    given.resizeMode = vnt::ImgResizeMode::STRETCH;
    network->build(camera, archive, given);
    auto request = camera->properties().outputRequests.at(0).capability;
    EXPECT_EQ(std::get<0>(*request.size.value), (std::pair<std::uint32_t, std::uint32_t>{6, 4}));
    EXPECT_EQ(request.type, vnt::FrameType::BGR888p);
    EXPECT_EQ(request.resizeMode, vnt::ImgResizeMode::STRETCH);
    given.size.fixed({64, 48});
    given.type = vnt::FrameType::GRAY8;
    // Building again with the same camera adds another request instead of replacing the first,
    // which is why the next line reads index 1.
    network->build(camera, archive, given);  // a given size and type stay
    request = camera->properties().outputRequests.at(1).capability;
    EXPECT_EQ(std::get<0>(*request.size.value), (std::pair<std::uint32_t, std::uint32_t>{64, 48}));
    EXPECT_EQ(request.type, vnt::FrameType::GRAY8);
}

TEST_F(NetworkNodes, ModelIdsAndDescriptionsResolveThroughTheZooCache) {
    // The process id keeps parallel runs apart. A leftover folder from an earlier process with the
    // same id is removed first, so stale entries cannot be found.
    const auto cache = std::filesystem::temp_directory_path() / ("vantrel-nn-zoo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    vnt::testing::ScopedEnv cacheEnv{"VANTREL_ZOO_CACHE_PATH", cache.string()};
    auto device = std::make_shared<vnt::Device>();
    const auto platform = device->getPlatformAsString();
    const auto cached = [&](const std::string& model, const std::string& file, const std::vector<std::uint8_t>& bytes) {
        // The entry's folder is derived from model and platform together, so the platform must be
        // the one the device reports or the lookups below would miss it.
        vnt::NNModelDescription description;
        description.model = model;
        description.platform = platform;
        const auto folder = cache / vnt::modelzoo::cacheKey(description);
        std::filesystem::create_directories(folder);
        // An entry is a folder of this user's that no other account may read or change.
        std::filesystem::permissions(cache, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        // The stream is a temporary, closed at the end of the statement, so the model is fully
        // written before the .complete marker that names it appears.
        std::ofstream(folder / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder / ".complete") << file << "\n";
    };
    const auto onnx = affineOnnx({1, 3, 4, 6}, 1, 0);
    cached("tiny", "tiny.tar", archiveBytes(onnx, "", R"({"name": "input", "dtype": "float32", "shape": [1, 3, 4, 6]})"));
    cached("plain", "plain.onnx", onnx);

    vnt::Pipeline pipeline(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    EXPECT_EQ(network->resolveModel(std::string("tiny")).getModelPath(), "m.onnx");
    // The platform is left unset here, although the entry was stored under the device's platform,
    // and the lookup must still find it.
    vnt::NNModelDescription description;
    description.model = "tiny";
    EXPECT_EQ(network->resolveModel(description).getModelPath(), "m.onnx");
    EXPECT_EQ(vnt::beta::parsing::resolveModel(description, device, "YuNetParser").getModelPath(), "m.onnx");

    // A zoo model that is no archive is refused, each caller saying what it needed the archive for.
    const auto refusal = [](const auto& resolve) {
        try {
            resolve();
        } catch(const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no refusal");
    };
    EXPECT_EQ(refusal([&] { network->resolveModel(std::string("plain")); }),
              "NeuralNetwork: the zoo's model 'plain' is no model archive ('plain.onnx'); building from a camera needs the archive's input description");
    EXPECT_EQ(refusal([&] { vnt::beta::parsing::resolveModel(std::string("plain"), device, "YuNetParser"); }),
              "YuNetParser: the zoo's model 'plain' is no model archive ('plain.onnx'), so it names no head to parse");
    std::filesystem::remove_all(cache);
}

TEST_F(NetworkNodes, DetectionNetworkFromACameraDecodesWhatTheModelFinds) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto camera = pipeline.create<vnt::node::Camera>(device);
    camera->build(vnt::CameraBoardSocket::CAM_A);
    auto detection = pipeline.create<vnt::node::DetectionNetwork>(device);
    // The rejected row lies between two accepted ones, so positions in the result differ from row
    // numbers: the third row, label 0 with confidence 0.7, becomes detections[1], "cat".
    const std::vector<float> rows{0, 1, 0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0.3f, 0.5f, 0.5f, 0.9f, 0.9f,
                                  0, 0, 0.7f, 0.6f, 0.1f, 0.8f, 0.3f, -1, 0, 0, 0, 0, 0, 0};
    // Camera pixels are not under the test's control, so the model ignores them and returns known
    // rows. Its single input channel is what makes the camera request GRAY8 below.
    const auto archive = archiveOf(constantOnnx(rows), R"({"parser": "SSD", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"]}})",
                                   R"({"name": "input", "dtype": "float32", "shape": [1, 1, 4, 7], "layout": "NCHW"})");
    detection->build(camera, archive, std::nullopt, std::nullopt);
    EXPECT_FLOAT_EQ(detection->getConfidenceThreshold(), 0.4f);
    EXPECT_EQ(camera->properties().outputRequests.at(0).capability.type, vnt::FrameType::GRAY8);
    auto out = detection->detectionParser->out.createOutputQueue();
    pipeline.start();
    auto result = std::dynamic_pointer_cast<vnt::ImgDetections>(getWithin(*out));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->detections.size(), 2u);  // the second row is below 0.4, the fourth ends the list
    EXPECT_EQ(result->detections[0].labelName, "dog");
    EXPECT_NEAR(result->detections[0].xmin, 0.1f, 1e-6);
    EXPECT_EQ(result->detections[1].labelName, "cat");
    EXPECT_NEAR(result->detections[1].confidence, 0.7f, 1e-6);
    pipeline.stop();
}

TEST_F(NetworkNodes, ReplayBuildSizesTheReplayForTheModelAndRunsOnItsFrames) {
    const auto clip = std::filesystem::temp_directory_path() / ("vantrel-nn-replay-" + std::to_string(::getpid()) + ".mkv");
    {
        // The writer lives in its own block so that it is destroyed, and the clip finished, before
        // a replay opens the file.
        vnt::media::EncoderSettings settings;
        settings.codec = vnt::media::VideoCodec::MJPEG;
        settings.width = 64;
        settings.height = 48;
        vnt::media::VideoWriter writer(clip, settings);
        for(int i = 0; i < 3; ++i) {
            vnt::ImgFrame frame;
            // The blue value rises by 40 per frame, 0, 40 and 80, so the three frames differ.
            frame.setCvFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40 * i, 90, 160)), vnt::FrameType::BGR888i);
            writer.writeFrame(frame, 50000 * i);
        }
    }
    auto device = std::make_shared<vnt::Device>();
    const auto archive = archiveOf(affineOnnx({1, 3, 4, 6}, 2.0f, 1.0f), R"({"parser": "SSD", "metadata": {"conf_threshold": 0.25}})",
                                   R"({"name": "input", "dtype": "float32", "shape": [1, 3, 4, 6], "layout": "NCHW"})");
    {
        // The detection group: the replay is set up for the model and the parser takes the archive's threshold.
        vnt::Pipeline pipeline(device);
        // No clip is set and this pipeline is never started; the block looks only at how build()
        // configures the nodes.
        auto replay = pipeline.create<vnt::node::ReplayVideo>();
        auto detection = pipeline.create<vnt::node::DetectionNetwork>(device);
        // A negative rate is refused before the replay is changed, so its size is still unset on
        // the next line.
        EXPECT_THROW(detection->build(replay, archive, -1.0f), std::invalid_argument);
        EXPECT_FALSE(replay->getSize());
        EXPECT_EQ(&detection->build(replay, archive, 20.0f), detection.get());
        EXPECT_EQ(replay->getSize(), (std::pair<std::int32_t, std::int32_t>{6, 4}));
        EXPECT_EQ(replay->getOutFrameType(), vnt::FrameType::BGR888p);
        // value_or(0) turns a missing rate into an ordinary mismatch instead of an exception.
        EXPECT_FLOAT_EQ(replay->getFps().value_or(0.0f), 20.0f);
        EXPECT_FLOAT_EQ(detection->getConfidenceThreshold(), 0.25f);
        EXPECT_TRUE(detection->neuralNetwork->input.isConnected());
    }
    vnt::Pipeline pipeline(device);
    auto replay = pipeline.create<vnt::node::ReplayVideo>();
    replay->setReplayVideoFile(clip);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    network->build(replay, archive);
    auto out = network->out.createOutputQueue();
    auto passthrough = network->passthrough.createOutputQueue();
    pipeline.start();
    auto result = std::dynamic_pointer_cast<vnt::NNData>(getWithin(*out));
    auto frame = std::dynamic_pointer_cast<vnt::ImgFrame>(getWithin(*passthrough));
    ASSERT_TRUE(result && frame);
    // The clip is 64 pixels wide, so a width of 6 shows that the replay scaled its frames to the
    // model's input.
    EXPECT_EQ(frame->getWidth(), 6u);
    const cv::Mat pixels = frame->getCvFrame();
    const auto tensor = result->getTensor<float>("output");
    ASSERT_EQ(tensor.size(), 72u);
    // The comparison uses the frame passed through the network, not the colours written to the
    // clip, so losses from MJPEG and scaling do not matter.
    for(int c = 0; c < 3; ++c) {
        for(int y = 0; y < 4; ++y) {
            for(int x = 0; x < 6; ++x) EXPECT_FLOAT_EQ(tensor(0, c, y, x), 2.0f * pixels.at<cv::Vec3b>(y, x)[c] + 1.0f);
        }
    }
    pipeline.stop();
    // Removed only after stop(), once the replay no longer needs the file.
    std::filesystem::remove(clip);
}

}  // namespace
