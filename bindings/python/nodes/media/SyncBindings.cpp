// The Sync node unit: SyncProperties with its TimestampSource enumeration,
// and the host-capable node Sync.
#include <pybind11/chrono.h>

#include "core/CheckedDuration.hpp"
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/pipeline/node/Sync.hpp"

namespace py = pybind11;

namespace vantrel::sync_unit {

using vnt::node::Sync;
using Source = vnt::SyncProperties::TimestampSource;

constexpr const char* SYNC_DOC = "Sync node. Performs syncing between image frames";
// Python sees inputs as a map, so this text describes the whole map and not a single queue.
constexpr const char* INPUTS_DOC =
    "A map of inputs. Inputs that exist but are never linked are left out of the\nsynchronization.";
// The text comes from a call to parameterDoc and not from a literal, hence const instead of
// constexpr. Only the pointer is kept, so the text behind it must still exist when bind passes it
// on.
const char* const SET_SYNC_THRESHOLD_DOC =
    parameterDoc("Set the maximal interval between messages in the group",
                 {{"syncThreshold", "Maximal interval between messages in the group"}});
// Spells out the three cases callers must tell apart: a negative one waits for synchronized
// groups, zero sends whatever fills the group first, and a positive count gives up after that many
// attempts. With 3, for example, the group is sent after three attempts.
const char* const SET_SYNC_ATTEMPTS_DOC =
    parameterDoc("Set the number of attempts to get the messages in sync",
                 {{"syncAttempts",
                   "Number of attempts to get the messages in sync: -1 (the default) sends only\n"
                   "synchronized groups, 0 sends a group as soon as it is filled, N > 0 makes N\n"
                   "attempts and then sends"}});
constexpr const char* GET_SYNC_THRESHOLD_DOC = "Gets the maximal interval between messages in the group";
constexpr const char* RUN_ON_HOST_DOC = "Check if the node is set to run on host";

}  // namespace vantrel::sync_unit

namespace vantrel {

// Declares the record, its nested enumeration and the node, passes the chain on, then adds
// enumeration members, fields and methods. Settings can be reached in two ways: as fields of the
// record, or through the setters and getters of the node.
void SyncBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace sync_unit;
    // Declarations: the properties class (the message base names its
    // TimestampSource, so it is declared early in the chain), the node, its creator.
    auto properties = vantrel::declareProperties<vnt::SyncProperties>(m, "SyncProperties", "Specify properties for Sync.");
    // The enumeration is scoped under the record, so Python finds it as
    // SyncProperties.TimestampSource. Only the type is created here; its members follow after the
    // chain call.
    auto timestampSource = declareEnum<Source>(properties, "TimestampSource");
    vantrel::NodeUnit<Sync> unit(m, "Sync", vantrel::NodeKind::HostCapable, SYNC_DOC);
    unit.adoptProperties(properties);

    // The record, its enumeration and the node must all be declared above this line, so that code
    // run by the chain can already refer to them.
    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(timestampSource, {{"DEFAULT", Source::DEFAULT},
                                        {"DEVICE", Source::DEVICE},
                                        {"HOST", Source::HOST},
                                        {"SYSTEM", Source::SYSTEM}});
    // Makes the enumeration reachable from the node class too. It is the same type object, so a
    // value taken from Sync.TimestampSource equals, and can be used as, one from
    // SyncProperties.TimestampSource.
    unit.cls().attr("TimestampSource") = timestampSource;

    // The threshold field is a plain count of nanoseconds, so an interval of 10 ms is written as
    // 10000000. The node's setSyncThreshold works with a duration instead.
    defineFields(properties,
                 Field{"syncThresholdNs", &vnt::SyncProperties::syncThresholdNs,
                       "The maximal interval the messages can be apart in nanoseconds."},
                 Field{"syncAttempts", &vnt::SyncProperties::syncAttempts,
                       "The number of syncing attempts before fail (num of replaced messages)."},
                 Field{"processor", &vnt::SyncProperties::processor, "Which processor should execute the node."},
                 Field{"timestampSource", &vnt::SyncProperties::timestampSource,
                       "Which timestamp to use for synchronization.\nOn device the default is DEVICE, on host the default is HOST."});

    // The threshold argument is converted to CheckedNanoseconds before the lambda runs, and only
    // its value member goes to the node. A failed conversion therefore never reaches
    // setSyncThreshold. The other setters are bound straight to the C++ methods.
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
