/*
 * Splits a tensor of plain coordinates into keypoints and manages the settings for doing so.
 * Settings arrive through the setters or from a model head in configureFromHead, and checkSettings
 * refuses to start without a keypoint count or with edges that do not fit it. decode then hands
 * them to decodeKeypoints, where the configured count, not the tensor's shape, decides how many
 * values belong to each keypoint.
 */
#include "vantrel/nodes/beta/KeypointParser.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "DecodingSupport.hpp"

namespace vnt::beta {
namespace parsing {

std::shared_ptr<Keypoints> decodeKeypoints(const NNData& data, const KeypointParserProperties& settings) {
    constexpr std::string_view parser = "KeypointParser";
    const auto tensor = readTensor(data, selectTensor(data, settings.outputLayerName, parser));
    const auto count = static_cast<std::size_t>(settings.numKeypoints.value_or(0));
    const std::size_t total = tensor.values.size();
    // 0 stands for a split that does not work out. With 17 keypoints, 34 values give 2 and 51 give
    // 3, while 50 leave a remainder and are refused below. Testing count first keeps an unset
    // count away from the division.
    const std::size_t dims = count > 0 && total % count == 0 ? total / count : 0;
    if(dims != 2 && dims != 3) {
        throw std::runtime_error(fmt::format("{}: tensor '{}' of shape {} holds {} values, not 2 or 3 coordinates for each of {} keypoints", parser,
                                             tensor.name, tensor.shapeText(), total, count));
    }
    // With a scale factor of 256, a value of 128 becomes 0.5, and 300 is pulled back to 1.
    const auto coordinate = [&](std::size_t at) { return std::clamp(tensor.values[at] / settings.scaleFactor, 0.0f, 1.0f); };
    std::vector<Keypoint> keypoints;
    keypoints.reserve(count);
    for(std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * dims;
        // Two-dimensional keypoints get z = 0. The tensor is read as coordinates alone, so the
        // confidence is fixed at -1. Label names may be fewer than the keypoints; the rest get an
        // empty name.
        Keypoint keypoint(coordinate(at), coordinate(at + 1), dims == 3 ? coordinate(at + 2) : 0.0f, -1.0f, static_cast<std::uint32_t>(i),
                          i < settings.labelNames.size() ? settings.labelNames[i] : std::string());
        keypoints.push_back(std::move(keypoint));
    }
    auto result = std::make_shared<Keypoints>();
    std::vector<Keypoints::Edge> edges;
    for(const auto& edge : settings.edges) {
        // Edges pointing past the last keypoint are left out. This has to happen before keypoints
        // is moved from below, since it relies on the vector's size.
        if(edge[0] < keypoints.size() && edge[1] < keypoints.size()) edges.push_back(edge);
    }
    result->setKeypoints(std::move(keypoints), std::move(edges));
    return result;
}

}  // namespace parsing

namespace node {

KeypointParser::~KeypointParser() = default;

void KeypointParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string KeypointParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

void KeypointParser::setScaleFactor(float scaleFactor) {
    // The negated comparison catches NaN; the second test catches infinity, which would turn
    // finite coordinates into 0.
    if(!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor)) throw std::invalid_argument(fmt::format("KeypointParser: the scale factor must be greater than 0, not {}", scaleFactor));
    properties().scaleFactor = scaleFactor;
}

float KeypointParser::getScaleFactor() const {
    return properties().scaleFactor;
}

void KeypointParser::setNumKeypoints(std::int64_t nKeypoints) {
    // decodeKeypoints divides the number of values by this count.
    if(nKeypoints <= 0) throw std::invalid_argument(fmt::format("KeypointParser: the number of keypoints must be greater than 0, not {}", nKeypoints));
    properties().numKeypoints = nKeypoints;
}

std::optional<std::int64_t> KeypointParser::getNumKeypoints() const {
    return properties().numKeypoints;
}

void KeypointParser::setScoreThreshold(float threshold) {
    // Written as a negation so that NaN is refused along with values out of range.
    if(!(threshold >= 0.0f && threshold <= 1.0f)) throw std::invalid_argument(fmt::format("KeypointParser: the score threshold must lie in [0, 1], not {}", threshold));
    properties().scoreThreshold = threshold;
}

std::optional<float> KeypointParser::getScoreThreshold() const {
    return properties().scoreThreshold;
}

void KeypointParser::setLabelNames(const std::vector<std::string>& labelNames) {
    properties().labelNames = labelNames;
}

std::vector<std::string> KeypointParser::getLabelNames() const {
    return properties().labelNames;
}

void KeypointParser::setEdges(const std::vector<std::array<std::uint32_t, 2>>& edges) {
    properties().edges = edges;
}

std::vector<std::array<std::uint32_t, 2>> KeypointParser::getEdges() const {
    return properties().edges;
}

std::shared_ptr<Keypoints> KeypointParser::decode(const NNData& data) {
    return parsing::decodeKeypoints(data, settings());
}

void KeypointParser::configureFromHead(const Head& head) {
    const auto output = parsing::singleOutput(head, NAME);
    // Read everything first, so a head that cannot be read changes nothing.
    auto count = head.metadata.nKeypoints;
    // The head's own field wins; the parameter is a fallback for when that field is not set.
    if(!count) count = parsing::support::headParam<std::int64_t>(head, "n_keypoints", "KeypointParser");
    const auto scale = parsing::support::headParam<float>(head, "scale_factor", "KeypointParser");
    const auto threshold = parsing::support::headParam<float>(head, "score_threshold", "KeypointParser");
    const auto names = parsing::support::headParam<std::vector<std::string>>(head, "label_names", "KeypointParser");
    const auto edges = parsing::support::headParam<std::vector<std::array<std::uint32_t, 2>>>(head, "edges", "KeypointParser");
    // Changes go into a copy because the checks below can still throw. Values the head does not
    // give keep their earlier setting.
    auto next = properties();
    next.outputLayerName = output;
    if(count) {
        // The copy is filled without the setters, so their range checks have to be repeated here.
        if(*count <= 0) throw std::invalid_argument(fmt::format("KeypointParser: the head's number of keypoints must be greater than 0, not {}", *count));
        next.numKeypoints = count;
    }
    if(scale) {
        if(!(*scale > 0.0f)) throw std::invalid_argument("KeypointParser: the head's scale factor must be greater than 0");
        next.scaleFactor = *scale;
    }
    if(threshold) {
        if(!(*threshold >= 0.0f && *threshold <= 1.0f)) throw std::invalid_argument("KeypointParser: the head's score threshold must lie in [0, 1]");
        next.scoreThreshold = threshold;
    }
    if(names) next.labelNames = *names;
    if(edges) next.edges = *edges;
    // The single write to the node's settings, reached after each check has passed.
    properties() = next;
}

void KeypointParser::checkSettings() const {
    const auto& p = properties();
    // Must come before the loop, which dereferences the count; it relies on refuseStart not
    // returning.
    if(!p.numKeypoints) refuseStart("the number of keypoints is not set (setNumKeypoints or an archive head)");
    for(const auto& edge : p.edges) {
        // With 17 keypoints the valid indices are 0 to 16. An edge from a keypoint to itself is
        // refused too, although decodeKeypoints would let it pass.
        if(edge[0] >= *p.numKeypoints || edge[1] >= *p.numKeypoints || edge[0] == edge[1]) {
            refuseStart(fmt::format("the edge ({}, {}) does not join two of the {} keypoints", edge[0], edge[1], *p.numKeypoints));
        }
    }
}

}  // namespace node
}  // namespace vnt::beta
