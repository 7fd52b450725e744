#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/messages/GateControl.hpp"

namespace vantrel {

namespace py = pybind11;

void GateControlBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    py::classh<vnt::GateControl, vnt::Buffer, vnt::Py<vnt::GateControl>> gateControl(m, "GateControl");

    passChainOn(m, callstack);

    // Definitions.
    gateControl.def(py::init<>())
        .def(py::init<bool, std::int32_t, std::int32_t>(), py::arg("open"), py::arg("numMessages"), py::arg("fps"))
        .def_readwrite("open", &vnt::GateControl::open)
        .def_readwrite("numMessages", &vnt::GateControl::numMessages)
        .def_readwrite("fps", &vnt::GateControl::fps)
        .def_static("openGate", py::overload_cast<std::int32_t, std::int32_t>(&vnt::GateControl::openGate),
                    py::arg("numMessages"), py::arg("fps") = -1)
        .def_static("openGate", py::overload_cast<>(&vnt::GateControl::openGate))
        .def_static("closeGate", &vnt::GateControl::closeGate)
        .def("getDatatype", &vnt::GateControl::getDatatype);
}

}  // namespace vantrel
