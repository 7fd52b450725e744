#pragma once

// The shape of a parser node unit, written once (CONTRIBUTING.md, "Adding a
// parser"). A parser unit reads:
//
//     void RegressionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
//         using vnt::beta::node::RegressionParser;
//         ParserUnit<RegressionParser> unit(m, NODE_DOC);
//
//         passChainOn(m, callstack);
//
//         unit.endpoint("input", &RegressionParser::input, INPUT_DOC)
//             .endpoint("out", &RegressionParser::out, OUT_DOC)
//             .archive()
//             .outputLayerName();
//         unit.finish();  // setRunOnHost, runOnHost, Properties
//     }
//
// The class goes into `vantrel.beta.node` with DeviceNode as its Python base
// and a host-capable creator (the given device, else the pipeline's default
// one, else none). A configurable parser declares its properties class in
// `vantrel.beta` with properties<Props>() before passing the chain on, and
// binds `initialConfig` with initialConfig().

#include <string>
#include <string_view>
#include <utility>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "core/DocText.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vantrel {

/// Wraps a paragraph of a docstring at 80 columns.
inline std::string wrapParserDoc(std::string_view text) {
    std::string result;
    std::size_t lineLength = 0;
    while(!text.empty()) {
        const auto space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if(word.empty()) continue;
        if(lineLength > 0 && lineLength + 1 + word.size() > 80) {
            result += '\n';
            lineLength = 0;
        } else if(lineLength > 0) {
            result += ' ';
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
    }
    return result;
}

/// The words that differ between the threshold setters of the detection parsers.
struct DetectionThresholdDocs {
    const char* detected;   ///< what is detected: "faces", "objects", "hands"
    const char* keptRule;   ///< which scores the confidence threshold keeps (a sentence)
    const char* iouRule;    ///< how suppression uses the IoU threshold (a sentence, or nullptr)
    const char* limitRule;  ///< how the detection limit applies (a sentence, or nullptr)
};

/// What an archive head of a parser must be, where it differs from "exactly one output layer".
struct ParserArchiveDocs {
    /// Replaces "a <X> head with exactly one output layer" in setNNArchiveHead's text.
    const char* headRule = nullptr;
    /// Added to the texts of setNNArchive.
    const char* archiveNote = nullptr;
    /// Added to the texts of the head form of build and of setNNArchiveHead.
    const char* headNote = nullptr;
};

namespace parser_doc {
inline constexpr const char* SET_RUN_ON_HOST = "Select whether the node runs on the host or device.";
inline constexpr const char* RUN_ON_HOST = "Returns true when this node runs on the host.\n\nHost-only pipelines always run the node on the host.";
inline constexpr const char* INITIAL_CONFIG = "Configuration used until a message is received on inputConfig.";
inline const char* const SET_OUTPUT_LAYER_NAME =
    parameterDoc(
        "Sets the name of the model output layer to parse.\n"
        "\n"
        "When left empty, the parser selects the tensor automatically if the incoming\n"
        "NNData contains exactly one tensor, and fails otherwise.",
        {{"outputLayerName", "Name of the output layer"}});
inline constexpr const char* GET_OUTPUT_LAYER_NAME = "Returns the name of the model output layer to parse.";
inline constexpr const char* INPUT_CONFIG =
    "Runtime parser configuration: in synchronized mode one configuration is\n"
    "consumed per input frame; otherwise all queued configurations are drained and\n"
    "the newest valid one is retained.";
/// The closing note of a setter that changes the startup configuration (initialConfig).
inline std::string startupNote(const std::string& configName) {
    return "\n\nNote:\n    Configures the startup behaviour; after the pipeline starts, send a\n    " + configName
           + " to inputConfig instead.";
}
}  // namespace parser_doc

template <class X>
class ParserUnit {
   public:
    using Class = typename NodeUnit<X>::Class;

    /// Declare phase: the node class in `vantrel.beta.node` and its creator.
    ParserUnit(pybind11::module_& m, const char* doc) : module(m), unit(m, X::NAME, NodeKind::HostCapable, doc, options()) {}

    /// Declare phase: the parser's properties class in `vantrel.beta` (no constructor, no docstring).
    template <class Props>
    pybind11::class_<Props> properties(const char* name) {
        auto beta = module.def_submodule("beta", "Experimental APIs");
        pybind11::class_<Props> cls(beta, name);
        unit.adoptProperties(cls);
        return cls;
    }

    Class& cls() { return unit.cls(); }

    /// An input or output of the node (as NodeUnit::endpoint).
    /// (Bound on X itself: the members live in the parser's shape templates, which Python does not know.)
    template <class Owner, class Endpoint>
    ParserUnit& endpoint(const char* name, Endpoint Owner::*member, const char* doc = "") {
        unit.cls().def_property_readonly(
            name, [member](X& node) -> Endpoint& { return node.*member; }, pybind11::return_value_policy::reference_internal, doc);
        return *this;
    }

    /// `initialConfig`: the node's own configuration message, not a copy.
    ParserUnit& initialConfig(const char* doc = parser_doc::INITIAL_CONFIG) {
        unit.cls().def_property_readonly(
            "initialConfig", [](X& node) { return node.initialConfig; }, doc);
        return *this;
    }

    /// Both build forms, setNNArchive and setNNArchiveHead, in that order.
    ParserUnit& archive(const ParserArchiveDocs& docs = {}) {
        namespace py = pybind11;
        using Head = vnt::nn_archive::v1::Head;
        const std::string name = X::NAME;
        const std::string headRule = docs.headRule ? docs.headRule : "a " + name + " head with exactly one output layer";
        const std::string headNote = docs.headNote ? std::string(" ") + docs.headNote : "";
        const std::string archiveNote = docs.archiveNote ? std::string(" ") + docs.archiveNote : "";
        const auto self = py::return_value_policy::reference_internal;
        const char* buildModel = parameterDoc(wrapParserDoc("Build " + name + " node. Links the output to the node's input and configures the parser from the model's "
                                                            + name + " head."),
                                              {{"nnInput", "Output to link"}, {"model", "Neural network model"}}, "Returns:\n    The node itself");
        const char* buildHead = parameterDoc(wrapParserDoc("Build " + name + " node with a specific head of an NNArchive, for models with several heads." + headNote),
                                             {{"nnInput", "Output to link"}, {"head", "Specific head from NNArchive to use for this parser"}},
                                             "Returns:\n    The node itself");
        const char* setArchive = parameterDoc(wrapParserDoc("Configures the parser from an NNArchive, which must contain exactly one " + name
                                                            + " head; use setNNArchiveHead() to select a head of a multi-head archive." + archiveNote),
                                              {{"nnArchive", "NNArchive to set"}});
        const char* setHead = parameterDoc(wrapParserDoc("Configures the parser from one NNArchive head, which must be " + headRule + "." + headNote),
                                           {{"head", "NNArchive head to set"}});
        unit.def("build", py::overload_cast<vnt::Node::Output&, const typename X::Model&>(&X::build), py::arg("input"), py::arg("model"), self, buildModel)
            .def("build", py::overload_cast<vnt::Node::Output&, const Head&>(&X::build), py::arg("input"), py::arg("head"), self, buildHead)
            .def("setNNArchive", &X::setNNArchive, py::arg("nnArchive"), setArchive)
            .def("setNNArchiveHead", &X::setNNArchiveHead, py::arg("head"), setHead);
        return *this;
    }

    /// setOutputLayerName and getOutputLayerName.
    ParserUnit& outputLayerName(const char* setDoc = parser_doc::SET_OUTPUT_LAYER_NAME, const char* getDoc = parser_doc::GET_OUTPUT_LAYER_NAME) {
        unit.def("setOutputLayerName", &X::setOutputLayerName, pybind11::arg("outputLayerName"), setDoc)
            .def("getOutputLayerName", &X::getOutputLayerName, getDoc);
        return *this;
    }

    /// The confidence threshold, IoU threshold and detection limit of a parser whose configuration has all three.
    ParserUnit& detectionThresholds(const DetectionThresholdDocs& docs) {
        namespace py = pybind11;
        const std::string note = parser_doc::startupNote(std::string(X::NAME) + "Config");
        const auto paragraph = [](const char* sentence) { return sentence ? std::string("\n\n") + wrapParserDoc(sentence) : std::string(); };
        const std::string confidence = parameterDoc(std::string("Sets the confidence score threshold for detected ") + docs.detected + "." + paragraph(docs.keptRule),
                                                    {{"threshold", "Confidence score threshold"}})
                                       + note;
        const std::string iou = parameterDoc("Sets the non-maximum suppression (IoU) threshold." + paragraph(docs.iouRule), {{"threshold", "IoU threshold"}}) + note;
        const std::string limit = parameterDoc("Sets the maximum number of detections to keep." + paragraph(docs.limitRule),
                                               {{"maxDetections", "Maximum number of detections"}})
                                  + note;
        const std::string getConfidence = std::string("Returns the confidence score threshold for detected ") + docs.detected + ".";
        unit.def("setConfidenceThreshold", &X::setConfidenceThreshold, py::arg("threshold"), confidence.c_str())
            .def("getConfidenceThreshold", &X::getConfidenceThreshold, getConfidence.c_str())
            .def("setIouThreshold", &X::setIouThreshold, py::arg("threshold"), iou.c_str())
            .def("getIouThreshold", &X::getIouThreshold, "Returns the non-maximum suppression (IoU) threshold.")
            .def("setMaxDetections", &X::setMaxDetections, py::arg("maxDetections"), limit.c_str())
            .def("getMaxDetections", &X::getMaxDetections, "Returns the maximum number of detections to keep.");
        return *this;
    }

    /// Any other member, as class_::def.
    template <class Func, class... Extra>
    ParserUnit& def(const char* name, Func&& f, const Extra&... extra) {
        unit.def(name, std::forward<Func>(f), extra...);
        return *this;
    }

    /// Last: setRunOnHost, runOnHost and the class attribute Properties (configurable parsers).
    void finish(const char* setRunOnHostDoc = parser_doc::SET_RUN_ON_HOST, const char* runOnHostDoc = parser_doc::RUN_ON_HOST) {
        unit.setRunOnHost(setRunOnHostDoc).runOnHost(runOnHostDoc);
        unit.finish();
    }

   private:
    static NodeUnitOptions<X> options() {
        NodeUnitOptions<X> result;
        result.scope = betaNodeSubmodule();
        return result;
    }

    pybind11::module_& module;
    NodeUnit<X> unit;
};

}  // namespace vantrel
