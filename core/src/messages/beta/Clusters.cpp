/*
 * Stores labelled groups of points, remaps them between image transformations, and draws each
 * group in its own colour. Points and transformation belong together: both are replaced under one
 * lock, so a reader that takes the lock never sees new points with the old transformation. Drawing
 * works on a copy, so the lock is not held while annotations are built.
 */
#include "vantrel/messages/beta/Clusters.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/beta/GeometricResults.hpp"

namespace vnt::beta {

Clusters::~Clusters() = default;

void Clusters::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // Held to the end, so the shared fields, the points and the transformation written out all
    // come from the same state.
    const auto guard = lock();
    nlohmann::json j = nlohmann::json::object();
    writeMetadata(j);
    nlohmann::json list = nlohmann::json::array();
    for(const auto& cluster : clusters) {
        nlohmann::json points = nlohmann::json::array();
        for(const auto& p : cluster.points) points.push_back(detail::pointJson(p));
        list.push_back({{"label", cluster.label}, {"points", std::move(points)}});
    }
    j["clusters"] = std::move(list);
    detail::finishGeometricMetadata(j, transformation, metadata);
    datatype = getDatatype();
}

void Clusters::transformToInternal(const ImgTransformation& target) {
    const auto guard = lock();
    const ImgTransformation& source = detail::remapSource(transformation, "Clusters");
    // Remapped into a copy first: a point that cannot be remapped leaves the message as it was.
    std::vector<Cluster> remapped = clusters;
    for(auto& cluster : remapped) {
        for(auto& point : cluster.points) point = source.remapPointTo(target, point);
    }
    // Both members change only after every point is remapped. source is a reference obtained from
    // transformation, so that member must not be overwritten while the loop still uses it.
    clusters = std::move(remapped);
    transformation = target;
}

Clusters Clusters::transformTo(const ImgTransformation& target) const {
    return detail::remappedCopy(*this, target);
}

VisualizationMessage Clusters::getVisualizationMessage() const {
    std::vector<Cluster> shown;
    std::optional<ImgTransformation> image;
    {
        const auto guard = lock();
        // Too many clusters raise an error instead of being cut off silently; exactly the maximum
        // is still accepted.
        if(clusters.size() > MAX_VISUALIZED_CLUSTERS) {
            throw std::runtime_error(
                fmt::format("Clusters visualisation supports at most {} clusters, the message holds {}", MAX_VISUALIZED_CLUSTERS, clusters.size()));
        }
        shown = clusters;
        image = transformation.toOptional();
    }
    ImgAnnotation layer;
    const std::size_t count = shown.size();
    for(std::size_t i = 0; i < count; ++i) {
        // Colours sampled at distinct steps of 1/255 or more along the map.
        const std::size_t step = count > 1 ? i * 255 / (count - 1) : 0;
        // Three clusters get steps 0, 127 and 255, so the first and last sit at the ends of the
        // colour map. A single cluster uses step 0, which avoids dividing by zero.
        const Color color = detail::rainbowColor(static_cast<float>(step) / 255.0f);
        // The points can be moved out because shown is a local copy; the message keeps its own.
        layer.points.push_back(detail::drawnPoints(PointsAnnotationType::POINTS, std::move(shown[i].points), color, 2.0f));
    }
    return detail::singleLayerAnnotations(std::move(layer), image);
}

// Prints all clusters with no limit, unlike the visualisation. A cluster labelled 2 with one point
// reads "Cluster(label=2, points=[(0.5, 0.25)])".
std::string Clusters::str() const {
    const auto guard = lock();
    std::string text = fmt::format("Clusters(sequenceNum={}, clusters=[", sequenceNum);
    for(std::size_t i = 0; i < clusters.size(); ++i) {
        text += fmt::format("{}Cluster(label={}, points=[", i == 0 ? "" : ", ", clusters[i].label);
        const auto& points = clusters[i].points;
        for(std::size_t k = 0; k < points.size(); ++k) text += fmt::format("{}({}, {})", k == 0 ? "" : ", ", points[k].x, points[k].y);
        text += "])";
    }
    return text + "])";
}

}  // namespace vnt::beta
