#pragma once

// The trampolines that let Python subclass messages. Every message unit
// registers its class as
//     py::classh<vnt::X, Bases..., vnt::Py<vnt::X>> cls(m, "X", doc);
// and its constructors with py::init<...>(): pybind11 builds the plain message
// when the Python type is exactly the class and the trampoline for a Python
// subclass. The smart holder and trampoline_self_life_support keep a Python
// subclass instance alive while the core holds its message (a queue, a group,
// a node), so it comes back from the core as the same object with its
// attributes.
//
// The trampolines are the one piece of binding code in the core's namespace:
// they are core message types with Python behaviour added, named vnt::Py<T>
// by every message unit; everything else of the bindings is in vantrel.
//
// Only getVisualizationMessage is forwarded to Python (transformTo for
// TransformableBuffer instead); getDatatype and the rest stay native. The
// override takes the interpreter lock only to look up, call and convert;
// without an override the native implementation runs without the lock.

#include <memory>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "vantrel/messages/ADatatype.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/TransformableBuffer.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

/// Trampoline of the abstract root: its datatype is always ADatatype.
class PyADataType : public ADatatype, public pybind11::trampoline_self_life_support {
   public:
    using ADatatype::ADatatype;
    DatatypeEnum getDatatype() const override { return DatatypeEnum::ADatatype; }
};

/// Trampoline of every message type T derived from Buffer.
template <class T>
class Py : public T, public pybind11::trampoline_self_life_support {
   public:
    using T::T;

    VisualizationMessage getVisualizationMessage() const override {
        PYBIND11_OVERRIDE(VisualizationMessage, T, getVisualizationMessage, );
    }
};

/// TransformableBuffer forwards transformTo (and keeps the native getVisualizationMessage).
template <>
class Py<TransformableBuffer> : public TransformableBuffer, public pybind11::trampoline_self_life_support {
   public:
    using TransformableBuffer::TransformableBuffer;

    std::shared_ptr<TransformableBuffer> transformTo(const ImgTransformation& target) const override {
        // The override gets a copy: the caller's target may be gone before Python lets go of it.
        PYBIND11_OVERRIDE_IMPL(std::shared_ptr<TransformableBuffer>, TransformableBuffer, "transformTo",
                               ImgTransformation(target));
        return TransformableBuffer::transformTo(target);
    }
};

}  // namespace vnt
