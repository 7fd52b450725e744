// The camera nodes: the emulated sensor (pattern, streams, rates, control),
// the size and ISP-scale arithmetic, and Camera/ColorCamera/MonoCamera/HostCamera
// producing frames in running pipelines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/camera/ColorCamera.hpp"
#include "vantrel/nodes/camera/HostCamera.hpp"
#include "vantrel/nodes/camera/MonoCamera.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace std::chrono_literals;
using vnt::FrameType;
using vnt::ImgFrame;
using vnt::testing::ScopedEnv;

namespace {

// A timeout is recorded as a failure without ending the test, and a message that is not an
// ImgFrame comes back as null. Callers therefore assert on the result before they dereference it.
std::shared_ptr<ImgFrame> nextFrame(vnt::MessageQueue& queue, std::chrono::milliseconds timeout = 5000ms) {
    bool timedOut = false;
    auto message = queue.get(timeout, timedOut);
    if(timedOut) ADD_FAILURE() << "no frame within " << timeout.count() << " ms";
    return std::dynamic_pointer_cast<ImgFrame>(message);
}

// The environment has to be in place before a test looks for devices. GoogleTest constructs the
// fixture before the test body, and the body's devices and pipelines, being locals, are destroyed
// before these members.
class CameraOnEmulatedDevice : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

}  // namespace

TEST(SensorEmulation, StreamsGetTheirSizeTypeRateAndCaptureMetadata) {
    vnt::camera::SensorSpec sensor;
    sensor.width = 1280;
    sensor.height = 720;
    sensor.fps = 30.0f;
    sensor.socket = vnt::CameraBoardSocket::CAM_A;
    vnt::camera::StreamSpec full;
    full.width = 640;
    full.height = 400;
    full.type = FrameType::NV12;
    vnt::camera::StreamSpec slow = full;
    slow.width = 320;
    slow.height = 200;
    slow.type = FrameType::BGR888p;
    // A third of the sensor's 30 fps, so this stream is due on one capture in three.
    slow.fps = 10.0f;
    vnt::camera::SensorEmulation emulation(sensor, {full, slow});
    // Applied before the first capture, so all frames below must report this exposure and
    // sensitivity.
    emulation.state().apply(vnt::CameraControl().setManualExposure(12345, 800));

    int slowFrames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for(std::int64_t seq = 0; seq < 30; ++seq) {
        // A capture yields pairs of stream index and frame, the index following the order of the
        // stream list. A stream that is not due is left out, which is why the loop tells the two
        // apart by index.
        for(auto& [index, frame] : emulation.capture(seq, t0 + seq * 33ms)) {
            EXPECT_EQ(frame->getSequenceNum(), seq);
            EXPECT_EQ(frame->getInstanceNum(), static_cast<std::uint32_t>(vnt::CameraBoardSocket::CAM_A));
            EXPECT_EQ(frame->getExposureTime(), 12345us);
            EXPECT_EQ(frame->getSensitivity(), 800);
            // The source width stays that of the sensor, although the streams are 640 and 320
            // wide.
            EXPECT_EQ(frame->getSourceWidth(), 1280u);
            EXPECT_EQ(frame->getTimestamp(), frame->getTimestampDevice());
            if(index == 0) {
                EXPECT_EQ(frame->getType(), FrameType::NV12);
                EXPECT_EQ(frame->getWidth(), 640u);
                // For 640x400 the crop is 720 * 640 / 400 = 1152 columns wide, yet the source size
                // checked next remains the uncropped sensor.
                EXPECT_EQ(frame->getHeight(), 400u);
                // The crop of 1280x720 to 16:10 keeps the full height and narrows the width.
                EXPECT_EQ(frame->getTransformation().getSourceSize(), (std::pair<std::size_t, std::size_t>{1280, 720}));
            } else {
                ++slowFrames;
                EXPECT_EQ(frame->getType(), FrameType::BGR888p);
                EXPECT_EQ(frame->getWidth(), 320u);
            }
        }
    }
    // 30 captures at 30 fps span one second, which holds 10 frames of the 10 fps stream.
    EXPECT_EQ(slowFrames, 10);
}

TEST(SensorEmulation, ThePatternMovesBetweenFrames) {
    const cv::Mat a = vnt::camera::drawTestPattern(320, 240, 0, true, "");
    const cv::Mat b = vnt::camera::drawTestPattern(320, 240, 5, true, "");
    EXPECT_EQ(a.type(), CV_8UC3);
    // The L1 norm sums absolute differences, so a single changed pixel is enough to make it
    // positive.
    EXPECT_GT(cv::norm(a, b, cv::NORM_L1), 0.0);
    EXPECT_EQ(vnt::camera::drawTestPattern(320, 240, 0, false, "x").type(), CV_8UC1);
}

// Pattern frames of every type hold exactly the conversion of the same pattern in BGR, whatever the orientation,
// size and resize mode.
struct PatternCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::uint32_t sensorWidth, sensorHeight, width, height;
    vnt::CameraImageOrientation orientation;
    // Cases that leave out the last initialiser crop; only the letterboxed one names a mode.
    vnt::ImgResizeMode resizeMode = vnt::ImgResizeMode::CROP;
};

class PatternAsFrames : public ::testing::TestWithParam<PatternCase> {};

// Stream 0 delivers BGR and serves as the reference. The other streams request the same picture in
// another type, and each must equal what setCvFrame makes of the BGR frame, byte for byte.
TEST_P(PatternAsFrames, EqualTheConvertedBgrPattern) {
    const PatternCase& c = GetParam();
    vnt::camera::SensorSpec sensor;
    sensor.width = c.sensorWidth;
    sensor.height = c.sensorHeight;
    sensor.orientation = c.orientation;
    sensor.label = "emulated CAM_A";
    vnt::camera::StreamSpec bgr;
    bgr.width = c.width;
    bgr.height = c.height;
    bgr.type = FrameType::BGR888i;
    bgr.resizeMode = c.resizeMode;
    std::vector<vnt::camera::StreamSpec> streams{bgr};
    for(const FrameType type : {FrameType::NV12, FrameType::YUV420p, FrameType::RGB888p, FrameType::GRAY8}) {
        // Copying the BGR stream keeps size and resize mode equal, so the type is the only
        // difference between the streams.
        streams.push_back(bgr);
        streams.back().type = type;
    }
    vnt::camera::SensorEmulation emulation(sensor, streams);
    const auto t0 = std::chrono::steady_clock::now();
    // Steps of 7 give nine sequence numbers, 0 to 56, and so nine positions of the moving pattern.
    for(std::int64_t seq = 0; seq < 60; seq += 7) {
        const auto frames = emulation.capture(seq, t0);
        // All streams must be due on each capture, since the loop below pairs frames[i] with the
        // reference in frames[0] of the same capture.
        ASSERT_EQ(frames.size(), streams.size());
        for(std::size_t i = 1; i < frames.size(); ++i) {
            const ImgFrame& frame = *frames[i].second;
            ImgFrame expected;
            expected.setCvFrame(frames[0].second->getCvFrame(), frame.getType());
            const auto got = frame.getData();
            const auto want = expected.getData();
            // Strides are compared before the bytes, so a difference in layout is reported as such
            // and not as wrong pixels.
            ASSERT_EQ(frame.getStride(), expected.getStride());
            ASSERT_EQ(frame.getPlaneStride(1), expected.getPlaneStride(1));
            // With both end iterators given, std::equal also fails on different lengths instead of
            // reading past the shorter buffer.
            ASSERT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end())) << "sequence " << seq << ", type " << static_cast<int>(frame.getType());
        }
    }
}

// The cases cover different paths: FullHd needs no scaling, CroppedFlipped takes 1728 of 1920
// columns for 16:10, Mirrored shrinks 4 to 1 with the ratio kept, and Letterboxed fits 1280x720
// into 300x300 as about 300x169 with bars.
INSTANTIATE_TEST_SUITE_P(SensorEmulation,
                         PatternAsFrames,
                         ::testing::Values(PatternCase{"FullHd", 1920, 1080, 1920, 1080, vnt::CameraImageOrientation::AUTO},
                                           PatternCase{"CroppedFlipped", 1920, 1080, 640, 400, vnt::CameraImageOrientation::VERTICAL_FLIP},
                                           PatternCase{"Rotated", 1280, 720, 1280, 720, vnt::CameraImageOrientation::ROTATE_180_DEG},
                                           PatternCase{"Mirrored", 1280, 800, 320, 200, vnt::CameraImageOrientation::HORIZONTAL_MIRROR},
                                           PatternCase{"Letterboxed", 1280, 720, 300, 300, vnt::CameraImageOrientation::AUTO, vnt::ImgResizeMode::LETTERBOX},
                                           PatternCase{"Tiny", 640, 480, 64, 48, vnt::CameraImageOrientation::AUTO}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SensorEmulation, ControlMessagesStopStartAndSetExposure) {
    vnt::camera::SensorState state;
    EXPECT_TRUE(state.streaming);
    state.apply(vnt::CameraControl().setStopStreaming());
    EXPECT_FALSE(state.streaming);
    // One message can carry several controls, and all three must take effect: streaming resumes,
    // the exposure is fixed and a still is requested.
    state.apply(vnt::CameraControl().setStartStreaming().setManualExposure(5000, 200).setCaptureStill(true));
    EXPECT_TRUE(state.streaming && state.stillRequested);
    EXPECT_EQ(state.exposureAt(30.0f), (std::pair<std::int32_t, std::int32_t>{5000, 200}));
    // The later limit overrides the manual 5000 us. A frame at 30 fps lasts about 33333 us, so it
    // is the limit and not the frame period that gives 3000.
    state.apply(vnt::CameraControl().setAutoExposureLimit(3000));
    EXPECT_EQ(state.exposureAt(30.0f).first, 3000);
}

TEST(CameraSizes, ResolutionTablesAndIspScale) {
    using CR = vnt::ColorCameraProperties::SensorResolution;
    using MR = vnt::MonoCameraProperties::SensorResolution;
    EXPECT_EQ(vnt::sensorResolutionSize(CR::THE_4_K), (std::pair<std::int32_t, std::int32_t>{3840, 2160}));
    EXPECT_EQ(vnt::sensorResolutionSize(MR::THE_400_P), (std::pair<std::int32_t, std::int32_t>{640, 400}));
    // Divided by the common factor 2.
    EXPECT_EQ(vnt::fitIspScale(2, 6), (std::pair<std::int32_t, std::int32_t>{1, 3}));
    // 32 and 64 are past the limits of 16 and 63 as written, but the reduced 1/2 fits, so the
    // ratio is kept exactly.
    EXPECT_EQ(vnt::fitIspScale(32, 64), (std::pair<std::int32_t, std::int32_t>{1, 2}));
    const auto fitted = vnt::fitIspScale(17, 100);  // 17 is prime and 100 > 63: the nearest factor not above 0.17
    // 9/53, about 0.1698, is one factor within these bounds. The checks accept any close factor
    // from below, so the scaled size never exceeds the one asked for.
    EXPECT_LE(fitted.first, 16);
    EXPECT_LE(fitted.second, 63);
    EXPECT_LE(static_cast<double>(fitted.first) / fitted.second, 0.17);
    EXPECT_GT(static_cast<double>(fitted.first) / fitted.second, 0.16);
    EXPECT_EQ(vnt::ispScaled(1920, 1, 3), 640);
    EXPECT_EQ(vnt::ispScaled(1080, 2, 3), 720);
    EXPECT_EQ(vnt::ispScaled(1081, 1, 2), 541);  // rounded up
    // A factor of 0/0 stands for no scaling: the size passes through with no division by zero.
    EXPECT_EQ(vnt::ispScaled(1080, 0, 0), 1080);

    vnt::node::ColorCamera camera;
    camera.setResolution(CR::THE_4_K);
    camera.setIspScale(1, 2);
    // Half of 3840x2160. The video size, which is not set here, follows the scaled size and not
    // the sensor's.
    EXPECT_EQ(camera.getIspSize(), (std::tuple<int, int>{1920, 1080}));
    EXPECT_EQ(camera.getVideoSize(), (std::tuple<int, int>{1920, 1080}));
    camera.setFp16(true);
    camera.setColorOrder(vnt::ColorCameraProperties::ColorOrder::RGB);
    camera.setInterleaved(false);
    EXPECT_TRUE(camera.getFp16());
    EXPECT_EQ(camera.getColorOrder(), vnt::ColorCameraProperties::ColorOrder::RGB);
    EXPECT_FALSE(camera.getInterleaved());
}

TEST_F(CameraOnEmulatedDevice, RequestedOutputsDeliverFramesOfTheirSizeAndType) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto camera = pipeline.create<vnt::node::Camera>(device);
    EXPECT_THROW(camera->requestOutput({640, 480}), std::runtime_error);  // before build
    camera->build(vnt::CameraBoardSocket::CAM_A);
    EXPECT_EQ(camera->getMaxWidth(), 1920u);
    auto* nv12 = camera->requestOutput({640, 480}, std::nullopt, vnt::ImgResizeMode::CROP, 30.0f);
    vnt::ImgFrameCapability capability;
    capability.size.fixed({320, 240});
    capability.type = FrameType::BGR888i;
    // The form that takes a capability is called through the Node base class, and its request must
    // count like one made on Camera itself.
    auto* bgr = static_cast<vnt::Node&>(*camera).requestOutput(capability, false);
    // The larger of the requested widths, 640 and 320, not their sum or the latest.
    EXPECT_EQ(camera->getMaxRequestedWidth(), 640u);
    EXPECT_EQ(camera->resolveSensorConfig().width, 1280);  // the smallest mode that covers 640x480 at 30 fps
    auto q1 = nv12->createOutputQueue(4, false);
    auto q2 = bgr->createOutputQueue(4, false);
    auto control = camera->inputControl.createInputQueue();
    pipeline.start();
    auto first = nextFrame(*q1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getType(), FrameType::NV12);
    EXPECT_EQ(first->getWidth(), 640u);
    EXPECT_EQ(first->getHeight(), 480u);
    auto second = nextFrame(*q1);
    ASSERT_TRUE(second);
    // Numbers must rise but need not be consecutive, since frames may be dropped while the test is
    // not reading.
    EXPECT_GT(second->getSequenceNum(), first->getSequenceNum());
    EXPECT_GT(second->getTimestampDevice(), first->getTimestampDevice());
    auto other = nextFrame(*q2);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getType(), FrameType::BGR888i);
    EXPECT_EQ(other->getCvFrame().cols, 320);

    // Manual exposure shows in the frames that follow.
    control->send(std::make_shared<vnt::CameraControl>(vnt::CameraControl().setManualExposure(7000, 300)));
    // The control message arrives while frames are being made, and frames already queued still
    // carry the old exposure. The loop therefore allows 30 frames, about a second at 30 fps, and
    // wants both values in the same frame.
    bool seen = false;
    for(int i = 0; i < 30 && !seen; ++i) {
        auto frame = nextFrame(*q1);
        ASSERT_TRUE(frame);
        seen = frame->getExposureTime() == 7000us && frame->getSensitivity() == 300;
    }
    EXPECT_TRUE(seen);
    pipeline.stop();
}

// A region of the request's aspect ratio must keep a whole sensor pixel on each side; the 1920x1080 mode of CAM_A
// leaves 1920 / 16384 of a row for 16384x1.
TEST_F(CameraOnEmulatedDevice, CropsTheSensorCannotMakeAreRefusedAtTheRequest) {
    EXPECT_EQ(vnt::camera::cropExtent(1920, 1080, 16384, 1), (std::pair<double, double>{1920, 1920.0 / 16384}));
    // A square is limited by the shorter side of the sensor, here its 1080 rows.
    EXPECT_EQ(vnt::camera::cropExtent(1920, 1080, 100, 100), (std::pair<double, double>{1080, 1080}));
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto camera = pipeline.create<vnt::node::Camera>(device);
    camera->build(vnt::CameraBoardSocket::CAM_A);
    // 1920 / 16384 is about 0.12 of a row, which the message shows as 0. The upright request below
    // fails the same way, with 1080 / 16384 of a column.
    EXPECT_EQ(vnt::testing::refusalText([&] { camera->requestOutput({16384, 1}); }),
              "Camera output size 16384x1 cannot be cropped from the 1920x1080 sensor: its region would be 1920x0 pixels");
    EXPECT_EQ(vnt::testing::refusalText([&] { camera->requestOutput({1, 16384}); }),
              "Camera output size 1x16384 cannot be cropped from the 1920x1080 sensor: its region would be 0x1080 pixels");
    // Refused requests must leave no trace; otherwise they would count towards the choice of
    // sensor mode.
    EXPECT_EQ(camera->getMaxRequestedWidth(), 0u);
    // Stretching does not keep the aspect ratio, so no thin region has to be cut and the same size
    // is accepted.
    EXPECT_NE(camera->requestOutput({16384, 1}, std::nullopt, vnt::ImgResizeMode::STRETCH), nullptr);
    EXPECT_NE(camera->requestOutput({3840, 2}), nullptr);  // 1920x1: one whole row
    auto sized = pipeline.create<vnt::node::Camera>(device);
    // The first side is one pixel over the bound, and the build itself refuses it, before any
    // output is requested.
    EXPECT_EQ(vnt::testing::refusalText([&] { sized->build(vnt::CameraBoardSocket::CAM_B, std::make_pair(16385u, 2u)); }),
              "Camera: the sensor resolution 16385x2 is outside 1 to 16384 pixels a side");
}

TEST(SensorEmulation, SizesPastTheImageBoundAreRefusedBeforeAnyFrame) {
    vnt::camera::SensorSpec sensor;
    // 16385x2 is only 32770 pixels in all, so the bound tested is on each side and not on the
    // area.
    sensor.width = 16385;
    sensor.height = 2;
    // With no streams given, the sensor's size alone must cause the refusal.
    EXPECT_THROW(vnt::camera::SensorEmulation(sensor, {}), std::invalid_argument);
    // The sensor is now within the bound, which leaves the stream's height of 16385 to be refused.
    sensor.width = 64;
    vnt::camera::StreamSpec stream;
    stream.width = 2;
    stream.height = 16385;
    EXPECT_THROW(vnt::camera::SensorEmulation(sensor, {stream}), std::invalid_argument);
}

TEST_F(CameraOnEmulatedDevice, ColorAndMonoCamerasAndTheHostCameraRun) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    // Socket and resolution keep their defaults; the 1920-wide video expected below depends on
    // them.
    auto color = pipeline.create<vnt::node::ColorCamera>(device);
    color->setPreviewSize(300, 200);
    auto mono = pipeline.create<vnt::node::MonoCamera>(device);
    mono->setBoardSocket(vnt::CameraBoardSocket::CAM_B);
    mono->setResolution(vnt::MonoCameraProperties::SensorResolution::THE_400_P);
    // Created without the device, unlike the two cameras above, yet it runs in the same pipeline.
    auto host = pipeline.create<vnt::node::HostCamera>();
    auto preview = color->preview.createOutputQueue(4, false);
    auto video = color->video.createOutputQueue(4, false);
    auto monoOut = mono->out.createOutputQueue(4, false);
    auto events = mono->frameEvent.createOutputQueue(4, false);
    auto hostOut = host->out.createOutputQueue(4, false);
    pipeline.start();
    auto p = nextFrame(*preview);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getType(), FrameType::BGR888i);
    EXPECT_EQ(p->getWidth(), 300u);
    EXPECT_EQ(p->getHeight(), 200u);
    auto v = nextFrame(*video);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getType(), FrameType::NV12);
    EXPECT_EQ(v->getWidth(), 1920u);
    auto m = nextFrame(*monoOut);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getType(), FrameType::GRAY8);
    EXPECT_EQ(m->getWidth(), 640u);
    // The instance number tells which socket a frame came from, so it must be the one set on this
    // node.
    EXPECT_EQ(m->getInstanceNum(), static_cast<std::uint32_t>(vnt::CameraBoardSocket::CAM_B));
    auto e = nextFrame(*events);
    ASSERT_TRUE(e);
    // A frame event is an ImgFrame without a picture, hence the width of 0.
    EXPECT_EQ(e->getWidth(), 0u);
    auto h = nextFrame(*hostOut);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getType(), FrameType::BGR888i);
    EXPECT_EQ(h->getWidth(), vnt::node::HostCamera::WIDTH);
    pipeline.stop();
}
