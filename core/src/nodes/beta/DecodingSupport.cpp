/*
 * Helpers that the parser decoders share: they find and read layers by name, raise uniform error
 * messages, and turn pixel coordinates into normalised detections and points. A decoder typically
 * reads its layers first, filters candidates through nmsBoxes(), then builds the results with
 * boxDetection() and normalizedPoint().
 */
#include "nodes/beta/DecodingSupport.hpp"

#include "messages/nn/DecodedDetection.hpp"
#include "nodes/VisionLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace vnt::beta::parsing::support {

Layer readLayer(const NNData& data, const std::string& name, std::string_view parser) {
    return parsing::readTensor(data, parsing::selectTensor(data, name, parser));
}

std::string layerByPrefix(const NNData& data, std::string_view prefix, std::string_view parser) {
    std::vector<std::string> matches;
    for(auto& name : data.getAllLayerNames()) {
        if(std::string_view(name).starts_with(prefix)) matches.push_back(std::move(name));
    }
    // Two matches are as much an error as none, since picking either could decode the wrong
    // tensor.
    if(matches.size() != 1) {
        throw std::runtime_error(fmt::format("{}: expected exactly one layer whose name starts with '{}', found {}; set the layer name",
                                             parser, prefix, matches.size()));
    }
    return matches.front();
}

void require(bool condition, std::string_view parser, const std::string& what) {
    if(!condition) throw std::runtime_error(fmt::format("{}: {}", parser, what));
}

float unitClamp(float value) {
    // Written as a negated comparison because NaN fails every ordered comparison; testing value <=
    // 0 would let NaN through.
    if(!(value > 0.0f)) return 0.0f;
    return std::min(value, 1.0f);
}

std::optional<ImgDetection> boxDetection(float x1, float y1, float x2, float y2, std::uint32_t width, std::uint32_t height, float confidence,
                                         std::uint32_t label, const std::string* labelName) {
    const double w = width;
    const double h = height;
    const auto box = decoded::clippedBox(x1 / w, y1 / h, x2 / w, y2 / h);
    if(!box) return std::nullopt;
    ImgDetection detection;
    detection.setBoundingBox(box->rotatedRect(), width, height);
    detection.confidence = confidence;
    detection.label = label;
    // A null pointer leaves the label name as the detection was constructed.
    if(labelName != nullptr) detection.labelName = *labelName;
    return detection;
}

Point2f normalizedPoint(float x, float y, std::uint32_t width, std::uint32_t height) {
    // In a 640 x 480 input the point (700, 240) becomes (1, 0.5).
    return Point2f(unitClamp(x / static_cast<float>(width)), unitClamp(y / static_cast<float>(height)), true);
}

std::vector<int> nmsBoxes(const std::vector<cv::Rect2d>& boxes, const std::vector<float>& scores, float scoreThreshold, float iouThreshold,
                          int topK) {
    if(boxes.empty()) return {};
    // A negative limit is turned into 0, which means no limit. The 1.0f is the adaptive factor of
    // NMSBoxes; at 1 the IoU threshold stays constant during suppression.
    return vision::visionLibrary().nmsBoxes(boxes, scores, scoreThreshold, iouThreshold, 1.0f, std::max(topK, 0));
}

void checkUnitInterval(float value, std::string_view parser, std::string_view what) {
    // The negated range test also rejects NaN.
    if(!(value >= 0.0f && value <= 1.0f))
        throw std::invalid_argument(fmt::format("{}: the {} must lie in [0, 1], got {}", parser, what, value));
}

void checkInputSize(std::uint32_t width, std::uint32_t height, std::string_view parser) {
    if(width == 0 || height == 0) {
        throw std::invalid_argument(fmt::format("{}: the input size must be greater than 0, got {} x {}", parser, width, height));
    }
}

}  // namespace vnt::beta::parsing::support
