#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Transformable.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/// AprilTag structure.
struct AprilTag {
    /// The decoded ID of the tag
    std::int32_t id = 0;
    /**
     * How many error bits were corrected? Note: accepting large numbers of corrected errors leads to greatly
     * increased false positive rates. As of this implementation, the detector cannot detect tags with a hamming
     * distance greater than 2.
     */
    std::int32_t hamming = 0;
    /**
     * A measure of the quality of the binary decoding process; the average difference between the intensity of a
     * data bit versus the decision threshold. Higher numbers roughly indicate better decodes. This is a reasonable
     * measure of detection accuracy only for very small tags-- not effective for larger tags (where we could have
     * sampled anywhere within a bit cell and still gotten a good detection.
     */
    float decisionMargin = 0.0f;
    /// The detected top left coordinates.
    Point2f topLeft;
    /// The detected top right coordinates.
    Point2f topRight;
    /// The detected bottom right coordinates.
    Point2f bottomRight;
    /// The detected bottom left coordinates.
    Point2f bottomLeft;
};

/// AprilTags message.
class AprilTags : public Buffer, public Transformable {
   public:
    AprilTags() = default;
    AprilTags(const AprilTags&) = default;
    AprilTags& operator=(const AprilTags&) = default;
    ~AprilTags() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::AprilTags; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    void transformToInternal(const ImgTransformation& target) override;

    /**
     * Returns a new message whose tags are transformed into the target image
     * transformation; this message is unchanged. When the target has another
     * coordinate-system source (for example another camera socket) the remapping
     * is inaccurate, for lack of depth information.
     *
     * Parameter ``target``:
     *     Transformation of the image to remap to
     * @throws std::runtime_error when the message has no transformation
     */
    AprilTags transformTo(const ImgTransformation& target) const;

    /// Text form: the sequence number and every tag.
    std::string str() const;

    SharedItemVector<AprilTag> aprilTags;
};

}  // namespace vnt
