#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/messages/beta/Keypoints.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of KeypointParser.
struct KeypointParserProperties : PropertiesSerializable<Properties, KeypointParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// Keypoint coordinates are divided by it.
    float scaleFactor = 1.0f;
    /// Number of keypoints the model detects (needed before the pipeline starts).
    std::optional<std::int64_t> numKeypoints;
    /// Keypoints with a known confidence below it are dropped.
    std::optional<float> scoreThreshold;
    /// Label names indexed by keypoint index.
    std::vector<std::string> labelNames;
    /// Skeleton edges as pairs of keypoint indices.
    std::vector<std::array<std::uint32_t, 2>> edges;
};

namespace parsing {
/**
 * The keypoints of one coordinate tensor: its element count divided by the
 * number of keypoints gives the coordinates per keypoint (2 or 3); every
 * coordinate is divided by the scale factor and clipped to [0, 1]. Keypoint i
 * gets label i and label name i (when set). The tensor carries coordinates
 * only, so keypoints have no confidence (-1) and the score threshold, which
 * drops keypoints of a known confidence below it, keeps them all. The edges
 * go with the keypoints.
 * @throws std::runtime_error when the tensor is missing or its size does not give 2 or 3 coordinates per keypoint
 */
std::shared_ptr<Keypoints> decodeKeypoints(const NNData& data, const KeypointParserProperties& settings);
}  // namespace parsing

namespace node {

/**
 * KeypointParser node. Turns the raw output of a 2D or 3D keypoint network
 * into a Keypoints message. The number of keypoints must be set before the
 * pipeline starts (here or from an archive head: metadata n_keypoints, and
 * the optional extra parameters scale_factor, score_threshold, label_names and
 * edges).
 */
class KeypointParser : public ParserNode<KeypointParser, KeypointParserProperties, Keypoints> {
   public:
    static constexpr const char* NAME = "KeypointParser";
    using ParserNode::ParserNode;
    ~KeypointParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    /// @throws std::invalid_argument unless greater than 0
    void setScaleFactor(float scaleFactor);
    float getScaleFactor() const;
    /// @throws std::invalid_argument unless greater than 0
    void setNumKeypoints(std::int64_t nKeypoints);
    std::optional<std::int64_t> getNumKeypoints() const;
    /// @throws std::invalid_argument outside [0, 1]
    void setScoreThreshold(float threshold);
    std::optional<float> getScoreThreshold() const;
    void setLabelNames(const std::vector<std::string>& labelNames);
    std::vector<std::string> getLabelNames() const;
    void setEdges(const std::vector<std::array<std::uint32_t, 2>>& edges);
    std::vector<std::array<std::uint32_t, 2>> getEdges() const;

   protected:
    std::shared_ptr<Keypoints> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
