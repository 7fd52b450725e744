#pragma once

#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Keypoint.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt::beta {

/**
 * Keypoints message.
 *
 * A streamable wrapper around KeypointsList: 2D or 3D keypoints together with
 * optional skeleton edges. The keypoint parsers normalise keypoint image
 * coordinates to [0, 1]; 2D keypoints carry a z coordinate of 0.
 */
class Keypoints : public Buffer, public Transformable {
   public:
    using Edge = KeypointsList::Edge;

    Keypoints() = default;
    ~Keypoints() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Keypoints; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Returns the keypoints.
    std::vector<Keypoint> getKeypoints() const;
    /// Sets the keypoints. Clears any existing keypoints and edges.
    void setKeypoints(std::vector<Keypoint> keypoints);
    /**
     * Sets the keypoints together with the skeleton edges connecting them.
     * Each edge is a pair of keypoint indices to connect: (0, 1) and (1, 2)
     * connect keypoint 0 to keypoint 1 and keypoint 1 to keypoint 2.
     *
     * @throws std::invalid_argument when an edge index is out of range or an
     *         edge connects a keypoint to itself; nothing changes then
     */
    void setKeypoints(std::vector<Keypoint> keypoints, std::vector<Edge> edges);
    /// Returns the skeleton edges as pairs of keypoint indices.
    std::vector<Edge> getEdges() const;
    /**
     * Sets the skeleton edges.
     *
     * @throws std::invalid_argument as setKeypoints with edges; nothing changes then
     */
    void setEdges(std::vector<Edge> edges);
    /// Returns the 2D image coordinates of the keypoints, dropping the z axis values.
    std::vector<Point2f> getPoints2f() const;
    /// Returns the 3D image coordinates of the keypoints. 2D keypoints carry a z of 0.
    std::vector<Point3f> getPoints3f() const;

    /**
     * A new message whose keypoint image coordinates are remapped from this
     * message's transformation into `target`.
     *
     * @throws std::runtime_error when this message carries no transformation
     */
    Keypoints transformTo(const ImgTransformation& target) const;
    void transformToInternal(const ImgTransformation& target) override;

    /// Annotations with the keypoints drawn as points and the skeleton edges as lines.
    VisualizationMessage getVisualizationMessage() const override;

    std::string str() const;

    /// The keypoints and the skeleton edges connecting them.
    KeypointsList keypointsList;
};

}  // namespace vnt::beta
