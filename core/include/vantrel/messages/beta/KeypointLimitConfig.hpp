#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/**
 * What the runtime configurations of the feature-matching parsers share: the
 * maximum number of keypoints kept per frame, with its accessors, check and
 * metadata form. Each parser's configuration derives from it and names its
 * datatype and text form.
 */
class KeypointLimitConfig : public Buffer {
   public:
    ~KeypointLimitConfig() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Sets the maximum number of keypoints to retain per frame.
    void setMaxKeypoints(std::int32_t maxKeypoints);
    /// The maximum number of keypoints to retain per frame.
    std::int32_t getMaxKeypoints() const;
    /// True when the maximum keypoint count is positive.
    bool validate() const;

    std::int32_t maxKeypoints = 4096;

   protected:
    KeypointLimitConfig() = default;

    /// "<className>(maxKeypoints=…)".
    std::string fieldsText(std::string_view className) const;
};

}  // namespace vnt::beta
