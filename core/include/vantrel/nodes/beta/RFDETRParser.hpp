#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/beta/RFDETRParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/SegmentationDecoding.hpp"

namespace vnt::beta::node {

/**
 * RFDETRParser node. Decodes the boxes and class logits of an RF-DETR
 * detector, and in segmentation mode its mask logits, into ImgDetections:
 * boxes, labels, label names and scores normalized to [0, 1], and the
 * instance mask at the input size (parsing::decodeRFDETR). The confidence
 * threshold, detection limit and mask confidence set here are the startup
 * configuration (initialConfig); RFDETRParserConfig messages on inputConfig
 * change them while the pipeline runs.
 */
class RFDETRParser : public ConfigurableParserNode<RFDETRParser, RFDETRParserProperties, ImgDetections, RFDETRParserConfig> {
   public:
    static constexpr const char* NAME = "RFDETRParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~RFDETRParser() override;

    /// @throws std::invalid_argument outside [0, 1]
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    /// @throws std::invalid_argument when not positive
    void setMaxDetections(int maxDetections);
    int getMaxDetections() const;
    void setLabelNames(const std::vector<std::string>& labelNames);
    std::vector<std::string> getLabelNames() const;
    /// @throws std::invalid_argument outside [0, 1]
    void setMaskConfidence(float maskConfidence);
    float getMaskConfidence() const;
    /// @throws std::invalid_argument unless 2 or 3 names (or none) are given
    void setOutputLayerNames(const std::vector<std::string>& outputLayerNames);
    std::vector<std::string> getOutputLayerNames() const;
    /// @throws std::invalid_argument when width or height is 0
    void setInputSize(unsigned int width, unsigned int height);
    std::optional<std::pair<unsigned int, unsigned int>> getInputSize() const;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    /// The head must have 2 or 3 outputs (the output layer names); its classes become the label names.
    void configureFromHead(const Head& head) override;
    /// The head, and the input size of the archive's first model input when it declares one.
    void configureFromArchive(const NNArchive& archive, const Head& head) override;
    void checkSettings() const override;
};

}  // namespace vnt::beta::node
