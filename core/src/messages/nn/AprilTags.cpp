/*
 * Serializes, prints and remaps a list of detected tags, each with an id, quality figures and four
 * corner points. Remapping moves the corners from the image space of the stored transformation to
 * that of a target, then stores the target as the new transformation. It therefore needs a
 * transformation to be set beforehand. The copying variant runs the in-place one on a copy.
 */
#include "vantrel/messages/nn/AprilTags.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vnt {

AprilTags::~AprilTags() = default;

void AprilTags::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        // Starting from an explicit array makes an empty list come out as [] and not null.
        nlohmann::json tags = nlohmann::json::array();
        const auto point = [](const Point2f& p) { return nlohmann::json::array({p.x, p.y}); };
        for(const auto& tag : aprilTags) {
            tags.push_back({{"id", tag.id},
                            {"hamming", tag.hamming},
                            {"decisionMargin", tag.decisionMargin},
                            {"topLeft", point(tag.topLeft)},
                            {"topRight", point(tag.topRight)},
                            {"bottomRight", point(tag.bottomRight)},
                            {"bottomLeft", point(tag.bottomLeft)}});
        }
        j["aprilTags"] = std::move(tags);
    });
}

void AprilTags::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    // Checked before anything is touched, so a failed call leaves the message as it was.
    if(!transformation) {
        throw std::runtime_error("AprilTags has no transformation to remap from; set one with setTransformation first");
    }
    // All or nothing: remap copies, then install them.
    std::vector<AprilTag> remapped = aprilTags.toVector();
    for(auto& tag : remapped) {
        for(Point2f* corner : {&tag.topLeft, &tag.topRight, &tag.bottomRight, &tag.bottomLeft}) {
            *corner = transformation->remapPointTo(target, *corner);
        }
    }
    aprilTags = remapped;
    // Corners and transformation must change together under the lock, or a later remap would start
    // from the wrong image space.
    transformation = target;
}

AprilTags AprilTags::transformTo(const ImgTransformation& target) const {
    const auto guard = lock();
    // The call below changes only this copy; it throws if the copied message has no
    // transformation.
    AprilTags result(*this);
    result.transformToInternal(target);
    return result;
}

std::string AprilTags::str() const {
    const auto guard = lock();
    std::string text = fmt::format("AprilTags(sequenceNum={}, aprilTags=[", sequenceNum);
    for(std::size_t i = 0; i < aprilTags.size(); ++i) {
        const AprilTag& t = aprilTags[i];
        if(i != 0) text += ", ";
        text += fmt::format(
            "AprilTag(id={}, hamming={}, decisionMargin={}, topLeft=({}, {}), topRight=({}, {}), "
            "bottomRight=({}, {}), bottomLeft=({}, {}))",
            t.id, t.hamming, t.decisionMargin, t.topLeft.x, t.topLeft.y, t.topRight.x, t.topRight.y,
            t.bottomRight.x, t.bottomRight.y, t.bottomLeft.x, t.bottomLeft.y);
    }
    return text + "])";
}

}  // namespace vnt
