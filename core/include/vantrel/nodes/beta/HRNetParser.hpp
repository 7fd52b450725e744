#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/beta/HRNetParserConfig.hpp"
#include "vantrel/nodes/beta/HeatmapKeypointParser.hpp"

namespace vnt::beta {

/// Settings of HRNetParser.
struct HRNetParserProperties : PropertiesSerializable<Properties, HRNetParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// Startup configuration; the setters keep it equal to the node's initialConfig.
    HRNetParserConfig initialConfig;
    /// Keypoint names, by keypoint index.
    std::vector<std::string> labelNames;
    /// Skeleton edges as pairs of keypoint indices.
    std::vector<std::array<std::uint32_t, 2>> edges;
};

namespace node {

/**
 * HRNetParser node. Turns the heat maps of an HRNet pose network, read as
 * (keypoints, height, width) in NCHW orientation after a leading batch of 1,
 * into one Keypoints message per input: each keypoint at its map's maximum
 * normalized by the map size, scored by that maximum clipped to [0, 1];
 * keypoints scoring below the threshold are dropped and the edges renumbered.
 * The decoding is parsing::decodeHRNet.
 */
class HRNetParser : public HeatmapKeypointParser<HRNetParser, HRNetParserProperties, HRNetParserConfig> {
   public:
    static constexpr const char* NAME = "HRNetParser";
    using HeatmapKeypointParser::HeatmapKeypointParser;
    ~HRNetParser() override;

   protected:
    std::shared_ptr<Keypoints> decode(const NNData& data) override;
};

}  // namespace node
}  // namespace vnt::beta
