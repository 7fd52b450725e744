/*
 * Keeps three thresholds, a prompt kind and optional point, label and box values behind the
 * object's lock. Setters accept anything and do not touch each other's fields, so a prompt can be
 * set before its data. validate then judges the combination as a whole, and serialize and str
 * write unset values out explicitly instead of leaving them out.
 */
#include "vantrel/messages/beta/FastSAMParserConfig.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/UnitRange.hpp"

namespace vnt::beta {

FastSAMParserConfig::~FastSAMParserConfig() = default;

void FastSAMParserConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["confidenceThreshold"] = confidenceThreshold;
        j["iouThreshold"] = iouThreshold;
        j["maskConfidence"] = maskConfidence;
        j["prompt"] = static_cast<std::int32_t>(prompt);
        // Unset optionals become JSON null, so the key is present either way; a point set as (10,
        // 20) is written as the array [10, 20].
        j["points"] = points ? nlohmann::json{points->first, points->second} : nlohmann::json(nullptr);
        j["pointLabel"] = pointLabel ? nlohmann::json(*pointLabel) : nlohmann::json(nullptr);
        j["boundingBox"] = boundingBox ? nlohmann::json(*boundingBox) : nlohmann::json(nullptr);
    });
}

void FastSAMParserConfig::setConfidenceThreshold(float threshold) {
    const auto guard = lock();
    confidenceThreshold = threshold;
}
float FastSAMParserConfig::getConfidenceThreshold() const {
    const auto guard = lock();
    return confidenceThreshold;
}
void FastSAMParserConfig::setIouThreshold(float threshold) {
    const auto guard = lock();
    iouThreshold = threshold;
}
float FastSAMParserConfig::getIouThreshold() const {
    const auto guard = lock();
    return iouThreshold;
}
void FastSAMParserConfig::setMaskConfidence(float threshold) {
    const auto guard = lock();
    maskConfidence = threshold;
}
float FastSAMParserConfig::getMaskConfidence() const {
    const auto guard = lock();
    return maskConfidence;
}
void FastSAMParserConfig::setPrompt(Prompt value) {
    const auto guard = lock();
    prompt = value;
}
FastSAMParserConfig::Prompt FastSAMParserConfig::getPrompt() const {
    const auto guard = lock();
    return prompt;
}
void FastSAMParserConfig::setPoints(std::int32_t x, std::int32_t y) {
    const auto guard = lock();
    points = std::make_pair(x, y);
}
std::optional<std::pair<std::int32_t, std::int32_t>> FastSAMParserConfig::getPoints() const {
    const auto guard = lock();
    return points;
}
void FastSAMParserConfig::setPointLabel(std::int32_t label) {
    const auto guard = lock();
    pointLabel = label;
}
std::optional<std::int32_t> FastSAMParserConfig::getPointLabel() const {
    const auto guard = lock();
    return pointLabel;
}
void FastSAMParserConfig::setBoundingBox(const std::array<std::int32_t, 4>& box) {
    const auto guard = lock();
    boundingBox = box;
}
std::optional<std::array<std::int32_t, 4>> FastSAMParserConfig::getBoundingBox() const {
    const auto guard = lock();
    return boundingBox;
}

bool FastSAMParserConfig::validate() const {
    const auto guard = lock();
    if(!inUnitRange(confidenceThreshold) || !inUnitRange(iouThreshold) || !inUnitRange(maskConfidence)) {
        return false;
    }
    // A point prompt needs both its point and its label: with point (10, 20) but no label it is
    // rejected.
    if(prompt == Prompt::POINT && (!points || !pointLabel)) return false;
    if(prompt == Prompt::BOUNDING_BOX && !boundingBox) return false;
    // Label and box are checked whenever they are set, whatever the prompt, so a label of 2 fails
    // even for an EVERYTHING prompt.
    if(pointLabel && *pointLabel != 0 && *pointLabel != 1) return false;
    if(boundingBox) {
        const auto& [x1, y1, x2, y2] = *boundingBox;
        // Corners must be in order and the far corner must lie above zero on both axes. Equal
        // corners pass, and so does a negative start: {-5, -5, 10, 10} is accepted, while {-5, -5,
        // 0, 10} fails on x2.
        if(x1 > x2 || y1 > y2 || x2 <= 0 || y2 <= 0) return false;
    }
    // An enum can hold a number with no named value, for example after a cast from an integer, so
    // anything but these three prompts is rejected.
    return prompt == Prompt::EVERYTHING || prompt == Prompt::POINT || prompt == Prompt::BOUNDING_BOX;
}

std::string FastSAMParserConfig::str() const {
    const auto guard = lock();
    std::string text = fmt::format("FastSAMParserConfig(confidenceThreshold={}, iouThreshold={}, maskConfidence={}, prompt={}",
                                   confidenceThreshold, iouThreshold, maskConfidence, static_cast<std::int32_t>(prompt));
    text += points ? fmt::format(", points=({}, {})", points->first, points->second) : ", points=None";
    text += pointLabel ? fmt::format(", pointLabel={}", *pointLabel) : ", pointLabel=None";
    // Both branches end with the bracket that closes the one opened in the first format call, so
    // this part must stay last.
    text += boundingBox ? fmt::format(", boundingBox=[{}, {}, {}, {}])", (*boundingBox)[0], (*boundingBox)[1], (*boundingBox)[2], (*boundingBox)[3])
                        : ", boundingBox=None)";
    return text;
}

}  // namespace vnt::beta
