#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for XFeatStereoParser.
class XFeatStereoParserConfig : public Buffer {
   public:
    XFeatStereoParserConfig() = default;
    ~XFeatStereoParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::XFeatStereoParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Set the maximum number of keypoints to retain from each frame in the stereo
     * pair.
     *
     * Parameter ``maxKeypoints``:
     *     Maximum keypoint count, which must be positive
     */
    void setMaxKeypoints(std::int32_t maxKeypoints);
    /**
     * Get the maximum number of keypoints to retain from each frame in the stereo
     * pair.
     *
     * Returns:
     *     Maximum keypoint count applied to each frame
     */
    std::int32_t getMaxKeypoints() const;
    /**
     * Check whether all configuration values are valid.
     *
     * Returns:
     *     True when the maximum keypoint count is positive
     */
    bool validate() const;

    /// Text form: the class name and every field.
    std::string str() const;

    std::int32_t maxKeypoints = 4096;
};

}  // namespace vnt::beta
