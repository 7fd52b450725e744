#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// One tracked image feature.
struct TrackedFeature {
    /// x, y position of the detected feature
    Point2f position;
    /// Feature ID. Persistent between frames if motion estimation is enabled.
    std::uint32_t id = 0;
    /// Feature age in frames
    std::uint32_t age = 0;
    /// Feature harris score
    float harrisScore = 0.0f;
    /// Feature tracking error
    float trackingError = 0.0f;
    /// Feature descriptor
    std::array<std::uint8_t, 32> descriptor{};
};

/// TrackedFeatures message. Carries position (X, Y) of tracked features and their ID.
class TrackedFeatures : public Buffer {
   public:
    TrackedFeatures() = default;
    ~TrackedFeatures() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::TrackedFeatures; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    SharedItemVector<TrackedFeature> trackedFeatures;
};

}  // namespace vnt
