// The SPIOut node unit: SPIOutProperties and the device-only node SPIOut.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/SPI.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers SPIOutProperties and the device-only SPIOut node, the sending counterpart of SPIIn. It
// has one input and no output, because its messages leave over SPI. The classes are declared
// before the chain is passed on and defined after it. Unlike SPIIn, the node binds setters without
// getters, so from Python the stream name and bus id are read back through the properties fields.
void SPIOutBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SPIOutProperties;
    using vnt::node::SPIOut;

    // Declarations.
    auto properties = declareProperties<SPIOutProperties>(m, "SPIOutProperties", "Specify properties for SPIOut node");
    NodeUnit<SPIOut> unit(m, "SPIOut", NodeKind::Device, "SPIOut node. Sends messages over SPI.");
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"streamName", &SPIOutProperties::streamName},
                 Field{"busId", &SPIOutProperties::busId});
    // endpoint returns an object that def can be called on, which is why the input and both
    // setters form one expression.
    unit.endpoint("input", &SPIOut::input, "Input for any type of messages to be transferred over SPI stream Default queue\nis blocking with size 8")
        .def("setStreamName", &SPIOut::setStreamName, py::arg("name"),
             parameterDoc("Specifies stream name over which the node will send data",
                          {{"name", "Stream name"}}))
        .def("setBusId", &SPIOut::setBusId, py::arg("id"), parameterDoc("Specifies SPI Bus number to use", {{"id", "SPI Bus id"}}));
    unit.finish();
}

}  // namespace vantrel
