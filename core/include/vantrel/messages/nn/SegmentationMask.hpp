#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/RotatedRect.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/ProtoSerializable.hpp"
#include "vantrel/messages/Transformable.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

/**
 * SegmentationMask message.
 *
 * Segmentation mask of an image is stored as a single-channel UINT8 array, where
 * each value represents a class or instance index. The value 255 is treated as
 * background pixels (no class/instance).
 *
 * The pixels are the message's data; width and height are kept beside them and
 * checked against the data before any read that relies on them. Rewriting the
 * mask always puts it in a storage of its own, so copies of the message and
 * views of its data taken before keep the old pixels.
 */
class SegmentationMask : public Buffer, public ProtoSerializable, public Transformable {
   public:
    SegmentationMask() = default;
    SegmentationMask(const std::vector<std::uint8_t>& data, std::size_t width, std::size_t height);
    SegmentationMask(const SegmentationMask&) = default;
    SegmentationMask& operator=(const SegmentationMask&) = default;
    ~SegmentationMask() override;

    DatatypeEnum getDatatype() const override { return DatatypeEnum::SegmentationMask; }
    void serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const override;
    void transformToInternal(const ImgTransformation& target) override;
    std::vector<std::uint8_t> serializeProto(bool metadataOnly = false) const override;
    void deserializeProto(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> serializeSchema() const override;

    /**
     * Sets the size of the mask. Use with caution as it sets the
     * metadata of the mask without allocating or resizing the underlying data array.
     */
    void setSize(std::size_t width, std::size_t height);
    std::size_t getWidth() const;
    std::size_t getHeight() const;

    /**
     * Sets the mask from bytes (one per pixel, row by row) and its size.
     * @throws std::invalid_argument when the number of bytes is not width x height
     */
    void setMask(const std::vector<std::uint8_t>& mask, std::size_t width, std::size_t height);
    /**
     * Sets the mask from a GRAY8 (or RAW8) frame; the frame's size becomes the mask's.
     * @throws std::invalid_argument for another frame type
     */
    void setMask(const ImgFrame& frame);
    /**
     * Makes a fresh zeroed storage of width x height bytes for the mask and sets
     * its size; fill it through getData().
     */
    std::span<std::uint8_t> prepareMask(std::size_t width, std::size_t height);

    /// Returns a copy of the mask bytes.
    std::vector<std::uint8_t> getMaskData() const;
    /// Returns a mask of ones where the pixel value equals `index`, zeros elsewhere.
    std::vector<std::uint8_t> getMaskByIndex(std::uint8_t index) const;
    /// Returns the 0/1 mask of the value whose label is `label` (empty when labels are unset or it is not among them).
    std::vector<std::uint8_t> getMaskByLabel(const std::string& label) const;
    /// Returns the distinct pixel values, in ascending order.
    std::vector<std::uint8_t> getUniqueIndices() const;

    /**
     * Returns the mask as a height x width CV_8UC1 matrix (storage from `allocator`
     * when given); an empty matrix when no data is set.
     * @throws std::runtime_error when width and height do not match the data
     */
    cv::Mat getCvMask(cv::MatAllocator* allocator = nullptr) const;
    /**
     * Returns the 0/1 mask of `index` as a matrix (storage from `allocator` when
     * given); an empty matrix when no data is set.
     * @throws std::runtime_error when width and height do not match the data
     */
    cv::Mat getCvMaskByIndex(std::uint8_t index, cv::MatAllocator* allocator = nullptr) const;
    /**
     * Copies a single-channel 8-bit matrix into the mask; its size becomes the mask's.
     * @throws std::invalid_argument for any other matrix
     */
    void setCvMask(const cv::Mat& mask);

    /**
     * Returns the mask as a GRAY8 frame with the mask's metadata (an empty frame with
     * only the metadata when no data is set).
     * @throws std::runtime_error when width and height do not match the data
     */
    ImgFrame getFrame() const;

    /// Sets the class labels: the label at position i names the pixel value i.
    void setLabels(const std::vector<std::string>& labels);
    /// Returns the class labels (empty when none are set).
    std::vector<std::string> getLabels() const;

    /// Number of pixels with value `index`; nothing when the value is absent.
    std::optional<std::uint32_t> getArea(std::uint8_t index) const;
    /**
     * Normalized centroid (x, y) of the pixels with value `index`; nothing when absent.
     * @throws std::runtime_error when width and height do not match the data
     */
    std::optional<Point2f> getCentroid(std::uint8_t index) const;
    /// True when the data is not empty and holds exactly width x height bytes.
    bool hasValidMask() const;
    /// Segmentation mask remapping is not implemented.
    SegmentationMask transformTo(const ImgTransformation& target) const;
    /**
     * One point list per outer contour of the pixels with value `index`, in pixel
     * coordinates; empty when no data is set.
     * @throws std::runtime_error when width and height do not match the data
     */
    std::vector<std::vector<Point2f>> getContour(std::uint8_t index) const;
    /**
     * One box per continuous region of value `index`, in pixels: the smallest rotated
     * box when `calculateRotation` is true, else the outer axis-aligned box.
     * @throws std::runtime_error when width and height do not match the data
     */
    std::vector<RotatedRect> getBoundingBoxes(std::uint8_t index, bool calculateRotation = false) const;

    std::string str() const;

   private:
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::string> labels;

    /// The 0/1 mask of `index` as a matrix over a snapshot of the data; empty when there is no data.
    cv::Mat binaryMask(std::uint8_t index) const;
};

}  // namespace vnt
