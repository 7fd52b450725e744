#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "vantrel/core/Tar.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace std::chrono_literals;

namespace {

// A few protobuf fields, enough for an ONNX model of two elementwise nodes.
std::string varint(std::uint64_t value) {
    std::string out;
    do {
        char byte = static_cast<char>(value & 0x7F);
        value >>= 7;
        out += static_cast<char>(byte | (value ? 0x80 : 0));
    } while(value);
    return out;
}
std::string field(int number, std::uint64_t value) { return varint(static_cast<std::uint64_t>(number) << 3) + varint(value); }
std::string field(int number, const std::string& bytes) {
    return varint(static_cast<std::uint64_t>(number) << 3 | 2) + varint(bytes.size()) + bytes;
}
std::string valueInfo(const std::string& name, const std::vector<int>& shape) {
    std::string dims;
    for(const int d : shape) dims += field(1, field(1, static_cast<std::uint64_t>(d)));
    return field(1, name) + field(2, field(1, field(1, 1) + field(2, dims)));
}
std::string scalar(const std::string& name, float value) {
    std::string raw(4, '\0');
    std::memcpy(raw.data(), &value, 4);
    return field(1, 1) + field(2, 1) + field(8, name) + field(9, raw);
}

// output = input * scale + offset, for float inputs of `shape`.
std::vector<std::uint8_t> affineOnnx(const std::vector<int>& shape, float scale, float offset) {
    const auto node = [](const std::string& op, const std::string& a, const std::string& b, const std::string& out) {
        return field(1, a) + field(1, b) + field(2, out) + field(4, op);
    };
    const std::string graph = field(1, node("Mul", "input", "scale", "scaled")) + field(1, node("Add", "scaled", "offset", "output"))
                              + field(2, "g") + field(5, scalar("scale", scale)) + field(5, scalar("offset", offset))
                              + field(11, valueInfo("input", shape)) + field(12, valueInfo("output", shape));
    const std::string model = field(1, 7) + field(7, graph) + field(8, field(1, "") + field(2, 13));
    return {model.begin(), model.end()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

vnt::NNArchive archiveOf(const std::vector<std::uint8_t>& model, const std::string& head) {
    const std::string config = R"({"config_version": "1.0", "model": {"metadata": {"name": "m", "path": "m.onnx"},
        "inputs": [{"name": "input", "dtype": "float32", "shape": [1, 1, 2, 7], "layout": "NCHW"}],
        "outputs": [{"name": "output", "dtype": "float32"}], "heads": [)" + head + "]}}";
    return vnt::NNArchive(vnt::utility::writeTar({{"config.json", bytesOf(config)}, {"m.onnx", model}}));
}

std::shared_ptr<vnt::ADatatype> getWithin(vnt::MessageQueue& queue) {
    bool timedOut = false;
    auto message = queue.get(10000ms, timedOut);
    if(timedOut) ADD_FAILURE() << "no message within the timeout";
    return message;
}

class NetworkNodes : public ::testing::Test {
   protected:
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

TEST_F(NetworkNodes, BlobModelsCannotRunOnAnEmulatedDevice) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto network = pipeline.create<vnt::node::NeuralNetwork>(device);
    network->setBlob(vnt::OpenVINO::Blob(vnt::OpenVINO::Blob::compose(7, 1, vnt::OpenVINO::Device::VPU, {}, {}, 1, 1, 1, {})));
    vnt::testing::expectError([&] { pipeline.start(); }, {"NeuralNetwork", "cannot run on device"});
}

TEST_F(NetworkNodes, DetectionNetworkDecodesSsdRowsAndKeepsTheArchiveThreshold) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto detection = pipeline.create<vnt::node::DetectionNetwork>(device);
    const auto archive =
        archiveOf(affineOnnx({1, 1, 2, 7}, 1.0f, 0.0f), R"({"parser": "SSD", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"]}})");
    detection->setNNArchive(archive);
    EXPECT_FLOAT_EQ(detection->getConfidenceThreshold(), 0.4f);
    auto in = detection->neuralNetwork->input.createInputQueue();
    auto out = detection->detectionParser->out.createOutputQueue();
    pipeline.start();
    auto data = std::make_shared<vnt::NNData>();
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

}  // namespace
