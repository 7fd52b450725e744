#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/beta/ClassificationSequenceParserConfig.hpp"
#include "vantrel/messages/beta/Classifications.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of ClassificationSequenceParser.
struct ClassificationSequenceParserProperties : PropertiesSerializable<Properties, ClassificationSequenceParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// Class names in the order of the network's output.
    std::vector<std::string> classes;
    /// Number of classes (0: as many as the model gives).
    std::int32_t nClasses = 0;
    /// Whether the model output is already softmaxed.
    bool isSoftmax = true;
    /// Startup configuration of the parser.
    ClassificationSequenceParserConfig initialConfig;
};

namespace parsing {
/**
 * The classes of one sequence tensor, in sequence order. The tensor is
 * (sequenceLength, nClasses), (1, sequenceLength, nClasses) or
 * (sequenceLength, nClasses, 1); dequantized and, unless already softmaxed,
 * softmaxed along each step. Each step gives its most probable class (the
 * lowest index among equal scores) with that probability. Steps whose class
 * is ignored are dropped; with removeDuplicates so is a step whose class
 * equals the class of the step just before it in the model's sequence (an
 * ignored step in between, such as a blank, separates two repeats). With
 * concatenateClasses and more than one class left: names of at most one
 * character are joined and split on whitespace into words, each scored by the
 * mean of its characters; longer names are joined with " " into one class
 * with the mean score.
 * @throws std::runtime_error when the tensor is missing, has another shape, or its classes do not match the names
 */
std::shared_ptr<Classifications> decodeClassificationSequence(const NNData& data,
                                                              const ClassificationSequenceParserProperties& settings,
                                                              const ClassificationSequenceParserConfig& config);
}  // namespace parsing

namespace node {

/**
 * ClassificationSequenceParser node. Turns the raw output of a classification
 * sequence network (time series, or text recognition read as a sequence of
 * characters) into a Classifications message with classes and scores in the
 * order of the sequence. The ignored indexes, duplicate removal and
 * concatenation set here configure the startup behaviour (initialConfig);
 * ClassificationSequenceParserConfig messages on inputConfig change them while
 * the pipeline runs.
 */
class ClassificationSequenceParser : public ConfigurableParserNode<ClassificationSequenceParser,
                                                                   ClassificationSequenceParserProperties,
                                                                   Classifications,
                                                                   ClassificationSequenceParserConfig> {
   public:
    static constexpr const char* NAME = "ClassificationSequenceParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~ClassificationSequenceParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    void setClasses(const std::vector<std::string>& classes);
    std::vector<std::string> getClasses() const;
    void setSoftmax(bool isSoftmax);
    bool getSoftmax() const;
    /// Class indexes whose steps are dropped; each in [0, nClasses - 1] (checked when the pipeline starts).
    void setIgnoredIndexes(const std::vector<std::int32_t>& ignoredIndexes);
    std::vector<std::int32_t> getIgnoredIndexes() const;
    void setRemoveDuplicates(bool removeDuplicates);
    bool getRemoveDuplicates() const;
    void setConcatenateClasses(bool concatenateClasses);
    bool getConcatenateClasses() const;

   protected:
    std::shared_ptr<Classifications> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
