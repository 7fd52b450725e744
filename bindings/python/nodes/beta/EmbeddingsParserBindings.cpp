// The EmbeddingsParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/EmbeddingsParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace embeddingsparser_unit {

// Docstring of the Python node class, passed to ParserUnit in bind(). Adjacent literals are joined
// at compile time, so each piece must carry its own newline or space; dropping one glues two words
// together in the Python help.
constexpr const char* NODE_DOC =
    "EmbeddingsParser node. Checks the raw output of an embeddings model head and\n"
    "forwards it unchanged as an NNData message.\n\n"
    "It expects a single output tensor carrying the embedding vector: when the\n"
    "output layer name is left unset, every incoming NNData must contain exactly\n"
    "one tensor, else the message is rejected. The message is forwarded without\n"
    "modification, so all tensors, the sequence number, the timestamps and the\n"
    "image transformation metadata are kept.";

}  // namespace embeddingsparser_unit

// Declares the class, passes the chain on, then adds the members. The layer-name setter gets its
// own text here instead of the unit's default, spelling out the effect of an empty name: a message
// with two tensors is then rejected, and neither tensor is picked.
void EmbeddingsParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace embeddingsparser_unit;
    using vnt::beta::node::EmbeddingsParser;

    // Declarations.
    ParserUnit<EmbeddingsParser> unit(m, NODE_DOC);

    // Keep this call between declaration and definitions. pybind11 writes a signature when a
    // member is defined, and types registered by then appear under their Python names.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("input", &EmbeddingsParser::input, "Input NN results with embeddings data to validate and forward.")
        .endpoint("out", &EmbeddingsParser::out, "Outputs the unchanged NNData message containing the embeddings output layer.")
        .archive()
        .outputLayerName(
            parameterDoc("Sets the name of the model output layer carrying the embeddings.\n"
                         "\n"
                         "When left empty, the parser requires the incoming NNData to contain exactly\n"
                         "one tensor and fails otherwise.",
                         {{"outputLayerName", "Name of the output layer"}}),
            "Returns the name of the model output layer carrying the embeddings.");
    unit.finish();
}

}  // namespace vantrel
