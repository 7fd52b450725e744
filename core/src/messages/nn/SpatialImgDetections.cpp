/*
 * Describes detections that have both a box in the image and a position in space, and moves them
 * between image transformations. A detection has an optional boundingBox and the corners xmin to
 * ymax; getBoundingBox falls back to the corners when the box is absent. The list class goes to
 * and from JSON through two functions whose array positions must agree, and puts that JSON in an
 * envelope with the mask bytes. The length unit belongs to the list and is handed to each
 * transform, since a detection does not store one.
 */
#include "vantrel/messages/nn/SpatialImgDetections.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <opencv2/imgproc.hpp>

#include "messages/BufferMetadata.hpp"
#include "messages/nn/DetectionBox.hpp"

namespace vnt {

// ---------------------------------------------------------------------------
// SpatialImgDetection

SpatialImgDetection::SpatialImgDetection(const RotatedRect& box, Point3f spatial, float confidence, std::uint32_t label)
    : label(label), confidence(confidence), spatialCoordinates(spatial) {
    setBoundingBox(box);
}

SpatialImgDetection::SpatialImgDetection(
    const RotatedRect& box, Point3f spatial, std::string labelName, float confidence, std::uint32_t label)
    : label(label), labelName(std::move(labelName)), confidence(confidence), spatialCoordinates(spatial) {
    setBoundingBox(box);
}

SpatialImgDetection::SpatialImgDetection(
    const RotatedRect& box, Point3f spatial, const SpatialKeypointsList& list, float confidence, std::uint32_t label)
    : SpatialImgDetection(box, spatial, confidence, label) {
    keypoints = list;
}

SpatialImgDetection::SpatialImgDetection(const RotatedRect& box,
                                         Point3f spatial,
                                         const SpatialKeypointsList& list,
                                         std::string labelName,
                                         float confidence,
                                         std::uint32_t label)
    : SpatialImgDetection(box, spatial, std::move(labelName), confidence, label) {
    keypoints = list;
}

// The outer rectangle goes along with the box, so a rotated box also supplies upright bounds.
void SpatialImgDetection::setBoundingBox(const RotatedRect& box) {
    detail::setDetectionBox(*this, boundingBox, box, box.getOuterRect());
}

// Here the outer rectangle is computed for a frame of the given size; transform passes the
// target's size.
void SpatialImgDetection::setBoundingBox(const RotatedRect& box, std::uint32_t width, std::uint32_t height) {
    detail::setDetectionBox(*this, boundingBox, box, box.getOuterRectInFrame(width, height));
}

// Prefers the explicit box. Otherwise it builds an upright one from the corners, takes four zeros
// as not set, and throws if there is nothing to use.
RotatedRect SpatialImgDetection::getBoundingBox() const {
    if(boundingBox) return *boundingBox;
    if(xmin == 0.0f && ymin == 0.0f && xmax == 0.0f && ymax == 0.0f) {
        throw std::runtime_error("SpatialImgDetection has neither a bounding box nor legacy coordinates");
    }
    // The corners carry no flag, so it is inferred: 0.1, 0.2, 0.5, 0.6 counts as normalized, while
    // 10, 20, 50, 60 is taken as pixels because a value exceeds 1.
    const bool normalized = xmin <= 1.0f && ymin <= 1.0f && xmax <= 1.0f && ymax <= 1.0f;
    return RotatedRect(Rect(Point2f(xmin, ymin), Point2f(xmax, ymax), normalized));
}

std::array<float, 4> SpatialImgDetection::getOuterBoundingBox() const {
    return detail::outerDetectionBox(*this, boundingBox, "SpatialImgDetection");
}

// The given corners serve both as an upright box and as the outer values, which therefore need no
// computing.
void SpatialImgDetection::setOuterBoundingBox(float x0, float y0, float x1, float y1) {
    detail::setDetectionBox(*this, boundingBox, RotatedRect(Rect(Point2f(x0, y0), Point2f(x1, y1))), {x0, y0, x1, y1});
}

void SpatialImgDetection::setKeypoints(const SpatialKeypointsList& list) {
    keypoints = list;
}

void SpatialImgDetection::setKeypoints(const std::vector<SpatialKeypoint>& list) {
    keypoints = SpatialKeypointsList(list);
}

void SpatialImgDetection::setKeypoints(const std::vector<SpatialKeypoint>& list, const std::vector<Edge>& edges) {
    keypoints = SpatialKeypointsList(list, edges);  // checks the edges before anything changes
}

// Each keypoint gets a default Point3f in first place and the given point in second. The new list
// replaces the earlier one, edges included.
void SpatialImgDetection::setKeypoints(const std::vector<Point3f>& points) {
    std::vector<SpatialKeypoint> list;
    list.reserve(points.size());
    for(const Point3f& p : points) list.emplace_back(Point3f(), p);
    keypoints = SpatialKeypointsList(list);
}

void SpatialImgDetection::setSpatialCoordinate(const Point3f& spatial) {
    spatialCoordinates = spatial;
}

// Edges connect entries of the keypoint list, so without such a list this throws instead of
// creating one.
void SpatialImgDetection::setEdges(const std::vector<Edge>& edges) {
    if(!keypoints) throw std::runtime_error("Cannot set edges without keypoints; set keypoints first");
    keypoints->setEdges(edges);
}

// Reduces to a detection without a position in space: spatialCoordinates and boundingBoxMapping
// are dropped, while keypoints keep their image coordinates and edges.
ImgDetection SpatialImgDetection::getImgDetection() const {
    ImgDetection detection;
    if(boundingBox) detection.setBoundingBox(*boundingBox);
    detection.label = label;
    detection.labelName = labelName;
    detection.confidence = confidence;
    // Copied after the box, so this detection's own corners are the ones that stay, whatever
    // setBoundingBox wrote.
    detection.xmin = xmin;
    detection.ymin = ymin;
    detection.xmax = xmax;
    detection.ymax = ymax;
    if(keypoints) {
        std::vector<Keypoint> flat;
        for(const SpatialKeypoint& k : keypoints->getKeypoints()) flat.emplace_back(k.imageCoordinates, k.confidence, k.label, k.labelName);
        detection.setKeypoints(flat, keypoints->getEdges());
    }
    return detection;
}

// An absent list and an empty one look the same to the caller.
std::vector<SpatialKeypoint> SpatialImgDetection::getKeypoints() const {
    return keypoints ? keypoints->getKeypoints() : std::vector<SpatialKeypoint>{};
}

std::vector<Point3f> SpatialImgDetection::getKeypointSpatialCoordinates() const {
    return keypoints ? keypoints->getSpatialCoordinates() : std::vector<Point3f>{};
}

std::vector<SpatialImgDetection::Edge> SpatialImgDetection::getEdges() const {
    return keypoints ? keypoints->getEdges() : std::vector<Edge>{};
}

// Maps the box corner by corner in pixels, fits a rectangle around the results, then moves the
// spatial position and the keypoints. The position is converted to millimetres for the calculation
// and back to lengthUnit afterwards. CUSTOM is refused up front, and a detection without box or
// corners makes getBoundingBox throw.
void SpatialImgDetection::transform(const ImgTransformation& source, const ImgTransformation& target, LengthUnit lengthUnit) {
    if(lengthUnit == LengthUnit::CUSTOM) throw std::invalid_argument("Spatial coordinates in LengthUnit.CUSTOM cannot be transformed");
    const RotatedRect box = getBoundingBox();
    const bool normalized = box.isNormalized();
    const auto [sourceWidth, sourceHeight] = source.getSize();
    const auto [targetWidth, targetHeight] = target.getSize();
    // A normalized box is scaled up by the source size and later down by the target size, so a
    // zero in either would make it meaningless. Pixel boxes skip this test.
    if(normalized && (sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0)) {
        throw std::runtime_error("A normalized detection box needs image transformations with a size");
    }
    // The corners are mapped in pixels: a center at 0.5 in a source 640 wide becomes 320.
    const RotatedRect pixels =
        normalized ? box.denormalize(static_cast<std::uint32_t>(sourceWidth), static_cast<std::uint32_t>(sourceHeight)) : box;
    // A z of 1.5 in metres becomes 1500 here.
    const float depth = convertLength(spatialCoordinates.z, lengthUnit, LengthUnit::MILLIMETER);
    // A zero, negative, infinite or NaN depth cannot place the corners in space, so they go
    // through remapPointTo, which takes no depth.
    const bool atDepth = std::isfinite(depth) && depth > 0.0f;
    std::vector<cv::Point2f> corners;
    for(const Point2f& corner : pixels.getPoints()) {
        const Point2f pixel(corner.x, corner.y, false);
        const Point2f mapped = atDepth ? source.projectPointTo(target, pixel, depth) : source.remapPointTo(target, pixel);
        corners.emplace_back(mapped.x, mapped.y);
    }
    // The mapped corners need not form a rectangle any more, so the smallest rotated rectangle
    // around them is taken.
    const cv::RotatedRect fitted = cv::minAreaRect(corners);
    RotatedRect remapped(Point2f(fitted.center.x, fitted.center.y, false), Size2f(fitted.size.width, fitted.size.height, false),
                         fitted.angle);
    // Returns the box to the form it came in, now relative to the target size.
    if(normalized) remapped = remapped.normalize(static_cast<std::uint32_t>(targetWidth), static_cast<std::uint32_t>(targetHeight));

    // Work on a copy so that a failure leaves the detection unchanged.
    SpatialImgDetection result(*this);
    result.setBoundingBox(remapped, static_cast<std::uint32_t>(targetWidth), static_cast<std::uint32_t>(targetHeight));
    // Reuses the converted depth as z, even when it was unfit for projecting the corners.
    const Point3f inMillimetres(convertLength(spatialCoordinates.x, lengthUnit, LengthUnit::MILLIMETER),
                                convertLength(spatialCoordinates.y, lengthUnit, LengthUnit::MILLIMETER), depth);
    const Point3f moved = source.remap3DPointTo(target, inMillimetres);
    // Back in the caller's unit, so the unit kept by the list still describes the coordinates.
    result.spatialCoordinates = Point3f(convertLength(moved.x, LengthUnit::MILLIMETER, lengthUnit),
                                        convertLength(moved.y, LengthUnit::MILLIMETER, lengthUnit),
                                        convertLength(moved.z, LengthUnit::MILLIMETER, lengthUnit));
    if(keypoints) result.keypoints = keypoints->transformTo(source, target);
    *this = std::move(result);
}

// Prints none for a missing box and 0 for missing keypoints, so it does not throw where
// getBoundingBox would.
std::string SpatialImgDetection::str() const {
    std::string box = "none";
    if(boundingBox) {
        box = fmt::format("center=({}, {}), size=({}, {}), angle={}", boundingBox->center.x, boundingBox->center.y,
                          boundingBox->size.width, boundingBox->size.height, boundingBox->angle);
    }
    return fmt::format(
        "SpatialImgDetection(label={}, labelName='{}', confidence={}, xmin={}, ymin={}, xmax={}, ymax={}, boundingBox=({}), "
        "spatialCoordinates=({}, {}, {}), keypoints={})",
        label, labelName, confidence, xmin, ymin, xmax, ymax, box, spatialCoordinates.x, spatialCoordinates.y, spatialCoordinates.z,
        keypoints ? keypoints->keypoints.size() : 0);
}

// ---------------------------------------------------------------------------
// SpatialImgDetections

namespace {

// Numbers are written as arrays without names, so their order is the format:
// spatialDetectionFromJson reads by the same positions, and a value added or moved here has to
// change there too. A missing box becomes null.
nlohmann::json spatialDetectionJson(const SpatialImgDetection& d) {
    nlohmann::json box = nullptr;
    if(d.boundingBox) {
        const RotatedRect& b = *d.boundingBox;
        box = {b.center.x, b.center.y, b.size.width, b.size.height, b.angle, b.isNormalized()};
    }
    nlohmann::json keypoints = nlohmann::json::array();
    for(const auto& k : d.getKeypoints()) {
        // Positions 0 to 2 are the image point, 3 to 5 the spatial point, then come confidence,
        // label and label name.
        keypoints.push_back({k.imageCoordinates.x, k.imageCoordinates.y, k.imageCoordinates.z, k.spatialCoordinates.x,
                             k.spatialCoordinates.y, k.spatialCoordinates.z, k.confidence, k.label, k.labelName});
    }
    nlohmann::json edges = nlohmann::json::array();
    for(const auto& e : d.getEdges()) edges.push_back({e[0], e[1]});
    const auto& m = d.boundingBoxMapping;
    return {{"label", d.label},
            {"labelName", d.labelName},
            {"confidence", d.confidence},
            {"legacy", {d.xmin, d.ymin, d.xmax, d.ymax}},
            {"box", std::move(box)},
            {"spatial", {d.spatialCoordinates.x, d.spatialCoordinates.y, d.spatialCoordinates.z}},
            {"mapping",
             {m.roi.x, m.roi.y, m.roi.width, m.roi.height, m.depthThresholds.lowerThreshold, m.depthThresholds.upperThreshold,
              static_cast<std::uint32_t>(m.calculationAlgorithm), m.stepSize}},
            {"keypoints", std::move(keypoints)},
            {"edges", std::move(edges)}};
}

// The at() calls throw on missing keys and short arrays, so a damaged entry ends in an exception
// instead of a half-filled detection. Extra entries at the end of an array are ignored.
SpatialImgDetection spatialDetectionFromJson(const nlohmann::json& j) {
    SpatialImgDetection d;
    const auto& box = j.at("box");
    if(!box.is_null()) {
        // Stored last in the array but needed first, because both center and size are built with
        // it.
        const bool normalized = box.at(5).get<bool>();
        d.setBoundingBox(RotatedRect(Point2f(box.at(0).get<float>(), box.at(1).get<float>(), normalized),
                                     Size2f(box.at(2).get<float>(), box.at(3).get<float>(), normalized), box.at(4).get<float>()));
    }
    const auto& legacy = j.at("legacy");
    // Read after setBoundingBox so that the stored corners win over values computed from the box.
    d.xmin = legacy.at(0).get<float>();
    d.ymin = legacy.at(1).get<float>();
    d.xmax = legacy.at(2).get<float>();
    d.ymax = legacy.at(3).get<float>();
    d.label = j.at("label").get<std::uint32_t>();
    d.labelName = j.at("labelName").get<std::string>();
    d.confidence = j.at("confidence").get<float>();
    const auto& s = j.at("spatial");
    d.spatialCoordinates = Point3f(s.at(0).get<float>(), s.at(1).get<float>(), s.at(2).get<float>());
    const auto& m = j.at("mapping");
    d.boundingBoxMapping.roi = Rect(m.at(0).get<float>(), m.at(1).get<float>(), m.at(2).get<float>(), m.at(3).get<float>());
    d.boundingBoxMapping.depthThresholds = {m.at(4).get<std::uint32_t>(), m.at(5).get<std::uint32_t>()};
    // Cast from the stored number without checking that it names an algorithm.
    d.boundingBoxMapping.calculationAlgorithm = static_cast<SpatialLocationCalculatorAlgorithm>(m.at(6).get<std::uint32_t>());
    d.boundingBoxMapping.stepSize = m.at(7).get<std::int32_t>();
    std::vector<SpatialKeypoint> keypoints;
    for(const auto& k : j.at("keypoints")) {
        keypoints.emplace_back(k.at(0).get<float>(), k.at(1).get<float>(), k.at(2).get<float>(), k.at(3).get<float>(),
                               k.at(4).get<float>(), k.at(5).get<float>(), k.at(6).get<float>(), k.at(7).get<std::uint32_t>(),
                               k.at(8).get<std::string>());
    }
    std::vector<SpatialImgDetection::Edge> edges;
    for(const auto& e : j.at("edges")) edges.push_back({e.at(0).get<std::uint32_t>(), e.at(1).get<std::uint32_t>()});
    // Skipping two empty lists keeps keypoints absent, so a detection without them comes back the
    // same; a present but empty list also comes back as absent. Edges without keypoints still
    // reach the check in setKeypoints.
    if(!keypoints.empty() || !edges.empty()) d.setKeypoints(keypoints, edges);
    return d;
}

}  // namespace

SpatialImgDetections::~SpatialImgDetections() = default;

// Writes the JSON alone; the mask bytes are not part of it.
void SpatialImgDetections::serialize(std::vector<std::uint8_t>& metadata, DatatypeEnum& datatype) const {
    const std::string text = metadataJson().dump();
    metadata.assign(text.begin(), text.end());
    datatype = getDatatype();
}

// Passes spatialDetectionJson on as the writer for single detections, then adds the unit under a
// lock of its own.
nlohmann::json SpatialImgDetections::metadataJson() const {
    nlohmann::json j = detectionsMetadata(spatialDetectionJson);
    const auto guard = lock();
    j["unit"] = static_cast<std::int32_t>(unit);
    return j;
}

void SpatialImgDetections::transformToInternal(const ImgTransformation& target) {
    // Copied out under a short lock, so the lambda below can use the value without touching the
    // message.
    const LengthUnit lengthUnit = [&] {
        const auto guard = lock();
        return unit;
    }();
    remapDetections(target, "SpatialImgDetections", [lengthUnit](SpatialImgDetection& d, const ImgTransformation& from, const ImgTransformation& to) {
        d.transform(from, to, lengthUnit);
    });
}

// Leaves this message as it is and returns a remapped copy.
SpatialImgDetections SpatialImgDetections::transformTo(const ImgTransformation& target) const {
    return transformedCopy<SpatialImgDetections>(target);
}

std::vector<std::uint8_t> SpatialImgDetections::serializeProto(bool metadataOnly) const {
    return encodeEnvelope(DatatypeEnum::SpatialImgDetections, metadataJson(), getRecordData(), metadataOnly);
}

void SpatialImgDetections::deserializeProto(const std::vector<std::uint8_t>& bytes) {
    Envelope envelope = decodeEnvelope(bytes, DatatypeEnum::SpatialImgDetections);
    // Just a starting value: a missing unit throws below and does not fall back to millimetres.
    LengthUnit newUnit = LengthUnit::MILLIMETER;
    try {
        // Read before the detections, so a bad unit fails while the message is still unchanged.
        newUnit = static_cast<LengthUnit>(envelope.metadata.at("unit").get<std::int32_t>());
    } catch(const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Serialized SpatialImgDetections has malformed metadata: ") + e.what());
    }
    // The unit is assigned through a callback given to the helper that reads the detections,
    // because coordinates and unit make sense only together.
    readDetectionsMetadata(envelope.metadata, spatialDetectionFromJson, "SpatialImgDetections", [&] { unit = newUnit; });
    // Without data in the envelope, mask bytes already present stay.
    if(envelope.hasData) setData(std::move(envelope.data));
}

std::vector<std::uint8_t> SpatialImgDetections::serializeSchema() const {
    // The names listed under detection match the keys of spatialDetectionJson and have to follow
    // them when they change.
    const std::string text =
        R"({"message":"SpatialImgDetections","fields":["sequenceNum","ts","tsDevice","tsSystem","segmentationMaskWidth",)"
        R"("segmentationMaskHeight","unit","detections"],"detection":["label","labelName","confidence","legacy","box",)"
        R"("spatial","mapping","keypoints","edges"],"data":"segmentation mask bytes"})";
    return {text.begin(), text.end()};
}

std::string SpatialImgDetections::str() const {
    return describe("SpatialImgDetections");
}

}  // namespace vnt
