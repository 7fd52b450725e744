/*
 * Decodes two kinds of rotated boxes from raw network output: palms, from box rows and scores tied
 * to anchors, and text regions, from a per-pixel probability map. decodePalms adds offsets to the
 * centres from palmAnchors, filters by score and suppresses overlaps. decodeTextRegions thresholds
 * the map, fits rectangles to the contours and scores each by the mean probability inside. Both
 * work in pixels and finish in rotatedDetection, which converts to fractions of the image size.
 */
#include "vantrel/nodes/beta/RotatedBoxDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::parsing {

namespace rotated_box_decoding {

constexpr std::string_view kPalm = "MPPalmDetectionParser";
constexpr std::string_view kText = "PPTextDetectionParser";
constexpr std::size_t kPalmRow = 18;
// This minimum also keeps the shrunk scoring rectangle in decodeTextRegions from vanishing: a side
// of 8 shrinks to 6.
constexpr float kMinTextSide = 8.0f;

// Centre and size are divided by the image size, so on a 640 x 320 image a centre of (160, 80)
// becomes (0.25, 0.25). The angle is in degrees and is passed on unchanged. A null labelName
// leaves the detection's label name untouched.
ImgDetection rotatedDetection(const cv::RotatedRect& pixels, float angle, std::uint32_t width, std::uint32_t height, float confidence,
                              const std::string* labelName) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const RotatedRect box(Point2f(pixels.center.x / w, pixels.center.y / h, true),
                          Size2f(pixels.size.width / w, pixels.size.height / h, true), angle);
    ImgDetection detection;
    detection.setBoundingBox(box, width, height);
    detection.confidence = confidence;
    if(labelName != nullptr) detection.labelName = *labelName;
    return detection;
}

}  // namespace rotated_box_decoding

// The order must match the model's rows, because decodePalms pairs them by index: the stride 8 map
// first, each map row by row, with a cell's anchors side by side. For scale 192 that is 24 * 24 *
// 2 + 12 * 12 * 6 = 2016 centres, given as fractions of the input.
std::vector<std::array<float, 2>> palmAnchors(std::int32_t scale) {
    if(scale <= 0) throw std::invalid_argument(fmt::format("Palm anchors need a scale greater than 0, got {}", scale));
    // Layers of one stride share a map: (stride, anchors per cell) after grouping.
    constexpr std::array<std::pair<int, int>, 2> kGroups{{{8, 2}, {16, 6}}};
    std::vector<std::array<float, 2>> anchors;
    for(const auto& [stride, perCell] : kGroups) {
        // Rounds up, so a scale that is no multiple of the stride still gets a last partial cell:
        // 100 with stride 16 gives 7 cells.
        const int cells = (scale + stride - 1) / stride;
        for(int y = 0; y < cells; ++y) {
            for(int x = 0; x < cells; ++x) {
                const std::array<float, 2> centre{(static_cast<float>(x) + 0.5f) / static_cast<float>(cells),
                                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(cells)};
                anchors.insert(anchors.end(), static_cast<std::size_t>(perCell), centre);
            }
        }
    }
    return anchors;
}

std::vector<ImgDetection> decodePalms(const NNData& data, const MPPalmDetectionParserProperties& settings,
                                      const MPPalmDetectionParserConfig& config) {
    using namespace rotated_box_decoding;
    using support::require;
    const auto names = settings.outputLayerNames.empty() ? data.getAllLayerNames() : settings.outputLayerNames;
    require(names.size() == 2, kPalm,
            settings.outputLayerNames.empty() ? fmt::format("the result has {} layers; set the two output layer names", names.size())
                                              : fmt::format("exactly two output layer names are required, {} are set", names.size()));
    auto first = support::readLayer(data, names[0], kPalm);
    auto second = support::readLayer(data, names[1], kPalm);
    // Boxes and scores are told apart by row length, the longer being boxes, so the two names may
    // come in either order. A layer without dimensions counts as length 1.
    const auto last = [](const support::Layer& layer) { return layer.shape.empty() ? std::size_t{1} : layer.shape.back(); };
    require(last(first) != last(second), kPalm,
            fmt::format("cannot tell boxes from scores: layers '{}' and '{}' have the same last dimension", first.name, second.name));
    const auto& boxes = last(first) > last(second) ? first : second;
    const auto& scores = last(first) > last(second) ? second : first;
    require(last(boxes) == kPalmRow, kPalm,
            fmt::format("box layer '{}' of shape {} must have rows of {} values", boxes.name, boxes.shapeText(), kPalmRow));

    const auto anchors = palmAnchors(settings.scale);
    const std::size_t count = boxes.values.size() / kPalmRow;
    // The loop below reads a box, a score and an anchor at the same index, so all three counts
    // must agree. A scale that does not fit the model ends here.
    require(count == anchors.size() && scores.values.size() == anchors.size(), kPalm,
            fmt::format("anchor count mismatch: the model gives {} boxes and {} scores, scale {} has {} anchors", count, scores.values.size(),
                        settings.scale, anchors.size()));

    const float threshold = config.getConfidenceThreshold();
    const auto scale = static_cast<float>(settings.scale);
    // These four lists grow together, one entry per palm above the threshold, so an index from
    // nmsBoxes is valid in each. Suppression is given the upright w x h boxes, not the rotated
    // squares.
    std::vector<cv::Rect2d> rects;
    std::vector<float> confidences;
    std::vector<cv::RotatedRect> squares;
    std::vector<float> angles;
    for(std::size_t i = 0; i < count; ++i) {
        const float score = support::sigmoid(std::clamp(scores.values[i], -100.0f, 100.0f));
        if(!(score > threshold)) continue;
        const float* r = &boxes.values[kPalmRow * i];
        const auto [ax, ay] = anchors[i];
        // In input pixels from here on.
        const float cx = ax * scale + r[0];
        const float cy = ay * scale + r[1];
        const float w = r[2];
        const float h = r[3];
        const float dx = r[8] - r[4];  // wrist (keypoint 0) to middle finger (keypoint 2)
        const float dy = r[9] - r[5];
        // Degrees clockwise from pointing up, with y growing downwards. A middle finger straight
        // above the wrist has dx = 0 and dy < 0 and gives 0; one straight to its right has dx > 0
        // and dy = 0 and gives 90.
        const float angle = std::atan2(dx, -dy) * 180.0f / std::numbers::pi_v<float>;
        const float side = std::max(w, h);
        rects.emplace_back(cx - 0.5f * w, cy - 0.5f * h, w, h);
        confidences.push_back(score);
        squares.emplace_back(cv::Point2f(cx, cy), cv::Size2f(side, side), angle);
        angles.push_back(angle);
    }
    auto kept = support::nmsBoxes(rects, confidences, threshold, config.getIouThreshold());
    const auto limit = config.getMaxDetections();
    // A limit of 0 or less means no limit.
    if(limit > 0 && kept.size() > static_cast<std::size_t>(limit)) kept.resize(static_cast<std::size_t>(limit));

    const auto size = static_cast<std::uint32_t>(settings.scale);
    std::vector<ImgDetection> detections;
    detections.reserve(kept.size());
    for(const int k : kept) {
        detections.push_back(
            rotatedDetection(squares[k], angles[k], size, size, confidences[k], support::firstLabelName(settings.labelNames)));
    }
    return detections;
}

std::vector<ImgDetection> decodeTextRegions(const NNData& data, const PPTextDetectionParserProperties& settings,
                                            const PPTextDetectionParserConfig& config) {
    using namespace rotated_box_decoding;
    using support::require;
    const auto layer = support::readLayer(data, settings.outputLayerName, kText);
    const auto& s = layer.shape;
    std::size_t mapRows = 0;
    std::size_t mapCols = 0;
    // Other shapes than these two leave both sizes at 0, which the check below rejects.
    if(s.size() == 4 && s[0] == 1 && s[1] == 1) {
        mapRows = s[2];
        mapCols = s[3];
    } else if(s.size() == 4 && s[0] == 1 && s[3] == 1) {
        mapRows = s[1];
        mapCols = s[2];
    }
    constexpr std::size_t kMaxSide = 1u << 20;
    require(mapRows > 0 && mapCols > 0 && mapRows <= kMaxSide && mapCols <= kMaxSide, kText,
            fmt::format("layer '{}' has shape {}; expected (1, 1, H, W) or (1, H, W, 1)", layer.name, layer.shapeText()));
    const int rows = static_cast<int>(mapRows);
    const int cols = static_cast<int>(mapCols);

    // Wraps the layer's values without copying, so layer must outlive this matrix. The cast is
    // needed because the constructor takes a non-const pointer; the matrix is only read.
    const cv::Mat probability(rows, cols, CV_32FC1, const_cast<float*>(layer.values.data()));
    cv::Mat mask = probability > config.getMaskThreshold();
    // The 2 x 2 dilation closes one-pixel gaps, so pieces that nearly touch give one contour.
    cv::dilate(mask, mask, cv::Mat::ones(2, 2, CV_8UC1));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);

    std::vector<cv::RotatedRect> candidates;
    candidates.reserve(contours.size());
    for(const auto& contour : contours) {
        // One form per rectangle: the angle in [-45, 45), the sides swapped to match.
        auto rect = cv::minAreaRect(contour);
        // A rectangle of 20 x 60 at 90 degrees becomes 60 x 20 at 0. Each quarter turn swaps the
        // sides, so the area covered stays the same.
        while(rect.angle >= 45.0f) {
            rect.angle -= 90.0f;
            std::swap(rect.size.width, rect.size.height);
        }
        while(rect.angle < -45.0f) {
            rect.angle += 90.0f;
            std::swap(rect.size.width, rect.size.height);
        }
        candidates.push_back(rect);
    }
    // The limit keeps the largest areas before any score is known, so regions dropped below for
    // size or score are not replaced by smaller ones.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const cv::RotatedRect& a, const cv::RotatedRect& b) { return a.size.area() > b.size.area(); });
    const auto limit = config.getMaxDetections();
    if(limit > 0 && candidates.size() > static_cast<std::size_t>(limit)) candidates.resize(static_cast<std::size_t>(limit));

    const float threshold = config.getConfidenceThreshold();
    const auto width = static_cast<std::uint32_t>(cols);
    const auto height = static_cast<std::uint32_t>(rows);
    std::vector<ImgDetection> detections;
    cv::Mat polygon(rows, cols, CV_8UC1);
    for(const auto& rect : candidates) {
        if(std::min(rect.size.width, rect.size.height) < kMinTextSide) continue;
        // Trims each edge by a tenth of the side but by at least 1 pixel: 50 becomes 40, and 8
        // becomes 6.
        const auto inset = [](float side) { return side - 2.0f * std::max(1.0f, 0.1f * side); };
        const cv::RotatedRect shrunk(rect.center, cv::Size2f(inset(rect.size.width), inset(rect.size.height)), rect.angle);
        std::array<cv::Point2f, 4> corners;
        shrunk.points(corners.data());
        std::array<cv::Point, 4> pixels;
        std::transform(corners.begin(), corners.end(), pixels.begin(), [](const cv::Point2f& p) {
            return cv::Point(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        });
        // The matrix is reused for every candidate, so the previous polygon must be erased first.
        polygon.setTo(0);
        cv::fillConvexPoly(polygon, pixels.data(), static_cast<int>(pixels.size()), cv::Scalar(255));
        // A polygon that fills no pixel scores 0.
        const float score = cv::countNonZero(polygon) > 0 ? static_cast<float>(cv::mean(probability, polygon)[0]) : 0.0f;
        if(score < threshold) continue;
        // The reported box is larger than the measured one: both sides grow by the square root of
        // 2, so 100 x 20 becomes about 141 x 28 around the same centre.
        const cv::RotatedRect grown(rect.center, rect.size * std::numbers::sqrt2_v<float>, rect.angle);
        detections.push_back(rotatedDetection(grown, std::round(rect.angle), width, height, score, nullptr));
    }
    return detections;
}

}  // namespace vnt::beta::parsing
