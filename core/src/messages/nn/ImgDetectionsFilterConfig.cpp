/*
 * Holds the limits for filtering detections: labels, confidence, geometry, region, count and
 * overlap. The range setters store values unchecked and return the object for chaining;
 * validationError judges the whole configuration afterwards and explains the first problem it
 * finds. The filtering itself is not done here.
 */
#include "vantrel/messages/nn/ImgDetectionsFilterConfig.hpp"

#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace vnt {

ImgDetectionsFilterConfig::~ImgDetectionsFilterConfig() = default;

void ImgDetectionsFilterConfig::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // Null means no list was set, which a reader can tell apart from an empty list.
        j["labelsToKeep"] = labelsToKeep ? nlohmann::json(*labelsToKeep) : nlohmann::json(nullptr);
        j["labelsToReject"] = labelsToReject ? nlohmann::json(*labelsToReject) : nlohmann::json(nullptr);
        // Ranges are written as [min, max] arrays, so the order carries the meaning.
        j["confidence"] = {minConfidence, maxConfidence};
        j["area"] = {minArea, maxArea};
        j["width"] = {minWidth, maxWidth};
        j["height"] = {minHeight, maxHeight};
        // An unset region leaves its key out altogether, unlike the label lists, which are written
        // as null.
        if(regionOfInterest) {
            const Rect& r = *regionOfInterest;
            j["regionOfInterest"] = {r.x, r.y, r.width, r.height};
        }
        j["maxDetections"] = maxDetections ? nlohmann::json(*maxDetections) : nlohmann::json(nullptr);
        j["sortByConfidence"] = sortByConfidence;
        j["overlapMode"] = static_cast<std::int32_t>(overlapMode);
        j["overlapIouThreshold"] = overlapIouThreshold;
    });
}

std::string ImgDetectionsFilterConfig::str() const {
    const auto guard = lock();
    const auto labels = [](const std::optional<std::vector<std::uint32_t>>& l) {
        return l ? fmt::format("[{}]", fmt::join(*l, ", ")) : std::string("None");
    };
    std::string roi = "None";
    if(regionOfInterest) roi = fmt::format("({}, {}, {}, {})", regionOfInterest->x, regionOfInterest->y, regionOfInterest->width, regionOfInterest->height);
    // The reference is shown only as set or None, not by its contents.
    return fmt::format(
        "ImgDetectionsFilterConfig(labelsToKeep={}, labelsToReject={}, confidence=[{}, {}], area=[{}, {}], width=[{}, {}], "
        "height=[{}, {}], regionOfInterest={}, maxDetections={}, sortByConfidence={}, overlapMode={}, overlapIouThreshold={}, "
        "reference={})",
        labels(labelsToKeep), labels(labelsToReject), minConfidence, maxConfidence, minArea, maxArea, minWidth, maxWidth, minHeight,
        maxHeight, roi, maxDetections ? std::to_string(*maxDetections) : std::string("None"), sortByConfidence,
        static_cast<std::int32_t>(overlapMode), overlapIouThreshold, reference ? "set" : "None");
}

// Both ends change under one lock, so no locked reader sees a new minimum with an old maximum.
ImgDetectionsFilterConfig& ImgDetectionsFilterConfig::setConfidenceRange(float min, float max) {
    const auto guard = lock();
    minConfidence = min;
    maxConfidence = max;
    return *this;
}

// The size meant here is the area; width and height have their own ranges.
ImgDetectionsFilterConfig& ImgDetectionsFilterConfig::setSizeRange(float min, float max) {
    const auto guard = lock();
    minArea = min;
    maxArea = max;
    return *this;
}

ImgDetectionsFilterConfig& ImgDetectionsFilterConfig::setWidthRange(float min, float max) {
    const auto guard = lock();
    minWidth = min;
    maxWidth = max;
    return *this;
}

ImgDetectionsFilterConfig& ImgDetectionsFilterConfig::setHeightRange(float min, float max) {
    const auto guard = lock();
    minHeight = min;
    maxHeight = max;
    return *this;
}

// Returns an empty string when the configuration is valid. Checks run in a fixed order, so with
// several faults only the first is named.
std::string ImgDetectionsFilterConfig::validationError() const {
    const auto guard = lock();
    // Equal ends are allowed: [0.5, 0.5] passes and [0.8, 0.2] fails. A NaN at either end fails as
    // well.
    const auto ordered = [](float lo, float hi) { return !std::isnan(lo) && !std::isnan(hi) && lo <= hi; };
    if(!ordered(minConfidence, maxConfidence)) return fmt::format("confidence range [{}, {}] is not ordered", minConfidence, maxConfidence);
    if(!ordered(minArea, maxArea)) return fmt::format("area range [{}, {}] is not ordered", minArea, maxArea);
    if(!ordered(minWidth, maxWidth)) return fmt::format("width range [{}, {}] is not ordered", minWidth, maxWidth);
    if(!ordered(minHeight, maxHeight)) return fmt::format("height range [{}, {}] is not ordered", minHeight, maxHeight);
    // There is no upper limit, so a threshold above 1 is accepted.
    if(!std::isfinite(overlapIouThreshold) || overlapIouThreshold < 0.0f) {
        return fmt::format("overlapIouThreshold {} is not finite and nonnegative", overlapIouThreshold);
    }
    if(regionOfInterest) {
        const Rect& r = *regionOfInterest;
        // Refused only when the rectangle states that it is normalized; one that leaves this
        // unstated is taken as pixels.
        if(r.hasNormalized && r.normalized) return "regionOfInterest must be given in output pixels, not normalized";
        // The finite test is needed beside the sign test, because NaN < 0 is false and would slip
        // through.
        if(!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height) || r.width < 0.0f
           || r.height < 0.0f) {
            return "regionOfInterest must have finite coordinates and a nonnegative size";
        }
    }
    return {};
}

bool ImgDetectionsFilterConfig::validate() const {
    return validationError().empty();
}

bool ImgDetectionsFilterConfig::hasGeometryFilters() const {
    const auto guard = lock();
    // A minimum of 0 or less and a maximum of MAX_FLOAT count as no limit. Confidence, labels and
    // overlap are not geometry and do not count.
    return minArea > 0.0f || maxArea < MAX_FLOAT || minWidth > 0.0f || maxWidth < MAX_FLOAT || minHeight > 0.0f || maxHeight < MAX_FLOAT
           || static_cast<bool>(regionOfInterest);
}

}  // namespace vnt
