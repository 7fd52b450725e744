// Test hooks of the messages area: messages and queues called as the core calls
// them (native virtual calls, native threads without the interpreter lock),
// records as producers write them, and image transformations from plain values.
#include <pthread.h>

#include <thread>

#include <pybind11/stl.h>

#include "core/InterpreterLock.hpp"
#include "core/PybindInternals.hpp"
#include "messages/PyMessage.hpp"
#include "testing/TestHooks.hpp"
#include "vantrel/messages/LogMessage.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/FeatureTrackerConfig.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/messages/other/Capability.hpp"

namespace py = pybind11;

namespace vantrel {

namespace messagetesthooks_unit {

using Matrix3 = std::array<std::array<float, 3>, 3>;

// Image transformations for the keypoint tests, built from plain values. The
// class is registered here only while the module has no ImgTransformation of
// its own; objects then pass into the module's methods as their core type.
void bindImgTransformationFactories(py::module_& m) {
    if(!pybind_internals::isBound<vnt::ImgTransformation>()) {
        py::class_<vnt::ImgTransformation>(m, "ImgTransformation");
    }
    m.def(
        "img_transformation",
        [](std::size_t width, std::size_t height, std::optional<Matrix3> intrinsics, std::optional<vnt::Extrinsics> extrinsics,
           std::optional<Matrix3> matrix) {
            vnt::ImgTransformation t(width, height, intrinsics.value_or(vnt::matrix::identity3()), vnt::CameraModel::Perspective, {},
                                     extrinsics.value_or(vnt::Extrinsics()));
            if(matrix) t.addTransformation(*matrix);
            return t;
        },
        py::arg("width"), py::arg("height"), py::arg("intrinsics") = py::none(), py::arg("extrinsics") = py::none(),
        py::arg("matrix") = py::none());
    m.def("remap_point", [](const vnt::ImgTransformation& from, const vnt::ImgTransformation& to, float x, float y) {
        auto p = from.remapPointTo(to, vnt::Point2f(x, y, false));
        return py::make_tuple(p.x, p.y);
    });
    m.def("project_point", [](const vnt::ImgTransformation& from, const vnt::ImgTransformation& to, float x, float y, float depth) {
        auto p = from.projectPointTo(to, vnt::Point2f(x, y, false), depth);
        return py::make_tuple(p.x, p.y);
    });
    m.def("extrinsics_matrix", [](const vnt::ImgTransformation& from, const vnt::ImgTransformation& to, vnt::LengthUnit unit) {
        return from.getExtrinsicsTransformationMatrixTo(to, false, unit);
    });
}

// What a capability range holds: None, or ("fixed" | "minMax" | "discrete", the value).
template <class T>
py::object rangeValue(const vnt::CapabilityRange<T>& range) {
    if(!range.value) return py::none();
    static constexpr const char* kinds[] = {"fixed", "minMax", "discrete"};
    return std::visit([&](const auto& value) { return py::object(py::make_tuple(kinds[range.value->index()], value)); }, *range.value);
}

unsigned long currentThreadIdent() {
    return static_cast<unsigned long>(pthread_self());
}

}  // namespace messagetesthooks_unit

void defineMessageTestHooks(py::module_& m) {
    using namespace messagetesthooks_unit;
    bindImgTransformationFactories(m);

    // Messages, called as the core calls them (native virtual calls).
    m.def("native_datatype", [](const std::shared_ptr<vnt::ADatatype>& msg) { return static_cast<int>(msg->getDatatype()); });
    // getVisualizationMessage from a native thread without the interpreter lock.
    m.def("visualization_on_thread", [](const std::shared_ptr<vnt::Buffer>& msg) {
        vnt::VisualizationMessage result;
        std::string error;
        vantrel::callWithoutLock([&] {
            std::thread([&] {
                try {
                    result = msg->getVisualizationMessage();
                } catch(const std::exception& e) {
                    error = e.what();
                }
            }).join();
        });
        if(!error.empty()) throw std::runtime_error(error);
        return result;
    });
    m.def("transform_to", [](const std::shared_ptr<vnt::TransformableBuffer>& msg, const vnt::ImgTransformation& target) {
        return msg->transformTo(target);
    });
    m.def("buffer_size", [](const std::shared_ptr<vnt::Buffer>& msg) { return msg->getData().size(); });

    // Queues driven from native threads, with the interpreter lock released.
    m.def("send_on_thread", [](const std::shared_ptr<vnt::MessageQueue>& queue, const std::shared_ptr<vnt::ADatatype>& msg,
                               int count) {
        unsigned long ident = 0;
        vantrel::callWithoutLock([&] {
            std::thread([&] {
                ident = currentThreadIdent();
                for(int i = 0; i < count; ++i) queue->send(msg);
            }).join();
        });
        return ident;
    });
    // Takes every queued message on a native thread and drops it there.
    m.def("drain_on_thread", [](const std::shared_ptr<vnt::MessageQueue>& queue) {
        std::size_t count = 0;
        vantrel::callWithoutLock([&] { std::thread([&] { count = queue->tryGetAll().size(); }).join(); });
        return count;
    });
    // Holds a message natively (as a node would) until release_held().
    static std::vector<std::shared_ptr<vnt::ADatatype>> held;
    m.def("hold", [](const std::shared_ptr<vnt::ADatatype>& msg) { held.push_back(msg); });
    m.def("release_held", [] {
        std::vector<std::shared_ptr<vnt::ADatatype>> gone;
        gone.swap(held);
        vantrel::callWithoutLock([&] { std::thread([&] { gone.clear(); }).join(); });
    });

    m.def("make_log_message", [](const std::string& payload) {
        vnt::LogMessage message;
        message.nodeIdName = "node";
        message.level = vnt::LogLevel::INFO;
        message.time = vnt::Timestamp{12, 34};
        message.payload = payload;
        message.colorRangeEnd = payload.size();
        return message;
    });

    // The size range a capability holds; Python can only set ranges.
    m.def("capability_size", [](const vnt::ImgFrameCapability& capability) { return rangeValue(capability.size); });

    // An NNData message with records as a producer wrote them (any strides,
    // offsets and sizes), to exercise how reads treat them.
    m.def("nndata_from_records", [](const py::bytes& data, const std::vector<vnt::TensorInfo>& records) {
        auto message = std::make_shared<vnt::NNData>();
        const std::string bytes = data;
        message->setData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        message->tensors = records;
        return message;
    });
    // A feature tracker configuration as a peer may send it, with a corner grid no setter would take.
    m.def("feature_tracker_config_with_grid", [](std::int32_t cellGridDimension) {
        auto message = std::make_shared<vnt::FeatureTrackerConfig>();
        message->cornerDetector.cellGridDimension = cellGridDimension;
        return message;
    });
}

}  // namespace vantrel
