/*
 * Builds keypoints, keeps lists of them with edges that join them by index, and moves them from
 * one image transformation to another. Single keypoints and plain lists are remapped in 2D, while
 * a spatial list with a positive z is projected using that depth and has its 3D point transformed
 * too. Edges refer to positions in the keypoint vector, so the setters either check them against
 * its size or clear them. The list template is defined here and instantiated at the end for the
 * two keypoint kinds.
 */
#include "vantrel/messages/Keypoint.hpp"

#include <stdexcept>
#include <utility>

#include "vantrel/core/common/Matrix.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

namespace {

// The 2D remap shared by both keypoint kinds: x and y only.
template <typename KeypointT>
void remap2d(KeypointT& keypoint, const ImgTransformation& source, const ImgTransformation& target) {
    // Both coordinates are read before either is written, so y is not remapped from an already
    // moved x.
    const Point2f moved = source.remapPointTo(target, Point2f(keypoint.imageCoordinates.x, keypoint.imageCoordinates.y));
    keypoint.imageCoordinates.x = moved.x;
    keypoint.imageCoordinates.y = moved.y;
}

}  // namespace

Keypoint::Keypoint(Point3f coordinates, float confidence, std::uint32_t label, std::string labelName)
    : imageCoordinates(coordinates), confidence(confidence), label(label), labelName(std::move(labelName)) {}

// A 2D point is stored with z = 0, because both kinds of constructor fill the same 3D field.
Keypoint::Keypoint(Point2f coordinates, float confidence, std::uint32_t label, std::string labelName)
    : Keypoint(Point3f(coordinates.x, coordinates.y, 0.0f), confidence, label, std::move(labelName)) {}

Keypoint::Keypoint(float x, float y, float z, float confidence, std::uint32_t label, std::string labelName)
    : Keypoint(Point3f(x, y, z), confidence, label, std::move(labelName)) {}

// Changes the keypoint in place; z, confidence and label stay as they are.
void Keypoint::transform(const ImgTransformation& source, const ImgTransformation& target) {
    remap2d(*this, source, target);
}

SpatialKeypoint::SpatialKeypoint(Point3f imageCoordinates, Point3f spatialCoordinates, float confidence, std::uint32_t label, std::string labelName)
    : imageCoordinates(imageCoordinates),
      confidence(confidence),
      label(label),
      labelName(std::move(labelName)),
      spatialCoordinates(spatialCoordinates) {}

SpatialKeypoint::SpatialKeypoint(Point2f imageCoordinates, Point3f spatialCoordinates, float confidence, std::uint32_t label, std::string labelName)
    : SpatialKeypoint(Point3f(imageCoordinates.x, imageCoordinates.y, 0.0f), spatialCoordinates, confidence, label, std::move(labelName)) {}

SpatialKeypoint::SpatialKeypoint(
    float x, float y, float z, float spatialX, float spatialY, float spatialZ, float confidence, std::uint32_t label, std::string labelName)
    : SpatialKeypoint(Point3f(x, y, z), Point3f(spatialX, spatialY, spatialZ), confidence, label, std::move(labelName)) {}

// Throws unless both ends of each edge are below keypointCount and differ. With 3 keypoints {0, 2}
// passes, while {0, 3} and {1, 1} throw; with none, any edge throws. Duplicate edges are accepted.
template <typename KeypointT>
void KeypointsListT<KeypointT>::validateEdges(const std::vector<Edge>& edges, std::size_t keypointCount) {
    for(const auto& edge : edges) {
        if(edge[0] >= keypointCount || edge[1] >= keypointCount) throw std::invalid_argument("Edge index out of range.");
        if(edge[0] == edge[1]) throw std::invalid_argument("Self-loop edges are not allowed.");
    }
}

// Goes through the setter so that the edges are checked; a bad edge makes the construction throw.
template <typename KeypointT>
KeypointsListT<KeypointT>::KeypointsListT(std::vector<KeypointT> keypoints, std::vector<Edge> edges) {
    setKeypoints(std::move(keypoints), std::move(edges));
}

template <typename KeypointT>
KeypointsListT<KeypointT>::KeypointsListT(std::vector<KeypointT> keypoints) : keypoints(std::move(keypoints)) {}

template <typename KeypointT>
void KeypointsListT<KeypointT>::setKeypoints(std::vector<KeypointT> newKeypoints) {
    keypoints = std::move(newKeypoints);
    // The old edges index the replaced keypoints and could point past the end of a shorter list.
    edges.clear();
}

template <typename KeypointT>
void KeypointsListT<KeypointT>::setKeypoints(std::vector<KeypointT> newKeypoints, std::vector<Edge> newEdges) {
    // Checked before anything is moved: the size is still that of the new keypoints, and a throw
    // leaves the list as it was.
    validateEdges(newEdges, newKeypoints.size());
    keypoints = std::move(newKeypoints);
    edges = std::move(newEdges);
}

template <typename KeypointT>
void KeypointsListT<KeypointT>::setKeypoints(const std::vector<Point3f>& points) {
    edges.clear();
    keypoints.clear();
    keypoints.reserve(points.size());
    for(const auto& point : points) {
        KeypointT keypoint;
        keypoint.imageCoordinates = point;
        // Bare points carry no score, so the confidence is set to zero.
        keypoint.confidence = 0.0f;
        keypoints.push_back(std::move(keypoint));
    }
}

// The edges are checked against the keypoints already stored, so those must be set first. On a
// throw the previous edges remain.
template <typename KeypointT>
void KeypointsListT<KeypointT>::setEdges(std::vector<Edge> newEdges) {
    validateEdges(newEdges, keypoints.size());
    edges = std::move(newEdges);
}

template <typename KeypointT>
std::vector<KeypointT> KeypointsListT<KeypointT>::getKeypoints() const {
    return keypoints;
}

template <typename KeypointT>
std::vector<typename KeypointsListT<KeypointT>::Edge> KeypointsListT<KeypointT>::getEdges() const {
    return edges;
}

template <typename KeypointT>
std::vector<Point3f> KeypointsListT<KeypointT>::getPoints3f() const {
    std::vector<Point3f> points;
    points.reserve(keypoints.size());
    for(const auto& keypoint : keypoints) points.push_back(keypoint.imageCoordinates);
    return points;
}

template <typename KeypointT>
std::vector<Point2f> KeypointsListT<KeypointT>::getPoints2f() const {
    std::vector<Point2f> points;
    points.reserve(keypoints.size());
    // Drops z; the result keeps the keypoints' order, so edge indices apply to it as well.
    for(const auto& keypoint : keypoints) points.emplace_back(keypoint.imageCoordinates.x, keypoint.imageCoordinates.y);
    return points;
}

// The member definitions are visible only in this source, so a list of another keypoint type would
// need its own instantiation here to link.
template class KeypointsListT<Keypoint>;
template class KeypointsListT<SpatialKeypoint>;

void KeypointsList::setKeypoints(const std::vector<Point2f>& points) {
    edges.clear();
    keypoints.clear();
    keypoints.reserve(points.size());
    for(const auto& point : points) keypoints.emplace_back(Point3f(point.x, point.y, 0.0f), 0.0f);
}

KeypointsList KeypointsList::transformTo(const ImgTransformation& source, const ImgTransformation& target) const {
    // Works on a copy, which keeps labels, order and edges; the indices in the edges therefore
    // still fit.
    KeypointsList result = *this;
    for(auto& keypoint : result.keypoints) remap2d(keypoint, source, target);
    return result;
}

void SpatialKeypointsList::setSpatialCoordinates(const std::vector<Point3f>& spatialCoordinates, LengthUnit spatialUnit) {
    // Points are matched to keypoints by position. The check comes before the first write, so a
    // mismatch changes neither the points nor the unit.
    if(spatialCoordinates.size() != keypoints.size()) {
        throw std::invalid_argument("Size of spatialCoordinates must match the number of keypoints.");
    }
    for(std::size_t i = 0; i < keypoints.size(); i++) keypoints[i].spatialCoordinates = spatialCoordinates[i];
    unit = spatialUnit;
}

std::vector<Point3f> SpatialKeypointsList::getSpatialCoordinates() const {
    std::vector<Point3f> points;
    points.reserve(keypoints.size());
    for(const auto& keypoint : keypoints) points.push_back(keypoint.spatialCoordinates);
    return points;
}

SpatialKeypointsList SpatialKeypointsList::transformTo(const ImgTransformation& source, const ImgTransformation& target) const {
    SpatialKeypointsList result = *this;
    // Asked once, also for an empty list, so that a failing query surfaces.
    const auto extrinsics = source.getExtrinsicsTransformationMatrixTo(target, false, unit);
    // Converts a depth in the list's unit for projectPointTo. If lengthUnitScale gives 100, the
    // factor is 10 and a z of 25 is passed as 250.
    const float millimetresPerUnit = 1000.0f / lengthUnitScale(unit);
    for(auto& keypoint : result.keypoints) {
        const Point2f point(keypoint.imageCoordinates.x, keypoint.imageCoordinates.y);
        // Projection needs a depth in front of the camera. A z of zero, below zero or NaN fails
        // this test and takes the 2D remap, which leaves the spatial point unchanged.
        if(keypoint.spatialCoordinates.z > 0.0f) {
            const Point2f moved = source.projectPointTo(target, point, keypoint.spatialCoordinates.z * millimetresPerUnit);
            keypoint.imageCoordinates.x = moved.x;
            keypoint.imageCoordinates.y = moved.y;
            // Must follow the projection, which needs z as seen from the source; this line
            // overwrites it with the transformed point.
            keypoint.spatialCoordinates = matrix::transformPoint3f(extrinsics, keypoint.spatialCoordinates);
        } else {
            remap2d(keypoint, source, target);
        }
    }
    return result;
}

}  // namespace vnt
