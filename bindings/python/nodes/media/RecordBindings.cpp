// The record node unit: the host nodes RecordVideo and RecordMetadataOnly,
// and RecordMessage, a second name of RecordMetadataOnly.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/media/Record.hpp"

namespace py = pybind11;

namespace vantrel {

// Declares two host nodes, passes the chain on, fills each class and finally publishes the second
// one under another name. Setters go through lambdas with an explicit reference return type;
// without it the lambda would return the node by value. File arguments accept a str or a path
// object through the pybind11 filesystem conversion.
void RecordBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::RecordMetadataOnly;
    using vnt::node::RecordVideo;
    using vnt::node::ThreadedHostNode;
    using Level = vnt::RecordConfig::CompressionLevel;
    using Path = std::filesystem::path;
    // pybind11 copies a returned lvalue reference by default. This policy asks for a reference
    // tied to the node's lifetime instead, which is what lets chained calls act on one node.
    constexpr auto self = py::return_value_policy::reference_internal;

    // Declarations.
    NodeUnit<RecordVideo, ThreadedHostNode> video(m, "RecordVideo", NodeKind::Host, "RecordVideo node, used to record a video source stream to a file");
    NodeUnit<RecordMetadataOnly, ThreadedHostNode> metadata(m, "RecordMetadataOnly", NodeKind::Host, "RecordMetadataOnly node, used to record a source stream to a file");

    // Both node classes exist before this call; the setters and getters are attached after it.
    passChainOn(m, callstack);

    // Definitions: every setter returns the node itself, so calls chain.
    video.endpoint("input", &RecordVideo::input, "Input for ImgFrame or EncodedFrame messages to be recorded\n\nDefault queue is blocking with size 15")
        .def(
            "setFps", [](RecordVideo& node, std::uint32_t fps) -> RecordVideo& { return node.setFps(fps); }, py::arg("fps"), self)
        .def(
            "setRecordMetadataFile", [](RecordVideo& node, const Path& file) -> RecordVideo& { return node.setRecordMetadataFile(file); }, py::arg("recordFile"), self)
        .def(
            "setRecordVideoFile", [](RecordVideo& node, const Path& file) -> RecordVideo& { return node.setRecordVideoFile(file); }, py::arg("recordFile"), self)
        .def(
            "setCompressionLevel", [](RecordVideo& node, Level level) -> RecordVideo& { return node.setCompressionLevel(level); }, py::arg("compressionLevel"), self)
        .def("getRecordMetadataFile", &RecordVideo::getRecordMetadataFile)
        .def("getRecordVideoFile", &RecordVideo::getRecordVideoFile)
        .def("getCompressionLevel", &RecordVideo::getCompressionLevel);
    // The frame rate setter above takes an unsigned integer, so Python can pass 30, while 29.97 or
    // -1 is refused with a TypeError before the node is reached.
    video.finish();

    // This node writes a single file, so it has one setRecordFile in place of the separate
    // metadata and video setters, and no frame rate.
    metadata.endpoint("input", &RecordMetadataOnly::input)
        .def(
            "setRecordFile", [](RecordMetadataOnly& node, const Path& file) -> RecordMetadataOnly& { return node.setRecordFile(file); }, py::arg("recordFile"), self)
        .def(
            "setCompressionLevel", [](RecordMetadataOnly& node, Level level) -> RecordMetadataOnly& { return node.setCompressionLevel(level); }, py::arg("compressionLevel"), self)
        .def("getRecordFile", &RecordMetadataOnly::getRecordFile)
        .def("getCompressionLevel", &RecordMetadataOnly::getCompressionLevel);
    metadata.finish();

    // Binds the same class object to a second name, so both names compare identical and instances
    // belong to either. The call takes its own reference to the class. On failure it returns
    // nonzero with a Python error already set, which error_already_set picks up and carries on.
    if(PyObject_SetAttrString(nodeSubmodule().ptr(), "RecordMessage", metadata.cls().ptr()) != 0) throw py::error_already_set();
}

}  // namespace vantrel
