#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt {

/// ObjectTrackerConfig message. Carries configuration for the object tracker at run time.
class ObjectTrackerConfig : public Buffer {
   public:
    ObjectTrackerConfig() = default;
    ~ObjectTrackerConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ObjectTrackerConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::string str() const;

    /**
     * Asks the tracker to remove one tracklet (it passes into the REMOVED
     * state): the id is added to trackletIdsToRemove unless already listed.
     */
    ObjectTrackerConfig& forceRemoveID(std::int32_t id);
    /// Adds each id not yet listed, in the given order (see forceRemoveID).
    ObjectTrackerConfig& forceRemoveIDs(const std::vector<std::int32_t>& ids);

    /// Tracklet IDs to remove from tracking.
    std::vector<std::int32_t> trackletIdsToRemove;
};

}  // namespace vnt
