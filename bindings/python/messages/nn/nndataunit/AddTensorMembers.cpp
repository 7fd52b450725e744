// NNData's addTensor overloads, and the conversions of NumPy arrays and lists
// into the message's tensors.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "core/NumpyApi.hpp"
#include "core/PybindInternals.hpp"
#include "messages/nn/nndataunit/NNDataUnitTypes.hpp"

namespace vantrel::nndata_unit {

/// A list argument of addTensor. The standard list conversion, except that a
/// sequence without a length (a zero-dimensional array) does not match instead
/// of failing the whole call: the array overloads after it must still be tried.
template <class T>
struct ListArgument {
    std::vector<T> values;
};

/// A storage order argument of addTensor: the enumeration's own objects, as the standard conversion takes them. Any
/// other object is refused before that conversion runs, which would first look for another module's type record on
/// the object's type (an attribute lookup that fails, making and clearing an AttributeError) in every storage-order
/// overload a call with a data type passes through on its way to its own.
struct OrderArgument {
    StorageOrder order;
};

}  // namespace vantrel::nndata_unit

namespace pybind11::detail {
template <class T>
struct type_caster<vantrel::nndata_unit::ListArgument<T>> {
    using Inner = make_caster<std::vector<T>>;
    PYBIND11_TYPE_CASTER(vantrel::nndata_unit::ListArgument<T>, Inner::name);

    bool load(handle src, bool convert) {
        if(PySequence_Check(src.ptr()) && PySequence_Size(src.ptr()) < 0) {
            PyErr_Clear();
            return false;
        }
        // Without conversion a NumPy array's first item usually fails already (a float32
        // array's items are no Python floats); the list conversion would first reserve room
        // for every item, megabytes for a large array, to find that out.
        if(!convert && isinstance<array>(src) && !firstItemLoads(src)) return false;
        Inner inner;
        if(!inner.load(src, convert)) return false;
        value.values = cast_op<std::vector<T>&&>(std::move(inner));
        return true;
    }

   private:
    static bool firstItemLoads(handle src) {
        if(PySequence_Size(src.ptr()) <= 0) return true;  // the list conversion decides
        const object first = reinterpret_steal<object>(PySequence_GetItem(src.ptr(), 0));
        if(!first) {
            PyErr_Clear();
            return true;
        }
        return make_caster<T>().load(first, false);
    }
};

template <>
struct type_caster<vantrel::nndata_unit::OrderArgument> {
    using Order = vnt::TensorInfo::StorageOrder;
    using Inner = make_caster<Order>;
    PYBIND11_TYPE_CASTER(vantrel::nndata_unit::OrderArgument, Inner::name);

    bool load(handle src, bool convert) {
        if(!isinstance<Order>(src)) return false;
        Inner inner;
        if(!inner.load(src, convert)) return false;
        value.order = cast_op<Order&>(inner);
        return true;
    }
};
}  // namespace pybind11::detail

namespace vantrel {

namespace nndata_unit {

constexpr const char* ADD_TENSOR_DOC =
    "Add a tensor to this NNData object. The provided array is stored as a 1xN tensor\n"
    "where N is the length of the array.\n\n"
    "Args:\n"
    "    name: Name of the tensor\n"
    "    data: array\n\n"
    "Returns:\n"
    "    NNData&: reference to this object";

/// Another holder of the message's bytes (a NumPy view from getData, a copied
/// message) keeps its bytes: the message continues on a private copy.
void protectSharedData(NNData& message) {
    const auto guard = message.lock();
    if(message.data.use_count() > 1) {
        const auto bytes = std::as_const(*message.data).getData();
        message.setData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
}

template <class T>
using DenseArray = py::array_t<T, py::array::c_style | py::array::forcecast>;

/// The array converted by NumPy (forced casting, C order; no copy when it already is one).
template <class T>
DenseArray<T> denseArray(py::handle source) {
    // What NumPy cannot convert fails with the standard cast error, not NumPy's own.
    pybind_internals::Caster<DenseArray<T>> caster;
    if(!caster.load(source, true)) {
        throw py::cast_error("Unable to cast Python instance of type " + py::str(py::type::handle_of(source)).cast<std::string>()
                             + " to C++ type 'numpy.ndarray[" + py::str(py::dtype::of<T>()).cast<std::string>() + "]'");
    }
    return pybind_internals::loaded<DenseArray<T>>(std::move(caster));
}

/// A dense tensor of the array's shape whose elements are the array's values as To.
template <class To, class From>
xt::xarray<To> tensorOf(const DenseArray<From>& array) {
    std::vector<std::size_t> shape(array.shape(), array.shape() + array.ndim());
    auto tensor = xt::xarray<To>::from_shape(shape);
    const From* values = array.data();
    To* out = tensor.data();
    if constexpr(std::is_same_v<To, From>) {
        if(tensor.size() != 0) std::memcpy(out, values, tensor.size() * sizeof(To));
    } else {
        for(std::size_t i = 0; i < tensor.size(); ++i) out[i] = static_cast<To>(values[i]);
    }
    return tensor;
}

/// Stores an array's values (in C order) as a tensor, reading them where NumPy holds them.
template <class T>
NNData& addDense(NNData& message, const std::string& name, const DenseArray<T>& array, DataType dataType,
                 StorageOrder order) {
    const std::vector<std::size_t> shape(array.shape(), array.shape() + array.ndim());
    return message.addTensor<T>(name, std::span<const T>(array.data(), static_cast<std::size_t>(array.size())), shape,
                                dataType, order);
}

/// Half-precision input passes through single precision to float64 values.
xt::xarray<double> halfArrayToTensor(py::handle source) {
    return tensorOf<double, float>(denseArray<float>(source));
}

template <class T>
xt::xarray<T> listToTensor(const std::vector<T>& values) {
    auto tensor = xt::xarray<T>::from_shape({std::size_t{1}, values.size()});
    std::copy(values.begin(), values.end(), tensor.begin());
    return tensor;
}

StorageOrder orderForRank(std::size_t rank) {
    switch(rank) {
        case 1: return StorageOrder::C;
        case 2: return StorageOrder::NC;
        case 3: return StorageOrder::CHW;
        case 4: return StorageOrder::NCHW;
        default: throw std::runtime_error("Unsupported tensor shape. Only 1D, 2D, 3D and 4D tensors are supported");
    }
}

py::array asArray(const py::object& tensor) {
    if(py::isinstance<py::array>(tensor)) return py::reinterpret_borrow<py::array>(tensor);
    return py::module_::import("numpy").attr("asarray")(tensor);
}

template <class T>
void addWithRankOrder(NNData& message, const std::string& name, xt::xarray<T>&& tensor, DataType dataType) {
    const StorageOrder order = orderForRank(tensor.dimension());
    message.addTensor<T>(name, tensor, dataType, order);
}

/// An array that already holds the element type is stored straight from NumPy's memory.
template <class T>
void addWithRankOrder(NNData& message, const std::string& name, const DenseArray<T>& array, DataType dataType) {
    const StorageOrder order = orderForRank(static_cast<std::size_t>(array.ndim()));
    addDense(message, name, array, dataType, order);
}

// Overloads 1 to 6: a list (stored as 1xN) or a typed array, with a storage order.
template <class T>
NNData& addTensorWithOrder(NNData& message, const std::string& name, const ListArgument<T>& values, OrderArgument order) {
    protectSharedData(message);
    constexpr DataType stored = std::is_integral_v<T> ? DataType::U8F : DataType::FP16;
    return message.addTensor<T>(name, listToTensor(values.values), stored, order.order);
}

template <class T>
NNData& addArrayWithOrder(NNData& message, const std::string& name, const py::array_t<T>& values, OrderArgument order) {
    protectSharedData(message);
    constexpr DataType stored = std::is_integral_v<T> ? DataType::U8F : DataType::FP16;
    return addDense<T>(message, name, denseArray<T>(values), stored, order.order);
}

// Overload 7: the stored data type is given.
void addTensorAsDataType(NNData& message, const std::string& name, const py::object& tensor, DataType dataType) {
    const py::array array = asArray(tensor);
    protectSharedData(message);
    switch(dataType) {
        case DataType::FP16: return addWithRankOrder(message, name, halfArrayToTensor(array), dataType);
        case DataType::U8F: return addWithRankOrder(message, name, denseArray<std::uint8_t>(array), dataType);
        case DataType::INT: return addWithRankOrder(message, name, denseArray<std::int32_t>(array), dataType);
        case DataType::FP32: return addWithRankOrder(message, name, denseArray<float>(array), dataType);
        case DataType::I8: return addWithRankOrder(message, name, denseArray<std::int8_t>(array), dataType);
        case DataType::FP64: return addWithRankOrder(message, name, denseArray<double>(array), dataType);
        case DataType::U16F: return addWithRankOrder(message, name, denseArray<std::uint16_t>(array), dataType);
    }
    throw std::runtime_error("Unsupported datatype");
}

// Overload 8: the data type follows the array's dtype.
void addTensorFromArray(NNData& message, const std::string& name, const py::object& tensor) {
    const py::array array = asArray(tensor);
    protectSharedData(message);
    // NumPy's built-in descriptors are singletons: identity tells native types
    // apart from look-alikes (another byte order, another integer spelling).
    const PyObject* dtype = array.dtype().ptr();
    const auto is = [dtype](int typeNumber) { return dtype == py::dtype(typeNumber).ptr(); };
    if(is(NPY_FLOAT32) || is(NPY_FLOAT64)) {
        addWithRankOrder(message, name, denseArray<float>(array), DataType::FP32);
    } else if(is(NPY_INT32) || is(NPY_INT64)) {
        addWithRankOrder(message, name, denseArray<std::int32_t>(array), DataType::INT);
    } else if(dtype == py::dtype("float16").ptr()) {
        addWithRankOrder(message, name, halfArrayToTensor(array), DataType::FP16);
    } else if(is(NPY_INT8)) {
        addWithRankOrder(message, name, denseArray<std::int8_t>(array), DataType::I8);
    } else if(is(NPY_UINT8)) {
        addWithRankOrder(message, name, denseArray<std::uint8_t>(array), DataType::U8F);
    } else if(is(NPY_UINT16)) {
        addWithRankOrder(message, name, denseArray<std::uint16_t>(array), DataType::U16F);
    } else {
        throw std::runtime_error("Unsupported object type");
    }
}

}  // namespace nndata_unit

void defineAddTensor(NNDataUnitTypes& t) {
    using namespace nndata_unit;
    auto& nnData = t.nnData;
    nnData.def("addTensor", &addTensorWithOrder<std::int32_t>, py::arg("name"), py::arg("tensor"), py::arg("storageOrder"),
               ADD_TENSOR_DOC)
        .def("addTensor", &addTensorWithOrder<float>, py::arg("name"), py::arg("tensor"), py::arg("storageOrder"),
             ADD_TENSOR_DOC)
        .def("addTensor", &addTensorWithOrder<double>, py::arg("name"), py::arg("tensor"), py::arg("storageOrder"),
             ADD_TENSOR_DOC)
        .def("addTensor", &addArrayWithOrder<std::int32_t>, py::arg("name"), py::arg("tensor"), py::arg("storageOrder"),
             "")
        .def("addTensor", &addArrayWithOrder<float>, py::arg("name"), py::arg("tensor"), py::arg("storageOrder"), "")
        .def("addTensor", &addArrayWithOrder<double>, py::arg("name"), py::arg("tensor"), py::arg("storageOrder"), "")
        .def("addTensor", &addTensorAsDataType, py::arg("name"), py::arg("tensor"), py::arg("dataType"), ADD_TENSOR_DOC)
        .def("addTensor", &addTensorFromArray, py::arg("name"), py::arg("tensor"), "");
}

}  // namespace vantrel
