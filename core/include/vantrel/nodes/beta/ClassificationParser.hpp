#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/beta/Classifications.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of ClassificationParser.
struct ClassificationParserProperties : PropertiesSerializable<Properties, ClassificationParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// Class names in the order of the network's output.
    std::vector<std::string> classes;
    /// Number of classes (0: as many as the model gives).
    std::int32_t nClasses = 0;
    /// Whether the model output is already softmaxed.
    bool isSoftmax = true;
};

namespace parsing {
/// Softmax over `count` values in place (the largest subtracted first, so large scores do not overflow).
void softmax(float* values, std::size_t count);
/**
 * Classes and scores of one classification tensor: dequantized, flattened,
 * softmaxed unless the output already is, named in output order (by index
 * when no names are set), sorted by descending score; equal scores keep the
 * output order (a stable sort).
 * @throws std::runtime_error when the tensor is missing or the names do not match the scores in number
 */
std::shared_ptr<Classifications> decodeClassification(const NNData& data, const ClassificationParserProperties& settings);
/// The name of class `index`: its configured name, else the index as text.
std::string className(const std::vector<std::string>& classes, std::size_t index);
/// Class names and softmax flag of a classification head's metadata (classes, n_classes, is_softmax).
void applyClassificationHead(const nn_archive::v1::Head& head,
                             std::string_view parser,
                             std::string& outputLayerName,
                             std::vector<std::string>& classes,
                             std::int32_t& nClasses,
                             bool& isSoftmax);
}  // namespace parsing

namespace node {

/**
 * ClassificationParser node. Turns the raw output of a classification network
 * into a Classifications message with class names and scores sorted in
 * descending order of score (equal scores in output order). It consumes a
 * single output tensor, selected automatically when the NNData holds exactly
 * one tensor, otherwise by the output layer name (set explicitly or from an
 * archive head). Raw scores are dequantized and flattened; when the model
 * output is not already softmaxed, softmax turns them into probabilities.
 */
class ClassificationParser : public ParserNode<ClassificationParser, ClassificationParserProperties, Classifications> {
   public:
    static constexpr const char* NAME = "ClassificationParser";
    using ParserNode::ParserNode;
    ~ClassificationParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    /// Class names in the order of the network's output; their number must match the number of scores.
    void setClasses(const std::vector<std::string>& classes);
    std::vector<std::string> getClasses() const;
    void setSoftmax(bool isSoftmax);
    bool getSoftmax() const;

   protected:
    std::shared_ptr<Classifications> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
};

}  // namespace node
}  // namespace vnt::beta
