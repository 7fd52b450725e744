/*
 * Holds one byte per pixel, row by row, where a byte is a class index and 255 means background,
 * along with width, height and a label list whose positions are the class indices. Setters that
 * take pixels check or build them first, then replace bytes and size together under the lock.
 * Conversions to OpenCV matrices and frames go through checkedMaskBytes, which rejects a size that
 * does not fit the bytes. Centroid, contours and boxes start from binaryMask, a 0/1 matrix for one
 * index, and leave the geometry to OpenCV.
 */
#include "vantrel/messages/nn/SegmentationMask.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <opencv2/imgproc.hpp>

#include "messages/BufferMetadata.hpp"
#include "messages/nn/MaskFrames.hpp"
#include "vantrel/core/CheckedArithmetic.hpp"
#include "vantrel/messages/Memory.hpp"

namespace vnt {

namespace {

// The product must equal the byte count exactly: a 4x3 mask needs 12 bytes. checkedMul reports
// overflow as an empty result, so a wrapped product cannot match by chance. An empty vector passes
// when either side is 0.
void checkMaskSize(std::size_t count, std::size_t width, std::size_t height) {
    const auto area = checkedMul(width, height);
    if(!area) throw std::invalid_argument("SegmentationMask: width x height overflows");
    if(*area != count) {
        throw std::invalid_argument(fmt::format("SegmentationMask: {} bytes given for a {}x{} mask", count, width, height));
    }
}

}  // namespace

// Checks the size before copying, and takes no lock because no other thread can know the object
// yet.
SegmentationMask::SegmentationMask(const std::vector<std::uint8_t>& mask, std::size_t w, std::size_t h) {
    checkMaskSize(mask.size(), w, h);
    setData(std::vector<std::uint8_t>(mask));
    width = w;
    height = h;
}

SegmentationMask::~SegmentationMask() = default;

void SegmentationMask::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    serializeFields(metadata, datatype, [&](nlohmann::json& j) {
        j["width"] = width;
        j["height"] = height;
        j["labels"] = labels;
    });
}

void SegmentationMask::transformToInternal(const ImgTransformation& target) {
    // The pixels are not remapped; the mask keeps its own transformation.
    (void)target;
}

std::vector<std::uint8_t> SegmentationMask::serializeProto(bool metadataOnly) const {
    nlohmann::json j = nlohmann::json::object();
    {
        // One lock around these reads keeps size and labels from different states out of the same
        // JSON.
        const auto guard = lock();
        detail::writeBufferMetadata(*this, j);
        j["width"] = width;
        j["height"] = height;
        j["labels"] = labels;
    }
    return encodeEnvelope(DatatypeEnum::SegmentationMask, j, getRecordData(), metadataOnly);
}

void SegmentationMask::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::SegmentationMask);
    try {
        const nlohmann::json& j = envelope.metadata;
        // Read into locals first, so a missing or mistyped field throws while the message is still
        // as it was.
        const auto w = j.at("width").get<std::size_t>();
        const auto h = j.at("height").get<std::size_t>();
        auto newLabels = j.at("labels").get<std::vector<std::string>>();
        const auto guard = lock();
        detail::readBufferMetadata(*this, j);
        width = w;
        height = h;
        labels = std::move(newLabels);
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized SegmentationMask has malformed metadata: ") + e.what());
    }
    // Without data in the envelope the old bytes stay although width and height are already new;
    // hasValidMask tells whether they still agree.
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> SegmentationMask::serializeSchema() const {
    const std::string text =
        R"({"message":"SegmentationMask","fields":["sequenceNum","ts","tsDevice","tsSystem","width","height","labels"],)"
        R"("data":"mask bytes, one per pixel, row by row; 255 is background"})";
    return {text.begin(), text.end()};
}

// Changes the size alone and does not look at the bytes. If the two disagree afterwards, getCvMask
// and getFrame throw and hasValidMask returns false.
void SegmentationMask::setSize(std::size_t w, std::size_t h) {
    const auto guard = lock();
    width = w;
    height = h;
}

std::size_t SegmentationMask::getWidth() const {
    const auto guard = lock();
    return width;
}

std::size_t SegmentationMask::getHeight() const {
    const auto guard = lock();
    return height;
}

// The check and the copy come before the lock, so a bad size or a failed allocation changes
// nothing and other threads wait less.
void SegmentationMask::setMask(const std::vector<std::uint8_t>& mask, std::size_t w, std::size_t h) {
    checkMaskSize(mask.size(), w, h);
    std::vector<std::uint8_t> bytes(mask);
    const auto guard = lock();
    setData(std::move(bytes));
    width = w;
    height = h;
}

void SegmentationMask::setMask(const ImgFrame& frame) {
    // Throws for an unsuitable frame before this message changes, and runs outside the lock taken
    // below.
    detail::MaskPixels pixels = detail::maskPixelsFromFrame(frame, "SegmentationMask");
    const auto guard = lock();
    setData(std::move(pixels.bytes));
    width = pixels.width;
    height = pixels.height;
}

// Installs a zeroed buffer of w x h bytes and returns a writable view of it. Zero is class index
// 0, not background, so pixels without a class have to be set to 255. The view is used after the
// lock is gone and must not be used once the buffer is replaced, for instance by setMask.
std::span<std::uint8_t> SegmentationMask::prepareMask(std::size_t w, std::size_t h) {
    const auto area = checkedMul(w, h);
    if(!area) throw std::invalid_argument("SegmentationMask: width x height overflows");
    std::vector<std::uint8_t> fresh(*area, 0);
    const auto guard = lock();
    setData(std::move(fresh));
    width = w;
    height = h;
    return data->getData();
}

// Copies the bytes under the lock, without checking them against width and height.
std::vector<std::uint8_t> SegmentationMask::getMaskData() const {
    const auto guard = lock();
    const auto bytes = std::as_const(*data).getData();
    return {bytes.begin(), bytes.end()};
}

// Gives 1 where the pixel equals index and 0 elsewhere. It rewrites its own copy, so the stored
// mask keeps its values.
std::vector<std::uint8_t> SegmentationMask::getMaskByIndex(std::uint8_t index) const {
    std::vector<std::uint8_t> result = getMaskData();
    for(auto& v : result) v = v == index ? 1 : 0;
    return result;
}

// The class index is the label's position in the list: with labels cat and dog, dog selects the
// pixels of value 1. The first of equal labels wins. An unknown label gives an empty vector,
// whereas a known label without pixels gives zeros.
std::vector<std::uint8_t> SegmentationMask::getMaskByLabel(const std::string& label) const {
    std::size_t index = 0;
    {
        const auto guard = lock();
        const auto it = std::find(labels.begin(), labels.end(), label);
        if(it == labels.end()) return {};
        index = static_cast<std::size_t>(it - labels.begin());
    }
    if(index > 254) return {};  // 255 is background, never a class
    return getMaskByIndex(static_cast<std::uint8_t>(index));
}

std::vector<std::uint8_t> SegmentationMask::getUniqueIndices() const {
    // One flag per possible byte value makes the result sorted and free of repeats: bytes 3, 255,
    // 3, 0 give 0, 3, 255, background included.
    std::array<bool, 256> seen{};
    {
        const auto guard = lock();
        for(const std::uint8_t v : std::as_const(*data).getData()) seen[v] = true;
    }
    std::vector<std::uint8_t> result;
    // The counter is wider than a byte so that it can reach 256 and end the loop.
    for(std::size_t v = 0; v < seen.size(); ++v) {
        if(seen[v]) result.push_back(static_cast<std::uint8_t>(v));
    }
    return result;
}

cv::Mat SegmentationMask::getCvMask(cv::MatAllocator* allocator) const {
    std::shared_ptr<const Memory> memory;
    std::span<const std::uint8_t> bytes;
    std::size_t w = 0, h = 0;
    {
        const auto guard = lock();
        // Throws when size and bytes disagree; no bytes and no size give an empty span, and below
        // an empty matrix.
        bytes = detail::checkedMaskBytes(std::as_const(*data).getData(), width, height, "SegmentationMask");
        memory = data;  // keeps the bytes alive while the matrix is allocated outside the lock
        w = width;
        h = height;
    }
    if(bytes.empty()) return {};
    return detail::selectedMaskMat(bytes, w, h, allocator, [](std::uint8_t v) { return v; });
}

// Takes the same snapshot as getCvMask, but matching pixels become 1 and others 0. The shape
// queries rely on these two values through binaryMask.
cv::Mat SegmentationMask::getCvMaskByIndex(std::uint8_t index, cv::MatAllocator* allocator) const {
    std::shared_ptr<const Memory> memory;
    std::span<const std::uint8_t> bytes;
    std::size_t w = 0, h = 0;
    {
        const auto guard = lock();
        bytes = detail::checkedMaskBytes(std::as_const(*data).getData(), width, height, "SegmentationMask");
        memory = data;
        w = width;
        h = height;
    }
    if(bytes.empty()) return {};
    return detail::selectedMaskMat(bytes, w, h, allocator, [index](std::uint8_t v) { return static_cast<std::uint8_t>(v == index ? 1 : 0); });
}

void SegmentationMask::setCvMask(const cv::Mat& mask) {
    // Rejects an unsuitable matrix before anything changes.
    std::vector<std::uint8_t> bytes = detail::maskBytesFromMat(mask, "SegmentationMask");
    const auto guard = lock();
    setData(std::move(bytes));
    width = static_cast<std::size_t>(mask.cols);
    height = static_cast<std::size_t>(mask.rows);
}

ImgFrame SegmentationMask::getFrame() const {
    const auto guard = lock();
    const auto bytes = detail::checkedMaskBytes(std::as_const(*data).getData(), width, height, "SegmentationMask");
    // An empty mask still yields a frame with sequence number and timestamps, just without pixels.
    ImgFrame frame = bytes.empty() ? ImgFrame() : detail::maskFrame(bytes, width, height);
    frame.setSequenceNum(sequenceNum);
    frame.setTimestamp(ts);
    frame.setTimestampDevice(tsDevice);
    if(transformation) frame.transformation = *transformation;
    return frame;
}

// The position in this list is the class index that getMaskByLabel looks for, so reordering the
// labels reassigns the pixels.
void SegmentationMask::setLabels(const std::vector<std::string>& newLabels) {
    const auto guard = lock();
    labels = newLabels;
}

std::vector<std::string> SegmentationMask::getLabels() const {
    const auto guard = lock();
    return labels;
}

// Counts the pixels equal to index and reports none as nullopt rather than 0. Width and height
// play no part.
std::optional<std::uint32_t> SegmentationMask::getArea(std::uint8_t index) const {
    const auto guard = lock();
    const auto bytes = std::as_const(*data).getData();
    const auto count = static_cast<std::uint32_t>(std::count(bytes.begin(), bytes.end(), index));
    if(count == 0) return std::nullopt;
    return count;
}

std::optional<Point2f> SegmentationMask::getCentroid(std::uint8_t index) const {
    const cv::Mat binary = binaryMask(index);
    if(binary.empty()) return std::nullopt;
    // With the binary flag set, nonzero pixels weigh 1, so m00 is the pixel count and m10 and m01
    // are the sums of x and y.
    const cv::Moments m = cv::moments(binary, true);
    if(m.m00 == 0.0) return std::nullopt;
    // The mean pixel position divided by the size gives a normalized point. Pixels (1, 0) and (3,
    // 0) in a mask 4 wide and 2 high have mean x 2, hence 0.5, and y 0.
    return Point2f(static_cast<float>(m.m10 / m.m00 / binary.cols), static_cast<float>(m.m01 / m.m00 / binary.rows), true);
}

bool SegmentationMask::hasValidMask() const {
    const auto guard = lock();
    const auto bytes = std::as_const(*data).getData();
    // The width test guards the division. Comparing height with the quotient first keeps width *
    // height from overflowing, and the product then catches a remainder: 10 bytes at 4x2 pass the
    // division (10 / 4 = 2) but fail because 8 is not 10.
    return !bytes.empty() && width != 0 && height == bytes.size() / width && width * height == bytes.size();
}

// Pixels are not remapped, so the result is a plain copy made under the lock, whatever the target.
SegmentationMask SegmentationMask::transformTo(const ImgTransformation& target) const {
    (void)target;
    const auto guard = lock();
    return SegmentationMask(*this);
}

// Traces the outer border of each connected region and leaves holes out. CHAIN_APPROX_NONE keeps
// the border pixels in full, and the points are in pixels, not normalized.
std::vector<std::vector<Point2f>> SegmentationMask::getContour(std::uint8_t index) const {
    cv::Mat binary = binaryMask(index);
    if(binary.empty()) return {};
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::vector<std::vector<Point2f>> result;
    result.reserve(contours.size());
    for(const auto& contour : contours) {
        std::vector<Point2f> points;
        points.reserve(contour.size());
        for(const cv::Point& p : contour) points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), false);
        result.push_back(std::move(points));
    }
    return result;
}

std::vector<RotatedRect> SegmentationMask::getBoundingBoxes(std::uint8_t index, bool calculateRotation) const {
    cv::Mat binary = binaryMask(index);
    if(binary.empty()) return {};
    std::vector<std::vector<cv::Point>> contours;
    // Separate regions give separate contours, so a class with two blobs gets two boxes.
    // CHAIN_APPROX_SIMPLE keeps just the end points of straight runs, which is enough for a box.
    cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<RotatedRect> boxes;
    for(const auto& contour : contours) {
        if(calculateRotation) {
            const cv::RotatedRect r = cv::minAreaRect(contour);
            boxes.emplace_back(Point2f(r.center.x, r.center.y, false), Size2f(r.size.width, r.size.height, false), r.angle);
        } else {
            // boundingRect counts both border pixels: a region from column 2 to column 5 gets x 2
            // and width 4.
            const cv::Rect r = cv::boundingRect(contour);
            boxes.emplace_back(Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                                    static_cast<float>(r.height), false));
        }
    }
    return boxes;
}

// Passes on the exception of getCvMaskByIndex when size and bytes disagree. An empty result means
// there is no mask, not that the class is absent.
cv::Mat SegmentationMask::binaryMask(std::uint8_t index) const {
    return getCvMaskByIndex(index);
}

std::string SegmentationMask::str() const {
    const auto guard = lock();
    return fmt::format("SegmentationMask(sequenceNum={}, width={}, height={}, bytes={}, labels={})", sequenceNum, width, height,
                       std::as_const(*data).getSize(), labels.size());
}

}  // namespace vnt
