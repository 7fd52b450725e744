#include <memory>
#include <optional>
#include <string>

#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "core/GuardedClass.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/MessageGroup.hpp"

namespace vantrel {

namespace py = pybind11;

namespace messagegroup_unit {

// Walks the group by name, one entry per step under the group's lock: other
// threads may add messages meanwhile (entries added after the current name
// are seen).
struct MessageGroupIterator {
    std::shared_ptr<const vnt::MessageGroup> group;
    std::optional<std::string> last;
    bool done = false;
};

}  // namespace messagegroup_unit

void MessageGroupBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace messagegroup_unit;
    // Declarations.
    auto group = declareMessage<vnt::MessageGroup, vnt::Buffer>(m, "MessageGroup", vnt::DatatypeEnum::MessageGroup);
    RecordClass<MessageGroupIterator> iterator(group, "_Iterator", py::module_local());

    passChainOn(m, callstack);

    // Definitions. Messages are shared with the group, never copied.
    group.def(py::init<>())
        .def("__repr__", &vnt::MessageGroup::str)
        .def("__getitem__", [](const vnt::MessageGroup& self, const std::string& name) { return self[name]; })
        .def(
            "__setitem__",
            [](vnt::MessageGroup& self, const std::string& name, std::shared_ptr<vnt::ADatatype> message) {
                self.add(name, std::move(message));
            },
            // None is refused before the core: later group operations read every message.
            py::arg(), py::arg().none(false))
        .def("__iter__", [](const std::shared_ptr<vnt::MessageGroup>& self) { return MessageGroupIterator{self, std::nullopt}; })
        // Membership by name (without it `in` would compare names with (name, message) pairs).
        .def("__contains__",
             [](const vnt::MessageGroup& self, const py::object& name) {
                 return py::isinstance<py::str>(name) && self.contains(name.cast<std::string>());
             })
        .def("isSynced", &vnt::MessageGroup::isSynced, py::arg("thresholdNs"),
             parameterDoc("True if all messages in the group are in the interval",
                          {{"thresholdNs", "Maximal interval between messages"}}))
        .def("getIntervalNs", &vnt::MessageGroup::getIntervalNs,
             "Retrieves interval between the first and the last message in the group,\n"
             "measured with the timestamp source that produced the group.")
        .def("getTimestampSource", &vnt::MessageGroup::getTimestampSource,
             "Get the timestamp source this group was synced with.")
        .def("setTimestampSource", &vnt::MessageGroup::setTimestampSource, py::arg("source"),
             "Set the timestamp source this group was synced with. Used by the host Sync node;\n"
             "groups received from a device keep the DEVICE default.")
        .def("getNumMessages", &vnt::MessageGroup::getNumMessages)
        .def("getMessageNames", &vnt::MessageGroup::getMessageNames, "Gets the names of messages in the group");

    iterator.def("__iter__", [](py::object self) -> SelfObject { return self; })
        // One iterator may be advanced from several threads: its class guards every call.
        .def("__next__", [](MessageGroupIterator& self) {
            auto entry = self.done ? std::nullopt : self.group->entryAfter(self.last);
            if(!entry) {
                self.done = true;
                throw py::stop_iteration();
            }
            self.last = entry->first;
            return std::move(*entry);
        });
}

}  // namespace vantrel
