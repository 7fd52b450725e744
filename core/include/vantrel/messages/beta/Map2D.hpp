#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"

namespace vnt::beta {

/**
 * Map2D message.
 *
 * Carries a dense 2D map of 32-bit floats (a depth map, a density map or a
 * heat map) together with image transformation metadata. The values are
 * stored row-major in the buffer payload; the dimensions are carried in the
 * serialized metadata.
 */
class Map2D : public Buffer, public Transformable {
   public:
    Map2D() = default;
    ~Map2D() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::Map2D; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// A copy of the map values in row-major order; empty when no map is set.
    std::vector<float> getMap() const;

    /**
     * Sets the map; the values are copied into the buffer payload (new memory:
     * earlier views and copies of this message keep the previous values).
     *
     * @param values values in row-major order, width x height of them
     * @param width values per row
     * @param height rows
     * @throws std::runtime_error when the value count is not width x height
     */
    void setMap(std::span<const float> values, std::uint64_t width, std::uint64_t height);

    /// Returns the width of the 2D map.
    std::uint64_t getWidth() const;
    /// Returns the height of the 2D map.
    std::uint64_t getHeight() const;

    /**
     * A new Map2D with the transformation metadata replaced by `target`;
     * values and dimensions unchanged.
     *
     * @throws std::runtime_error when this message carries no transformation metadata
     */
    Map2D transformTo(const ImgTransformation& target) const;
    void transformToInternal(const ImgTransformation& target) override;

    /**
     * An interleaved BGR frame of the map coloured with the plasma colormap.
     * Values are scaled by 255 when every finite value lies in [0, 1]; then
     * clamped to [0, 255] (NaN as 0) and truncated to 8-bit colormap indices.
     * Nothing for an empty map.
     */
    VisualizationMessage getVisualizationMessage() const override;

    std::string str() const;

    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

}  // namespace vnt::beta
