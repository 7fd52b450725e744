#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"

namespace vantrel {

namespace py = pybind11;

void ADatatypeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    py::classh<vnt::ADatatype, vnt::PyADataType> adatatype(m, "ADatatype", "Abstract message");

    passChainOn(m, callstack);

    // Definitions.
    adatatype.def(py::init<>())
        .def("getDatatype", &vnt::ADatatype::getDatatype,
             "Get the datatype of this specific message\n\nReturns:\n    DatatypeEnum");
}

}  // namespace vantrel
