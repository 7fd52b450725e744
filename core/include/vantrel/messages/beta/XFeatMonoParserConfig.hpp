#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/// Runtime configuration for XFeatMonoParser.
class XFeatMonoParserConfig : public Buffer {
   public:
    XFeatMonoParserConfig() = default;
    ~XFeatMonoParserConfig() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::XFeatMonoParserConfig; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /**
     * Set the maximum number of keypoints to retain per frame.
     *
     * Parameter ``maxKeypoints``:
     *     Maximum keypoint count, which must be positive
     */
    void setMaxKeypoints(std::int32_t maxKeypoints);
    /**
     * Get the maximum number of keypoints to retain per frame.
     *
     * Returns:
     *     Maximum keypoint count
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
