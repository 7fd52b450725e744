#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "vantrel/core/SharedItems.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/RotatedRect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/Keypoint.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/Transformable.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/**
 * One detected object: a class label and name, a confidence, a rotated
 * bounding box with the axis-aligned legacy corner coordinates beside it, and
 * optional keypoints with edges between them.
 */
class ImgDetection {
   public:
    using Edge = KeypointsList::Edge;

    std::uint32_t label = 0;
    std::string labelName;
    float confidence = 0.0f;
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;

    ImgDetection() = default;
    ImgDetection(const RotatedRect& boundingBox, float confidence, std::uint32_t label);
    ImgDetection(const RotatedRect& boundingBox, std::string labelName, float confidence, std::uint32_t label);
    ImgDetection(const RotatedRect& boundingBox, const KeypointsList& keypoints, float confidence, std::uint32_t label);
    ImgDetection(const RotatedRect& boundingBox,
                 const KeypointsList& keypoints,
                 std::string labelName,
                 float confidence,
                 std::uint32_t label);

    /**
     * Sets the bounding box and the legacy coordinates (its outer rectangle).
     * For a normalized box the legacy coordinates are right only when the angle
     * is 0 or 180 degrees or the frame is square; otherwise pass the frame size.
     *
     * Parameter ``boundingBox``:
     *     The rotated bounding box
     */
    void setBoundingBox(const RotatedRect& boundingBox);
    /**
     * Sets the bounding box, and the legacy coordinates to its outer rectangle in
     * a frame of width x height pixels (right for any angle).
     *
     * Parameter ``boundingBox``:
     *     The rotated bounding box
     * Parameter ``width``, ``height``:
     *     Size of the frame in pixels
     */
    void setBoundingBox(const RotatedRect& boundingBox, std::uint32_t width, std::uint32_t height);
    /// The bounding box; without one, the rectangle of the legacy coordinates (all zero when none are set).
    RotatedRect getBoundingBox() const;
    /// Sets the legacy coordinates and an axis-aligned bounding box with these corners.
    void setOuterBoundingBox(float xmin, float ymin, float xmax, float ymax);
    /**
     * Returns the outer rectangle as [xmin, ymin, xmax, ymax]: the legacy
     * coordinates when they are not all 0, else the outer rectangle of the
     * bounding box.
     * @throws std::runtime_error when neither is set
     */
    std::array<float, 4> getOuterBoundingBox() const;

    void setKeypoints(const KeypointsList& keypoints);
    void setKeypoints(const std::vector<Keypoint>& keypoints);
    /// @throws std::invalid_argument when an edge names a missing keypoint or joins a keypoint to itself
    void setKeypoints(const std::vector<Keypoint>& keypoints, const std::vector<Edge>& edges);
    void setKeypoints(const std::vector<Point3f>& keypoints);
    void setKeypoints(const std::vector<Point2f>& keypoints);
    /// Returns a list of Keypoint objects, or empty list if no keypoints were set.
    std::vector<Keypoint> getKeypoints() const;
    /// The x and y image coordinates of the keypoints (empty if none were set).
    std::vector<Point2f> getKeypoints2f() const;
    /// The image coordinates of the keypoints (empty if none were set).
    std::vector<Point3f> getKeypoints3f() const;
    /// @throws std::invalid_argument when an edge names a missing keypoint or joins a keypoint to itself
    void setEdges(const std::vector<Edge>& edges);
    /// The edges between keypoints as index pairs (empty if none were set).
    std::vector<Edge> getEdges() const;

    float getCenterX() const { return getBoundingBox().center.x; }
    float getCenterY() const { return getBoundingBox().center.y; }
    float getWidth() const { return getBoundingBox().size.width; }
    float getHeight() const { return getBoundingBox().size.height; }
    float getAngle() const { return getBoundingBox().angle; }

    /**
     * Remaps the detection from the image of `source` to the image of `target`:
     * the bounding box corners, the legacy coordinates and the keypoints. A
     * normalized box stays normalized (to the target's size).
     *
     * Parameter ``source``:
     *     Transformation of the image the detection refers to now
     * Parameter ``target``:
     *     Transformation of the image to remap to
     */
    void transform(const ImgTransformation& source, const ImgTransformation& target);

    std::string str() const;

   private:
    std::optional<RotatedRect> boundingBox;
    std::optional<KeypointsList> keypoints;
};

/**
 * A list of detections with an optional segmentation mask: one byte per pixel,
 * the index of the detection covering it, 255 for background. The mask is the
 * message's data; its width and height are fields, checked against the data
 * before every read that relies on them.
 */
template <class DetectionT>
class ImgDetectionsT : public Buffer {
   public:
    ImgDetectionsT() = default;
    ImgDetectionsT(const ImgDetectionsT&) = default;
    ImgDetectionsT& operator=(const ImgDetectionsT&) = default;
    ~ImgDetectionsT() override = default;

    std::uint64_t segmentationMaskWidth = 0;
    std::uint64_t segmentationMaskHeight = 0;
    SharedItemVector<DetectionT> detections;

    /// Returns the width of the segmentation mask.
    std::uint64_t getSegmentationMaskWidth() const {
        const auto guard = this->lock();
        return segmentationMaskWidth;
    }
    /// Returns the height of the segmentation mask.
    std::uint64_t getSegmentationMaskHeight() const {
        const auto guard = this->lock();
        return segmentationMaskHeight;
    }

    /**
     * Sets the segmentation mask from a GRAY8 (or RAW8) frame: its pixels are
     * copied and its size becomes the mask's size.
     * @throws std::invalid_argument for another frame type, or a frame whose data
     *         does not hold its declared size
     */
    void setSegmentationMask(const ImgFrame& frame);
    /**
     * Sets the segmentation mask from a matrix (copied).
     * @throws std::invalid_argument when the matrix is not single-channel 8-bit (CV_8UC1) and two-dimensional
     */
    void setCvSegmentationMask(const cv::Mat& mask);
    /// Returns a copy of the segmentation mask bytes, or nothing if no mask is set.
    std::optional<std::vector<std::uint8_t>> getMaskData() const;
    /**
     * Returns the segmentation mask as a GRAY8 frame, or nothing if no mask is set.
     * @throws std::runtime_error when the mask's width and height do not match its bytes
     */
    std::optional<ImgFrame> getSegmentationMask() const;
    /**
     * Returns a copy of the segmentation mask (height x width, CV_8UC1), or nothing if no mask is set.
     * @throws std::runtime_error when the mask's width and height do not match its bytes
     */
    std::optional<cv::Mat> getCvSegmentationMask(cv::MatAllocator* allocator = nullptr) const;
    /**
     * Returns a mask of ones where the pixel belongs to instance `index` and zeros
     * elsewhere, or nothing if no mask is set.
     * @throws std::runtime_error when the mask's width and height do not match its bytes
     */
    std::optional<cv::Mat> getCvSegmentationMaskByIndex(std::uint8_t index, cv::MatAllocator* allocator = nullptr) const;
    /**
     * Returns a mask of ones where the pixel belongs to a detection whose label is
     * `semanticClass` and zeros elsewhere, or nothing if no mask is set.
     * @throws std::runtime_error when the mask's width and height do not match its bytes
     */
    std::optional<cv::Mat> getCvSegmentationMaskByClass(std::uint8_t semanticClass, cv::MatAllocator* allocator = nullptr) const;

   protected:
    /// "<name>(sequenceNum=..., detections=[...], segmentationMask=WxH)", under the lock.
    std::string describe(const char* name) const;
    /// The Buffer metadata, the mask size and the detections (each through toJson), under the lock.
    nlohmann::json detectionsMetadata(const std::function<nlohmann::json(const DetectionT&)>& toJson) const;
    /**
     * Installs metadata that detectionsMetadata wrote, each detection through fromJson, then
     * runs `more` under the same lock; malformed metadata throws std::runtime_error naming
     * `name`, and nothing changes.
     */
    void readDetectionsMetadata(const nlohmann::json& j,
                                const std::function<DetectionT(const nlohmann::json&)>& fromJson,
                                const char* name,
                                const std::function<void()>& more = {});
    /// A copy of this message, taken under its lock, remapped into `target` by its transformToInternal.
    template <class Message>
    Message transformedCopy(const ImgTransformation& target) const {
        Message result;
        {
            const auto guard = this->lock();
            result = static_cast<const Message&>(*this);
        }
        result.transformToInternal(target);
        return result;
    }
    /// Remaps every detection with `remap(detection, from, target)` (all or nothing) and takes `target` as the transformation.
    void remapDetections(const ImgTransformation& target,
                         const char* name,
                         const std::function<void(DetectionT&, const ImgTransformation&, const ImgTransformation&)>& remap);

   private:
    /// The mask bytes after checking them against width and height; empty span when no mask is set.
    std::span<const std::uint8_t> checkedMask() const;
    template <class Select>
    std::optional<cv::Mat> selectMask(cv::MatAllocator* allocator, Select select) const;
};

/// ImgDetections message. Carries normalized detections and optional segmentation mask.
class ImgDetections : public ImgDetectionsT<ImgDetection>, public ProtoSerializable, public Transformable {
   public:
    ImgDetections() = default;
    ImgDetections(const ImgDetections&) = default;
    ImgDetections& operator=(const ImgDetections&) = default;
    ~ImgDetections() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::ImgDetections; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    void transformToInternal(const ImgTransformation& target) override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /**
     * Returns a new message whose detections are remapped into the target
     * transformation; this message is unchanged. When the target has another
     * source coordinate system (for example another camera socket) the remapping
     * is inaccurate, for lack of depth information. The segmentation mask is not
     * transformed.
     *
     * Parameter ``target``:
     *     Transformation of the image to remap to
     * @throws std::runtime_error when the message has no transformation
     */
    ImgDetections transformTo(const ImgTransformation& target) const;

    std::string str() const;
};

extern template class ImgDetectionsT<ImgDetection>;

}  // namespace vnt
