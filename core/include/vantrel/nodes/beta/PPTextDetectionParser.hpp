#pragma once

#include <string>

#include "vantrel/messages/beta/PPTextDetectionParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/RotatedBoxDecoding.hpp"

namespace vnt::beta::node {

/**
 * PPTextDetectionParser node. Decodes the probability map of the PaddlePaddle
 * OCR text detection model into ImgDetections with rotated boxes and scores,
 * normalized to [0, 1], without labels (parsing::decodeTextRegions). The
 * thresholds and the detection limit set here are the startup configuration
 * (initialConfig); PPTextDetectionParserConfig messages on inputConfig change
 * them while the pipeline runs. An archive head sets them from its metadata
 * ("conf_threshold", "mask_threshold", "max_det") where present; its output
 * names are not used.
 */
class PPTextDetectionParser
    : public ConfigurableParserNode<PPTextDetectionParser, PPTextDetectionParserProperties, ImgDetections, PPTextDetectionParserConfig> {
   public:
    static constexpr const char* NAME = "PPTextDetectionParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~PPTextDetectionParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    void setMaskThreshold(float maskThreshold);
    float getMaskThreshold() const;
    void setMaxDetections(int maxDetections);
    int getMaxDetections() const;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
};

}  // namespace vnt::beta::node
