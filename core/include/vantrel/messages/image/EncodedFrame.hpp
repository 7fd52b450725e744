#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/**
 * EncodedFrame message. Carries one compressed frame (a JPEG image or an AVC
 * or HEVC video frame) in its data, with the encoder's description of it.
 * The encoded bytes are data[frameOffset, frameOffset + frameSize) when
 * frameSize is set, else the whole data.
 */
class EncodedFrame : public Buffer, public ProtoSerializable {
   public:
    enum class Profile : std::uint8_t { JPEG = 0,
                                        AVC = 1,
                                        HEVC = 2 };
    enum class FrameType : std::uint8_t { I = 0,
                                          P = 1,
                                          B = 2,
                                          Unknown = 3 };

    EncodedFrame() = default;
    /// Copies every field; the data memory is shared with `other`, not duplicated.
    EncodedFrame(const EncodedFrame& other) = default;
    EncodedFrame& operator=(const EncodedFrame& other) = default;
    EncodedFrame(EncodedFrame&& other) = default;
    EncodedFrame& operator=(EncodedFrame&& other) = default;
    ~EncodedFrame() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::EncodedFrame; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// Text form: the sequence number, size, profile, frame type and data size.
    std::string str() const;

    /// Retrieves instance number
    std::uint32_t getInstanceNum() const { return lockedCopy(instanceNum); }
    /// Retrieves image width in pixels
    std::uint32_t getWidth() const { return lockedCopy(width); }
    /// Retrieves image height in pixels
    std::uint32_t getHeight() const { return lockedCopy(height); }
    /// Retrieves exposure time
    std::chrono::microseconds getExposureTime() const {
        const auto guard = lock();
        return std::chrono::microseconds(cam.exposureTimeUs);
    }
    /// Retrieves sensitivity, as an ISO value
    std::int32_t getSensitivity() const { return lockedCopy(cam.sensitivityIso); }
    /// Retrieves white-balance color temperature of the light source, in kelvins
    std::int32_t getColorTemperature() const { return lockedCopy(cam.wbColorTemp); }
    /// Retrieves lens position, range 0..255. Returns -1 if not available
    std::int32_t getLensPosition() const { return lockedCopy(cam.lensPosition); }
    /// Retrieves lens position, range 0.0f..1.0f. Returns -1 if not available
    float getLensPositionRaw() const { return lockedCopy(cam.lensPositionRaw); }
    /// Retrieves effective frame sync mode for this frame.
    ImgFrame::Fsync getFsync() const { return lockedCopy(cam.fsync); }
    /// Retrieves selected sensor mode index for this frame.
    std::int32_t getSensorMode() const { return lockedCopy(cam.sensorMode); }
    /// Retrieves sensor FPS for this frame.
    float getFps() const { return lockedCopy(cam.fps); }
    /// Retrieves sensor temperature in degrees Celsius. Returns an empty optional if not available.
    std::optional<float> getSensorTemperature() const { return lockedCopy(cam.sensorTemperatureC); }
    /// Retrieves the encoding quality
    std::uint32_t getQuality() const { return lockedCopy(quality); }
    /// Retrieves the encoding bitrate
    std::uint32_t getBitrate() const { return lockedCopy(bitrate); }
    /**
     * Retrieves frame type (H26x only). A JPEG frame is always I; an H26x
     * frame whose type is Unknown is classified from the slice header of its
     * first picture slice, and the result is stored. HEVC slices are read
     * assuming no extra slice header bits (the common case); when the header
     * cannot be read the type stays Unknown.
     */
    FrameType getFrameType();
    /// Returns true if encoding is lossless (JPEG only)
    bool getLossless() const { return lockedCopy(lossless); }
    /// Retrieves the encoding profile (JPEG, AVC or HEVC)
    Profile getProfile() const { return lockedCopy(profile); }
    /// Retrieves image transformation data
    ImgTransformation getTransformation() const { return lockedCopy(transformation); }

    /**
     * An ImgFrame that carries this frame's metadata (no pixels): type
     * BITSTREAM, the frame's size, the source size of its transformation,
     * camera settings, instance number, timestamps, sequence number and
     * transformation.
     */
    ImgFrame getImgFrameMeta() const;

    /**
     * Instance number relates to the origin of the frame (which camera)
     *
     * Parameter ``instance``:
     *     Instance number
     */
    EncodedFrame& setInstanceNum(std::uint32_t instance);
    /// Specifies frame width
    EncodedFrame& setWidth(std::uint32_t width);
    /// Specifies frame height
    EncodedFrame& setHeight(std::uint32_t height);
    /// Specifies frame size
    EncodedFrame& setSize(std::uint32_t width, std::uint32_t height);
    /// Specifies frame size
    EncodedFrame& setSize(std::pair<std::uint32_t, std::uint32_t> size);
    /// Specifies the encoding quality
    EncodedFrame& setQuality(std::uint32_t quality);
    /// Specifies the encoding bitrate
    EncodedFrame& setBitrate(std::uint32_t bitrate);
    /// Specifies the frame type (H26x only)
    EncodedFrame& setFrameType(FrameType type);
    /// Specifies if the encoding is lossless (JPEG only)
    EncodedFrame& setLossless(bool lossless);
    /// Specifies the encoding profile
    EncodedFrame& setProfile(Profile profile);
    /// Specifies the image transformation (a copy is stored)
    EncodedFrame& setTransformation(const ImgTransformation& transformation);

    ImgFrame::CameraSettings cam;
    std::uint32_t instanceNum = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t quality = 0;
    std::uint32_t bitrate = 0;
    Profile profile = Profile::JPEG;
    bool lossless = false;
    FrameType type = FrameType::I;
    std::uint32_t frameOffset = 0;
    std::uint32_t frameSize = 0;
    ImgTransformation transformation;

   private:
    nlohmann::json metadataJson() const;
};

/**
 * The type of the first picture slice in an H.264 (AVC) or H.265 (HEVC)
 * Annex B byte stream, or Unknown when there is none or its header cannot be
 * read (see EncodedFrame::getFrameType).
 */
EncodedFrame::FrameType classifyH26xFrame(EncodedFrame::Profile profile, std::span<const std::uint8_t> stream);

}  // namespace vnt
