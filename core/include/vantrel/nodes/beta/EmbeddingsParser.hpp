#pragma once

#include <string>

#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of EmbeddingsParser.
struct EmbeddingsParserProperties : PropertiesSerializable<Properties, EmbeddingsParserProperties> {
    /// The output layer carrying the embeddings; empty: the single tensor of each message.
    std::string outputLayerName;
};

namespace node {

/**
 * EmbeddingsParser node. Checks the raw output of an embeddings model head and
 * forwards it unchanged as an NNData message: all tensors, the sequence
 * number, the timestamps and the transformation are kept. The message must
 * carry the named layer, or exactly one tensor when no name is set; any other
 * message stops the node with an error naming it.
 */
class EmbeddingsParser : public ParserNode<EmbeddingsParser, EmbeddingsParserProperties, NNData> {
   public:
    static constexpr const char* NAME = "EmbeddingsParser";
    using ParserNode::ParserNode;
    ~EmbeddingsParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;

   protected:
    std::shared_ptr<NNData> decode(const NNData& data) override;
    std::shared_ptr<NNData> process(const std::shared_ptr<NNData>& data) override;
    void configureFromHead(const Head& head) override;
};

}  // namespace node
}  // namespace vnt::beta
