#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/RotatedRect.hpp"
#include "vantrel/messages/Keypoint.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/SpatialLocationCalculatorConfig.hpp"

namespace vnt {

/**
 * SpatialImgDetection structure
 *
 * Contains image detection results together with spatial location data.
 */
class SpatialImgDetection {
   public:
    using Edge = SpatialKeypointsList::Edge;

    std::uint32_t label = 0;
    std::string labelName;
    float confidence = 0.0f;
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;
    /// The rotated bounding box; unset until set (the legacy coordinates stand in for it).
    SharedOptional<RotatedRect> boundingBox;
    /// Position of the detection in space, in the unit of the containing message.
    Point3f spatialCoordinates;
    /// The spatial-location calculator entry the coordinates were computed with.
    SpatialLocationCalculatorConfigData boundingBoxMapping;

    SpatialImgDetection() = default;
    SpatialImgDetection(const RotatedRect& boundingBox, Point3f spatialCoordinates, float confidence, std::uint32_t label);
    SpatialImgDetection(const RotatedRect& boundingBox, Point3f spatialCoordinates, std::string labelName, float confidence,
                        std::uint32_t label);
    SpatialImgDetection(const RotatedRect& boundingBox, Point3f spatialCoordinates, const SpatialKeypointsList& keypoints,
                        float confidence, std::uint32_t label);
    SpatialImgDetection(const RotatedRect& boundingBox, Point3f spatialCoordinates, const SpatialKeypointsList& keypoints,
                        std::string labelName, float confidence, std::uint32_t label);

    /**
     * Sets the bounding box and the legacy coordinates (its outer rectangle). For a
     * normalized box the legacy coordinates are exact only at angle 0 or 180 degrees
     * or in a square frame; otherwise pass the frame size.
     */
    void setBoundingBox(const RotatedRect& boundingBox);
    /// Sets the bounding box, and the legacy coordinates to its outer rectangle in a frame of width x height pixels.
    void setBoundingBox(const RotatedRect& boundingBox, std::uint32_t width, std::uint32_t height);
    /**
     * The bounding box; without one, an axis-aligned box of the legacy coordinates
     * (normalized when all of them are 1 or less).
     * @throws std::runtime_error when no box is set and all legacy coordinates are 0
     */
    RotatedRect getBoundingBox() const;
    /**
     * The outer rectangle as [xmin, ymin, xmax, ymax]: the legacy coordinates when
     * they are not all 0, else the outer rectangle of the box.
     * @throws std::runtime_error when neither is set
     */
    std::array<float, 4> getOuterBoundingBox() const;
    /// Sets the box and the legacy coordinates from the top-left and bottom-right corners.
    void setOuterBoundingBox(float xmin, float ymin, float xmax, float ymax);

    /// Replaces any existing keypoints and edges with those of the list.
    void setKeypoints(const SpatialKeypointsList& keypoints);
    /// Replaces any existing keypoints and edges with the given keypoints.
    void setKeypoints(const std::vector<SpatialKeypoint>& keypoints);
    /// Replaces any existing keypoints and edges with the given ones (edges are checked first).
    void setKeypoints(const std::vector<SpatialKeypoint>& keypoints, const std::vector<Edge>& edges);
    /// Replaces any existing keypoints and edges with keypoints at the given spatial positions.
    void setKeypoints(const std::vector<Point3f>& keypoints);
    /// Sets the spatial coordinates of the detection.
    void setSpatialCoordinate(const Point3f& spatialCoordinates);
    /**
     * Sets the edges between keypoints.
     * @throws std::runtime_error when no keypoints were set
     */
    void setEdges(const std::vector<Edge>& edges);

    /// The detection without its spatial data.
    ImgDetection getImgDetection() const;
    /// Copies of the keypoints (empty when none were set).
    std::vector<SpatialKeypoint> getKeypoints() const;
    /// The spatial position of each keypoint (empty when none were set).
    std::vector<Point3f> getKeypointSpatialCoordinates() const;
    /// The edges (empty when no keypoints were set).
    std::vector<Edge> getEdges() const;

    float getCenterX() const { return getBoundingBox().center.x; }
    float getCenterY() const { return getBoundingBox().center.y; }
    float getWidth() const { return getBoundingBox().size.width; }
    float getHeight() const { return getBoundingBox().size.height; }
    float getAngle() const { return getBoundingBox().angle; }

    /**
     * Maps the detection in place from the image of `source` to the image of
     * `target`. The box lies on the plane parallel to the image at the depth of
     * spatialCoordinates; its corners are projected with that depth and refitted
     * with the smallest enclosing rotated rectangle (along viewing rays when there
     * is no positive depth). The spatial coordinates move into the target camera's
     * coordinates. Nothing changes when it fails.
     *
     * Parameter ``lengthUnit``:
     *     Unit of spatialCoordinates
     * @throws std::invalid_argument for LengthUnit::CUSTOM
     */
    void transform(const ImgTransformation& source, const ImgTransformation& target, LengthUnit lengthUnit = LengthUnit::MILLIMETER);

    std::string str() const;

   private:
    std::optional<SpatialKeypointsList> keypoints;
};

/**
 * SpatialImgDetections message. Carries detection results together with spatial
 * location data
 */
class SpatialImgDetections : public ImgDetectionsT<SpatialImgDetection>, public ProtoSerializable, public Transformable {
   public:
    SpatialImgDetections() = default;
    SpatialImgDetections(const SpatialImgDetections&) = default;
    SpatialImgDetections& operator=(const SpatialImgDetections&) = default;
    ~SpatialImgDetections() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SpatialImgDetections; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    void transformToInternal(const ImgTransformation& target) override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /**
     * Returns a new message whose detections are mapped into the target
     * transformation (see SpatialImgDetection::transform); this message is unchanged.
     * @throws std::runtime_error when the message has no transformation
     */
    SpatialImgDetections transformTo(const ImgTransformation& target) const;

    std::string str() const;

    /// Length unit used by all imgDetections' `spatialCoordinates` in this list.
    LengthUnit unit = LengthUnit::MILLIMETER;

   private:
    nlohmann::json metadataJson() const;
};

extern template class ImgDetectionsT<SpatialImgDetection>;

}  // namespace vnt
