#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

/**
 * RGBD message. Carries RGB and Depth frames. Frames can be either of type
 * ImgFrame or EncodedFrame. Frames are shared, not copied: the message and
 * every other holder of a frame see the same frame.
 */
class RGBDData : public Buffer, public ProtoSerializable {
   public:
    /// One frame slot: a raw or an encoded frame.
    using FrameVariant = std::variant<std::shared_ptr<ImgFrame>, std::shared_ptr<EncodedFrame>>;

    RGBDData() = default;
    RGBDData(const RGBDData&) = default;
    RGBDData& operator=(const RGBDData&) = default;
    ~RGBDData() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::RGBDData; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    /// The frames are stored as their own serialised forms (metadataOnly applies to them too).
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// The RGB frame, or nothing when none is set.
    std::optional<FrameVariant> getRGBFrame() const { return lockedCopy(rgbFrame); }
    /// The depth frame, or nothing when none is set.
    std::optional<FrameVariant> getDepthFrame() const { return lockedCopy(depthFrame); }
    /// Sets the RGB frame (shared); an empty pointer clears the slot.
    void setRGBFrame(const FrameVariant& frame) {
        std::optional<FrameVariant> replaced = slot(frame);
        const auto guard = lock();
        std::swap(rgbFrame, replaced);
    }  // the replaced frame is released after the lock
    /// Sets the depth frame (shared); an empty pointer clears the slot.
    void setDepthFrame(const FrameVariant& frame) {
        std::optional<FrameVariant> replaced = slot(frame);
        const auto guard = lock();
        std::swap(depthFrame, replaced);
    }  // the replaced frame is released after the lock

    /// Text form: the sequence number and the type and size of each frame.
    std::string str() const;

   private:
    static std::optional<FrameVariant> slot(const FrameVariant& frame);

    std::optional<FrameVariant> rgbFrame;
    std::optional<FrameVariant> depthFrame;
};

}  // namespace vnt
