/*
 * Follows point features through a sequence of grey images and tops them up with newly detected
 * corners. For each image, FeatureTracking::track moves the features of the image before by
 * optical flow, drops the lost and crowded ones, detects corners in the space left and scores the
 * whole list. It keeps the last image, its features and the id counter between calls, so one
 * object must see one stream, in order. The node's loop owns such an object, applies configuration
 * messages before each image, and sends the features ahead of the image itself.
 */
#include "vantrel/nodes/processing/FeatureTracker.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/VisionLibrary.hpp"
#include "nodes/processing/PixelWarp.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt {

namespace feature_tracking {

using Config = FeatureTrackerConfig;

// Left squared to save the root; callers compare it with a squared limit.
double distanceSquared(const TrackedFeature& a, const cv::Point2f& b) {
    const double dx = a.position.x - b.x, dy = a.position.y - b.y;
    return dx * dx + dy * dy;
}

// Where the features of `previous` are in `grey`, by pyramidal Lucas-Kanade optical flow; `errors` is its per-pixel patch error.
void followSparse(const cv::Mat& previous, const cv::Mat& grey, const std::vector<cv::Point2f>& from, const Config::MotionEstimator::OpticalFlow& flow,
                  std::vector<cv::Point2f>& to, std::vector<unsigned char>& found, std::vector<float>& errors) {
    // OpenCV's Lucas-Kanade accepts only windows larger than 2 pixels on each side, so smaller
    // settings are raised to 3.
    const cv::Size window(std::max(3, flow.searchWindowWidth), std::max(3, flow.searchWindowHeight));
    const int levels = flow.pyramidLevels > 0 ? flow.pyramidLevels : 3;
    // The search for a feature stops at the iteration count or once a step is smaller than
    // epsilon, whichever comes first.
    const cv::TermCriteria criteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, std::max(1, flow.maxIterations),
                                    std::max(0.0f, flow.epsilon));
    vision::visionLibrary().opticalFlowPyrLK(previous, grey, from, to, found, errors, window, levels, criteria);
}

// The motion engine's dense block matching stands in as DIS optical flow: a motion vector for every pixel from patch
// matching over an image pyramid. Each feature moves by the vector at its position; its error is the mean absolute
// difference of the 9x9 patches around both positions, the measure Lucas-Kanade reports.
void followDense(const cv::Mat& previous, const cv::Mat& grey, const std::vector<cv::Point2f>& from, std::vector<cv::Point2f>& to,
                 std::vector<unsigned char>& found, std::vector<float>& errors) {
    const cv::Mat motion = vision::visionLibrary().denseOpticalFlow(previous, grey);
    const cv::Size patch(9, 9);
    to.clear();
    // The field has a vector at every position, so no feature is reported lost here; the bounds
    // and error tests in follow decide that.
    found.assign(from.size(), 1);
    errors.clear();
    cv::Mat before, after, difference;
    // The field's vector at a sub-pixel position, interpolated between its four neighbours.
    const auto vectorAt = [&motion](const cv::Point2f& p) {
        const float x = std::clamp(p.x, 0.0f, static_cast<float>(motion.cols - 1)), y = std::clamp(p.y, 0.0f, static_cast<float>(motion.rows - 1));
        // The left neighbour stops one short of the last column so that the right one stays inside
        // the field. At x = 639 in a field 640 wide, x0 is 638, x1 is 639 and fx is 1, which puts
        // the whole weight on column 639.
        const int x0 = std::min(static_cast<int>(x), std::max(0, motion.cols - 2)), y0 = std::min(static_cast<int>(y), std::max(0, motion.rows - 2));
        const int x1 = std::min(x0 + 1, motion.cols - 1), y1 = std::min(y0 + 1, motion.rows - 1);
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const auto at = [&motion](int row, int col) { return motion.at<cv::Point2f>(row, col); };
        // The four weights add up to 1: with fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375
        // and 0.125.
        return at(y0, x0) * ((1 - fx) * (1 - fy)) + at(y0, x1) * (fx * (1 - fy)) + at(y1, x0) * ((1 - fx) * fy) + at(y1, x1) * (fx * fy);
    };
    for(const auto& p : from) {
        const cv::Point2f moved = p + vectorAt(p);
        to.push_back(moved);
        cv::getRectSubPix(previous, patch, p, before);
        cv::getRectSubPix(grey, patch, moved, after);
        cv::absdiff(before, after, difference);
        // Divided by the 81 pixels of the patch, so a summed difference of 810 gives an error of
        // 10, whatever the patch size.
        errors.push_back(static_cast<float>(cv::sum(difference)[0] / patch.area()));
    }
}

// Moves the features from `previous` to `grey` with the chosen estimator and returns those that
// survive. No features, or a change of image size, gives an empty list, which makes track start
// again with new corners.
std::vector<TrackedFeature> follow(const cv::Mat& previous, const cv::Mat& grey, const std::vector<TrackedFeature>& features,
                                   const Config::MotionEstimator& estimator, float lostThreshold) {
    if(features.empty() || previous.size() != grey.size()) return {};
    std::vector<cv::Point2f> from, to;
    for(const auto& f : features) from.emplace_back(f.position.x, f.position.y);
    std::vector<unsigned char> found;
    std::vector<float> errors;
    if(estimator.type == Config::MotionEstimator::Type::HW_MOTION_ESTIMATION) {
        followDense(previous, grey, from, to, found, errors);
    } else {
        followSparse(previous, grey, from, estimator.opticalFlow, to, found, errors);
    }
    std::vector<TrackedFeature> kept;
    for(std::size_t i = 0; i < features.size(); ++i) {
        const cv::Point2f p = to[i];
        // `to`, `found` and `errors` run parallel to `features`. A feature survives if it was
        // found, lies inside the image and has an error no greater than the threshold; an error
        // equal to it still passes.
        if(!found[i] || p.x < 0 || p.y < 0 || p.x >= grey.cols || p.y >= grey.rows || errors[i] > lostThreshold) continue;
        // Copying the old record carries its id along, which is how a receiver recognises the same
        // feature in the next result.
        TrackedFeature moved = features[i];
        moved.position = Point2f(p.x, p.y);
        moved.age += 1;
        moved.trackingError = errors[i];
        kept.push_back(moved);
    }
    return kept;
}

// Drops the younger of every pair closer than `distance` (older features come first).
void thin(std::vector<TrackedFeature>& features, float distance) {
    // The stable sort leaves features of equal age in their earlier order, so the outcome does not
    // vary between runs.
    std::stable_sort(features.begin(), features.end(), [](const auto& a, const auto& b) { return a.age > b.age; });
    std::vector<TrackedFeature> kept;
    const double limit = static_cast<double>(distance) * distance;
    for(const auto& f : features) {
        const cv::Point2f p(f.position.x, f.position.y);
        // Only kept features block others. With a distance of 5 and features at x = 0, 4 and 8,
        // oldest first, the one at 4 is dropped (16 < 25), and the one at 8 then stays because it
        // is compared with 0 alone.
        if(std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return distanceSquared(k, p) < limit; })) kept.push_back(f);
    }
    features = std::move(kept);
}

// New corners, cell by cell, away from the existing features.
std::vector<cv::Point2f> detect(const cv::Mat& grey, const Config::CornerDetector& detector, const std::vector<TrackedFeature>& existing,
                                int wanted, float minDistance) {
    // The count is negative when more features survived than the target asks for.
    if(wanted <= 0) return {};
    // Checked where the node's configuration arrives; held in range here for every other caller of track.
    const int cells = std::clamp(detector.cellGridDimension, Config::CornerDetector::MIN_CELL_GRID_DIMENSION, Config::CornerDetector::MAX_CELL_GRID_DIMENSION);
    // Rounded up so that the cells together can supply enough: 100 wanted from a 4x4 grid gives
    // 115 / 16 = 7 per cell, up to 112, and the surplus is cut at the end.
    const int perCell = std::max(1, (wanted + cells * cells - 1) / (cells * cells));
    cv::Mat mask(grey.size(), CV_8U, cv::Scalar(255));
    for(const auto& f : existing) {
        // Zeroes a disc around each existing feature; the detector places corners only where the
        // mask is not 0.
        cv::circle(mask, cv::Point(cvRound(f.position.x), cvRound(f.position.y)), std::max(1, cvRound(minDistance)), cv::Scalar(0), -1);
    }
    const bool harris = detector.type == Config::CornerDetector::Type::HARRIS;
    // A threshold of 0 lets the detector choose (1% of the strongest corner's quality).
    const double quality = detector.thresholds.initialValue > 0.0f ? std::min(1.0, static_cast<double>(detector.thresholds.initialValue)) : 0.01;
    std::vector<std::pair<float, cv::Point2f>> found;
    for(int cy = 0; cy < cells; ++cy) {
        for(int cx = 0; cx < cells; ++cx) {
            // Sizes are differences of rounded edges, so the cells cover the image without gaps or
            // overlap: a width of 10 in 3 cells gives edges 0, 3, 6, 10 and widths 3, 3, 4.
            const cv::Rect cell(cx * grey.cols / cells, cy * grey.rows / cells, (cx + 1) * grey.cols / cells - cx * grey.cols / cells,
                                (cy + 1) * grey.rows / cells - cy * grey.rows / cells);
            if(cell.width < 3 || cell.height < 3) continue;
            std::vector<cv::Point2f> corners;
            // The quality threshold is relative to the strongest corner of the area searched, here
            // one cell, so a dull cell can still yield corners beside a high-contrast one.
            cv::goodFeaturesToTrack(grey(cell), corners, perCell, quality, std::max(1.0f, minDistance), mask(cell), 3, harris, 0.04);
            for(std::size_t i = 0; i < corners.size(); ++i) {
                // The detector returns them strongest first; rank by position in the cell's list.
                found.emplace_back(static_cast<float>(i), corners[i] + cv::Point2f(static_cast<float>(cell.x), static_cast<float>(cell.y)));
            }
        }
    }
    // Ranking puts every cell's best corner ahead of any second best. If four cells give two
    // corners each and 5 are wanted, all four cells are represented; unsorted, the first two cells
    // would supply four of the five.
    if(detector.enableSorting) std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<cv::Point2f> points;
    for(const auto& [rank, p] : found) {
        if(static_cast<int>(points.size()) >= wanted) break;
        points.push_back(p);
    }
    return points;
}

}  // namespace feature_tracking

// Works in a fixed order: follow, thin, detect, cap, score. Thinning comes before detection
// because the survivors decide both how many corners are wanted and where none may be placed.
std::vector<TrackedFeature> FeatureTracking::track(const cv::Mat& grey, const FeatureTrackerConfig& config) {
    using namespace feature_tracking;
    const auto& detector = config.cornerDetector;
    const auto& estimator = config.motionEstimator;
    const auto& maintainer = config.featureMaintainer;
    std::vector<TrackedFeature> current;
    // With the estimator off the list starts empty, so each image gets new corners with new ids.
    if(estimator.enable) current = follow(previous, grey, features, estimator, maintainer.lostFeatureErrorThreshold);
    const int target = std::max(0, detector.numTargetFeatures);
    int wanted = 0;
    float distance = 1.0f;
    // With the maintainer on, the list is refilled on every image: 300 survivors of a target of
    // 320 leave 20 wanted. With it off, nothing is added until the last feature is lost, and then
    // a full set is detected.
    if(maintainer.enable) {
        distance = std::max(1.0f, maintainer.minimumDistanceBetweenFeatures);
        thin(current, distance);
        wanted = target - static_cast<int>(current.size());
    } else if(current.empty()) {
        wanted = target;
    }
    for(const cv::Point2f& p : detect(grey, detector, current, wanted, distance)) {
        TrackedFeature fresh;
        fresh.position = Point2f(p.x, p.y);
        // The counter runs on across images, so a new corner does not take over the id of a lost
        // one.
        fresh.id = nextId++;
        current.push_back(fresh);
    }
    // New corners stand at the end of the list, so the cap removes them before features that were
    // followed. A maximum of 0 means no cap.
    if(detector.numMaxFeatures > 0 && static_cast<int>(current.size()) > detector.numMaxFeatures) current.resize(detector.numMaxFeatures);
    if(!current.empty()) {
        cv::Mat response;
        cv::cornerHarris(grey, response, 3, 3, 0.04);
        for(auto& f : current) {
            // Rounding can step out of the image: x = 639.6 is inside a width of 640 but rounds to
            // 640, and the clamp brings it back to 639.
            const int x = std::clamp(cvRound(f.position.x), 0, grey.cols - 1), y = std::clamp(cvRound(f.position.y), 0, grey.rows - 1);
            f.harrisScore = response.at<float>(y, x);
        }
    }
    // Assigning a cv::Mat shares its pixels instead of copying them, so the caller must not
    // overwrite `grey` before the next call has compared against it.
    previous = grey;
    features = current;
    return current;
}

namespace node {

FeatureTracker::~FeatureTracker() = default;

// Both values are checked before either is stored, so a call that throws leaves the properties as
// they were.
void FeatureTracker::setHardwareResources(int numShaves, int numMemorySlices) {
    if(numShaves < 1 || numShaves > 2) throw std::invalid_argument(fmt::format("FeatureTracker: numShaves must be 1 or 2, not {}", numShaves));
    if(numMemorySlices < 1 || numMemorySlices > 2) {
        throw std::invalid_argument(fmt::format("FeatureTracker: numMemorySlices must be 1 or 2, not {}", numMemorySlices));
    }
    properties().numShaves = numShaves;
    properties().numMemorySlices = numMemorySlices;
}

void FeatureTracker::runHostImplementation() {
    FeatureTrackerConfig config;
    if(const std::shared_ptr<FeatureTrackerConfig> initial = shareSetting(initialConfig)) {
        // Held while the record is copied, so that the copy is not taken halfway through a change
        // made under the same lock.
        const auto guard = initial->lock();
        config = *initial;
    } else {
        config = properties().initialConfig;
    }
    // Records written directly (properties, a peer's message) bypass the setters: checked where they arrive.
    FeatureTrackerConfig::CornerDetector::checkCellGridDimension(config.cornerDetector.cellGridDimension);
    // Lives as long as this run of the loop, so ids and features do not carry over to another run.
    FeatureTracking tracking;
    while(mainLoop()) {
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(inputConfig), std::ref<MessageQueue>(inputImage)})) {
            if(!isRunning()) break;
            continue;
        }
        while(auto update = inputConfig.tryGet<FeatureTrackerConfig>()) {
            const auto guard = update->lock();
            // Throws before `config` is replaced, so a bad grid size never reaches track from
            // here.
            FeatureTrackerConfig::CornerDetector::checkCellGridDimension(update->cornerDetector.cellGridDimension);
            config = *update;
        }
        auto image = inputImage.tryGet<ImgFrame>();
        // A configuration message alone also wakes the loop; it has been applied by now and holds
        // for the next image.
        if(!image) continue;
        auto result = std::make_shared<TrackedFeatures>();
        result->trackedFeatures = tracking.track(greyPixels(*image), config);
        // The features carry the image's sequence number and times, so that a receiver can match
        // the two outputs.
        result->setSequenceNum(image->getSequenceNum());
        result->setTimestamp(image->getTimestamp());
        result->setTimestampDevice(image->getTimestampDevice());
        std::optional<BlockPipelineEvent> event;
        // The event is destroyed at the end of the pass, so it spans both sends.
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        outputFeatures.send(result);
        passthroughInputImage.send(image);
    }
}

}  // namespace node
}  // namespace vnt
