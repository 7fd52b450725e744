#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/beta/FastSAMParserConfig.hpp"
#include "vantrel/messages/nn/SegmentationMask.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"
#include "vantrel/nodes/beta/SegmentationDecoding.hpp"

namespace vnt::beta::node {

/**
 * FastSAMParser node. Decodes the YOLO, mask-coefficient and prototype
 * outputs of the FastSAM segmentation model into one SegmentationMask at the
 * model input size, each pixel the index of its instance and 255 background;
 * the prompt (everything, a box or a point) selects the instances
 * (parsing::decodeFastSAM). Thresholds and prompt set here are the startup
 * configuration (initialConfig); FastSAMParserConfig messages on inputConfig
 * change them while the pipeline runs. An archive head's metadata may give
 * "conf_threshold", "n_classes", "iou_threshold", "mask_conf", "prompt"
 * ("everything", "bbox" or "point"), "points" ([x, y]), "point_label" and
 * "bbox" ([x1, y1, x2, y2]).
 */
class FastSAMParser : public ConfigurableParserNode<FastSAMParser, FastSAMParserProperties, SegmentationMask, FastSAMParserConfig> {
   public:
    static constexpr const char* NAME = "FastSAMParser";
    using ConfigurableParserNode::ConfigurableParserNode;
    ~FastSAMParser() override;

    /// @throws std::invalid_argument outside [0, 1]
    void setConfidenceThreshold(float threshold);
    float getConfidenceThreshold() const;
    /// @throws std::invalid_argument when not positive
    void setNumClasses(int numClasses);
    int getNumClasses() const;
    /// @throws std::invalid_argument outside [0, 1]
    void setIouThreshold(float iouThreshold);
    float getIouThreshold() const;
    /// @throws std::invalid_argument outside [0, 1]
    void setMaskConfidence(float maskConfidence);
    float getMaskConfidence() const;
    /// "everything", "bbox" or "point". @throws std::invalid_argument for another text
    void setPrompt(const std::string& prompt);
    std::string getPrompt() const;
    void setPoints(int x, int y);
    std::optional<std::pair<int, int>> getPoints() const;
    void setPointLabel(int pointLabel);
    std::optional<int> getPointLabel() const;
    void setBoundingBox(const std::array<int, 4>& bbox);
    std::optional<std::array<int, 4>> getBoundingBox() const;
    void setYoloOutputs(const std::vector<std::string>& yoloOutputs);
    std::vector<std::string> getYoloOutputs() const;
    void setMaskOutputs(const std::vector<std::string>& maskOutputs);
    std::vector<std::string> getMaskOutputs() const;
    void setProtosOutput(const std::string& protosOutput);
    std::string getProtosOutput() const;

   protected:
    std::shared_ptr<SegmentationMask> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    /// The startup configuration's prompt must have what it needs.
    void checkSettings() const override;
};

}  // namespace vnt::beta::node
