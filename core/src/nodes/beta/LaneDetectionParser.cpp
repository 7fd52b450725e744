/*
 * Turns a grid of row-wise scores into one Cluster of points per lane. For each row, a lane has a
 * score per horizontal cell plus one last score meaning that it does not cross the row;
 * decodeLanes gets x from a softmax-weighted mean of the cells and y from the row anchor. Settings
 * come from setters, a head or an archive, which also brings the input size. checkSettings holds
 * back the start until the required ones are present and agree.
 */
#include "vantrel/nodes/beta/LaneDetectionParser.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "DecodingSupport.hpp"

namespace vnt::beta {
namespace parsing {

std::shared_ptr<Clusters> decodeLanes(const NNData& data, const LaneDetectionParserProperties& settings) {
    constexpr std::string_view parser = "LaneDetectionParser";
    const auto tensor = readTensor(data, selectTensor(data, settings.outputLayerName, parser));
    // An unset number becomes 0, which the shape check refuses through griding < 2.
    const auto griding = static_cast<std::size_t>(settings.gridingNum.value_or(0));
    const auto rows = static_cast<std::size_t>(settings.clsNumPerLane.value_or(0));
    const auto& shape = tensor.shape;
    // A griding number of 100 with 56 rows needs the shape (batch, 101, 56, lanes). The last two
    // tests also protect later steps: the division by griding - 1 and the reading of
    // rowAnchors[k].
    if(shape.size() != 4 || shape[0] == 0 || shape[1] != griding + 1 || shape[2] != rows || griding < 2 || rows > settings.rowAnchors.size()) {
        throw std::runtime_error(fmt::format("{}: tensor '{}' of shape {} is not (batch, {}, {}, numLanes) for griding number {} and {} points per lane",
                                             parser, tensor.name, tensor.shapeText(), griding + 1, rows, griding, rows));
    }
    const std::size_t lanes = shape[3];
    const auto [width, height] = settings.inputSize.value_or(std::pair<std::uint32_t, std::uint32_t>{1, 1});
    // Spreads the cells from pixel 0 to width - 1: a width of 800 with 101 cells gives 799 / 100 =
    // 7.99 pixels per cell.
    const double columnWidth = static_cast<double>(width - 1) / static_cast<double>(griding - 1);
    // The first batch entry: element (cell, row, lane) at (cell * rows + row) * lanes + lane.
    const auto value = [&](std::size_t cell, std::size_t row, std::size_t lane) { return tensor.values[(cell * rows + row) * lanes + lane]; };
    auto result = std::make_shared<Clusters>();
    std::vector<double> weights(griding);
    for(std::size_t lane = 0; lane < lanes; ++lane) {
        Cluster cluster;
        cluster.label = static_cast<std::int32_t>(lane);
        // Runs from the last row to the first, so points come in reverse anchor order. Comparing
        // before the decrement lets the body see k = 0 without the unsigned index wrapping first.
        for(std::size_t k = rows; k-- > 0;) {
            std::size_t best = 0;
            for(std::size_t cell = 1; cell <= griding; ++cell) {
                // Equal scores keep the lower cell, so a tie with the final no-crossing score
                // still counts as a crossing.
                if(value(cell, k, lane) > value(best, k, lane)) best = cell;
            }
            if(best == griding) continue;  // the lane does not cross this row
            // Subtracting the largest score keeps the exponents at or below 0 and makes one weight
            // exactly 1, so finite scores can neither overflow nor give a zero sum. The
            // no-crossing score is left out of the softmax.
            double largest = value(0, k, lane);
            for(std::size_t cell = 1; cell < griding; ++cell) largest = std::max<double>(largest, value(cell, k, lane));
            double sum = 0.0, expectation = 0.0;
            for(std::size_t cell = 0; cell < griding; ++cell) {
                weights[cell] = std::exp(value(cell, k, lane) - largest);
                sum += weights[cell];
            }
            // Cells count from 1 here. If cells 9 and 10 share the weight equally, the expectation
            // is 10.5; at 7.99 pixels per cell and a width of 800, x becomes (83.895 - 1) / 800 =
            // 0.104.
            for(std::size_t cell = 0; cell < griding; ++cell) expectation += weights[cell] / sum * static_cast<double>(cell + 1);
            const double x = (expectation * columnWidth - 1.0) / width;
            // Anchors are pixel rows at the input's height: anchor 145 at height 288 gives 144 /
            // 288 = 0.5.
            const double y = (static_cast<double>(settings.rowAnchors[k]) - 1.0) / height;
            cluster.points.emplace_back(static_cast<float>(std::clamp(x, 0.0, 1.0)), static_cast<float>(std::clamp(y, 0.0, 1.0)));
        }
        // A lane with one or two points loses them, but its empty cluster is still added, so a
        // cluster's position in the result equals its lane number and label.
        if(cluster.points.size() <= 2) cluster.points.clear();
        result->clusters.push_back(std::move(cluster));
    }
    return result;
}

}  // namespace parsing

namespace node {

LaneDetectionParser::~LaneDetectionParser() = default;

void LaneDetectionParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string LaneDetectionParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

void LaneDetectionParser::setRowAnchors(const std::vector<std::int64_t>& rowAnchors) {
    if(rowAnchors.empty()) throw std::invalid_argument("LaneDetectionParser: the row anchors must not be empty");
    properties().rowAnchors = rowAnchors;
}

std::vector<std::int64_t> LaneDetectionParser::getRowAnchors() const {
    return properties().rowAnchors;
}

void LaneDetectionParser::setGridingNum(std::int64_t gridingNum) {
    // A single cell would make the column width in decodeLanes a division by zero.
    if(gridingNum <= 1) throw std::invalid_argument(fmt::format("LaneDetectionParser: the griding number must be greater than 1, not {}", gridingNum));
    properties().gridingNum = gridingNum;
}

std::optional<std::int64_t> LaneDetectionParser::getGridingNum() const {
    return properties().gridingNum;
}

void LaneDetectionParser::setClsNumPerLane(std::int64_t clsNumPerLane) {
    if(clsNumPerLane <= 0) {
        throw std::invalid_argument(fmt::format("LaneDetectionParser: the number of points per lane must be greater than 0, not {}", clsNumPerLane));
    }
    properties().clsNumPerLane = clsNumPerLane;
}

std::optional<std::int64_t> LaneDetectionParser::getClsNumPerLane() const {
    return properties().clsNumPerLane;
}

void LaneDetectionParser::setInputSize(std::uint32_t width, std::uint32_t height) {
    // decodeLanes divides by both sizes and computes width - 1 unsigned, which would wrap at 0.
    if(width == 0 || height == 0) throw std::invalid_argument(fmt::format("LaneDetectionParser: the input size must be greater than 0, not {} x {}", width, height));
    properties().inputSize = std::make_pair(width, height);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> LaneDetectionParser::getInputSize() const {
    return properties().inputSize;
}

std::shared_ptr<Clusters> LaneDetectionParser::decode(const NNData& data) {
    return parsing::decodeLanes(data, settings());
}

void LaneDetectionParser::configureFromHead(const Head& head) {
    const auto output = parsing::singleOutput(head, NAME);
    const auto anchors = parsing::support::headParam<std::vector<std::int64_t>>(head, "row_anchors", "LaneDetectionParser");
    const auto griding = parsing::support::headParam<std::int64_t>(head, "griding_num", "LaneDetectionParser");
    const auto rows = parsing::support::headParam<std::int64_t>(head, "cls_num_per_lane", "LaneDetectionParser");
    // All reading and checking comes before the first write below, so a head that is refused
    // leaves the settings as they were.
    if(anchors && anchors->empty()) throw std::invalid_argument("LaneDetectionParser: the head's row anchors are empty");
    if(griding && *griding <= 1) throw std::invalid_argument("LaneDetectionParser: the head's griding number must be greater than 1");
    if(rows && *rows <= 0) throw std::invalid_argument("LaneDetectionParser: the head's number of points per lane must be greater than 0");
    auto& p = properties();
    p.outputLayerName = output;
    // Values the head does not give keep what the setters stored.
    if(anchors) p.rowAnchors = *anchors;
    if(griding) p.gridingNum = griding;
    if(rows) p.clsNumPerLane = rows;
}

void LaneDetectionParser::configureFromArchive(const NNArchive& archive, const Head& head) {
    // Read before configureFromHead, so a failure here changes no setting. The archive's size then
    // replaces one given through setInputSize.
    const auto size = parsing::singleInputSize(archive, NAME);
    configureFromHead(head);
    properties().inputSize = size;
}

void LaneDetectionParser::checkSettings() const {
    const auto& p = properties();
    if(!p.gridingNum) refuseStart("the griding number is not set (setGridingNum or an archive head)");
    if(!p.clsNumPerLane) refuseStart("the number of points per lane is not set (setClsNumPerLane or an archive head)");
    // More anchors than points are accepted; the surplus at the end goes unused. The test
    // dereferences clsNumPerLane, so the check for its presence has to stay ahead of it.
    if(p.rowAnchors.size() < static_cast<std::size_t>(*p.clsNumPerLane)) {
        refuseStart(fmt::format("it has {} row anchors for {} points per lane", p.rowAnchors.size(), *p.clsNumPerLane));
    }
    // Without a size, decodeLanes falls back to 1 x 1, where the column width is 0 and x would be
    // clamped to 0 for each point.
    if(!p.inputSize) refuseStart("the input size is not set (setInputSize or an archive with its model input)");
}

}  // namespace node
}  // namespace vnt::beta
