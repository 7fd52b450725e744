// The XLink nodes (declared only in the define phase: no other unit names
// them), their host sides, and the bridges between host and device.
#include <memory>

#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "pipeline/nodeunit/NodeUnitTypes.hpp"

namespace vantrel {

// Fills in the Python face of the XLink nodes on the shared NodeUnitTypes. The four node classes
// are local to this function and go into the internal module, while the two bridge classes come in
// already declared and only gain read-only properties here. The device nodes derive from
// DeviceNode and the host sides from Node, so both bases must be registered with pybind11 before
// this runs. Each node then gets its stream name setter and, through defEndpoint, the one input or
// output it offers.
void defineXLinkNodes(NodeUnitTypes& t) {
    auto& xlinkInBridge = t.xlinkInBridge;
    auto& xlinkOutBridge = t.xlinkOutBridge;
    auto& internalModule = t.internalModule;
    using namespace vnt::node::internal;
    // All four classes are declared before any member is defined. pybind11 writes a signature when
    // a member is defined, and a type not yet registered would appear there under its C++ name, as
    // in the bridge properties below.
    py::classh<XLinkIn, vnt::DeviceNode> xlinkIn(internalModule, "XLinkIn");
    py::classh<XLinkOut, vnt::DeviceNode> xlinkOut(internalModule, "XLinkOut");
    py::classh<XLinkInHost, Node> xlinkInHost(internalModule, "XLinkInHost");
    py::classh<XLinkOutHost, Node> xlinkOutHost(internalModule, "XLinkOutHost");
    // The getters return the field by value, so Python gets its own copy of what the bridge holds
    // and not a reference into the bridge. With no setter defined, assigning to these properties
    // from Python raises AttributeError.
    xlinkInBridge.def_property_readonly("xLinkOutHost", [](const XLinkInBridge& b) { return b.xLinkOutHost; })
        .def_property_readonly("xLinkIn", [](const XLinkInBridge& b) { return b.xLinkIn; });
    xlinkOutBridge.def_property_readonly("xLinkOut", [](const XLinkOutBridge& b) { return b.xLinkOut; })
        .def_property_readonly("xLinkInHost", [](const XLinkOutBridge& b) { return b.xLinkInHost; });
    xlinkIn
        .def("setStreamName", &XLinkIn::setStreamName, py::arg("name"),
             parameterDoc("Specifies XLink stream name to use.\n"
                          "\n"
                          "The name should not start with double underscores '__', as those are reserved\n"
                          "for internal use.",
                          {{"name", "Stream name"}}))
        .def("getStreamName", &XLinkIn::getStreamName, "Get stream name")
        .def("setMaxDataSize", &XLinkIn::setMaxDataSize, py::arg("maxDataSize"),
             parameterDoc("Set maximum message size it can receive",
                          {{"maxDataSize", "Maximum size in bytes"}}))
        .def("getMaxDataSize", &XLinkIn::getMaxDataSize, "Get maximum messages size in bytes")
        .def("setNumFrames", &XLinkIn::setNumFrames, py::arg("numFrames"),
             parameterDoc("Set number of frames in pool for sending messages forward",
                          {{"numFrames", "Maximum number of frames in pool"}}))
        .def("getNumFrames", &XLinkIn::getNumFrames, "Get number of frames in pool");
    // defEndpoint takes the class object itself, so the chain of def calls ends before it and a
    // new one starts for the next class.
    defEndpoint(xlinkIn, "out", &XLinkIn::out, "Outputs message of same type as send from host.");
    xlinkOut
        .def("setStreamName", &XLinkOut::setStreamName, py::arg("name"),
             parameterDoc("Specifies XLink stream name to use.\n"
                          "\n"
                          "The name should not start with double underscores '__', as those are reserved\n"
                          "for internal use.",
                          {{"name", "Stream name"}}))
        .def("getStreamName", &XLinkOut::getStreamName, "Get stream name")
        .def("setFpsLimit", &XLinkOut::setFpsLimit, py::arg("fps"),
             parameterDoc("Specifies a message sending limit. It's approximated from specified rate.",
                          {{"fps", "Approximate rate limit in messages per second"}}))
        .def("getFpsLimit", &XLinkOut::getFpsLimit, "Get rate limit in messages per second")
        .def("setPacketSize", &XLinkOut::setPacketSize, py::arg("packetSize"))
        .def("getPacketSize", &XLinkOut::getPacketSize)
        .def("setBytesPerSecondLimit", &XLinkOut::setBytesPerSecondLimit, py::arg("bytesPerSecondLimit"))
        .def("getBytesPerSecondLimit", &XLinkOut::getBytesPerSecondLimit)
        .def("setMetadataOnly", &XLinkOut::setMetadataOnly, py::arg("metadataOnly"),
             "Specify whether to transfer only messages attributes and not buffer data")
        .def("getMetadataOnly", &XLinkOut::getMetadataOnly, "Get whether to transfer only messages attributes and not buffer data");
    defEndpoint(xlinkOut, "input", &XLinkOut::input,
                "Input for any type of messages to be transferred over XLink stream. Default\nqueue is blocking with size 8");
    // The endpoints mirror the device side: the device's XLinkIn and this host side of an input
    // both offer an output, while XLinkOut and XLinkOutHost both offer an input.
    xlinkInHost.def("setStreamName", &XLinkInHost::setStreamName, py::arg("name"));
    defEndpoint(xlinkInHost, "out", &XLinkInHost::out);
    xlinkOutHost.def("setStreamName", &XLinkOutHost::setStreamName, py::arg("name"));
    defEndpoint(xlinkOutHost, "in", &XLinkOutHost::in);
}

}  // namespace vantrel
