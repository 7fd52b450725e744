// Test hooks of the core area: the array converter, the start-up record, common
// records without constructors, and the field helpers over shared items.
#include "core/NumpyApi.hpp"
#include "external/pybind11_opencv_numpy/ndarray_converter.h"

#include <thread>

#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/InterpreterLock.hpp"
#include "core/PybindInternals.hpp"
#include "testing/TestHooks.hpp"
#include "vantrel/core/Initialization.hpp"
#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/Telemetry.hpp"
#include "vantrel/core/common/DeviceStats.hpp"

namespace py = pybind11;

namespace vantrel {

namespace coretesthooks_unit {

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

// Records for the shared-item field helpers.
struct HookItem {
    int value = 0;
};
struct HookItemOwner {
    vnt::SharedItemVector<HookItem> items;
    vnt::SharedOptional<HookItem> single;
};

void defineConverterHooks(py::module_& m) {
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
}

void defineSharedItemHooks(py::module_& m) {
    py::class_<HookItem> item(m, "HookItem");
    item.def(py::init<int>(), py::arg("value") = 0);
    defineFields(item, Field{"value", &HookItem::value});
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
}

}  // namespace coretesthooks_unit

void defineCoreTestHooks(py::module_& m) {
    using namespace coretesthooks_unit;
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
    // A record as the core's profiling queries return it (the class has no constructor).
    m.def("profiling_data", [](std::int64_t written, std::int64_t read) { return vnt::ProfilingData{written, read}; });
    m.def("telemetry_uses_python", [] { return vnt::utility::Telemetry::telemetryUsesPython(); });
    // Whether pybind11 converts instances of derived classes to this registered class directly.
    m.def("is_simple_base_type", [](const py::type& type) {
        const pybind_internals::TypeInfo* info = pybind_internals::typeInfo(reinterpret_cast<PyTypeObject*>(type.ptr()));
        return info != nullptr && info->simple_type;
    });
    // A shift with no check of its width: undefined for 32 bits or more, which a sanitizer build must
    // report (the sanitizer run's own tests trigger it on purpose).
    m.def("shift_left", [](int value, int bits) { return value << bits; });
    defineConverterHooks(m);
    defineSharedItemHooks(m);
}

}  // namespace vantrel
