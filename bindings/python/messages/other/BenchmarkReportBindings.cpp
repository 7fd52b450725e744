#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/messages/other/BenchmarkReport.hpp"

namespace py = pybind11;

void BenchmarkReportBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::BenchmarkReport;

    py::classh<BenchmarkReport, vnt::Buffer, vnt::Py<BenchmarkReport>> report(m, "BenchmarkReport", "BenchmarkReport message.");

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
