// Members of TensorInfo and its enumerations.
#include <pybind11/stl.h>

#include "messages/nn/nndataunit/NNDataUnitTypes.hpp"

namespace vantrel {

// Because lists are copies, info.dims.append(4) in Python changes a temporary list and leaves the
// record as it was; assign a whole list to info.dims instead. pybind11/stl.h supplies these list
// conversions and has to stay included.
void defineTensorInfo(NNDataUnitTypes& t) {
    using namespace nndata_unit;
    // Definitions: TensorInfo. Enumerations and lists are handed out as copies.
    vantrel::defineFields(t.tensorInfo, vantrel::Field{"order", &TensorInfo::order}, vantrel::Field{"dataType", &TensorInfo::dataType},
                          vantrel::Field{"numDimensions", &TensorInfo::numDimensions}, vantrel::Field{"dims", &TensorInfo::dims},
                          vantrel::Field{"strides", &TensorInfo::strides}, vantrel::Field{"name", &TensorInfo::name},
                          vantrel::Field{"offset", &TensorInfo::offset}, vantrel::Field{"quantization", &TensorInfo::quantization},
                          vantrel::Field{"qpScale", &TensorInfo::qpScale}, vantrel::Field{"qpZp", &TensorInfo::qpZp});
    // The cast on getDataTypeSize spells out one signature, the const form without arguments that
    // returns int, so taking the address stays unambiguous beside other overloads of that name.
    t.tensorInfo.def(py::init<>())
        .def("validateStorageOrder", &TensorInfo::validateStorageOrder)
        .def("getTensorSize", &TensorInfo::getTensorSize)
        .def("getDataTypeSize", static_cast<int (TensorInfo::*)() const>(&TensorInfo::getDataTypeSize))
        .def("getWidth", &TensorInfo::getWidth)
        .def("getHeight", &TensorInfo::getHeight)
        .def("getChannels", &TensorInfo::getChannels)
        .def("getChannelStride", &TensorInfo::getChannelStride)
        .def("getHeightStride", &TensorInfo::getHeightStride)
        .def("getWidthStride", &TensorInfo::getWidthStride);

    // A C++ enumerator left out of this table could still reach Python as a value, but pybind11
    // would have no name to show for it. A new type also needs a decision in elementKind, where
    // anything not listed is read as Float32.
    defineEnumMembers(t.dataType, {{"FP16", DataType::FP16},
                                   {"U8F", DataType::U8F},
                                   {"U16F", DataType::U16F},
                                   {"INT", DataType::INT},
                                   {"FP32", DataType::FP32},
                                   {"I8", DataType::I8},
                                   {"FP64", DataType::FP64}});
    // These are the values Python can pass as storageOrder to getTensor and getFirstTensor. The
    // three-letter names cover all six arrangements of H, W and C, while the four-letter ones
    // cover three.
    defineEnumMembers(t.storageOrder, {{"NHWC", StorageOrder::NHWC},
                                       {"NHCW", StorageOrder::NHCW},
                                       {"NCHW", StorageOrder::NCHW},
                                       {"HWC", StorageOrder::HWC},
                                       {"CHW", StorageOrder::CHW},
                                       {"WHC", StorageOrder::WHC},
                                       {"HCW", StorageOrder::HCW},
                                       {"WCH", StorageOrder::WCH},
                                       {"CWH", StorageOrder::CWH},
                                       {"NC", StorageOrder::NC},
                                       {"CN", StorageOrder::CN},
                                       {"C", StorageOrder::C},
                                       {"H", StorageOrder::H},
                                       {"W", StorageOrder::W}});
}

}  // namespace vantrel
