/*
 * Registers the Transformable interface and the TransformableBuffer message with pybind11, so that
 * Python can read and set image transformations and write remappable messages of its own. Both
 * classes are declared first, then the chain is passed on, and only then are the members attached.
 * The accessors sit on the interface, so message classes that list Transformable as a base inherit
 * them.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"

namespace vantrel {

namespace py = pybind11;

namespace transformablebuffer_unit {

constexpr const char* TRANSFORMABLE_DOC =
    "Interface for messages that carry image transformation metadata and can be\n"
    "remapped to another image transformation.";
// The advice on inheritance matches the bindings below: this unit gives a constructor to
// TransformableBuffer but none to Transformable.
constexpr const char* TRANSFORMABLE_BUFFER_DOC =
    "Base message type for custom transformable messages.\n\n"
    "This class combines Buffer storage with the Transformable interface and provides\n"
    "a virtual transformTo() entry point for host-side polymorphic dispatch. Python\n"
    "users should inherit from TransformableBuffer, not Transformable, when\n"
    "implementing custom messages that need transformation support.";

}  // namespace transformablebuffer_unit

void TransformableBufferBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace transformablebuffer_unit;
    // Declarations.
    py::classh<vnt::Transformable> transformable(m, "Transformable", TRANSFORMABLE_DOC);
    // pybind11 refuses a class whose C++ base is not registered yet, so Transformable comes just
    // before this line and Buffer must be registered before this unit runs.
    auto transformableBuffer = declareMessage<vnt::TransformableBuffer, vnt::Buffer, vnt::Transformable>(m, "TransformableBuffer", vnt::DatatypeEnum::Transformable, TRANSFORMABLE_BUFFER_DOC);

    passChainOn(m, callstack);

    // Definitions. The property is a view of the message's own transformation
    // that stays valid when the transformation is cleared.
    defineFields(transformable, Field{"transformation", &vnt::Transformable::transformation});
    // The getter hands out a copy, unlike the property: a change to its result reaches the message
    // only through setTransformation.
    transformable
        .def("getTransformation", &vnt::Transformable::getTransformation,
             "Get the image transformation of the message\n\n"
             "Returns:\n    A copy of the transformation if set, else None")
        .def("setTransformation", &vnt::Transformable::setTransformation, py::arg("transformation"),
             parameterDoc("Set the image transformation of the message (a copy is stored)",
                          {{"transformation", "The transformation of the image the message refers to"}}));

    // When a Python override calls super().transformTo(target), the trampoline notices that the
    // call comes from the override itself and falls through to the native method, which fails,
    // instead of recursing.
    transformableBuffer.def(py::init<>())
        .def("transformTo", &vnt::TransformableBuffer::transformTo, py::arg("target"),
             parameterDoc("Returns a new message remapped to the target transformation.\n"
                          "\n"
                          "The base implementation cannot carry the state of a derived message and\n"
                          "always fails; Python subclasses should override transformTo and return a\n"
                          "new message of their own type.",
                          {{"target", "Transformation to remap to"}}));
}

}  // namespace vantrel
