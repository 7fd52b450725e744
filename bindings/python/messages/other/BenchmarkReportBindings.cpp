#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/BenchmarkReport.hpp"

namespace vantrel {

namespace py = pybind11;

void BenchmarkReportBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::BenchmarkReport;

    auto report = declareMessage<BenchmarkReport, vnt::Buffer>(m, "BenchmarkReport", vnt::DatatypeEnum::BenchmarkReport, "BenchmarkReport message.");

    passChainOn(m, callstack);

    // Read-only: reports come from the benchmark node; latencies reads as a new list.
    report.def(py::init<>())
        .def("__repr__", &BenchmarkReport::str)
        .def_readonly("fps", &BenchmarkReport::fps)
        .def_readonly("timeTotal", &BenchmarkReport::timeTotal)
        .def_readonly("numMessagesReceived", &BenchmarkReport::numMessagesReceived)
        .def_readonly("latencies", &BenchmarkReport::latencies)
        .def_readonly("averageLatency", &BenchmarkReport::averageLatency);
}

}  // namespace vantrel
