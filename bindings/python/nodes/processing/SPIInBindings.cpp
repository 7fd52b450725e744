// The SPIIn node unit: SPIInProperties and the device-only node SPIIn.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/SPI.hpp"

namespace py = pybind11;

namespace vantrel {

// Registers SPIInProperties and the device-only SPIIn node, which has a single output and no
// inputs, since its messages arrive over SPI. Both classes are declared before the chain is passed
// on, and the definitions follow it. Stream name, bus id, message size limit and pool size each
// appear three times: as a raw field, a setter and a getter. A new setting has to be added in all
// three places to keep that symmetry.
void SPIInBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::SPIInProperties;
    using vnt::node::SPIIn;

    // Declarations.
    auto properties = declareProperties<SPIInProperties>(m, "SPIInProperties", "Properties for SPIIn node");
    NodeUnit<SPIIn> unit(m, "SPIIn", NodeKind::Device, "SPIIn node. Receives messages over SPI.");
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"streamName", &SPIInProperties::streamName},
                 Field{"busId", &SPIInProperties::busId},
                 Field{"maxDataSize", &SPIInProperties::maxDataSize},
                 Field{"numFrames", &SPIInProperties::numFrames});
    // The keywords of the first two setters are shorter than the field names:
    // setStreamName(name="a") and setBusId(id=1) work, while streamName= and busId= raise
    // TypeError.
    unit.endpoint("out", &SPIIn::out, "Outputs message of same type as send from host.")
        .def("setStreamName", &SPIIn::setStreamName, py::arg("name"),
             parameterDoc("Specifies stream name over which the node will receive data",
                          {{"name", "Stream name"}}))
        .def("setBusId", &SPIIn::setBusId, py::arg("id"), parameterDoc("Specifies SPI Bus number to use", {{"id", "SPI Bus id"}}))
        .def("setMaxDataSize", &SPIIn::setMaxDataSize, py::arg("maxDataSize"),
             parameterDoc("Set maximum message size it can receive",
                          {{"maxDataSize", "Maximum size in bytes"}}))
        .def("setNumFrames", &SPIIn::setNumFrames, py::arg("numFrames"),
             parameterDoc("Set number of frames in pool for sending messages forward",
                          {{"numFrames", "Maximum number of frames in pool"}}))
        .def("getStreamName", &SPIIn::getStreamName)
        .def("getBusId", &SPIIn::getBusId)
        .def("getMaxDataSize", &SPIIn::getMaxDataSize)
        .def("getNumFrames", &SPIIn::getNumFrames);
    unit.finish();
}

}  // namespace vantrel
