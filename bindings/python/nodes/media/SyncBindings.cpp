// The Sync node unit: SyncProperties with its TimestampSource enumeration,
// and the host-capable node Sync.
#include <pybind11/chrono.h>
#include <datetime.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/Sync.hpp"

namespace py = pybind11;

namespace vantrel::sync_unit {

using vnt::node::Sync;
using Source = vnt::SyncProperties::TimestampSource;

constexpr const char* SYNC_DOC = "Sync node. Performs syncing between image frames";
constexpr const char* INPUTS_DOC =
    "A map of inputs. Inputs that exist but are never linked are left out of the\nsynchronization.";
constexpr const char* SET_SYNC_THRESHOLD_DOC =
    "Set the maximal interval between messages in the group\n\n"
    "Parameter ``syncThreshold``:\n    Maximal interval between messages in the group";
constexpr const char* SET_SYNC_ATTEMPTS_DOC =
    "Set the number of attempts to get the messages in sync\n\n"
    "Parameter ``syncAttempts``:\n    Number of attempts to get the messages in sync: -1 (the default) sends only\n"
    "    synchronized groups, 0 sends a group as soon as it is filled, N > 0 makes N\n    attempts and then sends";
constexpr const char* GET_SYNC_THRESHOLD_DOC = "Gets the maximal interval between messages in the group";
constexpr const char* RUN_ON_HOST_DOC = "Check if the node is set to run on host";

/// A duration whose conversion from Python is checked (see the caster below).
struct CheckedNanoseconds {
    std::chrono::nanoseconds value;
};

}  // namespace vantrel::sync_unit

namespace pybind11::detail {

/**
 * A nanosecond count from a datetime.timedelta or float seconds, in checked
 * arithmetic: a value outside the signed 64-bit range raises OverflowError
 * instead of wrapping around. An int matches no signature (TypeError).
 */
template <>
struct type_caster<vantrel::sync_unit::CheckedNanoseconds> {
    PYBIND11_TYPE_CASTER(vantrel::sync_unit::CheckedNanoseconds, const_name("datetime.timedelta"));

    bool load(handle src, bool) {
        if(!PyDateTimeAPI) PyDateTime_IMPORT;
        constexpr std::int64_t nsPerDay = 86400000000000;
        static const char* const overflow = "the duration is outside the range of a signed 64-bit count of nanoseconds (about 106751 days)";
        if(!PyDateTime_Check(src.ptr()) && PyDelta_Check(src.ptr())) {
            const std::int64_t days = PyDateTime_DELTA_GET_DAYS(src.ptr());
            const std::int64_t rest = std::int64_t{PyDateTime_DELTA_GET_SECONDS(src.ptr())} * 1000000000
                                      + std::int64_t{PyDateTime_DELTA_GET_MICROSECONDS(src.ptr())} * 1000;
            std::int64_t total = 0;
            if(__builtin_mul_overflow(days, nsPerDay, &total) || __builtin_add_overflow(total, rest, &total)) throw std::overflow_error(overflow);
            value.value = std::chrono::nanoseconds(total);
            return true;
        }
        if(PyFloat_Check(src.ptr())) {
            const double ns = std::trunc(PyFloat_AsDouble(src.ptr()) * 1e9);
            // 2^63 is exact in a double; valid counts lie below it.
            if(!std::isfinite(ns) || ns >= 9223372036854775808.0 || ns < -9223372036854775808.0) throw std::overflow_error(overflow);
            value.value = std::chrono::nanoseconds(static_cast<std::int64_t>(ns));
            return true;
        }
        return false;
    }
};

}  // namespace pybind11::detail

namespace vantrel {

void SyncBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace sync_unit;
    // Declarations: the properties class (the message base names its
    // TimestampSource, so it is declared early in the chain), the node, its creator.
    auto properties = vantrel::declareProperties<vnt::SyncProperties>(m, "SyncProperties", "Specify properties for Sync.");
    py::enum_<Source> timestampSource(properties, "TimestampSource");
    vantrel::NodeUnit<Sync> unit(m, "Sync", vantrel::NodeKind::HostCapable, SYNC_DOC);
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    timestampSource.value("DEFAULT", Source::DEFAULT).value("DEVICE", Source::DEVICE).value("HOST", Source::HOST).value("SYSTEM", Source::SYSTEM);
    unit.cls().attr("TimestampSource") = timestampSource;

    properties
        .def_readwrite("syncThresholdNs", &vnt::SyncProperties::syncThresholdNs, "The maximal interval the messages can be apart in nanoseconds.")
        .def_readwrite("syncAttempts", &vnt::SyncProperties::syncAttempts, "The number of syncing attempts before fail (num of replaced messages).")
        .def_readwrite("processor", &vnt::SyncProperties::processor, "Which processor should execute the node.")
        .def_readwrite("timestampSource",
                       &vnt::SyncProperties::timestampSource,
                       "Which timestamp to use for synchronization.\nOn device the default is DEVICE, on host the default is HOST.");

    unit.endpoint("out", &Sync::out)
        .endpoint("inputs", &Sync::inputs, INPUTS_DOC)
        .def(
            "setSyncThreshold",
            [](Sync& sync, CheckedNanoseconds syncThreshold) { sync.setSyncThreshold(syncThreshold.value); },
            py::arg("syncThreshold"),
            SET_SYNC_THRESHOLD_DOC)
        .def("setSyncAttempts", &Sync::setSyncAttempts, py::arg("maxDataSize"), SET_SYNC_ATTEMPTS_DOC)
        .def("getSyncThreshold", &Sync::getSyncThreshold, GET_SYNC_THRESHOLD_DOC)
        .def("getSyncAttempts", &Sync::getSyncAttempts, "Gets the number of sync attempts")
        .def("setProcessor", &Sync::setProcessor, py::arg("processorType"), node_doc::SET_PROCESSOR)
        .def("getProcessor", &Sync::getProcessor, node_doc::GET_PROCESSOR)
        .def("setTimestampSource", &Sync::setTimestampSource, py::arg("source"), "Specify the timestamp source")
        .def("getTimestampSource", &Sync::getTimestampSource, "Get the timestamp source")
        .setRunOnHost(node_doc::SET_RUN_ON_HOST)
        .runOnHost(RUN_ON_HOST_DOC);
    unit.finish();
}

}  // namespace vantrel
