// The XFeatMonoParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "nodes/beta/XFeatMembers.hpp"
#include "vantrel/nodes/beta/XFeatMonoParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace xfeatmonoparser_unit {

// Registers the XFeatMonoParser node and its properties class with a Python module. bind() creates
// both classes first, hands the call on through the callstack, and only then attaches the members,
// so types registered further along the chain can appear in their signatures. The text constants
// supply the docstrings. Field and member definitions used by both XFeat parser units come from
// shared helpers, and setTrigger() is added here for the stored reference frame.
constexpr const char* NODE_DOC =
    "XFeatMonoParser node. Decodes the outputs of the XFeat feature model (feature\n"
    "map, keypoint logits and reliability heat map) of one source into keypoints\n"
    "with descriptors and matches each frame against a stored reference frame,\n"
    "sending one TrackedFeatures message per decoded frame.\n\n"
    "The three tensors are assigned from an NNArchive head by name substring\n"
    "(\"feats\", \"keypoints\", \"heatmaps\") or configured explicitly; they are read in\n"
    "NCHW orientation. The strongest keypoints, up to the maximum keypoint count,\n"
    "with a positive score are kept, and their positions are scaled from the model\n"
    "input size to the original image size. Matching pairs keypoints by mutual\n"
    "nearest-neighbour cosine similarity of their descriptors; match i is emitted\n"
    "as the position in the reference frame with id i and age 0, then the matched\n"
    "position in the current frame with id i and age 1. A frame without keypoint\n"
    "candidates, and every frame while no reference is stored, yields an empty\n"
    "message. After setTrigger(), the next frame with candidates becomes the\n"
    "reference once its own message is emitted.";

constexpr const char* INPUT_CONFIG_DOC =
    "Input for runtime parser configuration. When synchronized, one configuration\n"
    "is consumed per frame; otherwise all queued configurations are drained and\n"
    "the newest valid one is used.";

// A noun phrase with its article and no full stop, while the two notes below are whole sentences.
// archive() receives them in the order rule, archive note, head note, so keep new wording in the
// same grammatical form.
constexpr const char* HEAD_RULE = "an XFeatMonoParser head with exactly three output layers";
constexpr const char* ARCHIVE_NOTE =
    "When the head metadata carries no input size, the input size is derived from the model input's declared shape "
    "and layout (NHWC or NCHW).";
// Adjacent literals are joined without a separator, so each piece that continues has to end in a
// space.
constexpr const char* HEAD_NOTE =
    "The layer whose name contains \"feats\" becomes the feature-map layer, the one containing \"keypoints\" the "
    "keypoint-logit layer and the one containing \"heatmaps\" the reliability heat-map layer; the original size, "
    "input size and maximum keypoint count are read from the head metadata keys \"original_size\", \"input_size\" "
    "and \"max_keypoints\", and missing keys keep the current values.";

}  // namespace xfeatmonoparser_unit

void XFeatMonoParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace xfeatmonoparser_unit;
    using vnt::beta::XFeatMonoParserProperties;
    using vnt::beta::node::XFeatMonoParser;

    // Declarations.
    ParserUnit<XFeatMonoParser> unit(m, NODE_DOC);
    auto properties = unit.properties<XFeatMonoParserProperties>("XFeatMonoParserProperties");

    // pybind11 writes argument types into a signature when def runs. A class that is not
    // registered by then shows up under its C++ name, so the member definitions stay below this
    // call.
    passChainOn(m, callstack);

    // Definitions.
    defineXFeatPropertiesFields(properties);
    unit.endpoint("inputConfig", &XFeatMonoParser::inputConfig, INPUT_CONFIG_DOC)
        .initialConfig()
        .endpoint("input", &XFeatMonoParser::input, "Input NN results with XFeat data to parse.")
        .endpoint("out", &XFeatMonoParser::out, "Outputs TrackedFeatures message with the matched keypoint pairs.")
        .archive({HEAD_RULE, ARCHIVE_NOTE, HEAD_NOTE});
    defineXFeatMembers(unit, "XFeatMonoParserConfig");
    // The request takes effect after a frame's own message. If it is made before frame 5 and frame
    // 5 has candidates, frame 5 is still matched against the old reference and frame 6 is the
    // first one matched against frame 5.
    unit.def("setTrigger", &XFeatMonoParser::setTrigger,
             "Requests the reference frame update.\n\n"
             "After the next decoded frame's message is emitted, that frame's keypoints\n"
             "become the reference the following frames are matched against. May be called\n"
             "at any time while the pipeline runs.");
    unit.finish(XFEAT_SET_RUN_ON_HOST_DOC, XFEAT_RUN_ON_HOST_DOC);
}

}  // namespace vantrel
