// TensorInfo and NNData: tensor records, the message, and the conversions of
// tensors between NumPy arrays (and lists) and the message's data. The members
// of each family are in nndataunit/.
#include "core/RegistrationUnits.hpp"
#include "messages/nn/nndataunit/NNDataUnitTypes.hpp"

namespace vantrel {

NNDataUnitTypes::NNDataUnitTypes(py::module_& m)
    : tensorInfo(m, "TensorInfo", "TensorInfo structure"),
      dataType(declareEnum<vnt::TensorInfo::DataType>(tensorInfo, "DataType")),
      storageOrder(declareEnum<vnt::TensorInfo::StorageOrder>(tensorInfo, "StorageOrder")),
      nnData(declareMessage<vnt::NNData, vnt::Buffer, vnt::ProtoSerializable>(m, "NNData", vnt::DatatypeEnum::NNData, "NNData message. Carries tensors and their metadata")) {}

void NNDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    NNDataUnitTypes types(m);

    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineTensorInfo(types);
    defineNNData(types);
    defineAddTensor(types);
    defineGetTensor(types);
    defineNNDataTransformation(types);
}

}  // namespace vantrel
