#pragma once

// What the result messages with image coordinates (Clusters, Keypoints,
// Lines) share: their metadata form, the copy remapped to another image, and
// the colours of their visualisations.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Color.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/ImgAnnotations.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt::beta::detail {

inline nlohmann::json pointJson(const Point2f& p) {
    return nlohmann::json::array({p.x, p.y});
}

/// Completes the metadata `fields` (the Buffer part and the message's own
/// fields already in it) with the transformation and stores it as text.
inline void finishGeometricMetadata(nlohmann::json& fields,
                                    const SharedOptional<ImgTransformation>& transformation,
                                    std::vector<std::uint8_t>& metadata) {
    fields["transformation"] = transformation ? nlohmann::json(*transformation) : nlohmann::json(nullptr);
    const std::string text = fields.dump();
    metadata.assign(text.begin(), text.end());
}

/// The transformation a message's coordinates are remapped from (held under its lock).
inline const ImgTransformation& remapSource(const SharedOptional<ImgTransformation>& transformation, const char* message) {
    if(!transformation) throw std::runtime_error(std::string(message) + " message has no transformation metadata to remap from; set one first");
    return *transformation;
}

/// A copy of `message` (taken under its lock) remapped into `target`.
template <class Message>
Message remappedCopy(const Message& message, const ImgTransformation& target) {
    Message result;
    {
        const auto guard = message.lock();
        result = message;
    }
    result.transformToInternal(target);
    return result;
}

/// Fully saturated colour `t` in [0, 1] of a rainbow running from red to violet.
inline Color rainbowColor(float t) {
    const float hue = 270.0f * t / 60.0f;  // sextant position on the hue circle
    const int sextant = static_cast<int>(hue);
    const float f = hue - static_cast<float>(sextant);
    switch(sextant) {
        case 0: return {1.0f, f, 0.0f};
        case 1: return {1.0f - f, 1.0f, 0.0f};
        case 2: return {0.0f, 1.0f, f};
        case 3: return {0.0f, 1.0f - f, 1.0f};
        default: return {f, 0.0f, 1.0f};
    }
}

/// One set of points drawn as `type` in one colour.
inline PointsAnnotation drawnPoints(PointsAnnotationType type, std::vector<Point2f> points, const Color& color, float thickness) {
    PointsAnnotation drawn;
    drawn.type = type;
    drawn.points = std::move(points);
    drawn.outlineColor = color;
    drawn.fillColor = color;
    drawn.thickness = thickness;
    return drawn;
}

/// Annotations of one layer over the image `image` describes (when known).
inline std::shared_ptr<ImgAnnotations> singleLayerAnnotations(ImgAnnotation layer, const std::optional<ImgTransformation>& image) {
    auto annotations = std::make_shared<ImgAnnotations>();
    annotations->annotations.push_back(std::move(layer));
    annotations->setTransformation(image);
    return annotations;
}

}  // namespace vnt::beta::detail
