// The DetectionParser node unit: its properties record and the host-capable
// node with its decoding options, archive, blob and thresholds.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/nn/DetectionNetwork.hpp"

namespace py = pybind11;

namespace vantrel {

namespace detectionparser_unit {

constexpr const char* NODE_DOC =
    "DetectionParser node. Parses detection results from Mobilenet-SSD or YOLO neural\n"
    "networks. If multiple detection heads are present in the NNArchive, only\n"
    "one type is supported (either YOLO or Mobilenet-SSD) and the last one will be\n"
    "used.";
// Starts with a blank line because it is appended to finished parameter texts, and its body is
// indented to sit under the Note heading.
constexpr const char* STARTUP_NOTE =
    "\n\nNote:\n    Sets startup configuration. Send DetectionParserConfig to\n    inputConfig for runtime updates.";

}  // namespace detectionparser_unit

// Registers the node through NodeUnit, whose def, endpoint and run-on-host calls return the unit
// and so can be chained. Two names are overloaded by argument shape. setInputImageSize takes two
// integers or one pair, so (416, 320) as a single tuple gives width 416 and height 320, and a
// sequence of any other length is refused. The two build forms differ in taking a whole archive or
// a single head.
void DetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace detectionparser_unit;
    using vnt::DetectionParserProperties;
    using vnt::node::DetectionParser;
    using Head = vnt::nn_archive::v1::Head;

    // Declarations.
    NodeUnit<DetectionParser> unit(m, "DetectionParser", NodeKind::HostCapable, NODE_DOC);
    // Declared next to the node class, ahead of passChainOn, while its constructor and fields are
    // added afterwards.
    auto properties = unit.properties<DetectionParserProperties>("DetectionParserProperties", "Specify properties for DetectionParser");

    // The build and setNNArchiveHead signatures name archive types, so they are defined only after
    // this call.
    passChainOn(m, callstack);

    // Definitions.
    properties.def(py::init<>());
    // Each Field pairs a Python name with a member pointer; the doc text is an optional third
    // item.
    defineFields(properties, Field{"networkInputs", &DetectionParserProperties::networkInputs, "Network inputs"},
                 Field{"numFramesPool", &DetectionParserProperties::numFramesPool, "Num frames in output pool"},
                 Field{"parser", &DetectionParserProperties::parser, "Options for parser"});
    // The first text is wrapped in std::string because two C strings cannot be joined with +. The
    // static keeps the buffer behind c_str() valid after bind returns, and it is built once, on
    // the first call.
    static const std::string confidenceDoc =
        std::string(parameterDoc("Specifies confidence threshold at which to filter the rest of the detections.",
                                 {{"thresh",
                                   "Detection confidence must be greater than specified threshold to be added to\n"
                                   "the list"}}))
        + STARTUP_NOTE;
    // Joined and kept in the same way, so both threshold setters end with the same note about
    // runtime updates.
    static const std::string iouDoc = std::string(parameterDoc("Set Iou threshold", {{"thresh", "IoU threshold"}})) + STARTUP_NOTE;
    // This is a return policy, not Python's self argument. By default pybind11 copies an object
    // returned by reference and takes ownership of one returned by raw pointer. With
    // reference_internal, a returned reference or pointer leads to the node's own object and keeps
    // the node alive, so a config fetched from a node stays usable after the caller drops the
    // node.
    const auto self = py::return_value_policy::reference_internal;
    // The same C++ getter is bound here as getNKeypoints and further down as getNkeypoints;
    // scripts may use either spelling, so renaming or removing one breaks callers. The endpoints
    // are given as plain member pointers, since they are members of this node itself and not of a
    // subnode as in the network group.
    unit.def("getNKeypoints", &DetectionParser::getNKeypoints, "Get number of keypoints to decode.")
        .def("getNNArchiveVersionedConfig", &DetectionParser::getNNArchiveVersionedConfig, self, "Get NNArchive set for this node")
        .def("setModelPath", &DetectionParser::setModelPath, py::arg("modelPath"),
             parameterDoc("Load network xml and bin files into assets.",
                          {{"xmlModelPath", "Network xml path"}}))
        .endpoint("input", &DetectionParser::input, "Input NN results with detection data to parse Default queue is blocking with\nsize 5")
        .endpoint("inputConfig", &DetectionParser::inputConfig,
                  "Runtime threshold configuration. Non-blocking queue of size 4; does not wait by\ndefault.");
    // Defined on the class directly, so this expression yields the pybind11 class and not the
    // unit; that is why the unit chain starts afresh in the next statement. The lambda returns
    // initialConfig by value. There is no setter, so assigning to the attribute from Python raises
    // AttributeError.
    unit.cls().def_property_readonly(
        "initialConfig", [](DetectionParser& node) { return node.initialConfig; },
        "Initial runtime thresholds. Send a config to inputConfig to change them after\nstartup.");
    // The order of the setAnchors forms matters for one input. [[[10.0, 13.0]]] fits only the
    // layered form and [10.0, 13.0] only the flat one, because a float is not a sequence. An empty
    // list converts to either, so the layered form, registered first, receives it. setBlob accepts
    // a Blob object or a path; the path form calls the same method as setBlobPath. The threshold
    // setters use the static strings built above.
    unit.endpoint("out", &DetectionParser::out, "Outputs the parsed detections (ImgDetections).")
        .def("setBlobPath", &DetectionParser::setBlobPath, py::arg("path"),
             parameterDoc("Load network blob into assets and use once pipeline is started.\n"
                          "\n"
                          "Throws:\n"
                          "    Error if file doesn't exist or isn't a valid network blob.",
                          {{"path", "Path to network blob"}}))
        .def("setNumFramesPool", &DetectionParser::setNumFramesPool, py::arg("numFramesPool"),
             parameterDoc("Specify number of frames in output pool",
                          {{"numFramesPool", "How many frames should the pool have"}}))
        .def("getNumFramesPool", &DetectionParser::getNumFramesPool, "Returns number of frames in pool")
        .def("setBlob", &DetectionParser::setBlob, py::arg("blob"),
             parameterDoc("Retrieves some input tensor information from the blob",
                          {{"blob", "OpenVINO blob to retrieve the information from"}}))
        .def("setBlob", &DetectionParser::setBlobPath, py::arg("path"),
             parameterDoc("Load network blob into assets and use once pipeline is started.\n"
                          "\n"
                          "Throws:\n"
                          "    Error if file doesn't exist or isn't a valid network blob.",
                          {{"path", "Path to network blob"}}))
        .def("setNNArchive", &DetectionParser::setNNArchive, py::arg("nnArchive"),
             parameterDoc("Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default\n"
                          "number of shaves.",
                          {{"nnArchive", "NNArchive to set"}}))
        .def("setNNArchiveHead", &DetectionParser::setNNArchiveHead, py::arg("head"), "Set one head of an NNArchive for this Node.")
        .def("setInputImageSize", &DetectionParser::setInputImageSize, py::arg("width"), py::arg("height"),
             "Set input image size\n\nThis should only be used instead of setBlob, not besides it")
        .def(
            "setInputImageSize",
            [](DetectionParser& node, std::tuple<std::int32_t, std::int32_t> size) { node.setInputImageSize(std::get<0>(size), std::get<1>(size)); },
            py::arg("size"), "Set input image size\n\nThis should only be used instead of setBlob, not besides it")
        .def("setNNFamily", &DetectionParser::setNNFamily, py::arg("type"),
             "Sets NN Family to parse. Possible values are:\n\nDetectionNetworkType::YOLO - 0\n"
             "DetectionNetworkType::MOBILENET - 1\n\nWarning:\n    If NN Family is set manually, user must ensure that it matches the actual\n"
             "    model being used.")
        .def("getNNFamily", &DetectionParser::getNNFamily, "Gets NN Family to parse")
        .def("setConfidenceThreshold", &DetectionParser::setConfidenceThreshold, py::arg("thresh"), confidenceDoc.c_str())
        .def("getConfidenceThreshold", &DetectionParser::getConfidenceThreshold,
             "Retrieves threshold at which to filter the rest of the detections.\n\nReturns:\n    Detection confidence")
        .def("setNumClasses", &DetectionParser::setNumClasses, py::arg("numClasses"),
             "Set num classes. This will clear any previously set class names.")
        .def("setCoordinateSize", &DetectionParser::setCoordinateSize, py::arg("coordinates"),
             parameterDoc("Set coordianate size", {{"coordinates", "Number of coordinates. Default is 4"}}))
        .def("setAnchors",
             py::overload_cast<const std::vector<std::vector<std::vector<float>>>&>(&DetectionParser::setAnchors),
             py::arg("anchors"), parameterDoc("Set anchors for anchor-based yolo models", {{"anchors", "Anchors [layer][anchor][dimension]"}}))
        .def("setAnchors", py::overload_cast<const std::vector<float>&>(&DetectionParser::setAnchors), py::arg("anchors"),
             "Set anchors for anchor-based yolo models (the flat, deprecated form; prefer the\nlayered one)")
        .def("setAnchorMasks", &DetectionParser::setAnchorMasks, py::arg("anchorMasks"), "Set anchor masks")
        .def("setIouThreshold", &DetectionParser::setIouThreshold, py::arg("thresh"), iouDoc.c_str())
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .def("setSubtype", &DetectionParser::setSubtype, py::arg("subtype"),
             "Sets the subtype of the YOLO model. Supported subtypes: yolov6r1, yolov6r2\n"
             "    yolov8n, yolov6, yolov8, yolov10, yolov11, yolov3, yolov3-tiny, yolov5,\n    yolov7, yolo-p, yolov5-u")
        .def("setDecodeKeypoints", &DetectionParser::setDecodeKeypoints, py::arg("decode"),
             "Enable/disable keypoints decoding. If enabled, number of keypoints must also be\nset.")
        .def("setDecodeSegmentation", &DetectionParser::setDecodeSegmentation, py::arg("decode"),
             "Enable/disable segmentation mask decoding.")
        .def("setNumKeypoints", &DetectionParser::setNumKeypoints, py::arg("numKeypoints"),
             "Set number of keypoints to decode. Automatically enables keypoints decoding.")
        .def("setClasses", &DetectionParser::setClasses, py::arg("classes"),
             "Set class names. This will clear any previously set number of classes.")
        .def("setStrides", &DetectionParser::setStrides, py::arg("strides"), "Set strides for yolo models")
        .def("setKeypointEdges", &DetectionParser::setKeypointEdges, py::arg("edges"),
             "Set edges between keypoints (pairs of keypoint indices).\n\nNote:\n"
             "    This is only applicable if keypoints decoding is enabled.")
        .def("getNumClasses", &DetectionParser::getNumClasses, "Get num classes")
        .def("getClasses", &DetectionParser::getClasses, "Get class names, None when none are set")
        .def("getCoordinateSize", &DetectionParser::getCoordinateSize, "Get coordianate size")
        .def("getAnchors", &DetectionParser::getAnchors, "Get anchors for anchor-based yolo models")
        .def("getAnchorMasks", &DetectionParser::getAnchorMasks, "Get anchor masks")
        .def("getIouThreshold", &DetectionParser::getIouThreshold, "Get Iou threshold")
        .runOnHost("Check if the node is set to run on host")
        .def("getSubtype", &DetectionParser::getSubtype, "Get the YOLO subtype")
        .def("getNkeypoints", &DetectionParser::getNKeypoints, "Get number of keypoints to decode.")
        .def("getDecodeKeypoints", &DetectionParser::getDecodeKeypoints, "Get whether keypoints decoding is enabled.")
        .def("getDecodeSegmentation", &DetectionParser::getDecodeSegmentation, "Get whether segmentation mask decoding is enabled.")
        .def("getStrides", &DetectionParser::getStrides, "Get strides for yolo models")
        .def("build", py::overload_cast<vnt::Node::Output&, const vnt::NNArchive&>(&DetectionParser::build), py::arg("input"),
             py::arg("nnArchive"), self, "Link the output to this node's input and configure the node from the archive.")
        .def("build", py::overload_cast<vnt::Node::Output&, const Head&>(&DetectionParser::build), py::arg("input"), py::arg("head"),
             self, "Link the output to this node's input and configure the node from one archive head.");
    // Closes the unit after the last def and endpoint, as the other node unit does.
    unit.finish();
}

}  // namespace vantrel
