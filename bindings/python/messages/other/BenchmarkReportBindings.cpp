/*
 * Registers the BenchmarkReport message with Python; the class is declared before the chain runs
 * on, and its members, fields without setters among them, are added afterwards.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/BenchmarkReport.hpp"

namespace vantrel {

namespace py = pybind11;

void BenchmarkReportBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::BenchmarkReport;

    auto report = declareMessage<BenchmarkReport, vnt::Buffer>(m, "BenchmarkReport", vnt::DatatypeEnum::BenchmarkReport, "BenchmarkReport message.");

    passChainOn(m, callstack);

    // Read-only: reports come from the benchmark node; latencies reads as a new list.
    report.def(py::init<>()).def("__repr__", &BenchmarkReport::str);
    // Assigning to one of these fields from Python raises an error, and appending to latencies
    // changes the caller's list, not the report.
    defineFields(report, ReadOnlyField{"fps", &BenchmarkReport::fps}, ReadOnlyField{"timeTotal", &BenchmarkReport::timeTotal},
                 ReadOnlyField{"numMessagesReceived", &BenchmarkReport::numMessagesReceived},
                 ReadOnlyField{"latencies", &BenchmarkReport::latencies},
                 ReadOnlyField{"averageLatency", &BenchmarkReport::averageLatency});
}

}  // namespace vantrel
