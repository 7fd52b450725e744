// The SegmentationParser node unit: its properties record and the host-capable
// node with its build overloads and shared initial configuration.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/detection/SegmentationParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace segmentationparser_unit {

// Exposes the SegmentationParser node and its properties record to Python, including three ways to
// call build. After the classes are created and the chain is passed on, bind() registers the
// fields, the endpoints and the methods. The first two build forms end in the same C++ call with a
// Model, while the third goes straight to the overload for one head of an archive. The build forms
// share a return policy that avoids copying the node, so calls can be chained from Python.
constexpr const char* NODE_DOC =
    "SegmentationParser node. Parses the output of a segmentation network into a\n"
    "SegmentationMask. Two output layouts are handled: a single channel that already\n"
    "holds class indices (the model applied argmax itself), or one probability channel\n"
    "per class, over which the parser applies argmax. The first class (index 0) may be\n"
    "treated as background and is then left out of the final mask.\n\n"
    "Warning: only ZELK4 devices run the node on the device; on other platforms it\n"
    "switches to host execution by itself.";

// Shared by the two forms that take a whole model or archive; the head form has its own text.
constexpr const char* BUILD_DOC =
    "Build the node: link the given output to this node's input and set the neural\nnetwork model.";

}  // namespace segmentationparser_unit

void SegmentationParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace segmentationparser_unit;
    using vnt::SegmentationParserProperties;
    using vnt::node::SegmentationParser;
    using Head = vnt::nn_archive::v1::Head;

    // Declarations.
    auto properties = declareProperties<SegmentationParserProperties>(m, "SegmentationParserProperties",
                                                                      "Specify properties for SegmentationParser");
    NodeUnit<SegmentationParser> unit(m, "SegmentationParser", NodeKind::HostCapable, NODE_DOC);
    unit.adoptProperties(properties);

    // Has to stay after the class declarations and before the definitions, since signatures such
    // as those of build mention types that must be registered when the def runs.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties, Field{"labels", &SegmentationParserProperties::labels},
                 Field{"networkOutputName", &SegmentationParserProperties::networkOutputName},
                 Field{"classesInOneLayer", &SegmentationParserProperties::classesInOneLayer},
                 Field{"backgroundClass", &SegmentationParserProperties::backgroundClass});
    // The build forms return the node by reference. With this policy pybind11 does not copy the
    // result and ties the parent's lifetime to it; when the address already belongs to a known
    // Python object of that type, that existing object is returned.
    const auto self = py::return_value_policy::reference_internal;
    unit.endpoint("input", &SegmentationParser::input, "Input NN results with segmentation data to parser")
        .endpoint("inputConfig", &SegmentationParser::inputConfig, "Input SegmentationParserConfig message with runtime parameters.")
        .endpoint("out", &SegmentationParser::out, "Outputs segmentation mask");
    // Reading gives a copy of the member or, if it is a smart pointer, a handle to the shared
    // object; replacing it from Python is refused because no setter is given.
    unit.cls().def_property_readonly(
        "initialConfig", [](SegmentationParser& node) { return node.initialConfig; },
        "Initial config to use when parsing segmentation masks.");
    // pybind11 tries overloads in registration order, first without and then with implicit
    // conversions. Argument names count as well: build(out, nnArchive=a) cannot match the first
    // form, whose parameter is called model, so it falls to the second. The explicit
    // SegmentationParser& return type matters, since a deduced one would return a copy. Passing
    // None as input matches none of the forms, because a C++ reference cannot be made from None.
    unit.def(
            "build",
            [](SegmentationParser& node, vnt::Node::Output& input, const SegmentationParser::Model& model) -> SegmentationParser& {
                return node.build(input, model);
            },
            py::arg("input"), py::arg("model"), self, BUILD_DOC)
        .def(
            "build",
            [](SegmentationParser& node, vnt::Node::Output& input, const vnt::NNArchive& nnArchive) -> SegmentationParser& {
                // Wrapping the archive in a Model leads into the same C++ overload as the first
                // form, so the two cannot drift apart in behavior.
                return node.build(input, SegmentationParser::Model(nnArchive));
            },
            py::arg("input"), py::arg("nnArchive"), self, BUILD_DOC)
        .def("build", py::overload_cast<vnt::Node::Output&, const Head&>(&SegmentationParser::build), py::arg("input"), py::arg("head"),
             self,
             "Build the node with a specific head of an archive: link the given output to this\n"
             "node's input. Useful when the model has several segmentation heads.")
        .def("setNNArchive", &SegmentationParser::setNNArchive, py::arg("nnArchive"), "Set the NNArchive of this node.")
        .def("setNNArchiveHead", &SegmentationParser::setNNArchiveHead, py::arg("head"), "Set the NNArchive head of this node.")
        .def("setLabels", &SegmentationParser::setLabels, py::arg("labels"),
             "Set the class labels: the label at index i names the value i of the mask.")
        .def("getLabels", &SegmentationParser::getLabels, "Returns the class labels associated with the segmentation mask.")
        .def("setBackgroundClass", &SegmentationParser::setBackgroundClass, py::arg("backgroundClass"),
             "Set whether the first class (index 0) is background. Only applies with more than\n"
             "one class and classes not in one layer.")
        .def("getBackgroundClass", &SegmentationParser::getBackgroundClass,
             "Gets whether the first class (index 0) is considered the background class.")
        .setRunOnHost("Specify whether to run on host or device By default, the node will run on\ndevice.")
        .runOnHost("Check if the node is set to run on host");
    // Comes after the last method in the chain, so further members belong above it.
    unit.finish();
}

}  // namespace vantrel
