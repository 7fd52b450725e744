#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/messages/Buffer.hpp"

namespace vnt::beta {

/**
 * What the runtime configurations of the heatmap keypoint parsers share: the
 * minimum keypoint score, with its accessors, check and metadata form. Each
 * parser's configuration derives from it and names its datatype and text form.
 */
class KeypointScoreConfig : public Buffer {
   public:
    ~KeypointScoreConfig() override;

    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;

    /// Sets the minimum keypoint score, in [0, 1].
    void setScoreThreshold(float threshold);
    /// The minimum keypoint score.
    float getScoreThreshold() const;
    /// True when the score threshold lies in [0, 1].
    bool validate() const;

    float scoreThreshold = 0.5f;

   protected:
    KeypointScoreConfig() = default;

    /// "<className>(scoreThreshold=…)".
    std::string fieldsText(std::string_view className) const;
};

}  // namespace vnt::beta
