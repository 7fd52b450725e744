// Test-only extension module: reaches the array converter and the core
// library's start-up record directly. Never installed.
#include "external/pybind11_opencv_numpy/NumpyApi.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include <pthread.h>

#include <thread>

#include <pybind11/stl.h>

#include "core/InterpreterLock.hpp"
#include "messages/PyMessage.hpp"
#include "core/FieldBindings.hpp"
#include "vantrel/messages/LogMessage.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/nn/NNData.hpp"

#include "core/JsonConversion.hpp"

#include "vantrel/core/Initialization.hpp"
#include "vantrel/core/Telemetry.hpp"
#include "vantrel/core/common/DeviceStats.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceBase.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/device/XLinkError.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"
#include "vantrel/nodes/detection/AprilTag.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/pipeline/node/Sync.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace py = pybind11;

namespace vantrel {

namespace {

// A host-capable device node that counts its post-construction steps, for the creator kinds.
class CountingNode : public vnt::DeviceNodeCRTP<vnt::DeviceNode, CountingNode, vnt::SyncProperties>, public vnt::HostRunnable {
   public:
    static constexpr const char* NAME = "CountingNode";
    using DeviceNodeCRTP::DeviceNodeCRTP;
    void postCreateStage() override { ++postCreateSteps; }
    int postCreateSteps = 0;
};

py::dict describe(const cv::Mat& m) {
    py::dict d;
    d["empty"] = m.empty();
    d["dims"] = m.dims;
    std::vector<int> sizes(m.size.p, m.size.p + m.dims);
    std::vector<size_t> steps(m.step.p, m.step.p + m.dims);
    d["sizes"] = sizes;
    d["steps"] = steps;
    d["depth"] = m.depth();
    d["channels"] = m.channels();
    d["data"] = reinterpret_cast<std::uintptr_t>(m.data);
    d["numpy_backed"] = m.allocator == &globalNumpyAllocator;
    return d;
}

cv::Mat toMatOrThrow(py::handle o, cv::Mat m = cv::Mat()) {
    if(!NDArrayConverter::toMat(o.ptr(), m)) throw py::error_already_set();
    return m;
}

py::object toArrayOrThrow(const cv::Mat& m) {
    PyObject* o = NDArrayConverter::toNDArray(m);
    if(o == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}

using Matrix3 = std::array<std::array<float, 3>, 3>;

// Image transformations for the keypoint tests, built from plain values. The
// class is registered here only while the module has no ImgTransformation of
// its own; objects then pass into the module's methods as their core type.
void bindImgTransformationFactories(py::module_& m) {
    if(py::detail::get_type_info(typeid(vnt::ImgTransformation)) == nullptr) {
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

// Records for the shared-item field helpers.
struct HookItem {
    int value = 0;
};
struct HookItemOwner {
    vnt::SharedItemVector<HookItem> items;
    vnt::SharedOptional<HookItem> single;
};

unsigned long currentThreadIdent() {
    return static_cast<unsigned long>(pthread_self());
}

}  // namespace

void defineTestHooks(py::module_& m) {
    if(importNumpyCApi() < 0) throw py::error_already_set();

    m.def("initialization_record", [] {
        auto rec = vnt::getInitializationRecord();
        py::dict d;
        d["calls"] = rec.calls;
        d["info"] = rec.additionalInfo;
        d["install_signal_handler"] = rec.installSignalHandler;
        d["javavm"] = reinterpret_cast<std::uintptr_t>(rec.javavm);
        return d;
    });
    bindImgTransformationFactories(m);
    // A record as the core's profiling queries return it (the class has no constructor).
    m.def("profiling_data", [](std::int64_t written, std::int64_t read) { return vnt::ProfilingData{written, read}; });
    m.def("telemetry_uses_python", [] { return vnt::utility::Telemetry::telemetryUsesPython(); });

    // A printed AprilTag (white border included) for detection tests.
    m.def("render_apriltag", [](vnt::AprilTagConfig::Family family, int id, int pixelsPerCell) {
        return vnt::apriltag::render(family, id, pixelsPerCell);
    });
    // toMat on an object: a description of the matrix (raises the conversion's error).
    m.def("to_mat", [](py::object o) { return describe(toMatOrThrow(o)); });
    // toMat of None into an empty matrix: does it become NumPy-backed?
    m.def("none_into_empty", [] {
        cv::Mat mat;
        bool ok = NDArrayConverter::toMat(Py_None, mat);
        return py::make_tuple(ok, describe(mat));
    });
    // toMat of a tuple that fails: is the matrix released?
    m.def("failed_tuple_releases", [](py::object o) {
        cv::Mat mat(3, 3, CV_8U);
        bool ok = NDArrayConverter::toMat(o.ptr(), mat);
        PyErr_Clear();
        return py::make_tuple(ok, mat.empty());
    });
    m.def("mat_values", [](py::object o) {
        cv::Mat mat = toMatOrThrow(o);
        std::vector<double> values;
        for(int i = 0; i < mat.rows; i++) values.push_back(mat.at<double>(i));
        return values;
    });
    // toMat then toNDArray.
    m.def("roundtrip", [](py::object o) { return toArrayOrThrow(toMatOrThrow(o)); });
    // Fills the matrix viewing the array with a value (zero-copy check).
    m.def("fill_through", [](py::object o, double value) {
        cv::Mat mat = toMatOrThrow(o);
        mat.setTo(cv::Scalar::all(value));
    });
    // The array's reference count before, while and after a matrix views it.
    m.def("refcounts_while_viewed", [](py::object o) {
        Py_ssize_t before = Py_REFCNT(o.ptr()), during;
        {
            cv::Mat mat = toMatOrThrow(o);
            during = Py_REFCNT(o.ptr());
        }
        return py::make_tuple(before, during, Py_REFCNT(o.ptr()));
    });
    // A sub-matrix of a NumPy-backed matrix back to NumPy.
    m.def("region", [](py::object o, int r0, int r1, int c0, int c1) {
        cv::Mat mat = toMatOrThrow(o);
        return toArrayOrThrow(mat(cv::Range(r0, r1), cv::Range(c0, c1)));
    });
    // A matrix of the standard allocator to NumPy (the copying path).
    m.def("std_matrix", [](int rows, int cols, int depth, int channels) {
        cv::Mat mat(rows, cols, CV_MAKETYPE(depth, channels));
        for(size_t i = 0; i < mat.total() * mat.elemSize(); i++) mat.data[i] = static_cast<uchar>(i % 251);
        return toArrayOrThrow(mat);
    });
    // A matrix born in NumPy through the allocator (the zero-copy path), made
    // on a thread of its own with the interpreter lock released.
    m.def("numpy_matrix_from_thread", [](int rows, int cols, int type) {
        cv::Mat mat;
        vantrel::callWithoutLock([&] {
            std::thread worker([&] {
                cv::Mat made;
                made.allocator = &globalNumpyAllocator;
                made.create(rows, cols, type);
                made.setTo(cv::Scalar::all(7));
                mat = made;
            });
            worker.join();
        });
        py::object array = toArrayOrThrow(mat);
        return py::make_tuple(array, reinterpret_cast<std::uintptr_t>(mat.data));
    });
    // Drops a NumPy-backed matrix on another thread without the lock held.
    m.def("drop_on_thread", [](py::object o) {
        auto* mat = new cv::Mat(toMatOrThrow(o));
        vantrel::callWithoutLock([mat] { std::thread([mat] { delete mat; }).join(); });
    });
    // allocate() with a non-null data pointer: the error code and text.
    m.def("allocate_with_data", []() -> py::tuple {
        int sizes[2] = {2, 2};
        size_t steps[2];
        char buffer[4];
        try {
            // The check comes before the lock is taken.
            vantrel::callWithoutLock([&] { globalNumpyAllocator.allocate(2, sizes, CV_8U, buffer, steps, cv::ACCESS_RW, cv::USAGE_DEFAULT); });
        } catch(const cv::Exception& e) {
            return py::make_tuple(e.code, e.err, e.func);
        }
        return py::make_tuple(0, std::string(), std::string());
    });

    // A matrix library error with the given text, raised as the converter raises one.
    m.def("raise_matrix_error", [](const py::bytes& text) {
        setMatrixError(cv::Exception(cv::Error::StsError, std::string(text), "copyTo", "matrix.cpp", 1));
        throw py::error_already_set();
    });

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
    // Whether pybind11 converts instances of derived classes to this registered class directly.
    m.def("is_simple_base_type", [](const py::type& type) {
        const py::detail::type_info* info = py::detail::get_type_info(reinterpret_cast<PyTypeObject*>(type.ptr()));
        return info != nullptr && info->simple_type;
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

    // An NNData message with records as a producer wrote them (any strides,
    // offsets and sizes), to exercise how reads treat them.
    m.def("nndata_from_records", [](const py::bytes& data, const std::vector<vnt::TensorInfo>& records) {
        auto message = std::make_shared<vnt::NNData>();
        const std::string bytes = data;
        message->setData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        message->tensors = records;
        return message;
    });

    py::class_<HookItem>(m, "HookItem")
        .def(py::init<int>(), py::arg("value") = 0)
        .def_readwrite("value", &HookItem::value);
    py::class_<HookItemOwner, std::shared_ptr<HookItemOwner>> owner(m, "HookItemOwner");
    owner.def(py::init<>())
        .def("append", [](HookItemOwner& self, const HookItem& item) { self.items.push_back(item); })
        .def("clear", [](HookItemOwner& self) { self.items.clear(); })
        .def("values", [](const HookItemOwner& self) {
            std::vector<int> values;
            for(const auto& item : self.items) values.push_back(item.value);
            return values;
        });
    defineFields(owner,
                 Field{"items", &HookItemOwner::items},
                 Field{"single", &HookItemOwner::single});

    // Devices: native exceptions of every kind, and what the library keeps.
    m.def("raise_core_error", [](const std::string& kind, const std::string& message) {
        if(kind == "xlink") throw vnt::XLinkError(X_LINK_ERROR, "stream", message);
        if(kind == "read") throw vnt::XLinkReadError(X_LINK_COMMUNICATION_FAIL, "stream");
        if(kind == "write") throw vnt::XLinkWriteError(X_LINK_COMMUNICATION_FAIL, "stream");
        if(kind == "eeprom") throw vnt::EepromError(message);
        throw std::invalid_argument("unknown error kind: " + kind);
    });
    m.def("last_collected_crash_extra", [](vnt::DeviceBase& device) -> py::object {
        auto dump = device.getLastCollectedCrashDump();
        if(!dump) return py::none();
        return vantrel::fromJson(dump->getExtra(), "The extra data of a crash dump");
    });
    m.def("flash_product_name", [](vnt::DeviceBase& device, const py::bytes& name) {
        auto data = device.readCalibration().getEepromData();
        data.productName = std::string(name);
        vantrel::callWithoutLock([&] { device.flashCalibration(vnt::CalibrationHandler(data)); });
    });
    m.def("reset_emulated_devices", [] {
        for(const auto& device : vnt::EmulatedDeviceRegistry::instance().devices()) device->resetToFactory();
    });
    // A device node made for a device by the core itself: no device node class
    // is bound for `create` yet. Returned as a DeviceNode.
    m.def("create_device_sync_node", [](vnt::Pipeline& pipeline, const std::shared_ptr<vnt::Device>& device) {
        return std::static_pointer_cast<vnt::DeviceNode>(pipeline.create<vnt::node::Sync>(device));
    });
    // The creators of the four kinds, as the node units register them, over a
    // node that counts its post-construction steps: (node, steps run).
    m.def("create_with_kind",
          [](vnt::Pipeline& pipeline, const std::string& kind, py::object nodeClass, const std::shared_ptr<vnt::Device>& device) {
              using vantrel::NodeKind;
              std::shared_ptr<vnt::Node> node;
              if(kind == "device") {
                  node = vantrel::createNode<CountingNode, NodeKind::Device>(pipeline, nodeClass, device, {});
              } else if(kind == "host-capable") {
                  node = vantrel::createNode<CountingNode, NodeKind::HostCapable>(pipeline, nodeClass, device, {});
              } else if(kind == "host") {
                  node = vantrel::createNode<CountingNode, NodeKind::Host>(pipeline, nodeClass, device, {});
              } else if(kind == "device-group") {
                  node = vantrel::createNode<CountingNode, NodeKind::DeviceGroup>(pipeline, nodeClass, device, {});
              } else {
                  throw py::value_error("unknown creator kind " + kind);
              }
              auto counting = std::static_pointer_cast<CountingNode>(node);
              return py::make_tuple(std::static_pointer_cast<vnt::DeviceNode>(counting), counting->postCreateSteps);
          });
    // A device node's properties record as its registered class (a view that keeps the node alive); Python has
    // no other way to read them.
    m.def(
        "node_properties", [](vnt::DeviceNode& node) -> vnt::Properties& { return node.getProperties(); },
        py::return_value_policy::reference_internal);
    m.def("multi_device_calibration_size", [](vnt::DeviceBase& device) -> py::object {
        auto graph = device.getMultiDeviceCalibration();
        if(!graph) return py::none();
        return py::int_(graph->size());
    });
}

}  // namespace vantrel

PYBIND11_MODULE(_vantrel_test_hooks, m) {
    vantrel::defineTestHooks(m);
}
