#pragma once

// The image frame message: so far its layout record and the accessors that
// other messages rely on (MapData carries a frame). The frames area adds the
// camera settings, transformation, pixel access and conversions.

#include <cstdint>
#include <string>

#include "vantrel/frames/FrameType.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"

namespace vnt {

class ImgFrame : public Buffer, public ProtoSerializable {
   public:
    /// Pixel format (see FrameType).
    using Type = FrameType;

    /// Layout of one frame buffer.
    struct Specs {
        Type type = Type::NONE;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t stride = 0;
        std::uint32_t bytesPP = 0;
        std::uint32_t p1Offset = 0;
        std::uint32_t p2Offset = 0;
        std::uint32_t p3Offset = 0;
    };

    ImgFrame() = default;
    /// A frame with `size` zeroed bytes of data.
    explicit ImgFrame(std::size_t size);
    /// Copies every field; the data memory is shared with `other`, not duplicated.
    ImgFrame(const ImgFrame& other) = default;
    ImgFrame& operator=(const ImgFrame& other) = default;
    ~ImgFrame() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImgFrame; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// Text form: the sequence number, size and type.
    std::string str() const;

    /// Retrieves image width in pixels
    std::uint32_t getWidth() const { return fb.width; }
    /// Retrieves image height in pixels
    std::uint32_t getHeight() const { return fb.height; }
    /// Retrieves image line stride in bytes
    std::uint32_t getStride() const { return fb.stride; }
    /// Retrieves image type
    Type getType() const { return fb.type; }
    /// Retrieves instance number
    std::uint32_t getInstanceNum() const { return instanceNum; }
    /// Retrieves image category
    std::uint32_t getCategory() const { return category; }

    /// Specifies frame width
    ImgFrame& setWidth(std::uint32_t width);
    /// Specifies frame height
    ImgFrame& setHeight(std::uint32_t height);
    /// Specifies frame stride
    ImgFrame& setStride(std::uint32_t stride);
    /// Specifies frame type
    ImgFrame& setType(Type type);
    /// Instance number relates to the origin of the frame (which camera)
    ImgFrame& setInstanceNum(std::uint32_t instance);
    /// Specifies image category
    ImgFrame& setCategory(std::uint32_t category);

    Specs fb;
    Specs sourceFb;
    std::uint32_t category = 0;
    std::uint32_t instanceNum = 0;

   private:
    nlohmann::json metadataJson() const;
};

}  // namespace vnt
