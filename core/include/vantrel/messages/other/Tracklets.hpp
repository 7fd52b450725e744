#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"

namespace vnt {

/// Tracklet structure: one tracked object.
struct Tracklet {
    enum class TrackingStatus : std::int32_t {
        NEW = 0,      ///< The object is newly added.
        TRACKED = 1,  ///< The object is being tracked.
        LOST = 2,     ///< The object gets lost now. The object can be tracked again automatically (long term tracking) or by specifying detected object manually (short term and zero term tracking).
        REMOVED = 3,  ///< The object is removed.
    };

    /// Tracked region of interest.
    Rect roi;
    /// Tracklet's ID.
    std::int32_t id = 0;
    /// Tracklet's label ID.
    std::int32_t label = 0;
    /// Number of frames it is being tracked for.
    std::int32_t age = 0;
    /// Status of tracklet.
    TrackingStatus status = TrackingStatus::LOST;
    /// Image detection that is tracked.
    ImgDetection srcImgDetection;
    /// Spatial coordinates of tracklet, in the unit of the containing message.
    Point3f spatialCoordinates;
    /// Velocity vector; absent when not provided.
    std::optional<Point3f> velocity;
    /// Speed; absent when not provided.
    std::optional<float> speed;

    /**
     * Remaps the tracklet in place from the image of `source` to the image of
     * `target`. The box is placed on a plane parallel to the image plane at the
     * depth spatialCoordinates.z; its four corners are projected with that one
     * depth into the target image, fitted with the smallest enclosing rotated
     * rectangle, and roi becomes the axis-aligned outer rectangle of that (a
     * normalized roi stays normalized, to the target's size). Without a positive
     * depth the corners are remapped along their viewing rays (as if far away).
     * The source detection is remapped like a detection (along viewing rays);
     * spatialCoordinates move into the target camera's coordinates and the
     * velocity turns with the camera rotation. Nothing changes when it fails.
     *
     * Parameter ``lengthUnit``:
     *     Unit of spatialCoordinates (and velocity)
     * @throws std::invalid_argument for CUSTOM or a value that names no length unit
     * @throws std::runtime_error when the geometry cannot be mapped (see ImgTransformation)
     */
    void transform(const ImgTransformation& source, const ImgTransformation& target,
                   LengthUnit lengthUnit = LengthUnit::MILLIMETER);

    std::string str() const;
};

/// Tracklets message. Carries object tracking information.
class Tracklets : public Buffer, public Transformable {
   public:
    Tracklets() = default;
    Tracklets(const Tracklets&) = default;
    Tracklets& operator=(const Tracklets&) = default;
    ~Tracklets() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Tracklets; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    /// Remaps every tracklet (Tracklet::transform with this message's unit) and takes `target` as the transformation.
    void transformToInternal(const ImgTransformation& target) override;

    /**
     * Returns a new message whose tracklets are remapped into the target
     * transformation; this message is unchanged. Each bounding box is placed
     * on a plane parallel to the image plane at the depth spatialCoordinates.z
     * of its tracklet, all four corners are projected with that one depth, and
     * the transformed corners are fitted with the smallest enclosing rotated
     * rectangle (see Tracklet::transform).
     *
     * Parameter ``target``:
     *     Transformation of the image to remap to
     * @throws std::runtime_error when the message has no transformation
     */
    Tracklets transformTo(const ImgTransformation& target) const;

    std::string str() const;

    /// Measurement unit used by all tracklets' spatialCoordinates in this list.
    LengthUnit unit = LengthUnit::MILLIMETER;
    /// Retrieve data for Tracklets.
    SharedItemVector<Tracklet> tracklets;
};

}  // namespace vnt
