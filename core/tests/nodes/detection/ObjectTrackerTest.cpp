// Tracking moving boxes frame by frame: identities kept, statuses from NEW to
// REMOVED, ID policies, and the node on the host and on an emulated device.
#include <gtest/gtest.h>

#include "TestSupport.hpp"

#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/nodes/detection/ObjectTracker.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

#include <opencv2/core.hpp>

using namespace vnt;
using Status = Tracklet::TrackingStatus;

namespace {

// The final true marks the rectangle as normalized, so positions and sizes are fractions of the
// image. The confidence is fixed at 0.9, which the threshold check in IdPoliciesClassesAndFilters
// depends on.
tracking::Observation at(float x, float y, std::uint32_t label = 1, float size = 0.1f) {
    return {ImgDetection(RotatedRect(Rect(x, y, size, size, true)), 0.9f, label), std::nullopt, Point3f()};
}

// Returns a reference into the given vector, so keep the result of an update in a named variable
// before holding on to a tracklet. A missing id throws and fails the test instead of letting it
// check the wrong tracklet.
const Tracklet& byId(const std::vector<Tracklet>& all, std::int32_t id) {
    for(const auto& t : all) {
        if(t.id == id) return t;
    }
    throw std::runtime_error("no tracklet with that id");
}

}  // namespace

TEST(Tracker, KeepsIdentitiesOfMovingObjects) {
    ObjectTrackerProperties settings;
    tracking::Tracker tracker(settings);
    std::vector<Tracklet> result;
    for(int frame = 0; frame < 6; ++frame) {
        // Each step is a tenth of the box width, so a box overlaps its previous position with an
        // IoU of 0.09 / 0.11, about 0.82, and matching is never in doubt.
        const float dx = 0.01f * static_cast<float>(frame);
        result = tracker.update({at(0.1f + dx, 0.1f), at(0.6f - dx, 0.6f)});
        ASSERT_EQ(result.size(), 2u);
        // With the default birth threshold, frames 0 and 1 report NEW and the third observation in
        // a row makes the track TRACKED.
        EXPECT_EQ(byId(result, 0).status, frame < 2 ? Status::NEW : Status::TRACKED) << frame;
    }
    // In frame 5 dx is 0.05, which puts the boxes at 0.15 and 0.55. The tolerance equals one
    // frame's step, so an estimate may trail the last box by that much.
    EXPECT_NEAR(byId(result, 0).roi.x, 0.15f, 0.01f);
    EXPECT_NEAR(byId(result, 1).roi.x, 0.55f, 0.01f);
    EXPECT_EQ(byId(result, 0).age, 6);
}

TEST(Tracker, LostTrackletsAreRemovedAfterTheirLifespan) {
    ObjectTrackerProperties settings;
    // One observation is enough to establish the track, so the empty frames that follow report
    // LOST straight away.
    settings.trackletBirthThreshold = 1;
    settings.trackletMaxLifespan = 2;
    tracking::Tracker tracker(settings);
    tracker.update({at(0.1f, 0.1f)});
    // Each expectation calls update and so advances the tracker by one frame; repeating or
    // reordering them changes the outcome. With a lifespan of 2, misses one and two report LOST,
    // the third reports REMOVED once, and the fourth reports nothing.
    EXPECT_EQ(tracker.update({})[0].status, Status::LOST);
    EXPECT_EQ(tracker.update({})[0].status, Status::LOST);
    EXPECT_EQ(tracker.update({})[0].status, Status::REMOVED);
    EXPECT_TRUE(tracker.update({}).empty());
    // A new object gets a new ID under UNIQUE_ID.
    EXPECT_EQ(tracker.update({at(0.1f, 0.1f)})[0].id, 1);
}

TEST(Tracker, ReappearingWithinTheLifespanKeepsTheId) {
    ObjectTrackerProperties settings;
    settings.trackletBirthThreshold = 1;
    tracking::Tracker tracker(settings);
    tracker.update({at(0.1f, 0.1f)});
    // A single missed frame stays within the default lifespan, so the track can still be matched
    // when the box returns.
    tracker.update({});
    const auto back = tracker.update({at(0.1f, 0.1f)});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id, 0);
    EXPECT_EQ(back[0].status, Status::TRACKED);
}

TEST(Tracker, IdPoliciesClassesAndFilters) {
    ObjectTrackerProperties settings;
    settings.trackletBirthThreshold = 1;
    // With no lifespan, the two updates without the first box are enough to free its id before the
    // fourth update.
    settings.trackletMaxLifespan = 0;
    settings.trackerIdAssignmentPolicy = TrackerIdAssignmentPolicy::SMALLEST_ID;
    tracking::Tracker tracker(settings);
    tracker.update({at(0.1f, 0.1f), at(0.5f, 0.5f)});
    tracker.update({at(0.5f, 0.5f)});  // id 0 lost ...
    tracker.update({at(0.5f, 0.5f)});  // ... and gone
    // The box at 0.5 still holds id 1, so the newcomer at 0.8 gets 0; handing out unique ids would
    // have given it 2.
    const auto again = tracker.update({at(0.5f, 0.5f), at(0.8f, 0.1f)});
    EXPECT_EQ(byId(again, 0).roi.x, 0.8f);  // the smallest free ID is reused

    // The box tested next has label 2 and passes this filter, so only the confidence threshold can
    // reject it.
    settings.detectionLabelsToTrack = {2};
    settings.trackerThreshold = 0.95f;
    tracking::Tracker picky(settings);
    EXPECT_TRUE(picky.update({at(0.1f, 0.1f, 2)}).empty());  // confidence 0.9 is below the threshold
    // A threshold of 0 lets both boxes through on confidence, leaving the label filter alone to
    // drop the one with label 1.
    settings.trackerThreshold = 0.0f;
    tracking::Tracker byLabel(settings);
    EXPECT_EQ(byLabel.update({at(0.1f, 0.1f, 1), at(0.5f, 0.5f, 2)}).size(), 1u);
    // Per class: a box that changes label is a new object.
    ObjectTrackerProperties perClass;
    // Starts from fresh properties, because settings still carries the label filter, the zero
    // lifespan and the id policy from above.
    perClass.trackletBirthThreshold = 1;
    tracking::Tracker classes(perClass);
    classes.update({at(0.1f, 0.1f, 1)});
    // Although the position is identical, the label 2 box does not continue track 0: that one goes
    // LOST and a second track, id 1, starts beside it.
    const auto changed = classes.update({at(0.1f, 0.1f, 2)});
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(byId(changed, 0).status, Status::LOST);
    EXPECT_EQ(byId(changed, 1).label, 2);
}

namespace {

// Runs the same checks in both environments: a null device builds a host-only pipeline, any other
// places the node on that device. A failing ASSERT returns from this helper early, so the stop
// call at the end is then skipped.
void runTracker(const std::shared_ptr<Device>& device) {
    Pipeline pipeline = device ? Pipeline(device) : Pipeline(false);
    auto tracker = device ? pipeline.create<node::ObjectTracker>(device) : pipeline.create<node::ObjectTracker>();
    // Two observations establish the track, so it is TRACKED by the last of the three frames.
    tracker->setTrackletBirthThreshold(2);
    auto in = tracker->inputDetections.createInputQueue(8, true);
    auto out = tracker->out.createOutputQueue(8, true);
    pipeline.start();
    std::shared_ptr<Tracklets> last;
    for(int frame = 0; frame < 3; ++frame) {
        auto detections = std::make_shared<SpatialImgDetections>();
        SpatialImgDetection d(RotatedRect(Rect(0.1f + 0.01f * frame, 0.2f, 0.1f, 0.1f, true)), Point3f(0, 0, 1000), 0.8f, 4);
        detections->detections = std::vector<SpatialImgDetection>{d};
        detections->setSequenceNum(frame);
        in->send(detections);
        // Waiting for the answer before sending the next frame keeps input and output in step, so
        // last ends up holding the result of frame 2.
        last = vnt::testing::nextWithin<Tracklets>(*out);
        ASSERT_TRUE(last);
    }
    ASSERT_EQ(last->tracklets.size(), 1u);
    EXPECT_EQ(last->tracklets[0].id, 0);
    EXPECT_EQ(last->tracklets[0].status, Status::TRACKED);
    // The depth given with the detection must come out on the tracklet, showing that spatial data
    // survives tracking.
    EXPECT_FLOAT_EQ(last->tracklets[0].spatialCoordinates.z, 1000.0f);
    EXPECT_EQ(last->getSequenceNum(), 2);
    pipeline.stop();
}

}  // namespace

// A textured square of 30 px on a 200 x 120 grey frame, its top-left corner at x.
cv::Mat squareAt(int x) {
    cv::Mat frame(120, 200, CV_8UC3, cv::Scalar(90, 90, 90));
    cv::Mat texture(30, 30, CV_8UC3);
    // The fixed seed gives the same texture on every call, so frames differ only in where the
    // square is.
    cv::RNG rng(7);
    rng.fill(texture, cv::RNG::UNIFORM, 0, 256);
    // The square has to fit inside the frame: x may run from 0 to 170, and OpenCV throws for a
    // region that sticks out.
    texture.copyTo(frame(cv::Rect(x, 45, 30, 30)));
    return frame;
}

// Counterpart of at() in pixels instead of fractions, for the tests that pass an image along.
tracking::Observation pixels(float x, float y, float w, float h) {
    return {ImgDetection(RotatedRect(Rect(x, y, w, h, false)), 0.9f, 1), std::nullopt, Point3f()};
}

// One row of a parameterized test, shared by both image suites. The name becomes the suffix of the
// test name, so it must be unique within its suite and purely alphanumeric.
struct ImageCase {
    const char* name;
    TrackerType type;
    float expectedX;  // of tracklet 0 at the end
};

class ShortTermImage : public ::testing::TestWithParam<ImageCase> {};

// Detected while still at x = 40, then moving 8 px a frame for four frames without detections:
// the correlation filter follows the square in the image, the imageless filter keeps its (zero) velocity.
TEST_P(ShortTermImage, TrackWithoutDetectionsFollowsTheImage) {
    ObjectTrackerProperties settings;
    settings.trackerType = GetParam().type;
    settings.trackletBirthThreshold = 1;
    tracking::Tracker tracker(settings);
    // Three frames at rest give the track a velocity of zero and show the image-based tracker what
    // the square looks like.
    for(int frame = 0; frame < 3; ++frame) tracker.update({pixels(40, 45, 30, 30)}, squareAt(40));
    std::vector<Tracklet> result;
    // After four steps the square is at 40 + 4 * 8 = 72.
    for(int step = 1; step <= 4; ++step) result = tracker.update({}, squareAt(40 + 8 * step));
    const Tracklet& t = byId(result, 0);
    EXPECT_EQ(t.status, Status::LOST);
    // The two expected positions are 32 px apart, so a tolerance of 3 px still tells the trackers
    // apart.
    EXPECT_NEAR(t.roi.x, GetParam().expectedX, 3.0f);
    EXPECT_NEAR(t.roi.width, 30.0f, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Tracker,
                         ShortTermImage,
                         ::testing::Values(ImageCase{"Kcf", TrackerType::SHORT_TERM_KCF, 72.0f},
                                           ImageCase{"Imageless", TrackerType::SHORT_TERM_IMAGELESS, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tracker, CorrelationTracksAreCappedAtSixty) {
    std::vector<tracking::Observation> grid;
    // Column is i % 8 and row is i / 8. A pitch of 0.12 with boxes of 0.1 leaves gaps, so no two
    // overlap, and the last box ends at 0.94, inside the image.
    for(int i = 0; i < 64; ++i) grid.push_back(at(0.12f * static_cast<float>(i % 8), 0.12f * static_cast<float>(i / 8)));
    ObjectTrackerProperties settings;
    // Raised above 64 so that this setting cannot be what limits the count; the default tracker
    // type keeps all 64.
    settings.maxObjectsToTrack = 100;
    EXPECT_EQ(tracking::Tracker(settings).update(grid).size(), 64u);
    settings.trackerType = TrackerType::SHORT_TERM_KCF;
    EXPECT_EQ(tracking::Tracker(settings).update(grid).size(), 60u);
}

class ZeroTermImage : public ::testing::TestWithParam<ImageCase> {};

// A red object (tracklet 0) at x 20..60 and a blue one far off; next frame a blue box at 0..40 overlaps the red
// track slightly more (IoU 0.33) than a red box at 41..81 (IoU 0.31). By position the red track takes the blue
// box; by colour it takes the red one.
TEST_P(ZeroTermImage, ColourDecidesBetweenCloseCandidates) {
    ObjectTrackerProperties settings;
    settings.trackerType = GetParam().type;
    settings.trackletBirthThreshold = 1;
    tracking::Tracker tracker(settings);
    // OpenCV images store channels in BGR order, so red is the last component.
    const cv::Scalar red(0, 0, 255), blue(255, 0, 0);
    cv::Mat first(40, 200, CV_8UC3, cv::Scalar(0, 0, 0));
    first(cv::Rect(20, 0, 40, 40)).setTo(red);
    first(cv::Rect(150, 0, 40, 40)).setTo(blue);
    tracker.update({pixels(20, 0, 40, 40), pixels(150, 0, 40, 40)}, first);
    cv::Mat second(40, 200, CV_8UC3, cv::Scalar(0, 0, 0));
    // All boxes are 40 px high, so the widths alone decide the IoU: this one shares 20 of 60
    // columns with the red track, the next one 19 of 61.
    second(cv::Rect(0, 0, 40, 40)).setTo(blue);
    second(cv::Rect(41, 0, 40, 40)).setTo(red);
    const auto result = tracker.update({pixels(0, 0, 40, 40), pixels(41, 0, 40, 40)}, second);
    EXPECT_EQ(byId(result, 0).status, Status::TRACKED);
    // Compared without a pixel tolerance, since the reported box is expected to be the matched
    // detection itself and not a smoothed estimate.
    EXPECT_FLOAT_EQ(byId(result, 0).roi.x, GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Tracker,
                         ZeroTermImage,
                         ::testing::Values(ImageCase{"ColorHistogram", TrackerType::ZERO_TERM_COLOR_HISTOGRAM, 41.0f},
                                           ImageCase{"Imageless", TrackerType::ZERO_TERM_IMAGELESS, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectTrackerNode, TracksSpatialDetectionsOnTheHost) {
    runTracker(nullptr);
}

TEST(ObjectTrackerNode, TracksOnAnEmulatedDevice) {
    // Both variables are declared ahead of the device so that they are in place while it is
    // constructed.
    vnt::testing::ScopedEnv emulated{EMULATED_DEVICES_ENV, "1"};
    vnt::testing::ScopedEnv timeout{SEARCH_TIMEOUT_ENV, "200"};
    runTracker(std::make_shared<Device>());
}
