/*
 * Exposes the binary message base class to Python, with its bytes, timestamps and sequence number.
 * Reading and writing bytes work differently: getData returns an array laid directly over the
 * message's current memory, while setData takes a list, an array or a bytes object and hands its
 * contents to the core. An array obtained earlier therefore does not follow a later setData. The
 * other accessors are bound straight to the core methods.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <pybind11/chrono.h>
#include <pybind11/numpy.h>

#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"

namespace vantrel {

namespace py = pybind11;

namespace buffer_unit {

// The view co-owns the memory (not the message): the message may go while
// the array lives, and a later setData installs new memory the view never sees.
py::array_t<std::uint8_t> dataView(const vnt::Buffer& buffer) {
    // A shared_ptr on the heap gives the capsule below a plain pointer to carry, and holds one
    // share of the memory for as long as it exists.
    auto* share = new std::shared_ptr<vnt::Memory>(buffer.shareData());
    // Python runs this deleter when the last reference to the capsule goes, which drops the view's
    // share; the memory itself is freed only if no other share remains.
    py::capsule owner(share, [](void* p) { delete static_cast<std::shared_ptr<vnt::Memory>*>(p); });
    const std::span<std::uint8_t> bytes = (*share)->getData();
    // Passing owner as the base makes pybind11 wrap the pointer; without a base it would copy the
    // bytes, and writes to the array would not reach the message. Ten bytes give shape (10,) with
    // a stride of 1.
    return py::array_t<std::uint8_t>({static_cast<py::ssize_t>(bytes.size())}, {static_cast<py::ssize_t>(1)},
                                     bytes.data(), owner);
}

constexpr const char* GET_DATA_DOC =
    "Get non-owning reference to internal buffer\n\n"
    "Returns:\n    Reference to internal buffer (a writable view that keeps the bytes alive)";
// One text serves all three setData overloads, so it must stay true for lists, arrays and bytes
// alike.
const char* const SET_DATA_DOC =
    parameterDoc(
        "Replaces the message's data: installs new memory holding a copy of these bytes. Views of the previous\n"
        "memory keep showing the previous bytes.",
        {{"data", "Bytes to copy"}});

}  // namespace buffer_unit

void BufferBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace buffer_unit;
    // Declarations.
    auto buffer = declareMessage<vnt::Buffer, vnt::ADatatype>(m, "Buffer", vnt::DatatypeEnum::Buffer,
                                                              "Base message - buffer of binary data");

    // The class is registered before this call and its methods are added after it. pybind11 writes
    // a signature when def runs, so types registered by then appear under their Python names.
    passChainOn(m, callstack);

    // Definitions.
    buffer.def(py::init<>())
        .def(py::init<std::size_t>())
        .def("__repr__", &vnt::Buffer::str)
        .def("getData", &dataView, GET_DATA_DOC)
        .def(
            "setData",
            [](vnt::Buffer& self, const std::vector<std::uint8_t>& data) {
                // The converted argument is const, so a copy is made and passed on as a temporary.
                self.setData(std::vector<std::uint8_t>(data));
            },
            SET_DATA_DOC)
        .def(
            "setData",
            [](vnt::Buffer& self, const py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>& data) {
                // size() is the product of the shape: multi-dimensional arrays are flattened in C order.
                self.setData(std::span<const std::uint8_t>(data.data(), static_cast<std::size_t>(data.size())));
            },
            SET_DATA_DOC)
        .def(
            "setData",
            [](vnt::Buffer& self, const py::bytes& data) {
                // pybind11 first tries the overloads without conversion, so a bytes object is
                // matched here before the array overload may try to convert it. The string_view
                // points into that object, which the caller keeps alive during the call.
                const std::string_view bytes = data;
                // The length travels with the pointer, so zero bytes do not end the data: b"a\0b"
                // passes three bytes.
                self.setData(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                           bytes.size()));
            },
            SET_DATA_DOC)
        .def("getTimestamp", &vnt::Buffer::getTimestamp, "Retrieves timestamp related to vnt::Clock::now()")
        .def("getTimestampDevice", &vnt::Buffer::getTimestampDevice,
             "Retrieves timestamp directly captured from device's monotonic clock,\n"
             "not synchronized to host time. Used mostly for debugging")
        .def("getTimestampSystem", &vnt::Buffer::getTimestampSystem,
             "Retrieves timestamp directly captured from device's system clock,\n"
             "which can be synchronized using PTP. None when not set.")
        .def("getSequenceNum", &vnt::Buffer::getSequenceNum, "Retrieves sequence number")
        .def("setTimestamp", &vnt::Buffer::setTimestamp, py::arg("timestamp"),
             "Sets timestamp related to vnt::Clock::now()")
        .def("setTimestampDevice", &vnt::Buffer::setTimestampDevice, py::arg("timestampDevice"),
             "Sets timestamp related to device's monotonic clock")
        .def("setTimestampSystem", &vnt::Buffer::setTimestampSystem,
             "Sets timestamp related to device's system clock; None clears it")
        .def("setSequenceNum", &vnt::Buffer::setSequenceNum, py::arg("sequenceNum"), "Sets sequence number")
        .def(
            "setBufferMetadataFrom",
            [](vnt::Buffer& self, std::shared_ptr<vnt::Buffer> other) { self.setBufferMetadataFrom(other); },
            // None is refused here: the core would be handed an empty message.
            py::arg().none(false),
            "Copies all metadata (sequence number and timestamps) from another message.")
        .def("getVisualizationMessage", &vnt::Buffer::getVisualizationMessage,
             "Get the message to show when this message is visualised.\n\n"
             "Returns:\n    Annotations or a frame to draw, or None (the default)");
}

}  // namespace vantrel
