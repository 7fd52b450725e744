#pragma once

// The one boundary between the nodes and the vision library that runs OpenCV's dnn, video, tracking and stitching
// modules for them (libvantrel-vision): detection parsers' suppression, optical flow, the object
// tracker's filters and content-based stitching. Those modules (and protobuf, through dnn) cost every process that
// imports the module a share of its start-up, though only these nodes need them: the vision library sits beside the
// core library and is loaded on first use. Errors of OpenCV reach the caller as the cv::Exception OpenCV threw.

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vnt {

struct StitchingProperties;

namespace vision {

/// cv::KalmanFilter: a linear filter of a state from measurements.
class KalmanFilter {
   public:
    virtual ~KalmanFilter() = default;
    /// Sets the model and the state the next prediction starts from; what the filter computed before stays.
    virtual void reset(const cv::Mat& transition, const cv::Mat& measurement, const cv::Mat& processNoise,
                       const cv::Mat& measurementNoise, const cv::Mat& errorCovariance, const cv::Mat& state) = 0;
    /// The predicted state.
    virtual cv::Mat predict() = 0;
    /// The state corrected by `measured`.
    virtual cv::Mat correct(const cv::Mat& measured) = 0;
};

/// cv::TrackerKCF: a kernelized correlation filter following one box through frames.
class CorrelationTracker {
   public:
    virtual ~CorrelationTracker() = default;
    /// Whether the object was found in `image`; `box` is where.
    virtual bool update(const cv::Mat& image, cv::Rect& box) = 0;
};

/// cv::Stitcher in its PANORAMA mode: images registered from their content once, then composed.
class PanoramaStitcher {
   public:
    virtual ~PanoramaStitcher() = default;
    /// cv::Stitcher's status: PANORAMA_OK when the images were registered.
    virtual int estimateTransform(const std::vector<cv::Mat>& images) = 0;
    /// cv::Stitcher's status: PANORAMA_OK when `panorama` was composed.
    virtual int composePanorama(const std::vector<cv::Mat>& images, cv::Mat& panorama) = 0;
    /// The indices of the images that take part in the panorama.
    virtual std::vector<int> component() const = 0;
    /// The focal length estimated for each of those images.
    virtual std::vector<double> focals() const = 0;
};

/// cv::Stitcher::OK.
inline constexpr int PANORAMA_OK = 0;

/// What the vision library provides.
class VisionLibrary {
   public:
    virtual ~VisionLibrary() = default;
    /// cv::dnn::NMSBoxes: the indices of the boxes kept, best first.
    virtual std::vector<int> nmsBoxes(const std::vector<cv::Rect2d>& boxes, const std::vector<float>& scores, float scoreThreshold,
                                      float iouThreshold, float eta, int topK) = 0;
    /// cv::calcOpticalFlowPyrLK.
    virtual void opticalFlowPyrLK(const cv::Mat& previous, const cv::Mat& next, const std::vector<cv::Point2f>& from,
                                  std::vector<cv::Point2f>& to, std::vector<unsigned char>& found, std::vector<float>& errors,
                                  cv::Size window, int levels, cv::TermCriteria criteria) = 0;
    /// cv::DISOpticalFlow of the PRESET_MEDIUM preset: a motion vector (CV_32FC2) for every pixel.
    virtual cv::Mat denseOpticalFlow(const cv::Mat& previous, const cv::Mat& next) = 0;
    virtual std::unique_ptr<KalmanFilter> kalmanFilter(int stateSize, int measurementSize, int controlSize, int type) = 0;
    /// A tracker started on `box` of `image`.
    virtual std::unique_ptr<CorrelationTracker> correlationTracker(const cv::Mat& image, const cv::Rect& box) = 0;
    /// A stitcher with the warper of `settings`' camera model, its seam finder and its confidence threshold.
    virtual std::unique_ptr<PanoramaStitcher> panoramaStitcher(const StitchingProperties& settings) = 0;
};

/// The vision library's file, in the directory of the core library.
inline constexpr const char* VISION_LIBRARY_FILE = "libvantrel-vision.so";
/// Its one exported function: `VisionLibrary& vantrelVisionLibrary()`, valid while the process lives.
inline constexpr const char* VISION_LIBRARY_ENTRY = "vantrelVisionLibrary";

/// The vision library beside the core library, loaded by the first call (once; it stays loaded).
/// @throws std::runtime_error naming the library and why when it cannot be loaded (every later call does too)
VisionLibrary& visionLibrary();

}  // namespace vision
}  // namespace vnt
