// Members of NNData itself: construction, the layers it holds, and its
// transformation. Its tensors are written in AddTensorMembers.cpp and read in
// GetTensorMembers.cpp.
#include <optional>
#include <string>

#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/PybindInternals.hpp"
#include "messages/nn/nndataunit/NNDataUnitTypes.hpp"

namespace vantrel {

namespace nndata_unit {

const char* const GET_LAYER_DATATYPE_DOC =
    parameterDoc("Retrieve datatype of a layers tensor",
                 {{"name", "Name of the layer"},
                  {"datatype", "Datatype of layer's tensor (an object of your own; it is changed in place)"}},
                 "Returns:\n"
                 "    True if layer exists, false otherwise");

/// Whether `object` is one of the enumeration's own member objects.
bool isEnumerationMember(py::handle object) {
    // pybind11 builds __members__ as a dictionary from member name to the very object stored on
    // the enumeration, which is what makes the identity test below meaningful.
    const py::dict members = py::type::of(object).attr("__members__");
    for(const auto item : members) {
        // Identity, not equality: an object made by calling the type with a member's value
        // compares equal to that member but is a separate object, so it gives false here.
        if(item.second.is(object)) return true;
    }
    return false;
}

}  // namespace nndata_unit

// getLayerDatatype has two forms, told apart by the number of arguments: with a name alone it
// returns the datatype or None, with a datatype object as well it fills that object and returns a
// bool.
void defineNNData(NNDataUnitTypes& t) {
    using namespace nndata_unit;
    auto& nnData = t.nnData;
    nnData.def(py::init<>(), "Construct NNData message.")
        .def(py::init<std::size_t>(), py::arg("size"))
        .def("getFirstTensorDatatype", &NNData::getFirstTensorDatatype, "Get the datatype of the first tensor")
        .def("__repr__", &NNData::str)
        .def("hasLayer", &NNData::hasLayer, py::arg("name"),
             parameterDoc("Checks if given layer exists",
                          {{"name", "Name of the layer"}},
                          "Returns:\n"
                          "    True if layer exists, false otherwise"))
        .def("getAllLayerNames", &NNData::getAllLayerNames, "Returns:\n    Names of all layers added")
        .def("getAllLayers", &NNData::getAllLayers, "Returns:\n    All layers and their information")
        .def(
            "getLayerDatatype",
            [](const NNData& self, const std::string& name) -> std::optional<DataType> {
                // A start value for the output argument; it is discarded when the lookup reports
                // false, and Python then gets None.
                DataType datatype = DataType::FP16;
                if(!self.getLayerDatatype(name, datatype)) return std::nullopt;
                return datatype;
            },
            py::arg("name"), GET_LAYER_DATATYPE_DOC)
        .def(
            "getLayerDatatype",
            [](const NNData& self, const std::string& name, DataType& datatype) {
                // The answer is written into the caller's object. A member such as
                // TensorInfo.DataType.FP16 is shared by the whole process: refuse it.
                const py::handle object =
                    pybind_internals::wrapperOf(&datatype);
                // The null test must come first, since isEnumerationMember asks the object for its
                // type. A reference with no Python object behind it is refused too. The check
                // precedes the lookup, so a refused call raises TypeError and leaves the argument
                // unchanged.
                if(!object || isEnumerationMember(object)) {
                    throw py::type_error("getLayerDatatype() would change the enumeration member "
                                         + (object ? py::str(object).cast<std::string>() : std::string("given"))
                                         + " itself; pass an object of your own, such as TensorInfo.DataType(0)");
                }
                return self.getLayerDatatype(name, datatype);
            },
            py::arg("name"), py::arg("datatype"), GET_LAYER_DATATYPE_DOC);
}

void defineNNDataTransformation(NNDataUnitTypes& t) {
    using namespace nndata_unit;
    auto& nnData = t.nnData;
    nnData.def("getTransformation",
               [](const NNData& self) {
                   // The lambda returns by value, and the guard is destroyed after that copy is
                   // made, so the transformation is read entirely under the lock.
                   const auto guard = self.lock();
                   return self.transformation;
               })
        .def(
            "setTransformation",
            [](NNData& self, const std::optional<vnt::ImgTransformation>& transformation) {
                // pybind11 has converted the argument before the lambda runs, so the lock is held
                // just for the assignment. Python's None arrives as an empty optional.
                const auto guard = self.lock();
                self.transformation = transformation;
            },
            py::arg("transformation"), "Specifies image transformation data");
}

}  // namespace vantrel
