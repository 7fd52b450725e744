/*
 * Publishes a set of keypoints with the edges that join them, as JSON metadata, as drawable
 * annotations and as text. The points and edges live in keypointsList, which does the checking and
 * the coordinate remapping, while the methods here add the object's lock around it. The stored
 * transformation says which image the coordinates belong to, so remapping replaces both together.
 */
#include "vantrel/messages/beta/Keypoints.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/GeometricResults.hpp"

namespace vnt::beta {

Keypoints::~Keypoints() = default;

void Keypoints::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    nlohmann::json list = nlohmann::json::array();
    for(const auto& k : keypointsList.keypoints) {
        const Point3f& c = k.imageCoordinates;
        // The label name is written as a list of byte values, "ab" becoming [97, 98], because the
        // JSON library's default dump throws on text that is not valid UTF-8.
        list.push_back({{"coordinates", {c.x, c.y, c.z}},
                        {"confidence", k.confidence},
                        {"label", k.label},
                        {"labelName", std::vector<std::uint8_t>(k.labelName.begin(), k.labelName.end())}});
    }
    j["keypoints"] = std::move(list);
    j["edges"] = keypointsList.edges;
    detail::finishGeometricMetadata(j, transformation, metadata);
    datatype = getDatatype();
}

std::vector<Keypoint> Keypoints::getKeypoints() const {
    const auto guard = lock();
    return keypointsList.getKeypoints();
}

void Keypoints::setKeypoints(std::vector<Keypoint> keypoints) {
    const auto guard = lock();
    keypointsList.setKeypoints(std::move(keypoints));
}

void Keypoints::setKeypoints(std::vector<Keypoint> keypoints, std::vector<Edge> edges) {
    const auto guard = lock();
    keypointsList.setKeypoints(std::move(keypoints), std::move(edges));  // checks before storing
}

std::vector<Keypoints::Edge> Keypoints::getEdges() const {
    const auto guard = lock();
    return keypointsList.getEdges();
}

void Keypoints::setEdges(std::vector<Edge> edges) {
    const auto guard = lock();
    keypointsList.setEdges(std::move(edges));  // checks before storing
}

std::vector<Point2f> Keypoints::getPoints2f() const {
    const auto guard = lock();
    return keypointsList.getPoints2f();
}

std::vector<Point3f> Keypoints::getPoints3f() const {
    const auto guard = lock();
    return keypointsList.getPoints3f();
}

// Throws when no transformation is stored, since there is then nothing to remap from. The new
// points must be computed before transformation is overwritten, because source refers to that same
// stored object.
void Keypoints::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    const ImgTransformation& source = detail::remapSource(transformation, "Keypoints");
    keypointsList = keypointsList.transformTo(source, target);  // a copy: a failing point changes nothing
    transformation = target;
}

// Holds this message's lock only while copying, then remaps the private copy, so this message
// stays unchanged even when the remap throws.
Keypoints Keypoints::transformTo(const ImgTransformation& target) const {
    return detail::remappedCopy(*this, target);
}

VisualizationMessage Keypoints::getVisualizationMessage() const {
    std::vector<Point2f> points;
    std::vector<Edge> edges;
    std::optional<ImgTransformation> image;
    {
        // Everything needed is copied under the lock and the drawing is built after it is
        // released, so other users of the message are not held up.
        const auto guard = lock();
        points = keypointsList.getPoints2f();
        edges = keypointsList.edges;
        image = transformation.toOptional();
    }
    ImgAnnotation layer;
    if(!edges.empty()) {
        std::vector<Point2f> ends;
        for(const auto& [a, b] : edges) {
            // With three points, edge (0, 2) adds two ends, while edge (0, 3) is skipped whole so
            // that the pairs in the line list stay aligned.
            if(a >= points.size() || b >= points.size()) continue;  // stored edges are checked; a view may have changed them since
            ends.push_back(points[a]);
            ends.push_back(points[b]);
        }
        layer.points.push_back(detail::drawnPoints(PointsAnnotationType::LINE_LIST, std::move(ends), Color(0.0f, 0.8f, 1.0f), 2.0f));
    }
    // points is moved away here, so this has to come after the edges have looked up their ends.
    layer.points.push_back(detail::drawnPoints(PointsAnnotationType::POINTS, std::move(points), Color(1.0f, 0.2f, 0.2f), 4.0f));
    return detail::singleLayerAnnotations(std::move(layer), image);
}

std::string Keypoints::str() const {
    const auto guard = lock();
    std::string text = fmt::format("Keypoints(sequenceNum={}, keypoints=[", sequenceNum);
    const auto& keypoints = keypointsList.keypoints;
    for(std::size_t i = 0; i < keypoints.size(); ++i) {
        const Point3f& c = keypoints[i].imageCoordinates;
        text += fmt::format("{}({}, {}, {})", i == 0 ? "" : ", ", c.x, c.y, c.z);
    }
    text += "], edges=[";
    const auto& edges = keypointsList.edges;
    for(std::size_t i = 0; i < edges.size(); ++i) text += fmt::format("{}({}, {})", i == 0 ? "" : ", ", edges[i][0], edges[i][1]);
    return text + "])";
}

}  // namespace vnt::beta
