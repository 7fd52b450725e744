#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/SpatialImgDetections.hpp"
#include "vantrel/messages/other/ObjectTrackerConfig.hpp"
#include "vantrel/messages/other/Tracklets.hpp"
#include "vantrel/pipeline/DeviceNode.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt {

enum class TrackerType : std::int32_t {
    /// Kernelized Correlation Filter tracking
    SHORT_TERM_KCF = 1,
    /// Short term tracking without using image data
    SHORT_TERM_IMAGELESS = 3,
    /// Ability to track the objects without accessing image data.
    ZERO_TERM_IMAGELESS = 5,
    /// Tracking using image data too.
    ZERO_TERM_COLOR_HISTOGRAM = 6,
};

enum class TrackerIdAssignmentPolicy : std::int32_t { UNIQUE_ID = 0,
                                                      SMALLEST_ID = 1 };

/// Specify properties for ObjectTracker
struct ObjectTrackerProperties : PropertiesSerializable<Properties, ObjectTrackerProperties> {
    /// Confidence threshold for tracklets: detections above it are tracked; 0 tracks all.
    float trackerThreshold = 0.0f;
    /// Maximum number of objects to track: at most 60 for SHORT_TERM_KCF, 1000 for the others.
    std::int32_t maxObjectsToTrack = 60;
    /// Which detections labels to track. Default all labels are tracked.
    std::vector<std::uint32_t> detectionLabelsToTrack;
    /// Tracking method.
    TrackerType trackerType = TrackerType::SHORT_TERM_IMAGELESS;
    /// New ID assignment policy.
    TrackerIdAssignmentPolicy trackerIdAssignmentPolicy = TrackerIdAssignmentPolicy::UNIQUE_ID;
    /// Whether tracker should take into consideration class label for tracking.
    bool trackingPerClass = true;
    /// Occlusion ratio threshold. Used to filter out overlapping tracklets.
    float occlusionRatioThreshold = 0.2f;
    /// Number of frames after which a LOST tracklet is removed.
    std::uint32_t trackletMaxLifespan = 120;
    /// Minimum consecutive tracked frames before a tracklet counts as a new instance.
    std::uint32_t trackletBirthThreshold = 3;
    /// Whether to use spatial coordinates in association when available.
    bool spatialAssociation = false;
    /// Weight for spatial distance in association cost [0,1].
    float spatialAssociationWeight = 0.5f;
    /// Base 3D gating threshold in meters used for spatial association.
    float spatialDistanceThreshold = 1.5f;
    /// Depth-aware gating scale: the gate grows as base x (1 + scale x depth in metres).
    float spatialDepthAwareScale = 0.35f;
};

namespace tracking {

/// One detection to track: its box (normalized or in pixels, as the detections come) and, when known, its position in millimetres.
struct Observation {
    ImgDetection detection;
    std::optional<Point3f> spatialMillimetres;
    Point3f spatialCoordinates;  // as given, in the message's unit
};

/**
 * Multi-object tracker: a constant-velocity Kalman filter per track over the box
 * centre and size (the zero-term types follow the last detection without
 * prediction), associated with the detections by the Hungarian method on 1 - IoU
 * (blended with the 3D distance when spatial association is on). A pair is accepted
 * only with an IoU of at least 0.3 (and, spatially, within the depth-aware gate).
 * New tracks are NEW until matched on `trackletBirthThreshold` consecutive frames,
 * then TRACKED; unmatched tracks are LOST and REMOVED (reported once) after
 * `trackletMaxLifespan` frames, a NEW one at once. A detection covered by a tracked
 * box by more than `occlusionRatioThreshold` of its area starts no track.
 *
 * The image types use the tracker frame given to update (normalized boxes are
 * scaled to its size, pixel boxes taken as its pixels):
 * - SHORT_TERM_KCF: each track keeps an OpenCV kernelized correlation filter,
 *   started on its last detection's box. Every frame the filter searches the image
 *   first; where it finds the object, its box becomes the track's box (and a
 *   measurement of the Kalman filter), so a track without detections follows the
 *   object in the image instead of extrapolating. At most 60 tracks, whatever
 *   maxObjectsToTrack says.
 * - ZERO_TERM_COLOR_HISTOGRAM: each track keeps the colour histogram of its last
 *   detection (hue and saturation, 30 x 32 bins; 32 grey bins for a grey frame).
 *   The association cost is the mean of 1 - IoU and the Bhattacharyya distance of
 *   the histograms, so among overlapping candidates the one that looks like the
 *   track wins.
 * Without a frame the image types behave like their imageless counterparts.
 */
class Tracker {
   public:
    explicit Tracker(const ObjectTrackerProperties& properties);
    /**
     * Advances by one frame and returns the tracklets of every track, removed ones last time.
     * `image` is the tracker frame (8-bit BGR or grey), empty when there is none.
     */
    std::vector<Tracklet> update(const std::vector<Observation>& observations, const cv::Mat& image = cv::Mat());
    /// Removes the tracks with these IDs at once (reported as REMOVED next update).
    void forceRemove(const std::vector<std::int32_t>& ids);

   private:
    struct Track;
    struct Frame;
    ObjectTrackerProperties settings;
    std::vector<std::shared_ptr<Track>> tracks;
    std::vector<std::int32_t> toRemove;
    std::int32_t nextUniqueId = 0;
    std::int32_t newId();
    /// The frame of one update: the observations it tracks (confidence and labels), and their looks where the type compares them.
    Frame frameOf(const std::vector<Observation>& observations, const cv::Mat& image) const;
    /// The cost of giving `observation` to `track`; none when a gate (class, overlap, distance) keeps them apart.
    std::optional<double> associationCost(const Track& track, const Observation& observation, const cv::Mat& look, bool histograms) const;
    /// Updates every track with the observation assigned to it, or as missed; which observations were taken.
    std::vector<bool> matchObservations(const Frame& frame);
    /// Starts a track for each observation not taken, unless occluded or past the track limit.
    void startTracks(const Frame& frame, const std::vector<bool>& used);
    std::vector<Tracklet> tracklets() const;
};

}  // namespace tracking

namespace node {

/**
 * ObjectTracker node. Performs object tracking using Kalman filter and hungarian
 * algorithm. Detections are tracked on the newest of the last eight tracker
 * frames that has their sequence number, else on the newest tracker frame.
 */
class ObjectTracker : public DeviceNodeCRTP<DeviceNode, ObjectTracker, ObjectTrackerProperties>, public HostRunnable {
   public:
    static constexpr const char* NAME = "ObjectTracker";

    ObjectTracker() = default;
    explicit ObjectTracker(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
    ~ObjectTracker() override;

    /// Input ImgFrame message on which tracking will be performed. Default queue is non-blocking with size 4.
    Input inputTrackerFrame{*this, {"inputTrackerFrame", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, true}};
    /// Input ImgFrame message on which object detection was performed. Default queue is non-blocking with size 4.
    Input inputDetectionFrame{*this, {"inputDetectionFrame", "", false, 4, {{DatatypeEnum::ImgFrame, false}}, true}};
    /**
     * Input message with image detection from neural network (spatial detections too).
     * Default queue is non-blocking with size 4.
     */
    Input inputDetections{*this,
                          {"inputDetections",
                           "",
                           false,
                           4,
                           {{DatatypeEnum::ImgDetections, true}, {DatatypeEnum::SpatialImgDetections, false}},
                           true}};
    /// Input ObjectTrackerConfig message with ability to modify parameters at runtime. Default queue is non-blocking with size 4.
    Input inputConfig{*this, {"inputConfig", "", false, 4, {{DatatypeEnum::ObjectTrackerConfig, false}}, false}};
    /// Outputs Tracklets message that carries object tracking results.
    Output out{*this, {"out", "", {{DatatypeEnum::Tracklets, false}}}};
    /// Passthrough ImgFrame message on which tracking was performed.
    Output passthroughTrackerFrame{*this, {"passthroughTrackerFrame", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Passthrough ImgFrame message on which object detection was performed.
    Output passthroughDetectionFrame{*this, {"passthroughDetectionFrame", "", {{DatatypeEnum::ImgFrame, false}}}};
    /// Passthrough image detections message from neural network output.
    Output passthroughDetections{
        *this, {"passthroughDetections", "", {{DatatypeEnum::ImgDetections, true}, {DatatypeEnum::SpatialImgDetections, false}}}};

    void setTrackerThreshold(float threshold);
    void setMaxObjectsToTrack(std::int32_t maxObjectsToTrack);
    void setDetectionLabelsToTrack(const std::vector<std::uint32_t>& labels);
    void setTrackerType(TrackerType type);
    void setTrackerIdAssignmentPolicy(TrackerIdAssignmentPolicy type);
    void setTrackingPerClass(bool trackingPerClass);
    void setOcclusionRatioThreshold(float threshold);
    void setTrackletMaxLifespan(std::uint32_t trackletMaxLifespan);
    void setTrackletBirthThreshold(std::uint32_t trackletBirthThreshold);
    void setSpatialAssociation(bool enabled);
    void setSpatialAssociationWeight(float weight);
    void setSpatialDistanceThreshold(float thresholdMeters);
    void setSpatialDepthAwareScale(float scale);
    void setRunOnHost(bool runOnHost) { DeviceNode::setRunOnHost(runOnHost); }

   protected:
    void runHostImplementation() override;

   private:
    // The tracker frame as the image types use it; empty for the other types or a frame they cannot use.
    cv::Mat imageFor(const std::shared_ptr<ImgFrame>& frame);
    bool warnedAboutFrame = false;
};

}  // namespace node
}  // namespace vnt
