#include "core/RegistrationUnits.hpp"
#include "messages/PyMessage.hpp"
#include "vantrel/messages/MessageGroup.hpp"

namespace vantrel {

namespace py = pybind11;

void MessageGroupBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    py::classh<vnt::MessageGroup, vnt::Buffer, vnt::Py<vnt::MessageGroup>> group(m, "MessageGroup");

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
        .def(
            "__iter__", [](const vnt::MessageGroup& self) { return py::make_iterator(self.begin(), self.end()); },
            py::keep_alive<0, 1>())
        // Membership by name (without it `in` would compare names with (name, message) pairs).
        .def("__contains__",
             [](const vnt::MessageGroup& self, const py::object& name) {
                 return py::isinstance<py::str>(name) && self.contains(name.cast<std::string>());
             })
        .def("isSynced", &vnt::MessageGroup::isSynced, py::arg("thresholdNs"),
             "True if all messages in the group are in the interval\n\n"
             "Parameter ``thresholdNs``:\n    Maximal interval between messages")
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
}

}  // namespace vantrel
