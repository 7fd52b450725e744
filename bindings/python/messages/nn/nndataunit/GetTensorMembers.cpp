// NNData's getTensor and getFirstTensor, which hand a tensor to NumPy without a
// copy, and the tensors' data types and records.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "messages/nn/nndataunit/NNDataUnitTypes.hpp"

namespace vantrel {

namespace nndata_unit {

// The element types named here restate what elementKind chooses, so a change there has to be made
// in this text and in the one below as well.
constexpr const char* GET_TENSOR_DOC =
    "Convenience function to retrieve values from a tensor\n\n"
    "Returns:\n"
    "    numpy.ndarray: the tensor's values, int32 for integer tensors (float32 when dequantized),\n"
    "    float64 for FP64 tensors and float32 otherwise";
constexpr const char* GET_FIRST_TENSOR_DOC =
    "Convenience function to retrieve values from the first tensor\n\n"
    "Returns:\n"
    "    numpy.ndarray: the tensor's values, int32 for integer tensors (float32 when dequantized),\n"
    "    float64 for FP64 tensors and float32 otherwise";

/// Hands the tensor's storage to NumPy without a copy: a capsule owns the tensor.
template <class T>
py::array tensorToNumpy(xt::xarray<T>&& tensor) {
    // Moving the array to the heap lets its buffer outlive this call without copying an element;
    // from the next line on, the capsule is its sole owner.
    auto* owned = new xt::xarray<T>(std::move(tensor));
    // The capsule comes before the vectors are built: if one of their allocations throws,
    // unwinding drops the capsule and its deleter frees the tensor.
    py::capsule base(owned, [](void* p) { delete static_cast<xt::xarray<T>*>(p); });
    std::vector<py::ssize_t> shape(owned->shape().begin(), owned->shape().end());
    std::vector<py::ssize_t> strides;
    strides.reserve(shape.size());
    // xtensor counts strides in elements, NumPy in bytes. A row-major 2x3 float tensor has strides
    // {3, 1}, which become {12, 4}.
    for(const auto stride : owned->strides()) strides.push_back(static_cast<py::ssize_t>(stride * sizeof(T)));
    // Passing a base makes pybind11 wrap the given pointer; without one it would copy the data.
    // The array keeps the base alive, and so the buffer, for as long as Python uses it.
    return py::array(py::dtype::of<T>(), std::move(shape), std::move(strides), owned->data(), base);
}

enum class ElementKind { Int32,
                         Float32,
                         Float64 };

// FP64 is tested first, so it stays Float64 whatever dequantize says. U8F gives Int32 when read
// raw and Float32 when dequantized; FP16, U16F and FP32 give Float32 either way.
ElementKind elementKind(DataType type, bool dequantize) {
    if(type == DataType::FP64) return ElementKind::Float64;
    if(!dequantize && (type == DataType::U8F || type == DataType::INT || type == DataType::I8)) return ElementKind::Int32;
    return ElementKind::Float32;
}

// The read itself, for the chosen element type; `order` empty keeps the tensor's own order.
py::array readTensor(const NNData& message, const std::string& name, std::optional<StorageOrder> order, bool dequantize,
                     ElementKind kind) {
    // The pointer argument carries nothing but the type T: callers pass a typed null, and it is
    // not dereferenced. Both branches return py::array, so the three instantiations fit one return
    // type.
    const auto read = [&]<class T>(T*) {
        return order ? tensorToNumpy(message.getTensor<T>(name, *order, dequantize))
                     : tensorToNumpy(message.getTensor<T>(name, dequantize));
    };
    switch(kind) {
        case ElementKind::Int32: return read(static_cast<std::int32_t*>(nullptr));
        case ElementKind::Float64: return read(static_cast<double*>(nullptr));
        case ElementKind::Float32: break;
    }
    // Float32 leaves the switch and ends here, which gives the function a return on every path.
    return read(static_cast<float*>(nullptr));
}

py::array getTensorAsNumpy(const NNData& message, const std::string& name, std::optional<StorageOrder> order,
                           bool dequantize) {
    return readTensor(message, name, order, dequantize, elementKind(message.getTensorDatatype(name), dequantize));
}

py::array getFirstTensorAsNumpy(const NNData& message, std::optional<StorageOrder> order, bool dequantize) {
    // The kind is settled before the emptiness check because both outcomes need it: the zero array
    // for its type, readTensor for its element type.
    const ElementKind kind = elementKind(message.getFirstTensorDatatype(), dequantize);
    std::optional<std::string> first;
    {
        // The lock covers this block alone. The name is copied out as a string, so it stays valid
        // after the guard is released and readTensor calls back into the message.
        const auto guard = message.lock();
        if(!message.tensors.empty()) first = message.tensors.front().name;
    }
    if(!first) {
        // A zero-dimensional array holding 0, of the type the first tensor would have.
        const auto zero = [&]<class T>(T*) {
            // An empty shape still means one element, the product of no extents being 1.
            // from_shape leaves that element uninitialized, hence the assignment through tensor(),
            // which takes no index.
            auto tensor = xt::xarray<T>::from_shape(std::vector<std::size_t>{});
            tensor() = 0;
            return tensorToNumpy(std::move(tensor));
        };
        switch(kind) {
            case ElementKind::Int32: return zero(static_cast<std::int32_t*>(nullptr));
            case ElementKind::Float64: return zero(static_cast<double*>(nullptr));
            case ElementKind::Float32: break;
        }
        return zero(static_cast<float*>(nullptr));
    }
    return readTensor(message, *first, order, dequantize, kind);
}

}  // namespace nndata_unit

// Both names have two overloads, told apart by the storage order. pybind11 first tries them
// without implicit conversions, where a StorageOrder is not a bool, so getTensor("out", order)
// reaches the second one.
void defineGetTensor(NNDataUnitTypes& t) {
    using namespace nndata_unit;
    auto& nnData = t.nnData;
    nnData
        .def(
            "getTensor",
            [](const NNData& self, const std::string& name, bool dequantize) {
                return getTensorAsNumpy(self, name, std::nullopt, dequantize);
            },
            py::arg("name"), py::arg("dequantize") = false, GET_TENSOR_DOC)
        .def(
            "getTensor",
            [](const NNData& self, const std::string& name, StorageOrder order, bool dequantize) {
                return getTensorAsNumpy(self, name, order, dequantize);
            },
            py::arg("name"), py::arg("storageOrder"), py::arg("dequantize") = false, GET_TENSOR_DOC)
        .def(
            "getFirstTensor",
            [](const NNData& self, bool dequantize) { return getFirstTensorAsNumpy(self, std::nullopt, dequantize); },
            py::arg("dequantize") = false, GET_FIRST_TENSOR_DOC)
        .def(
            "getFirstTensor",
            [](const NNData& self, StorageOrder order, bool dequantize) {
                return getFirstTensorAsNumpy(self, order, dequantize);
            },
            py::arg("storageOrder"), py::arg("dequantize") = false, GET_FIRST_TENSOR_DOC)
        .def("getTensorDatatype", &NNData::getTensorDatatype, py::arg("name"), "Get the datatype of a given tensor")
        .def("getTensorInfo", &NNData::getTensorInfo, py::arg("name"),
             parameterDoc("Retrieve tensor information",
                          {{"name", "Name of the tensor"}},
                          "Returns:\n"
                          "    Tensor information, or None when no tensor has that name"));
}

}  // namespace vantrel
