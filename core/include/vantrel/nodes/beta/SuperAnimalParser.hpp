#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/beta/SuperAnimalParserConfig.hpp"
#include "vantrel/nodes/beta/HeatmapKeypointParser.hpp"

namespace vnt::beta {

/// Settings of SuperAnimalParser.
struct SuperAnimalParserProperties : PropertiesSerializable<Properties, SuperAnimalParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// What keypoint coordinates are scaled and normalized by, typically the model input size.
    float scaleFactor = 256.0f;
    /// Number of keypoints the model detects; informational only.
    std::int64_t nKeypoints = 39;
    /// Startup configuration; the setters keep it equal to the node's initialConfig.
    SuperAnimalParserConfig initialConfig;
    /// Keypoint names, by keypoint index.
    std::vector<std::string> labelNames;
    /// Skeleton edges as pairs of keypoint indices.
    std::vector<std::array<std::uint32_t, 2>> edges;
};

namespace node {

/**
 * SuperAnimalParser node. Turns the heat maps of the SuperAnimal animal
 * landmark network, a (1, height, width, keypoints) tensor in stored order,
 * into one Keypoints message per input: each keypoint at its channel's
 * maximum, moved to the cell centre, mapped to input-image pixels and
 * divided by the scale factor (no clipping), scored by the heat-map value
 * there (which must lie in [0, 1]); keypoints scoring below the threshold are
 * dropped and the edges renumbered. The keypoint count comes from the tensor;
 * the configured count is informational. The decoding is
 * parsing::decodeSuperAnimal.
 */
class SuperAnimalParser : public HeatmapKeypointParser<SuperAnimalParser, SuperAnimalParserProperties, SuperAnimalParserConfig> {
   public:
    static constexpr const char* NAME = "SuperAnimalParser";
    using HeatmapKeypointParser::HeatmapKeypointParser;
    ~SuperAnimalParser() override;

    /// @throws std::invalid_argument unless greater than 0
    void setScaleFactor(float scaleFactor);
    float getScaleFactor() const;
    /// @throws std::invalid_argument unless greater than 0
    void setNumKeypoints(std::int64_t nKeypoints);
    std::int64_t getNumKeypoints() const;

   protected:
    std::shared_ptr<Keypoints> decode(const NNData& data) override;
    /// The head's one output layer, and its keypoint count when the head gives one.
    void configureFromHead(const Head& head) override;
};

}  // namespace node
}  // namespace vnt::beta
