#include <pybind11/stl/filesystem.h>

#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"

namespace vantrel {

namespace py = pybind11;

void ProtoSerializableBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations: an interface, reached only through the messages that derive from it.
    py::classh<vnt::ProtoSerializable> protoSerializable(m, "ProtoSerializable");

    passChainOn(m, callstack);

    // Definitions.
    protoSerializable.def("save", &vnt::ProtoSerializable::save, py::arg("path"), py::arg("metadataOnly") = false)
        .def("load", &vnt::ProtoSerializable::load, py::arg("path"));
}

}  // namespace vantrel
