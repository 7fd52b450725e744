#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/beta/Clusters.hpp"
#include "vantrel/nodes/beta/BetaNode.hpp"

namespace vnt::beta {

/// Settings of LaneDetectionParser.
struct LaneDetectionParserProperties : PropertiesSerializable<Properties, LaneDetectionParserProperties> {
    /// The output layer to parse; empty: the single tensor of each message.
    std::string outputLayerName;
    /// The image rows (in model input pixels) of the points of each lane.
    std::vector<std::int64_t> rowAnchors;
    /// Number of column samples a lane position is predicted over.
    std::optional<std::int64_t> gridingNum;
    /// Number of points per lane.
    std::optional<std::int64_t> clsNumPerLane;
    /// Model input size (width, height) the points are normalized by.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> inputSize;
};

namespace parsing {
/**
 * The lanes of one Ultra-Fast-Lane-Detection tensor (batch, gridingNum + 1,
 * clsNumPerLane, numLanes), first batch entry, as the model's published
 * decoding does it: for each lane and row anchor the most likely of the
 * gridingNum + 1 cells says whether the lane crosses that row (the last cell
 * means it does not); where it does, the column is the expectation of the
 * softmax over the gridingNum column cells (cells counted from 1), and the
 * point lies at x = column * (W - 1) / (gridingNum - 1) - 1, y = anchor - 1 in
 * model input pixels, normalized by the input size W x H and clipped to
 * [0, 1]. A lane with more than two points becomes a cluster of them, from the
 * last row anchor (the bottom of the image) up; any other lane an empty
 * cluster. Cluster i is lane i (label i).
 * @throws std::runtime_error when the tensor is missing or does not have the configured shape
 */
std::shared_ptr<Clusters> decodeLanes(const NNData& data, const LaneDetectionParserProperties& settings);
}  // namespace parsing

namespace node {

/**
 * LaneDetectionParser node. Turns the output of an Ultra-Fast-Lane-Detection
 * (UFLD) network (CULane and TuSimple variants) into a Clusters message with
 * one cluster of normalized points per lane, empty clusters included for lanes
 * without enough detected points. Row anchors, griding number, points per lane
 * (from an archive head: extra parameters row_anchors, griding_num and
 * cls_num_per_lane) and the input size (from a whole archive's model input, or
 * setInputSize) must be set before the pipeline starts.
 */
class LaneDetectionParser : public ParserNode<LaneDetectionParser, LaneDetectionParserProperties, Clusters> {
   public:
    static constexpr const char* NAME = "LaneDetectionParser";
    using ParserNode::ParserNode;
    ~LaneDetectionParser() override;

    void setOutputLayerName(const std::string& outputLayerName);
    std::string getOutputLayerName() const;
    /// @throws std::invalid_argument when empty
    void setRowAnchors(const std::vector<std::int64_t>& rowAnchors);
    std::vector<std::int64_t> getRowAnchors() const;
    /// @throws std::invalid_argument unless greater than 1
    void setGridingNum(std::int64_t gridingNum);
    std::optional<std::int64_t> getGridingNum() const;
    /// @throws std::invalid_argument unless greater than 0
    void setClsNumPerLane(std::int64_t clsNumPerLane);
    std::optional<std::int64_t> getClsNumPerLane() const;
    /// @throws std::invalid_argument unless both are greater than 0
    void setInputSize(std::uint32_t width, std::uint32_t height);
    std::optional<std::pair<std::uint32_t, std::uint32_t>> getInputSize() const;

   protected:
    std::shared_ptr<Clusters> decode(const NNData& data) override;
    void configureFromHead(const Head& head) override;
    void configureFromArchive(const NNArchive& archive, const Head& head) override;
    void checkSettings() const override;
};

}  // namespace node
}  // namespace vnt::beta
