#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/beta/SCRFDParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/FaceDetectionDecoding.hpp"

namespace vnt::beta::node {

/**
 * SCRFDParser node. Decodes the per-stride score_{stride}, bbox_{stride} and
 * kps_{stride} outputs of an SCRFD detector (faces, or other objects) into
 * ImgDetections: per object a box, label 0 with the first label name, a score
 * and five keypoints, normalized to [0, 1] (parsing::decodeSCRFD). The
 * thresholds and the detection limit set here are the startup configuration
 * (initialConfig); SCRFDParserConfig messages on inputConfig change them while
 * the pipeline runs.
 */
class SCRFDParser : public ConfigurableParserNode<SCRFDParser, SCRFDParserProperties, ImgDetections, SCRFDParserConfig> {
   public:
    static constexpr const char* NAME = "SCRFDParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~SCRFDParser() override;

    void setOutputLayerNames(const std::vector<std::string>& outputLayerNames);
    std::vector<std::string> getOutputLayerNames() const;
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    void setIouThreshold(float threshold);
    float getIouThreshold() const;
    void setMaxDetections(int maxDetections);
    int getMaxDetections() const;
    /// @throws std::invalid_argument when width or height is 0
    void setInputSize(unsigned int width, unsigned int height);
    std::pair<unsigned int, unsigned int> getInputSize() const;
    /// @throws std::invalid_argument when a stride is 0 or less
    void setFeatStrideFPN(const std::vector<std::int64_t>& featStrideFpn);
    std::vector<std::int64_t> getFeatStrideFPN() const;
    void setNumAnchors(std::int64_t numAnchors);
    std::int64_t getNumAnchors() const;
    void setLabelNames(const std::vector<std::string>& labelNames);
    std::vector<std::string> getLabelNames() const;

   protected:
    std::shared_ptr<ImgDetections> decode(const NNData& data) override;
    /// The head's outputs must hold as many score as bbox and kps layers; they become the output layer names.
    void configureFromHead(const Head& head) override;
    /// The head, and the input size of the archive's one model input.
    void configureFromArchive(const NNArchive& archive, const Head& head) override;

   private:
    parsing::SCRFDAnchors anchors;
    std::optional<SCRFDParserProperties> firstMessageSettings;
};

}  // namespace vnt::beta::node
