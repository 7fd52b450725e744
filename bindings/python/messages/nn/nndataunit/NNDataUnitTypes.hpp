// The Python types that NNDataBindings::bind declares before it passes the
// chain on, and the functions (one per family, in the sources of this folder)
// that define their members after the chain has returned.
#pragma once

#include <pybind11/pybind11.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vantrel {

namespace py = pybind11;

namespace nndata_unit {

using vnt::NNData;
using vnt::TensorInfo;
using DataType = TensorInfo::DataType;
using StorageOrder = TensorInfo::StorageOrder;

}  // namespace nndata_unit

struct NNDataUnitTypes {
    explicit NNDataUnitTypes(py::module_& m);

    py::class_<vnt::TensorInfo> tensorInfo;
    py::enum_<vnt::TensorInfo::DataType> dataType;
    py::enum_<vnt::TensorInfo::StorageOrder> storageOrder;
    MessageClass<vnt::NNData, vnt::Buffer, vnt::ProtoSerializable> nnData;
};

// Member groups, in the order NNDataBindings::bind defines them.
void defineTensorInfo(NNDataUnitTypes& t);            // with its enumerations
void defineNNData(NNDataUnitTypes& t);                // construction and layers
void defineAddTensor(NNDataUnitTypes& t);             // addTensor
void defineGetTensor(NNDataUnitTypes& t);             // getTensor, getFirstTensor, tensor records
void defineNNDataTransformation(NNDataUnitTypes& t);  // getTransformation, setTransformation

}  // namespace vantrel
