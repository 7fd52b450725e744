#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/RotatedBoxDecoding.hpp"

namespace vnt::beta::node {

/**
 * MPPalmDetectionParser node. Decodes the box and score outputs of the
 * MediaPipe palm detection model into ImgDetections with rotated square boxes
 * (wrist to middle finger upright), label 0 with the first label name and a
 * score, normalized to [0, 1] (parsing::decodePalms). The thresholds and the
 * detection limit set here are the startup configuration (initialConfig);
 * MPPalmDetectionParserConfig messages on inputConfig change them while the
 * pipeline runs.
 */
class MPPalmDetectionParser
    : public ConfigurableParserNode<MPPalmDetectionParser, MPPalmDetectionParserProperties, ImgDetections, MPPalmDetectionParserConfig> {
   public:
    static constexpr const char* NAME = "MPPalmDetectionParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~MPPalmDetectionParser() override;

    /// @throws std::invalid_argument unless exactly two names are given
    void setOutputLayerNames(const std::vector<std::string>& outputLayerNames);
    std::vector<std::string> getOutputLayerNames() const;
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    void setIouThreshold(float threshold);
    float getIouThreshold() const;
    void setMaxDetections(int maxDetections);
    int getMaxDetections() const;
    /// @throws std::invalid_argument when the scale is not positive
    void setScale(int scale);
    int getScale() const;
    void setLabelNames(const std::vector<std::string>& labelNames);
    std::vector<std::string> getLabelNames() const;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    /// The head must have exactly two outputs, which become the output layer names.
    void configureFromHead(const Head& head) override;
};

}  // namespace vnt::beta::node
