#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt::beta {

/// Cluster of 2D points. The serialised value type held by the Clusters message.
struct Cluster {
    /// Label of the cluster.
    std::int32_t label = 0;
    /// Points in the cluster.
    std::vector<Point2f> points;
};

/**
 * Clusters message.
 *
 * Carries clusters of 2D points, each with an integer label. Parsers emit
 * clusters with sequential labels starting at 0 and point image coordinates
 * normalised to [0, 1]. A cluster may be empty (for example a lane without
 * enough detected points).
 */
class Clusters : public Buffer, public Transformable {
   public:
    /// The most clusters the visualisation can colour apart.
    static constexpr std::size_t MAX_VISUALIZED_CLUSTERS = 255;

    Clusters() = default;
    ~Clusters() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Clusters; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * A new message whose cluster point image coordinates are remapped from
     * this message's transformation into `target`.
     *
     * @throws std::runtime_error when this message carries no transformation
     */
    Clusters transformTo(const ImgTransformation& target) const;
    void transformToInternal(const ImgTransformation& target) override;

    /**
     * Annotations with each cluster drawn as points, in a distinct colour
     * sampled from a rainbow colour map.
     *
     * @throws std::runtime_error when the message holds more than 255 clusters
     */
    VisualizationMessage getVisualizationMessage() const override;

    std::string str() const;

    /// Detected clusters of points.
    std::vector<Cluster> clusters;
};

}  // namespace vnt::beta
