// The Depth node group unit: the group, its algorithm enumeration and the
// requests (algorithm, pair, configuration, rate, size, alignment) made before wiring.
#include <pybind11/stl.h>
#include <pybind11/typing.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/InterpreterLock.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/nodes/depth/Depth.hpp"

namespace py = pybind11;

namespace vantrel {

namespace depth_unit {

using vnt::node::Depth;
using Preset = vnt::node::StereoDepth::PresetMode;
using Size = std::optional<std::pair<unsigned int, unsigned int>>;

// Turns the config variant into the value Python sees: a zoo model or a preset comes back as its
// own enum value, and a variant holding neither becomes None. getRequestedConfig and
// getResolvedConfig both go through here, so they report a config in the same form. The Union
// return type only supplies the signature text; what is returned is an ordinary Python object.
py::typing::Union<vnt::DeviceModelZoo, Preset, py::none> configToPython(const Depth::Config& config) {
    // get_if yields a null pointer when the variant holds another type, where std::get would
    // throw, so the alternatives can be tried one after the other.
    if(const auto* model = std::get_if<vnt::DeviceModelZoo>(&config)) return py::cast(*model);
    if(const auto* preset = std::get_if<Preset>(&config)) return py::cast(*preset);
    // This is also the fallback for a type not tested above: an alternative added to Depth::Config
    // would read as None in Python until it gets its own branch.
    return py::none();
}

// Adjacent literals join into one string, so a line break appears in Python's help only where \n
// is written. The selection rules described here are carried out inside Depth; the bindings only
// forward requests, so a change of those rules needs this text updated by hand.
constexpr const char* DOC =
    "Depth node. Unified depth output from StereoDepth, NeuralDepth,\nNeuralAssistedStereo, ToF, or GPUStereo.\n\n"
    "With Algorithm::AUTO, the backend is chosen from device capabilities, target\nFPS, and stereo resolution. On ZQV4 this prefers NeuralDepth when available; on\n"
    "other platforms it uses ToF when a ToF sensor is connected, otherwise\nStereoDepth.\n\n"
    "Use build() to pin algorithm, FPS, or resolution before the first output access\nor hasRectifiedOutputs() call. Use setStereoPair() to select another pair\n"
    "reported by the device before wiring. Use setAlignTo() to align depth to another\ncamera output.";

}  // namespace depth_unit

// Registers the class first, then passes the chain on, then adds the enumeration and the methods.
// The config variant is not exposed as one type: setConfig and build each have separate overloads
// for a zoo model, a preset and None, and the None form hands std::monostate to Depth. A new
// config alternative therefore needs an overload in both places as well as a branch in
// configToPython.
void DepthBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace depth_unit;
    using Algorithm = Depth::Algorithm;

    // Declarations.
    NodeUnit<Depth, vnt::DeviceNodeGroup> unit(m, "Depth", NodeKind::DeviceGroup, DOC);

    // Sits between declarations and definitions on purpose: pybind11 writes a method's signature
    // text when def() runs and falls back to raw C++ names for types not registered by then. The
    // Depth class is already registered here, while the signatures that mention other types are
    // still to come.
    passChainOn(m, callstack);

    // Definitions.
    auto algorithm = declareEnum<Algorithm>(unit.cls(), "Algorithm", "Backend selection for the Depth node.");
    // The strings are the names Python code uses, so renaming one breaks scripts. The enumeration
    // is registered before the methods below, because their signatures mention Algorithm and are
    // generated as each def() runs.
    defineEnumMembers(algorithm, {{"AUTO", Algorithm::AUTO},
                                  {"STEREO", Algorithm::STEREO},
                                  {"NEURAL", Algorithm::NEURAL},
                                  {"NEURAL_ASSISTED_STEREO", Algorithm::NEURAL_ASSISTED_STEREO},
                                  {"TOF", Algorithm::TOF},
                                  {"TOF_STEREO_FUSION", Algorithm::TOF_STEREO_FUSION},
                                  {"GPU_STEREO", Algorithm::GPU_STEREO}});
    // Setters return Depth& to allow chaining. Under pybind11's default policy an lvalue reference
    // would be copied; with reference_internal Python gets the existing node back, and a returned
    // output keeps its owning node alive.
    const auto ref = py::return_value_policy::reference_internal;
    // getResolvedAlgorithm and getResolvedConfig only read members, so calling them wires nothing.
    // The output properties and hasRectifiedOutputs call into Depth instead, and the first such
    // call settles the backend. Merely reading node.depth in Python therefore has a side effect,
    // and the set and build calls have to come before it.
    auto& cls = unit.cls();
    // Overload order matters: pybind11 tries the build overloads as registered, first without
    // implicit conversions. build(Algorithm.STEREO, 15.0) skips the fps-only form, which takes one
    // argument, and matches the next with fps 15. build(Algorithm.STEREO, None) stops at that same
    // form, so None there means no fps, not no config. Passing config=None by keyword rules out
    // the forms without a config parameter and reaches the std::nullptr_t overload.
    cls.def(
           "getRequestedAlgorithm", [](const Depth& d) { return d.requestedAlgorithm; }, "Get the requested algorithm selection.")
        .def_static("getSupportedAlgorithms", &Depth::getSupportedAlgorithms, py::arg("device"), ReleaseLock(),
                    "The algorithms the device can run (never AUTO); empty when none is supported.")
        .def_static("getDefaultAlgorithm", &Depth::getDefaultAlgorithm, py::arg("device"), ReleaseLock(),
                    "The algorithm AUTO picks for the device's first stereo pair at its native\nstereo resolution and 30 FPS; never AUTO.")
        .def("setAlgorithm", &Depth::setAlgorithm, py::arg("algorithm"), ref, "Select the backend; AUTO re-enables automatic selection.")
        .def("setStereoPair", &Depth::setStereoPair, py::arg("stereoPair"), ref,
             "Select the stereo pair (None: the device's first pair). Must precede wiring.")
        .def("getRequestedStereoPair", &Depth::getRequestedStereoPair, "Get the requested pair, or std::nullopt when using the device's first pair.")
        .def("getResolvedStereoPair", &Depth::getResolvedStereoPair, "The wired pair; None before wiring or for time-of-flight.")
        .def(
            "getRequestedConfig",
            [](const Depth& d) { return configToPython(d.requestedConfig.value_or(Depth::Config{})); },
            "The requested algorithm-specific config override, or std::nullopt when config is\nauto-picked.")
        .def(
            "setConfig", [](Depth& d, vnt::DeviceModelZoo config) -> Depth& { return d.setConfig(config); }, py::arg("config"), ref,
            "Pin the algorithm-specific config; it takes effect only together with a\nconcrete (non-AUTO) algorithm.")
        .def(
            "setConfig", [](Depth& d, Preset config) -> Depth& { return d.setConfig(config); }, py::arg("config"), ref,
            "Pin the algorithm-specific config; it takes effect only together with a\nconcrete (non-AUTO) algorithm.")
        .def(
            "setConfig", [](Depth& d, std::nullptr_t) -> Depth& { return d.setConfig(std::monostate{}); }, py::arg("config").none(true), ref,
            "Pin the algorithm-specific config; it takes effect only together with a\nconcrete (non-AUTO) algorithm.")
        .def(
            "getResolvedAlgorithm", [](const Depth& d) { return d.resolvedAlgorithm; },
            "The algorithm actually wired (AUTO resolved); valid after the first output access\nor hasRectifiedOutputs().")
        .def(
            "getResolvedConfig", [](const Depth& d) { return configToPython(d.resolvedConfig); }, "Get the resolved algorithm-specific config.")
        .def("setAlignTo", &Depth::setAlignTo, py::arg("alignTo"), ref,
             "Align the depth output to another camera output (the confidence output stays in\nthe backend's frame). Must precede the first output access.")
        .def("build", py::overload_cast<std::optional<float>>(&Depth::build), py::arg("fps") = py::none(), ref, "Pin the camera rate before wiring.")
        .def(
            "build", [](Depth& d, Algorithm a, std::optional<float> fps) -> Depth& { return d.build(a, fps); }, ref, py::arg("algorithm"), py::arg("fps") = py::none(),
            "Pin the algorithm and camera rate before wiring.")
        .def(
            "build", [](Depth& d, Algorithm a, std::optional<float> fps, Size size) -> Depth& { return d.build(a, fps, size); }, ref, py::arg("algorithm"),
            py::arg("fps") = py::none(), py::arg("size") = py::none(), "Pin the algorithm, camera rate and output size before wiring.")
        .def(
            "build", [](Depth& d, Algorithm a, vnt::DeviceModelZoo c, std::optional<float> fps, Size size) -> Depth& { return d.build(a, c, fps, size); }, ref,
            py::arg("algorithm"), py::arg("config"), py::arg("fps") = py::none(), py::arg("size") = py::none(),
            parameterDoc("Set algorithm and config before wiring. algorithm must not be AUTO.",
                         {{"size", "preferred depth output size. Used when no upstream Camera is present"}}))
        .def(
            "build", [](Depth& d, Algorithm a, Preset c, std::optional<float> fps, Size size) -> Depth& { return d.build(a, c, fps, size); }, ref, py::arg("algorithm"),
            py::arg("config"), py::arg("fps") = py::none(), py::arg("size") = py::none(),
            parameterDoc("Set algorithm and config before wiring. algorithm must not be AUTO.",
                         {{"size", "preferred depth output size. Used when no upstream Camera is present"}}))
        .def(
            "build", [](Depth& d, Algorithm a, std::nullptr_t, std::optional<float> fps, Size size) -> Depth& { return d.build(a, std::monostate{}, fps, size); }, ref,
            py::arg("algorithm"), py::arg("config").none(true), py::arg("fps") = py::none(), py::arg("size") = py::none(),
            parameterDoc("Set algorithm and config before wiring. algorithm must not be AUTO.",
                         {{"size", "preferred depth output size. Used when no upstream Camera is present"}}))
        .def("hasRectifiedOutputs", &Depth::hasRectifiedOutputs, "Resolves AUTO and wires the graph; false for time-of-flight.")
        .def_property_readonly(
            "rectifiedLeft", [](Depth& d) -> vnt::Node::Output& { return d.rectifiedLeft(); }, ref)
        .def_property_readonly(
            "rectifiedRight", [](Depth& d) -> vnt::Node::Output& { return d.rectifiedRight(); }, ref)
        .def_property_readonly(
            "depth", [](Depth& d) -> vnt::Node::Output& { return d.depth(); }, ref, "Output depth map from the active backend.")
        .def_property_readonly(
            "confidence", [](Depth& d) -> vnt::Node::Output& { return d.confidence(); }, ref,
            "Confidence output of the active backend (the time-of-flight sensor's own\nconfidence when that backend is active).");
    // Last call on the unit, made once the class has all its members; keep new definitions above
    // it.
    unit.finish();
}

}  // namespace vantrel
