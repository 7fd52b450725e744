// libvantrel-vision: the nodes' uses of OpenCV's dnn, video, tracking and stitching modules, loaded by the core on
// first use (nodes/VisionLibrary.hpp).

#include <opencv2/dnn.hpp>
#include <opencv2/stitching.hpp>
#include <opencv2/stitching/warpers.hpp>
#include <opencv2/tracking.hpp>
#include <opencv2/video/tracking.hpp>

#include <tuple>

#include "nodes/VisionLibrary.hpp"
#include "vantrel/nodes/processing/Stitching.hpp"

namespace vnt::vision {

namespace opencv_vision_detail {

class OpenCvKalmanFilter final : public KalmanFilter {
   public:
    OpenCvKalmanFilter(int stateSize, int measurementSize, int controlSize, int type) : filter(stateSize, measurementSize, controlSize, type) {}
    void reset(const cv::Mat& transition, const cv::Mat& measurement, const cv::Mat& processNoise, const cv::Mat& measurementNoise,
               const cv::Mat& errorCovariance, const cv::Mat& state) override {
        // Assigning a cv::Mat copies its header and not its elements, so the filter works on the
        // same buffers as the matrices passed in, and predict() and correct() update the state and
        // covariance in place.
        std::tie(filter.transitionMatrix, filter.measurementMatrix, filter.processNoiseCov, filter.measurementNoiseCov, filter.errorCovPost,
                 filter.statePost) = std::tie(transition, measurement, processNoise, measurementNoise, errorCovariance, state);
    }
    cv::Mat predict() override {
        // No control vector is passed, so the control matrix plays no part. The returned Mat
        // shares the filter's storage, which a later call may overwrite.
        return filter.predict();
    }
    cv::Mat correct(const cv::Mat& measured) override {
        return filter.correct(measured);
    }

   private:
    cv::KalmanFilter filter;
};

class KcfTracker final : public CorrelationTracker {
   public:
    KcfTracker(const cv::Mat& image, const cv::Rect& box) : tracker(cv::TrackerKCF::create()) {
        tracker->init(image, box);
    }
    bool update(const cv::Mat& image, cv::Rect& box) override {
        // box is rewritten with the new position when the target is found; false means it was not
        // located in this image.
        return tracker->update(image, box);
    }

   private:
    cv::Ptr<cv::Tracker> tracker;
};

cv::Ptr<cv::WarperCreator> warperFor(CameraModel model) {
    if(model == CameraModel::Perspective) return cv::makePtr<cv::PlaneWarper>();
    if(model == CameraModel::Cylindrical) return cv::makePtr<cv::CylindricalWarper>();
    return cv::makePtr<cv::SphericalWarper>();
}

cv::Ptr<cv::detail::SeamFinder> seamFinderFor(StitchingProperties::SeamFinder finder) {
    using Finder = StitchingProperties::SeamFinder;
    switch(finder) {
        case Finder::NONE:
            return cv::makePtr<cv::detail::NoSeamFinder>();
        case Finder::VORONOI:
            return cv::makePtr<cv::detail::VoronoiSeamFinder>();
        case Finder::DP_COLOR:
            return cv::makePtr<cv::detail::DpSeamFinder>(cv::detail::DpSeamFinder::COLOR);
        case Finder::DP_COLOR_GRAD:
            return cv::makePtr<cv::detail::DpSeamFinder>(cv::detail::DpSeamFinder::COLOR_GRAD);
        case Finder::GRAPHCUT_COLOR_GRAD:
            return cv::makePtr<cv::detail::GraphCutSeamFinder>(cv::detail::GraphCutSeamFinderBase::COST_COLOR_GRAD);
        case Finder::GRAPHCUT_COLOR:
        default:
            return cv::makePtr<cv::detail::GraphCutSeamFinder>(cv::detail::GraphCutSeamFinderBase::COST_COLOR);
    }
}

class OpenCvPanoramaStitcher final : public PanoramaStitcher {
   public:
    // create() fills in the defaults of panorama mode; the setters below then replace the warper,
    // the seam finder and the confidence threshold.
    explicit OpenCvPanoramaStitcher(const StitchingProperties& settings) : stitcher(cv::Stitcher::create(cv::Stitcher::PANORAMA)) {
        stitcher->setWarper(warperFor(settings.cameraModel));
        stitcher->setSeamFinder(seamFinderFor(settings.seamFinder));
        stitcher->setPanoConfidenceThresh(settings.panoConfidenceThreshold);
    }
    int estimateTransform(const std::vector<cv::Mat>& images) override {
        // Runs matching and camera estimation, and must come before composePanorama(), component()
        // and focals(), which use its results. The status is passed on as a number, 0 for success.
        return static_cast<int>(stitcher->estimateTransform(images));
    }
    // With images given, OpenCV expects as many as estimateTransform() kept. If that was given
    // five and component() returns {0, 1, 3}, three images are passed here.
    int composePanorama(const std::vector<cv::Mat>& images, cv::Mat& panorama) override {
        return static_cast<int>(stitcher->composePanorama(images, panorama));
    }
    std::vector<int> component() const override {
        return stitcher->component();
    }
    std::vector<double> focals() const override {
        std::vector<double> found;
        // Follows the order of component(). The focal lengths are in pixels of the images as
        // scaled for registration.
        for(const auto& camera : stitcher->cameras()) found.push_back(camera.focal);
        return found;
    }

   private:
    cv::Ptr<cv::Stitcher> stitcher;
};

class OpenCvVision final : public VisionLibrary {
   public:
    std::vector<int> nmsBoxes(const std::vector<cv::Rect2d>& boxes, const std::vector<float>& scores, float scoreThreshold, float iouThreshold,
                              float eta, int topK) override {
        std::vector<int> kept;
        // kept receives indices into boxes, best score first. topK above 0 limits the candidates
        // before suppression, not the results. With eta below 1, each kept box lowers the overlap
        // limit while it is above 0.5: from 0.8 with eta 0.9 it goes to 0.72, then 0.648.
        cv::dnn::NMSBoxes(boxes, scores, scoreThreshold, iouThreshold, kept, eta, topK);
        return kept;
    }
    void opticalFlowPyrLK(const cv::Mat& previous, const cv::Mat& next, const std::vector<cv::Point2f>& from, std::vector<cv::Point2f>& to,
                          std::vector<unsigned char>& found, std::vector<float>& errors, cv::Size window, int levels,
                          cv::TermCriteria criteria) override {
        // No initial-flow flag is passed, so to is output only. found[i] is 1 where from[i] was
        // tracked. levels counts from zero: 3 allows up to four pyramid levels.
        cv::calcOpticalFlowPyrLK(previous, next, from, to, found, errors, window, levels, criteria);
    }
    cv::Mat denseOpticalFlow(const cv::Mat& previous, const cv::Mat& next) override {
        cv::Mat motion;
        // motion starts empty, so there is no initial guess. The result holds two floats per
        // pixel, the x and y shift.
        cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_MEDIUM)->calc(previous, next, motion);
        return motion;
    }
    std::unique_ptr<KalmanFilter> kalmanFilter(int stateSize, int measurementSize, int controlSize, int type) override {
        return std::make_unique<OpenCvKalmanFilter>(stateSize, measurementSize, controlSize, type);
    }
    std::unique_ptr<CorrelationTracker> correlationTracker(const cv::Mat& image, const cv::Rect& box) override {
        return std::make_unique<KcfTracker>(image, box);
    }
    std::unique_ptr<PanoramaStitcher> panoramaStitcher(const StitchingProperties& settings) override {
        return std::make_unique<OpenCvPanoramaStitcher>(settings);
    }
};

}  // namespace opencv_vision_detail

}  // namespace vnt::vision

// C linkage gives the entry point an unmangled name that can be looked up after loading, and
// default visibility exports it even in a build that hides symbols. The object is constructed on
// the first call and callers do not own it.
extern "C" __attribute__((visibility("default"))) vnt::vision::VisionLibrary& vantrelVisionLibrary() {
    static vnt::vision::opencv_vision_detail::OpenCvVision library;
    return library;
}
