/*
 * Exposes an image frame capability and the resize mode enum it uses to Python. The enum is
 * complete before the chain goes on, while the capability is only declared by then and gets its
 * constructor and properties afterwards.
 */
#include <optional>

#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/other/Capability.hpp"

namespace vantrel {

namespace py = pybind11;

void ImgFrameCapabilityBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::ImgFrameCapability;
    using vnt::ImgResizeMode;

    // pybind11 raises at import when a base is not registered, so Capability has to be declared
    // before this unit runs.
    py::class_<ImgFrameCapability, vnt::Capability> capability(m, "ImgFrameCapability", "");
    auto resizeMode = declareEnum<ImgResizeMode>(m, "ImgResizeMode", "");

    // Members first: other units use them as default arguments.
    defineEnumMembers(resizeMode,
                      {{"CROP", ImgResizeMode::CROP}, {"STRETCH", ImgResizeMode::STRETCH}, {"LETTERBOX", ImgResizeMode::LETTERBOX}});

    passChainOn(m, callstack);

    // size and fps read as the capability's own ranges (views that keep it alive).
    capability.def(py::init<>());
    defineFields(capability, Field{"ispOutput", &ImgFrameCapability::ispOutput}, Field{"size", &ImgFrameCapability::size},
                 Field{"fps", &ImgFrameCapability::fps});
    // The getter returns by value. The setter takes an optional, so assigning None from Python
    // stores an empty one; pybind11/stl.h supplies that conversion.
    capability.def_property(
        "type", [](const ImgFrameCapability& self) { return self.type; },
        [](ImgFrameCapability& self, std::optional<vnt::FrameType> type) { self.type = type; }, "");
    defineFields(capability, Field{"resizeMode", &ImgFrameCapability::resizeMode},
                 Field{"enableUndistortion", &ImgFrameCapability::enableUndistortion},
                 Field{"alphaScaling", &ImgFrameCapability::alphaScaling});
}

}  // namespace vantrel
