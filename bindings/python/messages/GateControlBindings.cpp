// GateControl: the control message of the gate node.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/GateControl.hpp"

namespace vantrel {

namespace py = pybind11;

void GateControlBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::GateControl;

    // Declarations.
    auto gateControl = declareMessage<GateControl, vnt::Buffer>(m, "GateControl", vnt::DatatypeEnum::GateControl);

    // The class is registered above; the constructors, fields and gate functions are added below.
    passChainOn(m, callstack);

    // Definitions.
    gateControl.def(py::init<>())
        .def(py::init<bool, std::int32_t, std::int32_t>(), py::arg("open"), py::arg("numMessages"), py::arg("fps"));
    // The field names match the constructor's keyword names, so renaming one calls for renaming
    // the other.
    defineFields(gateControl,
                 Field{"open", &GateControl::open},
                 Field{"numMessages", &GateControl::numMessages},
                 Field{"fps", &GateControl::fps});
    // overload_cast picks each C++ openGate by its parameter list. openGate(5) runs the first with
    // fps -1; openGate() matches only the second, since numMessages has no default.
    gateControl
        .def_static("openGate", py::overload_cast<std::int32_t, std::int32_t>(&GateControl::openGate), py::arg("numMessages"),
                    py::arg("fps") = -1)
        .def_static("openGate", py::overload_cast<>(&GateControl::openGate))
        .def_static("closeGate", &GateControl::closeGate)
        .def("getDatatype", &GateControl::getDatatype);
}

}  // namespace vantrel
