#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Point3f.hpp"

namespace vnt {

class ImgTransformation;

/// A point of interest in an image with a confidence, a class label and a label name.
struct Keypoint {
    Point3f imageCoordinates;
    float confidence = -1.0f;
    std::uint32_t label = 0;
    std::string labelName;

    Keypoint() = default;
    explicit Keypoint(Point3f coordinates, float confidence = -1.0f, std::uint32_t label = 0, std::string labelName = "");
    /// z is 0; the point's normalization flags are dropped.
    explicit Keypoint(Point2f coordinates, float confidence = -1.0f, std::uint32_t label = 0, std::string labelName = "");
    Keypoint(float x, float y, float z, float confidence = -1.0f, std::uint32_t label = 0, std::string labelName = "");

    /**
     * Remaps the image coordinates from the image of `source` to the image of
     * `target` (x and y only; z, confidence and labels are kept). The keypoint
     * changes only when the remapping succeeded.
     */
    void transform(const ImgTransformation& source, const ImgTransformation& target);
};

/// A keypoint with a 3D position, in the unit of the list that holds it; a z of 0 or less means no valid position.
struct SpatialKeypoint {
    Point3f imageCoordinates;
    float confidence = -1.0f;
    std::uint32_t label = 0;
    std::string labelName;
    Point3f spatialCoordinates;

    SpatialKeypoint() = default;
    explicit SpatialKeypoint(Point3f imageCoordinates,
                             Point3f spatialCoordinates = Point3f(),
                             float confidence = -1.0f,
                             std::uint32_t label = 0,
                             std::string labelName = "");
    /// z of the image coordinates is 0. Note the default confidence 0.
    explicit SpatialKeypoint(Point2f imageCoordinates,
                             Point3f spatialCoordinates = Point3f(),
                             float confidence = 0.0f,
                             std::uint32_t label = 0,
                             std::string labelName = "");
    SpatialKeypoint(float x,
                    float y,
                    float z,
                    float spatialX,
                    float spatialY,
                    float spatialZ,
                    float confidence = 0.0f,
                    std::uint32_t label = 0,
                    std::string labelName = "");
};

/**
 * An ordered sequence of keypoints and of edges between them. Every edge (a, b)
 * has both indices below the number of keypoints and a != b; repeated edges,
 * both directions of a pair and keypoints without edges are allowed. Operations
 * that take edges check them before storing anything, so a refused call leaves
 * the list as it was; operations that replace the keypoints alone empty the edges.
 */
template <typename KeypointT>
class KeypointsListT {
   public:
    using Edge = std::array<std::uint32_t, 2>;

    std::vector<KeypointT> keypoints;
    std::vector<Edge> edges;

    KeypointsListT() = default;
    /// @throws std::invalid_argument when an edge breaks the rule
    KeypointsListT(std::vector<KeypointT> keypoints, std::vector<Edge> edges);
    explicit KeypointsListT(std::vector<KeypointT> keypoints);

    /// Replaces the keypoints with copies; the edges are emptied.
    void setKeypoints(std::vector<KeypointT> keypoints);
    /// Replaces keypoints and edges. @throws std::invalid_argument when an edge breaks the rule
    void setKeypoints(std::vector<KeypointT> keypoints, std::vector<Edge> edges);
    /// Keypoints at the given image coordinates, confidence 0, label 0, no name; the edges are emptied.
    void setKeypoints(const std::vector<Point3f>& points);
    /// Replaces the edges. @throws std::invalid_argument when an edge breaks the rule
    void setEdges(std::vector<Edge> edges);

    std::vector<KeypointT> getKeypoints() const;
    std::vector<Edge> getEdges() const;
    /// The image coordinates of the keypoints, in order.
    std::vector<Point3f> getPoints3f() const;
    /// x and y of the image coordinates, without normalization flags.
    std::vector<Point2f> getPoints2f() const;

    /**
     * Checks edges against a keypoint count, in order; the first failing edge
     * decides: "Edge index out of range." or "Self-loop edges are not allowed.".
     * @throws std::invalid_argument
     */
    static void validateEdges(const std::vector<Edge>& edges, std::size_t keypointCount);
};

class KeypointsList : public KeypointsListT<Keypoint> {
   public:
    using KeypointsListT::KeypointsListT;
    using KeypointsListT::setKeypoints;

    /// Keypoints at (x, y, 0) of the given points, confidence 0; the edges are emptied.
    void setKeypoints(const std::vector<Point2f>& points);

    /// A copy of the list whose keypoints are remapped from `source`'s image to `target`'s.
    KeypointsList transformTo(const ImgTransformation& source, const ImgTransformation& target) const;
};

/**
 * List of spatial keypoints.
 *
 * All spatialCoordinates of the list are expressed in `unit` units. Mixed spatial
 * units within a list are not supported.
 */
class SpatialKeypointsList : public KeypointsListT<SpatialKeypoint> {
   public:
    using KeypointsListT::KeypointsListT;

    /// Length unit used by all keypoints' `spatialCoordinates` in this list.
    LengthUnit unit = LengthUnit::MILLIMETER;

    /**
     * Sets the spatial coordinates of every keypoint and labels them with
     * spatialUnit (the values are not converted).
     * @throws std::invalid_argument "Size of spatialCoordinates must match the number of keypoints."
     *         before anything changes
     */
    void setSpatialCoordinates(const std::vector<Point3f>& spatialCoordinates, LengthUnit spatialUnit = LengthUnit::MILLIMETER);
    std::vector<Point3f> getSpatialCoordinates() const;

    /**
     * A copy of the list transformed from `source`'s camera to `target`'s. The
     * extrinsics matrix between the two is taken once, in the list's unit.
     * Keypoints with a spatial depth (z > 0) are projected at that depth
     * (converted to millimetres) and their spatial coordinates transformed by
     * the matrix; the others are only remapped in 2D and keep their spatial
     * coordinates. The unit is carried over.
     */
    SpatialKeypointsList transformTo(const ImgTransformation& source, const ImgTransformation& target) const;
};

}  // namespace vnt
