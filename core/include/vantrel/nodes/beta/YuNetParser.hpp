#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/beta/YuNetParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/FaceDetectionDecoding.hpp"

namespace vnt::beta::node {

/**
 * YuNetParser node. Decodes the loc, conf and iou outputs of a YuNet face
 * detector into ImgDetections: per face a box, label 0 with the first label
 * name, a score and five keypoints, normalized to [0, 1]
 * (parsing::decodeYuNet). The thresholds and the detection limit set here are
 * the startup configuration (initialConfig); YuNetParserConfig messages on
 * inputConfig change them while the pipeline runs. The input size must be set
 * (setInputSize() or an archive) before the pipeline starts.
 */
class YuNetParser : public ConfigurableParserNode<YuNetParser, YuNetParserProperties, ImgDetections, YuNetParserConfig> {
   public:
    static constexpr const char* NAME = "YuNetParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~YuNetParser() override;

    void setOutputLayerLoc(const std::string& locOutputLayerName);
    std::string getOutputLayerLoc() const;
    void setOutputLayerConf(const std::string& confOutputLayerName);
    std::string getOutputLayerConf() const;
    void setOutputLayerIou(const std::string& iouOutputLayerName);
    std::string getOutputLayerIou() const;
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    void setIouThreshold(float threshold);
    float getIouThreshold() const;
    void setMaxDetections(int maxDetections);
    int getMaxDetections() const;
    /// @throws std::invalid_argument when width or height is 0
    void setInputSize(unsigned int width, unsigned int height);
    std::optional<std::pair<unsigned int, unsigned int>> getInputSize() const;
    void setLabelNames(const std::vector<std::string>& labelNames);
    std::vector<std::string> getLabelNames() const;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    /// Every output name must contain "loc", "conf" or "iou" (the first of these it contains routes it).
    void configureFromHead(const Head& head) override;
    /// The head, and the input size of the archive's one model input.
    void configureFromArchive(const NNArchive& archive, const Head& head) override;
    void checkSettings() const override;

   private:
    parsing::YuNetAnchors anchors;
};

}  // namespace vnt::beta::node
