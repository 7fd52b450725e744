// The replay node unit: the host nodes ReplayVideo and ReplayMetadataOnly,
// and ReplayMessage, a second name of ReplayMetadataOnly.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/Replay.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares two host nodes, passes the chain on, fills each class and then adds a second name for
// the metadata node. Each setter lambda spells out its reference return type, because a deduced
// one would drop the reference and return the node by value. The pybind11 stl headers included
// above supply the conversions for optional values and paths.
void ReplayBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::ReplayMetadataOnly;
    using vnt::node::ReplayVideo;
    using vnt::node::ThreadedHostNode;
    using Path = std::filesystem::path;
    using Size = std::pair<std::int32_t, std::int32_t>;
    // Passed to every setter below, so that pybind11 returns a reference bound to the node's
    // lifetime; its default for an lvalue reference is a copy.
    constexpr auto self = py::return_value_policy::reference_internal;
    // One text serves both classes, so it has to stay true for video and for metadata replay.
    constexpr const char* doc = "Replay node, used to replay a file to a source node";

    // Declarations.
    NodeUnit<ReplayVideo, ThreadedHostNode> video(m, "ReplayVideo", NodeKind::Host, doc);
    NodeUnit<ReplayMetadataOnly, ThreadedHostNode> metadata(m, "ReplayMetadataOnly", NodeKind::Host, doc);

    // Declarations end here. Everything below only adds members to classes that are already
    // registered.
    passChainOn(m, callstack);

    // Definitions: every setter returns the node itself, so calls chain. An
    // empty size or rate reads as None.
    video.endpoint("out", &ReplayVideo::out)
        .def(
            "setReplayMetadataFile", [](ReplayVideo& node, const Path& file) -> ReplayVideo& { return node.setReplayMetadataFile(file); }, py::arg("replayFile"), self)
        .def(
            "setReplayVideoFile", [](ReplayVideo& node, const Path& file) -> ReplayVideo& { return node.setReplayVideoFile(file); }, py::arg("replayVideoFile"), self)
        .def(
            "setOutFrameType", [](ReplayVideo& node, vnt::FrameType type) -> ReplayVideo& { return node.setOutFrameType(type); }, py::arg("frameType"), self)
        .def(
            "setSize", [](ReplayVideo& node, std::int32_t width, std::int32_t height) -> ReplayVideo& { return node.setSize(width, height); }, py::arg("width"), py::arg("height"), self)
        .def(
            "setSize", [](ReplayVideo& node, Size size) -> ReplayVideo& { return node.setSize(size); }, py::arg("size"), self)
        .def(
            "setFps", [](ReplayVideo& node, float fps) -> ReplayVideo& { return node.setFps(fps); }, py::arg("fps"), self)
        .def(
            "setLoop", [](ReplayVideo& node, bool loop) -> ReplayVideo& { return node.setLoop(loop); }, py::arg("loop"), self)
        .def("getReplayMetadataFile", &ReplayVideo::getReplayMetadataFile)
        .def("getReplayVideoFile", &ReplayVideo::getReplayVideoFile)
        .def("getOutFrameType", &ReplayVideo::getOutFrameType)
        .def("getSize", &ReplayVideo::getSize)
        .def("getFps", &ReplayVideo::getFps)
        .def("getLoop", &ReplayVideo::getLoop);
    // setSize has two overloads, tried in the order of registration. setSize(640, 480) matches the
    // first; setSize((640, 480)) lacks a height there and falls to the second, which takes a
    // sequence of exactly two integers. A sequence of three matches neither and raises TypeError.
    video.finish();

    // The metadata node has one file and no frame type or size. Its rate is a float, as in the
    // video node, so fractional rates such as 29.97 are accepted, though rounded to single
    // precision.
    metadata.endpoint("out", &ReplayMetadataOnly::out, "Output for any type of messages to be transferred over XLink stream\n\nDefault queue is blocking with size 8")
        .def(
            "setReplayFile", [](ReplayMetadataOnly& node, const Path& file) -> ReplayMetadataOnly& { return node.setReplayFile(file); }, py::arg("replayFile"), self)
        .def(
            "setFps", [](ReplayMetadataOnly& node, float fps) -> ReplayMetadataOnly& { return node.setFps(fps); }, py::arg("fps"), self)
        .def(
            "setLoop", [](ReplayMetadataOnly& node, bool loop) -> ReplayMetadataOnly& { return node.setLoop(loop); }, py::arg("loop"), self)
        .def("getReplayFile", &ReplayMetadataOnly::getReplayFile)
        .def("getFps", &ReplayMetadataOnly::getFps)
        .def("getLoop", &ReplayMetadataOnly::getLoop);
    // Finishing the unit comes before the second name is added; that step needs only the class
    // object, not the unit's registration calls.
    metadata.finish();

    // Adds a second name for the same class object, not a subclass, so isinstance checks work with
    // either. A nonzero result means that Python has set an error, and throwing error_already_set
    // passes that error to the importing code.
    if(PyObject_SetAttrString(nodeSubmodule().ptr(), "ReplayMessage", metadata.cls().ptr()) != 0) throw py::error_already_set();
}

}  // namespace vantrel
