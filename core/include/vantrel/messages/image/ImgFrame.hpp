#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <opencv2/core.hpp>

#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"
#include "vantrel/messages/image/FrameType.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/**
 * ImgFrame message. Carries image data and metadata.
 *
 * The pixels live in the message's data; `fb` says how (type, size, stride and
 * plane offsets; see FrameGeometry.hpp for the layouts). Every operation that
 * reads or writes pixels first checks that the declared layout fits the stored
 * bytes and throws std::runtime_error otherwise, so a geometry set by hand can
 * never make it read or write outside the data. Pixel writers (setFrame,
 * setCvFrame, copyDataFrom) write into the current memory only while the
 * frame is its sole holder; when a view or another message shares it they
 * install new memory, so shared bytes never change under a reader.
 */
class ImgFrame : public Buffer, public ProtoSerializable {
   public:
    /// Pixel format (see FrameType).
    using Type = FrameType;

    /// Frame synchronisation mode of the sensor.
    enum class Fsync : std::int32_t { NONE = 0,
                                      INPUT = 1,
                                      OUTPUT = 2,
                                      PTP = 3 };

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

    /// Capture settings of the camera for this frame.
    struct CameraSettings {
        std::int32_t exposureTimeUs = 0;
        std::int32_t sensitivityIso = 0;
        std::int32_t lensPosition = 0;
        std::int32_t wbColorTemp = 0;
        float lensPositionRaw = 0.0f;
        Fsync fsync = Fsync::NONE;
        std::int32_t sensorMode = -1;
        float fps = -1.0f;
        std::optional<float> sensorTemperatureC;
    };

    ImgFrame() = default;
    /// A frame with `size` zeroed bytes of data.
    explicit ImgFrame(std::size_t size);
    /// Copies every field; the data memory is shared with `other`, not duplicated.
    ImgFrame(const ImgFrame& other) = default;
    ImgFrame& operator=(const ImgFrame& other) = default;
    ImgFrame(ImgFrame&& other) = default;
    ImgFrame& operator=(ImgFrame&& other) = default;
    ~ImgFrame() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImgFrame; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /// Text form: the sequence number, size, type and data size.
    std::string str() const;

    // ---- Timestamps ----

    using Buffer::getTimestamp;
    using Buffer::getTimestampDevice;
    using Buffer::getTimestampSystem;
    /**
     * Retrieves timestamp related to vnt::Clock::now(), moved to a point of the exposure.
     * The stored timestamps mark the end of the exposure.
     *
     * @param offset START, MIDDLE or END of the exposure
     */
    SteadyTimePoint getTimestamp(CameraExposureOffset offset) const;
    /// Retrieves the device timestamp, moved to a point of the exposure (see getTimestamp).
    SteadyTimePoint getTimestampDevice(CameraExposureOffset offset) const;
    /// Retrieves the system timestamp, moved to a point of the exposure (see getTimestamp); empty when not set.
    std::optional<SystemTimePoint> getTimestampSystem(CameraExposureOffset offset) const;

    // ---- Geometry and settings ----

    /// Retrieves instance number
    std::uint32_t getInstanceNum() const { return lockedCopy(instanceNum); }
    /// Retrieves image category
    std::uint32_t getCategory() const { return lockedCopy(category); }
    /// Retrieves image width in pixels
    std::uint32_t getWidth() const { return lockedCopy(fb.width); }
    /// Retrieves image line stride in bytes
    std::uint32_t getStride() const { return lockedCopy(fb.stride); }
    /// Retrieves image height in pixels
    std::uint32_t getHeight() const { return lockedCopy(fb.height); }
    /**
     * Retrieves image plane stride (offset to next plane) in bytes: the
     * distance from the start of plane `planeIndex` to the start of the next
     * plane as the frame declares it, or stride x height for the last plane
     * and when the offsets do not say (a stride of 0 counts as packed rows).
     *
     * @param planeIndex 0 for the first plane, 1 for the second
     */
    std::uint32_t getPlaneStride(int planeIndex = 0) const;
    /// Retrieves image plane height in lines: the first plane's stride divided by the line stride.
    std::uint32_t getPlaneHeight() const;
    /// Retrieves image type
    Type getType() const { return lockedCopy(fb.type); }
    /// Retrieves image bytes per pixel, averaged over all planes (1.5 for NV12); 0 for types without a layout
    float getBytesPerPixel() const;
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
    Fsync getFsync() const { return lockedCopy(cam.fsync); }
    /// Retrieves selected sensor mode index for this frame.
    std::int32_t getSensorMode() const { return lockedCopy(cam.sensorMode); }
    /// Retrieves sensor FPS for this frame.
    float getFps() const { return lockedCopy(cam.fps); }
    /// Retrieves sensor temperature in degrees Celsius. Returns an empty optional if not available.
    std::optional<float> getSensorTemperature() const { return lockedCopy(cam.sensorTemperatureC); }
    /// Retrieves the horizontal field of view of the source image in degrees (from the transformation)
    float getSourceHFov() const;
    /// Retrieves the vertical field of view of the source image in degrees (from the transformation)
    float getSourceVFov() const;
    /// Retrieves the diagonal field of view of the source image in degrees (from the transformation)
    float getSourceDFov() const;
    /// Retrieves source image width in pixels
    std::uint32_t getSourceWidth() const { return lockedCopy(sourceFb.width); }
    /// Retrieves source image height in pixels
    std::uint32_t getSourceHeight() const { return lockedCopy(sourceFb.height); }
    /// Retrieves image transformation data (a copy)
    ImgTransformation getTransformation() const { return lockedCopy(transformation); }
    /**
     * Checks that the frame's transformation describes it: the transformation
     * is valid and its size and source size are the frame's and the source
     * frame's.
     */
    bool validateTransformations() const;

    /// Instance number relates to the origin of the frame (which camera)
    ImgFrame& setInstanceNum(std::uint32_t instance);
    /// Specifies image category
    ImgFrame& setCategory(std::uint32_t category);
    /// Specifies frame width
    ImgFrame& setWidth(std::uint32_t width);
    /// Specifies frame stride (0: rows packed without padding)
    ImgFrame& setStride(std::uint32_t stride);
    /// Specifies frame height
    ImgFrame& setHeight(std::uint32_t height);
    /// Specifies frame size
    ImgFrame& setSize(std::uint32_t width, std::uint32_t height);
    /// Specifies frame size
    ImgFrame& setSize(std::pair<std::uint32_t, std::uint32_t> size);
    /// Specifies frame type
    ImgFrame& setType(Type type);
    /// Specifies the image transformation (a copy is stored)
    ImgFrame& setTransformation(const ImgTransformation& transformation);
    /**
     * Set the source size of the frame: the size of the image the frame was
     * derived from (the sensor's).
     */
    ImgFrame& setSourceSize(std::uint32_t width, std::uint32_t height);
    ImgFrame& setSourceSize(std::pair<std::uint32_t, std::uint32_t> size);
    /**
     * Copies the metadata of another frame (everything but its data):
     * sequence number, timestamps, layout, source layout, camera settings,
     * category, instance number, frame event and transformation.
     */
    ImgFrame& setMetadata(const ImgFrame& sourceFrame);
    /// Copies the pixel data of another frame into this one (the bytes, not the memory).
    ImgFrame& copyDataFrom(const ImgFrame& sourceFrame);
    /// A deep copy: metadata and a copy of the data bytes in memory of its own.
    std::shared_ptr<ImgFrame> clone() const;

    // ---- Remapping ----

    /**
     * Remap a point from the source image to this frame. Uses the frame's
     * transformation when it is valid, else the plain scaling from the source
     * size to the frame size.
     * @throws std::runtime_error when neither describes the frame
     */
    Point2f remapPointFromSource(const Point2f& point) const;
    /// Remap a point from this frame to the source image (see remapPointFromSource).
    Point2f remapPointToSource(const Point2f& point) const;
    /// Remap a rectangle from the source image to this frame (the bounding rectangle of its mapped corners).
    Rect remapRectFromSource(const Rect& rect) const;
    /// Remap a rectangle from this frame to the source image (the bounding rectangle of its mapped corners).
    Rect remapRectToSource(const Rect& rect) const;
    /// Remap a point from one frame to another, through their transformations.
    static Point2f remapPointBetweenFrames(const Point2f& originPoint, const ImgFrame& originFrame, const ImgFrame& destFrame);
    /// Remap a rectangle from one frame to another (the bounding rectangle of its remapped corners).
    static Rect remapRectBetweenFrames(const Rect& originRect, const ImgFrame& originFrame, const ImgFrame& destFrame);

    // ---- Pixels ----

    /// The declared layout of the pixels.
    FrameGeometry getGeometry() const;
    /// The declared layout and a share of the memory holding the pixels, read together
    /// under the frame's lock. Memory is never changed in place while shared, so the
    /// pair stays consistent whatever other threads do to the frame.
    std::pair<FrameGeometry, std::shared_ptr<const Memory>> pixelSnapshot() const;

    /**
     * @note This API only available if OpenCV support is enabled
     *
     * Retrieves the frame's pixels as a matrix shaped by its width, height,
     * stride and type (FrameConversion.hpp, describeFrameView).
     *
     * @param copy false: the matrix refers to the frame's memory without
     *     copying, valid while that memory lives and is not replaced (hold
     *     a share of `data` for as long as the matrix is used); true: the
     *     matrix owns a copy
     * @return the matrix; empty for a frame of zero width or height
     * @throws std::runtime_error when the layout does not fit the data or the type has no layout
     */
    cv::Mat getFrame(bool copy = false) const;

    /**
     * @note This API only available if OpenCV support is enabled
     *
     * Copies the image's bytes (rows in order, without padding) into the
     * frame's data; the frame's width, height, stride and type are left as
     * they are.
     *
     * @param frame the image
     */
    ImgFrame& setFrame(cv::Mat frame);

    /**
     * @note This API only available if OpenCV support is enabled
     *
     * Retrieves the frame converted for common OpenCV use: colour and YUV
     * types as 8-bit BGR, grey and RAW8 as 8-bit grey, RAW10..RAW16 as 16-bit
     * grey, the half-float types as 32-bit float BGR or grey (cvFrameType).
     * The result matrix is allocated once through `allocator` and written in
     * place.
     *
     * @param allocator allocator of the result (OpenCV's default when null)
     * @return the converted image; empty for a frame of zero width or height
     * @throws std::runtime_error naming the type when it cannot be converted, or when the layout does not fit the data
     */
    cv::Mat getCvFrame(cv::MatAllocator* allocator = nullptr) const;

    /**
     * @note This API only available if OpenCV support is enabled
     *
     * Converts an image (BGR, grey, BGRA or 16-bit grey, as convertFromCvFrame
     * takes them) into the given type and stores it as the frame's pixels;
     * sets width, height, stride, type and plane offsets to the packed layout
     * of the result.
     *
     * @param frame the image
     * @param type the frame type to store
     * @throws std::runtime_error when the type cannot be written or does not take the image
     */
    ImgFrame& setCvFrame(cv::Mat frame, Type type);

    Specs fb;
    Specs sourceFb;
    CameraSettings cam;
    std::uint32_t category = 0;
    std::uint32_t instanceNum = 0;
    FrameEvent event = FrameEvent::NONE;
    ImgTransformation transformation;

   private:
    nlohmann::json metadataJson() const;
    // The transformation remapping uses: the frame's own when valid, else a plain scaling between the sizes.
    ImgTransformation remapTransformation() const;
    // Writes `size` bytes through `write`, into the current memory when the frame holds it alone and it has that size.
    template <class Writer>
    void writeData(std::size_t size, Writer&& write);
};

}  // namespace vnt
