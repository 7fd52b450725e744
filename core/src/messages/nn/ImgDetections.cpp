/*
 * Holds detections with an optional segmentation mask, and converts them to and from JSON, image
 * frames and OpenCV matrices. A detection keeps its box twice, as a rotated rectangle and as
 * legacy corners, and the setters write both. The message template guards its list, mask bytes and
 * mask size with one lock, and checks size against bytes before pixels are read as an image. The
 * concrete message supplies the JSON and remapping functions for its detection type, while the
 * template does the locking, copying and installing.
 */
#include "vantrel/messages/nn/ImgDetections.hpp"

#include "vantrel/messages/nn/SpatialImgDetections.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messages/BufferMetadata.hpp"
#include "messages/nn/DetectionBox.hpp"
#include "messages/nn/MaskFrames.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt {

// ---------------------------------------------------------------------------
// ImgDetection

ImgDetection::ImgDetection(const RotatedRect& boundingBox, float confidence, std::uint32_t label)
    : label(label), confidence(confidence) {
    // Goes through the setter so that the legacy corners are filled along with the rotated box.
    setBoundingBox(boundingBox);
}

ImgDetection::ImgDetection(const RotatedRect& boundingBox, std::string labelName, float confidence, std::uint32_t label)
    : label(label), labelName(std::move(labelName)), confidence(confidence) {
    setBoundingBox(boundingBox);
}

ImgDetection::ImgDetection(const RotatedRect& boundingBox, const KeypointsList& keypoints, float confidence, std::uint32_t label)
    : ImgDetection(boundingBox, confidence, label) {
    // The parameter hides the member of the same name, hence the explicit this.
    this->keypoints = keypoints;
}

ImgDetection::ImgDetection(
    const RotatedRect& boundingBox, const KeypointsList& keypoints, std::string labelName, float confidence, std::uint32_t label)
    : ImgDetection(boundingBox, std::move(labelName), confidence, label) {
    this->keypoints = keypoints;
}

// Corners are the upright rectangle around the box: centre (0.5, 0.5), size 0.2 by 0.4 and angle 0
// give 0.4, 0.3, 0.6, 0.7.
void ImgDetection::setBoundingBox(const RotatedRect& box) {
    detail::setDetectionBox(*this, boundingBox, box, box.getOuterRect());
}

// Stores the box as given; the frame size is used only to work out the legacy corners.
void ImgDetection::setBoundingBox(const RotatedRect& box, std::uint32_t width, std::uint32_t height) {
    detail::setDetectionBox(*this, boundingBox, box, box.getOuterRectInFrame(width, height));
}

// The rotated box wins and the corners are a fallback, the reverse of getOuterBoundingBox. Writing
// xmin directly on a detection that has a box therefore changes that method's result but not this
// one. Four zero corners count as unset and give a default rectangle.
RotatedRect ImgDetection::getBoundingBox() const {
    if(boundingBox) return *boundingBox;
    if(xmin == 0.0f && ymin == 0.0f && xmax == 0.0f && ymax == 0.0f) return RotatedRect();
    return RotatedRect(Rect(Point2f(xmin, ymin), Point2f(xmax, ymax)));
}

// The corners are kept exactly as passed, not recomputed from the rectangle, so they read back
// without rounding.
void ImgDetection::setOuterBoundingBox(float x0, float y0, float x1, float y1) {
    detail::setDetectionBox(*this, boundingBox, RotatedRect(Rect(Point2f(x0, y0), Point2f(x1, y1))), {x0, y0, x1, y1});
}

// Unlike getBoundingBox, this throws when neither the corners nor the box is set.
std::array<float, 4> ImgDetection::getOuterBoundingBox() const {
    return detail::outerDetectionBox(*this, boundingBox, "ImgDetection");
}

void ImgDetection::setKeypoints(const KeypointsList& list) {
    keypoints = list;
}

// Replaces the whole list, so edges set earlier are not carried over to the new keypoints.
void ImgDetection::setKeypoints(const std::vector<Keypoint>& list) {
    keypoints = KeypointsList(list);
}

void ImgDetection::setKeypoints(const std::vector<Keypoint>& list, const std::vector<Edge>& edges) {
    keypoints = KeypointsList(list, edges);  // checks the edges before anything changes
}

// The list is filled on the side and moved in last, so the old keypoints survive if filling it
// throws.
void ImgDetection::setKeypoints(const std::vector<Point3f>& points) {
    KeypointsList list;
    list.setKeypoints(points);
    keypoints = std::move(list);
}

void ImgDetection::setKeypoints(const std::vector<Point2f>& points) {
    KeypointsList list;
    list.setKeypoints(points);
    keypoints = std::move(list);
}

// An unset list and an empty one look the same to the caller: both give an empty vector.
std::vector<Keypoint> ImgDetection::getKeypoints() const {
    return keypoints ? keypoints->getKeypoints() : std::vector<Keypoint>{};
}

std::vector<Point2f> ImgDetection::getKeypoints2f() const {
    return keypoints ? keypoints->getPoints2f() : std::vector<Point2f>{};
}

std::vector<Point3f> ImgDetection::getKeypoints3f() const {
    return keypoints ? keypoints->getPoints3f() : std::vector<Point3f>{};
}

// Edges refer to keypoints by index, so keypoints have to be set first. An empty list on a
// detection without keypoints is accepted and stores nothing.
void ImgDetection::setEdges(const std::vector<Edge>& edges) {
    if(!keypoints) {
        KeypointsList::validateEdges(edges, 0);  // without keypoints only an empty list passes
        return;
    }
    keypoints->setEdges(edges);
}

std::vector<ImgDetection::Edge> ImgDetection::getEdges() const {
    return keypoints ? keypoints->getEdges() : std::vector<Edge>{};
}

// Carries the box and keypoints from the source image space to the target's. The box is taken to
// pixels, its corners are remapped one by one, and a rectangle is rebuilt from them. Nothing is
// written to the detection until the new box is complete.
void ImgDetection::transform(const ImgTransformation& source, const ImgTransformation& target) {
    const RotatedRect box = getBoundingBox();
    // Remembered so that the result is stored in the same form, normalized or pixels, as the
    // input.
    const bool normalized = box.isNormalized();
    const auto [sourceWidth, sourceHeight] = source.getSize();
    const auto [targetWidth, targetHeight] = target.getSize();
    // Corners in pixels, so that the geometry holds for any aspect ratio.
    const RotatedRect pixels =
        normalized ? box.denormalize(static_cast<std::uint32_t>(sourceWidth), static_cast<std::uint32_t>(sourceHeight)) : box;
    std::vector<Point2f> corners = pixels.getPoints();
    for(auto& corner : corners) corner = source.remapPointTo(target, Point2f(corner.x, corner.y, false));
    // The remapped corners 0-1-2-3 span a parallelogram; its centre, its two side
    // lengths and the direction of its first side give the new box.
    const float cx = 0.25f * (corners[0].x + corners[1].x + corners[2].x + corners[3].x);
    const float cy = 0.25f * (corners[0].y + corners[1].y + corners[2].y + corners[3].y);
    // Example: corners remapped to (20,0), (20,40), (0,40), (0,0) have their centre at (10,20).
    // The first side is dx=0, dy=40, so width is 40 and angle 90; corner 3 lies 20 from corner 0,
    // so height is 20.
    const float dx = corners[1].x - corners[0].x;
    const float dy = corners[1].y - corners[0].y;
    const float width = std::hypot(dx, dy);
    const float height = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
    // A box of zero width has no first side to take a direction from, so it keeps its old angle.
    // Otherwise atan2 gives radians, turned into degrees here.
    float angle = width > 0.0f ? std::atan2(dy, dx) * 180.0f / 3.1415927f : box.angle;
    // Removes the tiny angle that float rounding leaves, so an upright box stays exactly upright.
    if(std::fabs(angle) < 1e-4f) angle = 0.0f;
    RotatedRect remapped(Point2f(cx, cy, false), Size2f(width, height, false), angle);
    // Normalizing uses the target size, since the corners are now in target pixels.
    if(normalized) remapped = remapped.normalize(static_cast<std::uint32_t>(targetWidth), static_cast<std::uint32_t>(targetHeight));
    // The overload with a frame size is needed because the box may be normalized or in pixels; it
    // also refreshes the legacy corners, which still describe the source image.
    setBoundingBox(remapped, static_cast<std::uint32_t>(targetWidth), static_cast<std::uint32_t>(targetHeight));
    if(keypoints) keypoints = keypoints->transformTo(source, target);
}

std::string ImgDetection::str() const {
    // The centre, size and angle may be derived from the corners when no rotated box is stored,
    // while the corners are printed as they stand.
    const RotatedRect box = getBoundingBox();
    return fmt::format(
        "ImgDetection(label={}, labelName='{}', confidence={}, xmin={}, ymin={}, xmax={}, ymax={}, center=({}, {}), "
        "size=({}, {}), angle={}, keypoints={})",
        label, labelName, confidence, xmin, ymin, xmax, ymax, box.center.x, box.center.y, box.size.width, box.size.height,
        box.angle, keypoints ? keypoints->keypoints.size() : 0);
}

// ---------------------------------------------------------------------------
// ImgDetectionsT: the segmentation mask

template <class DetectionT>
std::span<const std::uint8_t> ImgDetectionsT<DetectionT>::checkedMask() const {
    // Callers hold the lock, because the bytes and both sizes must come from the same state. The
    // as_const picks the read-only getData, since a const method does not make the pointed-to
    // memory const. The returned span owns nothing.
    return detail::checkedMaskBytes(std::as_const(*data).getData(), segmentationMaskWidth, segmentationMaskHeight, "Segmentation mask");
}

template <class DetectionT>
void ImgDetectionsT<DetectionT>::setSegmentationMask(const ImgFrame& frame) {
    // The frame is checked and copied before this message is locked, so an unsuitable frame throws
    // with the old mask intact.
    detail::MaskPixels mask = detail::maskPixelsFromFrame(frame, "Segmentation mask");
    const auto guard = this->lock();
    // Bytes and sizes change under one lock; a reader between these lines would find sizes that do
    // not fit the bytes and throw.
    setData(std::move(mask.bytes));
    segmentationMaskWidth = mask.width;
    segmentationMaskHeight = mask.height;
}

template <class DetectionT>
void ImgDetectionsT<DetectionT>::setCvSegmentationMask(const cv::Mat& mask) {
    // As with a frame, a matrix of the wrong type is refused before anything here changes.
    std::vector<std::uint8_t> bytes = detail::maskBytesFromMat(mask, "Segmentation mask");
    const auto guard = this->lock();
    setData(std::move(bytes));
    segmentationMaskWidth = static_cast<std::uint64_t>(mask.cols);
    segmentationMaskHeight = static_cast<std::uint64_t>(mask.rows);
}

// Returns a copy of the raw bytes without comparing them with the stored sizes, so it does not
// throw on a mismatch as the image getters do.
template <class DetectionT>
std::optional<std::vector<std::uint8_t>> ImgDetectionsT<DetectionT>::getMaskData() const {
    const auto guard = this->lock();
    const std::span<const std::uint8_t> bytes = std::as_const(*data).getData();
    if(bytes.empty()) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

template <class DetectionT>
std::optional<ImgFrame> ImgDetectionsT<DetectionT>::getSegmentationMask() const {
    const auto guard = this->lock();
    // Throws when width times height does not equal the number of bytes; an empty result means
    // there is no mask.
    const auto mask = checkedMask();
    if(mask.empty()) return std::nullopt;
    ImgFrame frame = detail::maskFrame(mask, segmentationMaskWidth, segmentationMaskHeight);
    // The frame takes over the message's sequence number and timestamps, so it can be matched to
    // the same capture.
    frame.setSequenceNum(sequenceNum);
    frame.setTimestamp(ts);
    frame.setTimestampDevice(tsDevice);
    return frame;
}

// Shared path of the three matrix getters, which differ only in how select turns a mask byte into
// an output byte. It takes a snapshot under the lock and builds the matrix after releasing it.
template <class DetectionT>
template <class Select>
std::optional<cv::Mat> ImgDetectionsT<DetectionT>::selectMask(cv::MatAllocator* allocator, Select select) const {
    // The result is allocated outside the lock (the allocator may call out);
    // the memory held here is shared, so no writer changes it meanwhile.
    std::shared_ptr<const Memory> memory;
    std::span<const std::uint8_t> mask;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    {
        const auto guard = this->lock();
        mask = checkedMask();
        // This reference keeps the bytes behind the span alive if the message is given other
        // memory once the lock is released.
        memory = data;
        width = segmentationMaskWidth;
        height = segmentationMaskHeight;
    }
    if(mask.empty()) return std::nullopt;
    return detail::selectedMaskMat(mask, width, height, allocator, select);
}

template <class DetectionT>
std::optional<cv::Mat> ImgDetectionsT<DetectionT>::getCvSegmentationMask(cv::MatAllocator* allocator) const {
    return selectMask(allocator, [](std::uint8_t v) { return v; });
}

template <class DetectionT>
std::optional<cv::Mat> ImgDetectionsT<DetectionT>::getCvSegmentationMaskByIndex(std::uint8_t index, cv::MatAllocator* allocator) const {
    // Gives a mask of ones and zeros: for index 2, the bytes 0, 2, 255 become 0, 1, 0.
    return selectMask(allocator, [index](std::uint8_t v) { return static_cast<std::uint8_t>(v == index ? 1 : 0); });
}

template <class DetectionT>
std::optional<cv::Mat> ImgDetectionsT<DetectionT>::getCvSegmentationMaskByClass(std::uint8_t semanticClass,
                                                                                cv::MatAllocator* allocator) const {
    // Which instance indices belong to the class (255, background, never does).
    std::array<std::uint8_t, 256> selected{};
    {
        const auto guard = this->lock();
        // A mask byte is the position of a detection in the list, so the table is filled by
        // position. Labels 3, 7, 3 and class 3 mark entries 0 and 2, and the bytes 0, 1, 2, 255
        // then become 1, 0, 1, 0. Stopping at 255 keeps the background entry zero however long the
        // list is.
        for(std::size_t i = 0; i < detections.size() && i < 255; ++i) selected[i] = detections[i].label == semanticClass ? 1 : 0;
    }
    // A byte cannot exceed 255, so the lookup stays inside the 256 entries.
    return selectMask(allocator, [&selected](std::uint8_t v) { return selected[v]; });
}

// The concrete message passes its own name, so one body serves both detection types. Without a
// mask the size is normally printed as 0x0.
template <class DetectionT>
std::string ImgDetectionsT<DetectionT>::describe(const char* name) const {
    const auto guard = this->lock();
    std::string text = fmt::format("{}(sequenceNum={}, detections=[", name, sequenceNum);
    for(std::size_t i = 0; i < detections.size(); ++i) {
        if(i != 0) text += ", ";
        text += detections[i].str();
    }
    text += fmt::format("], segmentationMask={}x{})", segmentationMaskWidth, segmentationMaskHeight);
    return text;
}

// Builds the whole metadata object under one lock, so the list and mask sizes agree. The mask
// bytes are not included; only their dimensions are.
template <class DetectionT>
nlohmann::json ImgDetectionsT<DetectionT>::detectionsMetadata(const std::function<nlohmann::json(const DetectionT&)>& toJson) const {
    const auto guard = this->lock();
    nlohmann::json j = nlohmann::json::object();
    detail::writeBufferMetadata(*this, j);
    j["segmentationMaskWidth"] = segmentationMaskWidth;
    j["segmentationMaskHeight"] = segmentationMaskHeight;
    nlohmann::json list = nlohmann::json::array();
    for(const auto& d : detections) list.push_back(toJson(d));
    j["detections"] = std::move(list);
    return j;
}

// Reads what detectionsMetadata wrote. The optional callback lets a message type read further
// fields of its own.
template <class DetectionT>
void ImgDetectionsT<DetectionT>::readDetectionsMetadata(const nlohmann::json& j,
                                                        const std::function<DetectionT(const nlohmann::json&)>& fromJson,
                                                        const char* name,
                                                        const std::function<void()>& more) {
    try {
        std::vector<DetectionT> newDetections;
        // Everything is parsed into locals before the lock, so a missing key or wrong type here
        // leaves the message unchanged.
        for(const auto& d : j.at("detections")) newDetections.push_back(fromJson(d));
        const auto width = j.at("segmentationMaskWidth").get<std::uint64_t>();
        const auto height = j.at("segmentationMaskHeight").get<std::uint64_t>();
        const auto guard = this->lock();
        detail::readBufferMetadata(*this, j);
        detections = newDetections;
        segmentationMaskWidth = width;
        segmentationMaskHeight = height;
        // Runs with the lock held and inside the try, so JSON errors from the callback are
        // reported like the others.
        if(more) more();
    } catch(const nlohmann::json::exception& e) {
        // Only JSON errors are reworded; other exceptions, such as one for invalid edges, pass
        // through unchanged.
        throw std::runtime_error(fmt::format("Serialized {} has malformed metadata: {}", name, e.what()));
    }
}

template <class DetectionT>
void ImgDetectionsT<DetectionT>::remapDetections(
    const ImgTransformation& target,
    const char* name,
    const std::function<void(DetectionT&, const ImgTransformation&, const ImgTransformation&)>& remap) {
    // The template does not know the transformation itself, so it looks for it on the full object.
    // A type that has none gets the same error as one whose transformation is unset.
    auto* transformable = dynamic_cast<Transformable*>(this);
    const auto guard = this->lock();
    if(transformable == nullptr || !transformable->transformation) {
        throw std::runtime_error(fmt::format("{} has no transformation to remap from; set one with setTransformation first", name));
    }
    // All or nothing: remap copies, then install them.
    const ImgTransformation from = *transformable->transformation;
    std::vector<DetectionT> remapped = detections.toVector();
    // If remapping one detection throws, only the copies are affected, and neither the list nor
    // the transformation has changed.
    for(auto& detection : remapped) remap(detection, from, target);
    detections = remapped;
    transformable->transformation = target;
}

// The template bodies live in this source file, so each detection type used elsewhere must be
// instantiated here or linking fails.
template class ImgDetectionsT<ImgDetection>;
template class ImgDetectionsT<SpatialImgDetection>;

// ---------------------------------------------------------------------------
// ImgDetections

namespace {

// Writes both forms of the box, since the corners can differ from those computed from the rotated
// box.
nlohmann::json detectionToJson(const ImgDetection& d) {
    const RotatedRect box = d.getBoundingBox();
    nlohmann::json keypoints = nlohmann::json::array();
    for(const auto& k : d.getKeypoints()) {
        keypoints.push_back({{"x", k.imageCoordinates.x}, {"y", k.imageCoordinates.y}, {"z", k.imageCoordinates.z}, {"confidence", k.confidence}, {"label", k.label}, {"labelName", k.labelName}});
    }
    nlohmann::json edges = nlohmann::json::array();
    for(const auto& e : d.getEdges()) edges.push_back({e[0], e[1]});
    // The box is a plain array read back by position: centre x, centre y, width, height, angle,
    // then the normalized flag. Changing the order means changing detectionFromJson too.
    return {{"label", d.label},
            {"labelName", d.labelName},
            {"confidence", d.confidence},
            {"xmin", d.xmin},
            {"ymin", d.ymin},
            {"xmax", d.xmax},
            {"ymax", d.ymax},
            {"box", {box.center.x, box.center.y, box.size.width, box.size.height, box.angle, box.isNormalized()}},
            {"keypoints", std::move(keypoints)},
            {"edges", std::move(edges)}};
}

ImgDetection detectionFromJson(const nlohmann::json& j) {
    const auto& b = j.at("box");
    const bool normalized = b.at(5).get<bool>();
    ImgDetection d;
    d.setBoundingBox(RotatedRect(Point2f(b.at(0).get<float>(), b.at(1).get<float>(), normalized),
                                 Size2f(b.at(2).get<float>(), b.at(3).get<float>(), normalized), b.at(4).get<float>()));
    d.label = j.at("label").get<std::uint32_t>();
    d.labelName = j.at("labelName").get<std::string>();
    d.confidence = j.at("confidence").get<float>();
    // Must come after setBoundingBox, which fills the corners with computed values; the stored
    // ones replace them, so corners that were set separately survive.
    d.xmin = j.at("xmin").get<float>();
    d.ymin = j.at("ymin").get<float>();
    d.xmax = j.at("xmax").get<float>();
    d.ymax = j.at("ymax").get<float>();
    std::vector<Keypoint> keypoints;
    for(const auto& k : j.at("keypoints")) {
        keypoints.emplace_back(k.at("x").get<float>(), k.at("y").get<float>(), k.at("z").get<float>(), k.at("confidence").get<float>(),
                               k.at("label").get<std::uint32_t>(), k.at("labelName").get<std::string>());
    }
    std::vector<ImgDetection::Edge> edges;
    for(const auto& e : j.at("edges")) edges.push_back({e.at(0).get<std::uint32_t>(), e.at(1).get<std::uint32_t>()});
    // With both lists empty the keypoints stay unset. Edges without keypoints still go in, so that
    // the edge check can refuse them.
    if(!keypoints.empty() || !edges.empty()) d.setKeypoints(keypoints, edges);
    return d;
}

}  // namespace

ImgDetections::~ImgDetections() = default;

void ImgDetections::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    // The text holds metadata only, without the mask bytes.
    const std::string text = detectionsMetadata(detectionToJson).dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

void ImgDetections::transformToInternal(const ImgTransformation& target) {
    remapDetections(target, "ImgDetections", [](ImgDetection& d, const ImgTransformation& from, const ImgTransformation& to) { d.transform(from, to); });
}

ImgDetections ImgDetections::transformTo(const ImgTransformation& target) const {
    return transformedCopy<ImgDetections>(target);
}

std::vector<std::uint8_t> ImgDetections::serializeProto(bool metadataOnly) const {
    return encodeEnvelope(DatatypeEnum::ImgDetections, detectionsMetadata(detectionToJson), getRecordData(), metadataOnly);
}

void ImgDetections::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::ImgDetections);
    // Metadata goes first, so malformed input throws before the mask bytes are replaced.
    readDetectionsMetadata(envelope.metadata, detectionFromJson, "ImgDetections");
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> ImgDetections::serializeSchema() const {
    // The field names are typed by hand and must follow those written by detectionToJson and
    // detectionsMetadata.
    const std::string text =
        R"({"message":"ImgDetections","fields":["sequenceNum","ts","tsDevice","tsSystem","segmentationMaskWidth",)"
        R"("segmentationMaskHeight","detections"],"detection":["label","labelName","confidence","xmin","ymin","xmax",)"
        R"("ymax","box","keypoints","edges"],"data":"segmentation mask bytes"})";
    return {text.begin(), text.end()};
}

std::string ImgDetections::str() const {
    return describe("ImgDetections");
}

}  // namespace vnt
