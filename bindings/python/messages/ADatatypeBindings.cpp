/*
 * Registers the root message class with Python: the class is declared, the callstack is passed on,
 * and only then are its constructor and getDatatype attached.
 */
#include "messages/MessageBindingHelpers.hpp"

namespace vantrel {

namespace py = pybind11;

void ADatatypeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    auto adatatype = declareMessage<vnt::ADatatype>(m, "ADatatype", vnt::DatatypeEnum::ADatatype, "Abstract message");

    passChainOn(m, callstack);

    // Definitions.
    adatatype.def(py::init<>())
        .def("getDatatype", &vnt::ADatatype::getDatatype,
             "Get the datatype of this specific message\n\nReturns:\n    DatatypeEnum");
}

}  // namespace vantrel
