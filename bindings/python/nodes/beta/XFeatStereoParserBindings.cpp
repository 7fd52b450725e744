// The XFeatStereoParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "nodes/beta/XFeatMembers.hpp"
#include "vantrel/nodes/beta/XFeatStereoParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace xfeatstereoparser_unit {

// Registers the XFeatStereoParser node and its properties class with a Python module. As in the
// mono unit, the classes are created before the callstack is passed on and their members are
// attached afterwards. The node has two inputs, so build() takes a reference and a target output,
// and the build and archive methods are bound one by one with the docstrings prepared here instead
// of through archive().
constexpr const char* NODE_DOC =
    "XFeatStereoParser node. Decodes the outputs of the XFeat feature model (feature\n"
    "map, keypoint logits and reliability heat map) of two sources, for example a\n"
    "left and a right camera, and matches each reference frame against the target\n"
    "frame that follows it, sending one TrackedFeatures message per frame pair.\n\n"
    "Each iteration reads one message from referenceInput, then one message from\n"
    "targetInput (two sequential blocking reads, no other synchronization); a pair\n"
    "whose timestamps differ by more than one frame period is logged as out of\n"
    "step. Both sources share one configuration of layer names, sizes and maximum\n"
    "keypoint count. Match i is emitted as the reference position with id i and\n"
    "age 0, then the target position with id i and age 1, in a message carrying the\n"
    "target frame's timestamps and the reference frame's sequence number. When\n"
    "the reference frame, else the target frame, has no keypoint candidates, the\n"
    "message is empty and carries that frame's timestamps.";

// The wording differs from the mono unit in one point: a synchronized configuration is used up by
// a frame pair, not by a single frame.
constexpr const char* INPUT_CONFIG_DOC =
    "Input for runtime parser configuration. When synchronized, one configuration\n"
    "is consumed per frame pair; otherwise all queued configurations are drained\n"
    "and the newest valid one is used.";

// parameterDoc() is an ordinary call that runs when the module is loaded, so this is a const
// pointer and not constexpr like the plain literals above. The names in the braces repeat the
// py::arg names in bind(); rename them together, or the help text no longer matches the keywords
// Python accepts.
const char* const BUILD_MODEL_DOC =
    parameterDoc(
        "Build XFeatStereoParser node. Links the reference output to referenceInput and\n"
        "the target output to targetInput and configures the parser from the model's\n"
        "XFeatStereoParser head; when the head metadata carries no input size, the\n"
        "input size is derived from the model input's declared shape and layout.",
        {{"reference", "Output of the reference source to link"},
         {"target", "Output of the target source to link"},
         {"model", "Neural network model"}},
        "Returns:\n"
        "    The node itself");
// Documents the overload whose third argument is a head. The first two parameters have the same
// names and order as in the model overload, so a caller switches between the two by changing the
// last argument alone.
const char* const BUILD_HEAD_DOC =
    parameterDoc(
        "Build XFeatStereoParser node with a specific head of an NNArchive, for models\n"
        "with several heads.",
        {{"reference", "Output of the reference source to link"},
         {"target", "Output of the target source to link"},
         {"head", "Specific head from NNArchive to use for this parser"}},
        "Returns:\n"
        "    The node itself");
// A full archive has to hold exactly one matching head, because nothing in this call says which of
// several to take. It can also fill in a missing input size from the model input, which the text
// for a single head does not offer.
const char* const SET_ARCHIVE_DOC =
    parameterDoc(
        "Configures the parser from an NNArchive, which must contain exactly one\n"
        "XFeatStereoParser head; use setNNArchiveHead() to select a head of a\n"
        "multi-head archive. When the head metadata carries no input size, the input\n"
        "size is derived from the model input's declared shape and layout (NHWC or\n"
        "NCHW).",
        {{"nnArchive", "NNArchive to set"}});
// Layers are matched by substring, not by position: an output called "net_feats" would become the
// feature-map layer wherever it stands among the three.
const char* const SET_HEAD_DOC =
    parameterDoc(
        "Configures the parser from one NNArchive head, which must be an\n"
        "XFeatStereoParser head with exactly three output layers. The layer whose name\n"
        "contains \"feats\" becomes the feature-map layer, the one containing\n"
        "\"keypoints\" the keypoint-logit layer and the one containing \"heatmaps\" the\n"
        "reliability heat-map layer; the original size, input size and maximum\n"
        "keypoint count are read from the head metadata keys \"original_size\",\n"
        "\"input_size\" and \"max_keypoints\", and missing keys keep the current values.",
        {{"head", "NNArchive head to set"}});

}  // namespace xfeatstereoparser_unit

void XFeatStereoParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace xfeatstereoparser_unit;
    using vnt::beta::XFeatStereoParserProperties;
    using vnt::beta::node::XFeatStereoParser;
    using Output = vnt::Node::Output;

    // Declarations.
    ParserUnit<XFeatStereoParser> unit(m, NODE_DOC);
    auto properties = unit.properties<XFeatStereoParserProperties>("XFeatStereoParserProperties");

    // Both classes exist before the chain goes on, and the definitions below run after it, when
    // pybind11 can render the argument types of build() and the archive setters by their Python
    // names.
    passChainOn(m, callstack);

    // Definitions.
    defineXFeatPropertiesFields(properties);
    // build() returns the node it was called on. pybind11 finds the wrapper that already exists
    // for that address and returns the same Python object, so calls can be chained without a copy
    // of the node.
    const auto self = py::return_value_policy::reference_internal;
    // build() is overloaded in C++, so overload_cast has to pick each signature by its argument
    // types. Python tries the two in the order of registration and tells them apart by the third
    // argument, a model or a head. Reference comes before target throughout, which is also the
    // order in which the node reads its inputs; swapping the two would exchange the id and age
    // roles of the emitted positions.
    unit.endpoint("inputConfig", &XFeatStereoParser::inputConfig, INPUT_CONFIG_DOC)
        .initialConfig()
        .endpoint("referenceInput", &XFeatStereoParser::referenceInput,
                  "NN results of the reference source (for example the left camera) with\nXFeat data to parse.")
        .endpoint("targetInput", &XFeatStereoParser::targetInput,
                  "NN results of the target source (for example the right camera) with XFeat\ndata to parse.")
        .endpoint("out", &XFeatStereoParser::out, "Outputs TrackedFeatures message with the matched keypoint pairs.")
        .def("build", py::overload_cast<Output&, Output&, const XFeatStereoParser::Model&>(&XFeatStereoParser::build), py::arg("reference"),
             py::arg("target"), py::arg("model"), self, BUILD_MODEL_DOC)
        .def("build", py::overload_cast<Output&, Output&, const XFeatStereoParser::Head&>(&XFeatStereoParser::build), py::arg("reference"),
             py::arg("target"), py::arg("head"), self, BUILD_HEAD_DOC)
        .def("setNNArchive", &XFeatStereoParser::setNNArchive, py::arg("nnArchive"), SET_ARCHIVE_DOC)
        .def("setNNArchiveHead", &XFeatStereoParser::setNNArchiveHead, py::arg("head"), SET_HEAD_DOC);
    // The second argument is the name of this node's own configuration class; the mono unit passes
    // its own name to the same helper.
    defineXFeatMembers(unit, "XFeatStereoParserConfig");
    unit.finish(XFEAT_SET_RUN_ON_HOST_DOC, XFEAT_RUN_ON_HOST_DOC);
}

}  // namespace vantrel
