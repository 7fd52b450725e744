#pragma once

// Image annotations: overlays of circles, point sets and texts drawn over an
// image. Stored as given: sizes, thicknesses, coordinates and colours are not
// checked.
//
// The list fields hold their items in shared-item storage: an item handed out
// as a live view (to Python, to another thread) stays valid when its list
// grows, shrinks or is replaced.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Color.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/// How the points of a PointsAnnotation are drawn.
enum class PointsAnnotationType : std::uint8_t { UNKNOWN = 0,
                                                 POINTS = 1,
                                                 LINE_LOOP = 2,
                                                 LINE_STRIP = 3,
                                                 LINE_LIST = 4 };

/// One circle.
struct CircleAnnotation {
    Point2f position;  ///< the centre
    float diameter = 0.0f;
    float thickness = 1.0f;  ///< outline thickness
    Color fillColor;
    Color outlineColor;
};

/// One set of points.
struct PointsAnnotation {
    PointsAnnotationType type = PointsAnnotationType::POINTS;
    std::vector<Point2f> points;
    Color outlineColor;
    SharedItemVector<Color> outlineColors;
    Color fillColor;
    float thickness = 1.0f;
};

/// One text.
struct TextAnnotation {
    Point2f position;
    std::string text;
    float fontSize = 12.0f;
    Color textColor;
    Color backgroundColor;
};

/// One annotation layer: circles, point sets and texts drawn together.
struct ImgAnnotation {
    SharedItemVector<CircleAnnotation> circles;
    SharedItemVector<PointsAnnotation> points;
    SharedItemVector<TextAnnotation> texts;
};

/// Annotations of one image: a list of layers and, optionally, the
/// transformation of the image they were made for.
class ImgAnnotations : public Buffer, public ProtoSerializable {
   public:
    ImgAnnotations() = default;
    /// A message holding copies of the given layers.
    explicit ImgAnnotations(const std::vector<ImgAnnotation>& annotations);
    ~ImgAnnotations() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImgAnnotations; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    /// @throws std::runtime_error when the bytes are not serialised annotations
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// A copy of the stored transformation; empty when none is stored.
    std::optional<ImgTransformation> getTransformation() const;
    /// Stores a copy of the transformation; empty removes the stored one.
    void setTransformation(const std::optional<ImgTransformation>& transformation);

    /// The layers as JSON, in the form the saved message uses, read under the message's lock.
    nlohmann::json annotationsJson() const;

    SharedItemVector<ImgAnnotation> annotations;

   private:
    /// The Buffer fields, the layers and the transformation as JSON.
    nlohmann::json metadataJson() const;

    std::optional<ImgTransformation> transformation_;
};

}  // namespace vnt
