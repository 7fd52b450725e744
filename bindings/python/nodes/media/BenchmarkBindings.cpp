// The benchmark node unit: BenchmarkOut and BenchmarkIn, host-capable device
// nodes whose properties records stay in the core.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/Benchmark.hpp"

namespace py = pybind11;

namespace vantrel {

namespace benchmark_unit {

// Passed to setRunOnHost of both nodes below, so an edit here changes the help text of
// BenchmarkOut and BenchmarkIn together.
constexpr const char* SET_RUN_ON_HOST_DOC = "Specify whether to run on host or device By default, the node will run on\ndevice.";

}  // namespace benchmark_unit

// Declares both node classes, lets the rest of the chain run, and then fills each class through
// its own unit object. No properties record is declared or adopted here, so the two units carry
// only endpoints and methods.
void BenchmarkBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using benchmark_unit::SET_RUN_ON_HOST_DOC;
    using vnt::node::BenchmarkIn;
    using vnt::node::BenchmarkOut;

    // Declarations: two node classes, each with its creator.
    NodeUnit<BenchmarkOut> out(m, "BenchmarkOut", NodeKind::HostCapable);
    NodeUnit<BenchmarkIn> in(m, "BenchmarkIn", NodeKind::HostCapable);

    // Both classes are declared before this point, so neither depends on the order in which their
    // members are filled in below.
    passChainOn(m, callstack);

    // Definitions, in the order of the nodes' tables.
    out.endpoint("out", &BenchmarkOut::out, "Send messages out as fast as possible")
        .endpoint("input", &BenchmarkOut::input, "Message that will be sent repeatedly")
        .def("setNumMessagesToSend", &BenchmarkOut::setNumMessagesToSend, py::arg("num"),
             parameterDoc("Sets number of messages to send, by default send messages indefinitely",
                          {{"num", "number of messages to send"}}))
        .setRunOnHost(SET_RUN_ON_HOST_DOC)
        .def("setFps", &BenchmarkOut::setFps, py::arg("fps"), "Set FPS at which the node is sending out messages. 0 means as fast as possible");
    // The py::arg names are the keywords Python callers may use, and they need not match the
    // method: measureIndividualLatencies takes attachLatencies. Renaming one breaks scripts that
    // pass the argument by keyword.
    in.endpoint("input", &BenchmarkIn::input, "Receive messages as fast as possible")
        .endpoint("report", &BenchmarkIn::report, "Send a benchmark report when the set number of messages are received")
        .endpoint("passthrough", &BenchmarkIn::passthrough, "Passthrough for input messages (so the node can be placed between other nodes)")
        .setRunOnHost(SET_RUN_ON_HOST_DOC)
        .def("logReportsAsWarnings", &BenchmarkIn::logReportsAsWarnings, py::arg("logReportsAsWarnings"), "Log the reports as warnings")
        .def("measureIndividualLatencies", &BenchmarkIn::measureIndividualLatencies, py::arg("attachLatencies"),
             "Attach latencies to the report")
        .def("sendReportEveryNMessages", &BenchmarkIn::sendReportEveryNMessages, py::arg("num"),
             "Specify how many messages to measure for each report");
    // The units are independent objects, so each needs its own finish call once its last member is
    // registered.
    out.finish();
    in.finish();
}

}  // namespace vantrel
