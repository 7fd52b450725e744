/*
 * Measures depth inside image regions and converts it to X, Y and Z in the camera's frame using
 * the depth frame's intrinsics. computeSpatialLocation is the core: it gathers the valid depth
 * pixels of a region, derives statistics and projects the chosen one through the region's centre.
 * computeRegions applies it to configured regions, and computeSpatialDetections to the boxes and
 * keypoints of detections after mapping them into depth pixels. The node's loop drains configs,
 * then depth, then detections, and keeps a short history of depth frames so that detections can be
 * paired by sequence number.
 */
#include "vantrel/nodes/detection/SpatialLocationCalculator.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include <spdlog/spdlog.h>
#include <opencv2/imgproc.hpp>

namespace vnt {
namespace spatial {

namespace {

// The region in whole depth pixels, clipped to the image (empty when outside).
cv::Rect pixelRegion(const Rect& roi, int width, int height) {
    const Rect r = roi.isNormalized() ? roi.denormalize(width, height) : roi;
    // Edges are rounded outwards so that partly covered pixels count: x = 10.4 with width 5.2 ends
    // at 15.6 and becomes columns 10 to 15. Clamping both edges collapses a region outside the
    // image to zero width or height.
    const int x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.x + r.width)), 0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.y + r.height)), 0, height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Needs at least one value and reorders the vector, which is harmless to modeOf because that sorts
// anyway.
float medianOf(std::vector<std::uint16_t>& values) {
    const std::size_t n = values.size();
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    if(n % 2 == 1) return static_cast<float>(*middle);
    // After nth_element everything before the middle is no larger than it, so the largest of that
    // part is the other central value. For {4, 1, 3, 2} the middle is 3 and the value below it 2,
    // giving 2.5.
    const std::uint16_t below = *std::max_element(values.begin(), middle);
    return 0.5f * (static_cast<float>(below) + static_cast<float>(*middle));
}

// The most frequent value; of equally frequent ones the smallest.
float modeOf(std::vector<std::uint16_t>& values) {
    std::sort(values.begin(), values.end());
    std::uint16_t best = values.front();
    std::size_t bestCount = 0;
    for(std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while(j < values.size() && values[j] == values[i]) ++j;
        // A run replaces the best only when strictly longer. As runs come in ascending order,
        // {700, 700, 900, 900} yields 700.
        if(j - i > bestCount) {
            bestCount = j - i;
            best = values[i];
        }
        i = j;
    }
    return static_cast<float>(best);
}

float chosenDepth(const SpatialLocations& l, SpatialLocationCalculatorAlgorithm algorithm) {
    switch(algorithm) {
        case SpatialLocationCalculatorAlgorithm::AVERAGE: return l.depthAverage;
        case SpatialLocationCalculatorAlgorithm::MIN: return l.depthMin;
        case SpatialLocationCalculatorAlgorithm::MAX: return l.depthMax;
        case SpatialLocationCalculatorAlgorithm::MODE: return l.depthMode;
        case SpatialLocationCalculatorAlgorithm::MEDIAN: return l.depthMedian;
    }
    // Reached only by a value outside the enumerators handled above, which then falls back to the
    // median.
    return l.depthMedian;
}

// Turns missing intrinsics from an error into an empty result, so that depth can still be
// measured; computeSpatialLocation then reports X and Y as 0.
Intrinsics intrinsicsOrNone(const ImgFrame& depth, bool& known) {
    try {
        known = true;
        return frameIntrinsics(depth);
    } catch(const std::runtime_error&) {
        known = false;
        return {};
    }
}

// A box of the detections' image in depth pixels.
RotatedRect boxInDepth(RotatedRect box, const std::optional<ImgTransformation>& from, const ImgFrame& depth, int width, int height) {
    const ImgTransformation& to = depth.transformation;
    const auto [toWidth, toHeight] = to.getSize();
    // A remap needs a transformation on both sides, and a size of 0 marks a depth frame without
    // one. Otherwise both images are taken to show the same view, and a normalized box is scaled
    // straight to the depth size.
    if(from && toWidth != 0 && toHeight != 0) {
        const auto [fromWidth, fromHeight] = from->getSize();
        // Normalized coordinates are fractions of the detections' image, so they must become
        // pixels of that image before being remapped.
        if(box.isNormalized()) box = box.denormalize(static_cast<std::uint32_t>(fromWidth), static_cast<std::uint32_t>(fromHeight));
        return from->remapRectTo(to, box);
    }
    return box.isNormalized() ? box.denormalize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)) : box;
}

// The counterpart of boxInDepth for a single point, with the same choice between remapping and
// plain scaling: without a transformation, x = 0.25 in a depth image 640 wide becomes 160.
Point2f pointInDepth(Point2f point, const std::optional<ImgTransformation>& from, const ImgFrame& depth, int width, int height) {
    const ImgTransformation& to = depth.transformation;
    const auto [toWidth, toHeight] = to.getSize();
    if(from && toWidth != 0 && toHeight != 0) {
        const auto [fromWidth, fromHeight] = from->getSize();
        if(point.isNormalized()) point = Point2f(point.x * fromWidth, point.y * fromHeight, false);
        return from->remapPointTo(to, point);
    }
    return point.isNormalized() ? Point2f(point.x * width, point.y * height, false) : point;
}

}  // namespace

Intrinsics frameIntrinsics(const ImgFrame& depth) {
    const matrix::Matrix3f k = depth.transformation.getIntrinsicMatrix();
    // Focal lengths come from the matrix diagonal and the principal point from its last column,
    // all in pixels.
    const Intrinsics result{k[0][0], k[1][1], k[0][2], k[1][2]};
    // The identity (no calibration) is no camera: focal lengths of a pixel or less.
    if(!(result.fx > 1.0f) || !(result.fy > 1.0f) || !std::isfinite(result.cx) || !std::isfinite(result.cy)) {
        throw std::runtime_error("Depth frame carries no intrinsics: give it a transformation with the camera's intrinsic matrix");
    }
    return result;
}

// Evaluates one region. The optional mask must match the depth image pixel for pixel, and pixels
// where it is 0 are left out. The region is echoed in the result's config even when nothing could
// be measured.
SpatialLocations computeSpatialLocation(const cv::Mat& depth,
                                        const SpatialLocationCalculatorConfigData& region,
                                        const Intrinsics& intrinsics,
                                        const cv::Mat* select) {
    if(depth.type() != CV_16UC1) throw std::invalid_argument("Depth image must be single-channel 16-bit (RAW16)");
    if(select != nullptr && (select->type() != CV_8UC1 || select->size() != depth.size())) {
        throw std::invalid_argument("Selection mask must be CV_8UC1 of the depth image's size");
    }
    SpatialLocations result;
    result.config = region;
    const cv::Rect r = pixelRegion(region.roi, depth.cols, depth.rows);
    const int step = resolveStepSize(region.stepSize, region.calculationAlgorithm);
    const std::uint32_t lower = region.depthThresholds.lowerThreshold;
    const std::uint32_t upper = region.depthThresholds.upperThreshold;
    std::vector<std::uint16_t> values;
    values.reserve(static_cast<std::size_t>(r.area() / (step * step) + 1));
    for(int y = r.y; y < r.y + r.height; y += step) {
        const auto* row = depth.ptr<std::uint16_t>(y);
        const auto* keep = select != nullptr ? select->ptr<std::uint8_t>(y) : nullptr;
        for(int x = r.x; x < r.x + r.width; x += step) {
            const std::uint16_t v = row[x];
            // Zero means that no depth was measured, so it is dropped even if the lower threshold
            // is 0. Both thresholds are inclusive.
            if(v == 0 || v < lower || v > upper || (keep != nullptr && keep[x] == 0)) continue;
            values.push_back(v);
        }
    }
    // The statistics below need at least one value; without any, the result keeps its default
    // depths and coordinates.
    if(values.empty()) return result;
    // Summed as double, because a float would start losing whole units once the sum of a large
    // region passes about 16.7 million.
    double sum = 0.0;
    for(const std::uint16_t v : values) sum += v;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    result.depthMin = *lo;
    result.depthMax = *hi;
    result.depthAverage = static_cast<float>(sum / static_cast<double>(values.size()));
    result.depthAveragePixelCount = static_cast<std::uint32_t>(values.size());
    result.depthMedian = medianOf(values);
    result.depthMode = modeOf(values);
    const float z = chosenDepth(result, region.calculationAlgorithm);
    if(intrinsics.fx > 0.0f && intrinsics.fy > 0.0f) {
        // The centre is that of the clipped region in whole pixels, not of the requested one, so
        // it moves inwards at the image border.
        const float u = static_cast<float>(r.x) + 0.5f * static_cast<float>(r.width);
        const float v = static_cast<float>(r.y) + 0.5f * static_cast<float>(r.height);
        // Pinhole projection: with fx = 500, cx = 320, a centre at u = 420 and z = 1000, X is (420
        // - 320) * 1000 / 500 = 200. X and Y come out in the unit of the depth.
        result.spatialCoordinates = Point3f((u - intrinsics.cx) * z / intrinsics.fx, (v - intrinsics.cy) * z / intrinsics.fy, z);
    } else {
        result.spatialCoordinates = Point3f(0.0f, 0.0f, z);
    }
    return result;
}

// A step size below 1 means that the region has no choice of its own and takes the global one.
// Thresholds and algorithm remain those of the region.
SpatialLocationCalculatorConfigData effectiveRegion(const SpatialLocationCalculatorConfig& config,
                                                    const SpatialLocationCalculatorConfigData& entry) {
    SpatialLocationCalculatorConfigData region = entry;
    if(region.stepSize < 1) region.stepSize = config.globalStepSize;
    return region;
}

std::shared_ptr<SpatialLocationCalculatorData> computeRegions(const ImgFrame& depth, const SpatialLocationCalculatorConfig& config) {
    const cv::Mat image = depth.getCvFrame();
    bool known = false;
    const Intrinsics intrinsics = intrinsicsOrNone(depth, known);
    std::vector<SpatialLocationCalculatorConfigData> entries;
    {
        // Regions are copied under the config's lock and evaluated after its release, so a slow
        // frame does not block someone changing the config.
        const auto guard = config.lock();
        for(const auto& entry : config.config) entries.push_back(effectiveRegion(config, entry));
    }
    auto result = std::make_shared<SpatialLocationCalculatorData>();
    std::vector<SpatialLocations> locations;
    // Every region gets a location, in configuration order, even if it holds no valid depth, so
    // results can be matched to regions by index.
    for(const auto& entry : entries) locations.push_back(computeSpatialLocation(image, entry, intrinsics));
    result->spatialLocations = locations;
    result->setSequenceNum(depth.getSequenceNum());
    result->setTimestamp(depth.getTimestamp());
    result->setTimestampDevice(depth.getTimestampDevice());
    return result;
}

// Boxes, keypoints and the mask stay in the detections' own image in the output; the mapping into
// depth pixels serves the measurement alone and is recorded in boundingBoxMapping.
std::shared_ptr<SpatialImgDetections> computeSpatialDetections(const ImgDetections& detections,
                                                               const ImgFrame& depth,
                                                               const SpatialLocationCalculatorConfig& configMessage) {
    SpatialLocationCalculatorConfig config;
    {
        const auto guard = configMessage.lock();
        // Working on a copy gives all detections of this message the same settings, even if the
        // shared config changes meanwhile.
        config = configMessage;
    }
    const cv::Mat image = depth.getCvFrame();
    bool known = false;
    const Intrinsics intrinsics = intrinsicsOrNone(depth, known);
    const std::vector<ImgDetection> input = [&] {
        const auto guard = detections.lock();
        return detections.detections.toVector();
    }();
    const std::optional<ImgTransformation> from = detections.getTransformation();
    const std::optional<cv::Mat> mask = config.useSegmentation ? detections.getCvSegmentationMask() : std::nullopt;
    cv::Mat depthMask;
    // Mask values are detection indexes, so nearest-neighbour sampling is required: blending
    // indexes 2 and 4 at an edge would produce 3, a different detection.
    if(mask && !mask->empty()) cv::resize(*mask, depthMask, image.size(), 0, 0, cv::INTER_NEAREST);

    SpatialLocationCalculatorConfigData global;
    global.depthThresholds = {config.globalLowerThreshold, config.globalUpperThreshold};
    global.calculationAlgorithm = config.globalCalculationAlgorithm;
    global.stepSize = config.globalStepSize;
    const float scale = std::clamp(config.bBoxScaleFactor, 0.0f, 1.0f);

    auto result = std::make_shared<SpatialImgDetections>();
    std::vector<SpatialImgDetection> out;
    for(std::size_t i = 0; i < input.size(); ++i) {
        const ImgDetection& d = input[i];
        const RotatedRect box = d.getBoundingBox();
        SpatialImgDetection s;
        s.label = d.label;
        s.labelName = d.labelName;
        s.confidence = d.confidence;
        s.setBoundingBox(box);
        // Copied after setBoundingBox so that the corner fields match the incoming detection
        // exactly, whatever that call derived from the box.
        s.xmin = d.xmin;
        s.ymin = d.ymin;
        s.xmax = d.xmax;
        s.ymax = d.ymax;
        RotatedRect inDepth = boxInDepth(box, from, depth, image.cols, image.rows);
        // Shrinking the box keeps background near its edges out of the measurement. A factor of
        // 0.5 turns 100 x 80 pixels into 50 x 40, a quarter of the area.
        inDepth.size.width *= scale;
        inDepth.size.height *= scale;
        const auto outer = inDepth.getOuterRect();
        SpatialLocationCalculatorConfigData region = global;
        // The outer rectangle encloses a rotated box, corners included. The false marks the values
        // as pixels, so that a tiny region is not mistaken for a normalized one.
        region.roi = Rect(outer[0], outer[1], outer[2] - outer[0], outer[3] - outer[1], false);
        cv::Mat instance;
        // The comparison yields 255 where the mask holds this detection's index and 0 elsewhere. A
        // byte cannot name index 255 apart from the no-class value, so detections from there on
        // use their whole box.
        if(!depthMask.empty() && i < 255) instance = depthMask == static_cast<std::uint8_t>(i);
        const SpatialLocations location = computeSpatialLocation(image, region, intrinsics, instance.empty() ? nullptr : &instance);
        s.spatialCoordinates = location.spatialCoordinates;
        s.boundingBoxMapping = region;
        const auto keypoints = d.getKeypoints();
        if(config.calculateSpatialKeypoints && !keypoints.empty()) {
            // A negative radius is treated as 0, which still leaves a window one pixel wide.
            const float radius = static_cast<float>(std::max(0, config.globalKeypointRadius));
            std::vector<SpatialKeypoint> spatialKeypoints;
            for(const Keypoint& k : keypoints) {
                const Point2f at = pointInDepth(Point2f(k.imageCoordinates.x, k.imageCoordinates.y), from, depth, image.cols, image.rows);
                SpatialLocationCalculatorConfigData around = global;
                // At x = 100 with radius 2 the window runs from 98 to 103, covering columns 98 to
                // 102. Fractional positions can touch one column more through the outward
                // rounding.
                around.roi = Rect(at.x - radius, at.y - radius, 2 * radius + 1, 2 * radius + 1, false);
                Point3f position = computeSpatialLocation(image, around, intrinsics).spatialCoordinates;
                if(intrinsics.fx > 0.0f && intrinsics.fy > 0.0f) {  // on the keypoint's own ray
                    // The window's centre lies half a pixel off the keypoint, and further when the
                    // border clips it, so X and Y are recomputed from the keypoint and only the
                    // depth is kept.
                    position.x = (at.x - intrinsics.cx) * position.z / intrinsics.fx;
                    position.y = (at.y - intrinsics.cy) * position.z / intrinsics.fy;
                }
                spatialKeypoints.emplace_back(k.imageCoordinates, position, k.confidence, k.label, k.labelName);
            }
            // Keypoints keep their number and order, which lets the edges be carried over
            // unchanged.
            s.setKeypoints(spatialKeypoints, d.getEdges());
        }
        out.push_back(std::move(s));
    }
    result->detections = out;
    result->unit = LengthUnit::MILLIMETER;
    // The boxes were never moved into the depth view, so the detections' transformation is the one
    // that describes them.
    if(from) result->setTransformation(*from);
    // The mask goes out at its original size, not as resized for depth, and is present only if
    // useSegmentation was on.
    if(config.segmentationPassthrough && mask && !mask->empty()) result->setCvSegmentationMask(*mask);
    // Identity and time follow the detections, even when the depth came from a frame with another
    // number.
    result->setSequenceNum(detections.getSequenceNum());
    result->setTimestamp(detections.getTimestamp());
    result->setTimestampDevice(detections.getTimestampDevice());
    return result;
}

}  // namespace spatial

namespace node {

SpatialLocationCalculator::~SpatialLocationCalculator() = default;

void SpatialLocationCalculator::runHostImplementation() {
    // The shared initial configuration wins; without one, the properties' copy.
    const auto initial = shareSetting(initialConfig);
    const SpatialLocationCalculatorConfig& source = initial ? *initial : properties().roiConfig;
    auto config = [&] {
        const auto guard = source.lock();
        return std::make_shared<SpatialLocationCalculatorConfig>(source);
    }();
    std::deque<std::shared_ptr<ImgFrame>> recentDepth;  // newest last, for pairing detections by sequence number
    std::deque<std::shared_ptr<ImgDetections>> pending;
    bool warned = false;
    // Searches from newest to oldest for the same sequence number and otherwise takes the newest
    // frame: with 10 to 17 held, detections 15 get frame 15 and detections 9 get frame 17.
    const auto depthFor = [&](const ImgDetections& d) -> std::shared_ptr<ImgFrame> {
        for(auto it = recentDepth.rbegin(); it != recentDepth.rend(); ++it) {
            if((*it)->getSequenceNum() == d.getSequenceNum()) return *it;
        }
        return recentDepth.empty() ? nullptr : recentDepth.back();
    };
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, inputDepth, inputDetections};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto c = inputConfig.tryGet<SpatialLocationCalculatorConfig>()) config = c;
        // Depth is drained before detections, so a frame that arrived in the same round is already
        // available for pairing.
        while(auto depth = inputDepth.tryGet<ImgFrame>()) {
            // Frames are checked until the first one without intrinsics, after which the warning
            // is not repeated.
            if(!warned) {
                try {
                    spatial::frameIntrinsics(*depth);
                } catch(const std::runtime_error&) {
                    spdlog::warn("SpatialLocationCalculator: depth frames carry no intrinsics; X and Y are reported as 0");
                    warned = true;
                }
            }
            try {
                out.send(spatial::computeRegions(*depth, *config));
            } catch(const std::exception& e) {
                spdlog::warn("SpatialLocationCalculator: depth frame {} skipped: {}", depth->getSequenceNum(), e.what());
                // A frame that failed is neither passed through nor remembered, so detections
                // cannot be paired with it.
                continue;
            }
            passthroughDepth.send(depth);
            recentDepth.push_back(depth);
            // Bounds the memory held by depth images; pairing reaches back at most 8 frames.
            if(recentDepth.size() > 8) recentDepth.pop_front();
        }
        while(auto detections = inputDetections.tryGet<ImgDetections>()) pending.push_back(detections);
        while(!pending.empty()) {
            const auto depth = depthFor(*pending.front());
            if(!depth) break;  // wait for the first depth frame
            try {
                outputDetections.send(spatial::computeSpatialDetections(*pending.front(), *depth, *config));
            } catch(const std::exception& e) {
                spdlog::warn("SpatialLocationCalculator: detections {} skipped: {}", pending.front()->getSequenceNum(), e.what());
            }
            // Removed after success and failure alike, since a message that throws would otherwise
            // be retried without end.
            pending.pop_front();
        }
    }
}

}  // namespace node
}  // namespace vnt
