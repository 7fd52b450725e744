/*
 * Exercises the encoded frame message and three image configuration messages. For encoded frames,
 * small hand-built H.264 and H.265 streams go through classifyH26xFrame directly and then through
 * getFrameType, which falls back to the bytes when the type is Unknown. A further test follows the
 * frame's metadata into an ImgFrame and through serialisation. The configuration tests check
 * defaults, chained setters and the text form, including which setters change a setting beyond the
 * one they name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>
#include <vector>

#include "vantrel/messages/image/EdgeDetectorConfig.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/FeatureTrackerConfig.hpp"
#include "vantrel/messages/image/ImageManipConfig.hpp"

using namespace vnt;
using FT = EncodedFrame::FrameType;

namespace {

// Joins the given NAL units into one Annex B stream by putting the four-byte start code 00 00 00
// 01 before each. The units are copied as they are, without emulation prevention bytes, so a unit
// must not contain a start code pattern itself.
std::vector<std::uint8_t> annexB(std::initializer_list<std::vector<std::uint8_t>> nals) {
    std::vector<std::uint8_t> stream;
    for(const auto& nal : nals) {
        stream.insert(stream.end(), {0, 0, 0, 1});
        stream.insert(stream.end(), nal.begin(), nal.end());
    }
    return stream;
}

// Parameter sets that precede the picture in a key frame; their content does not matter here.
const std::vector<std::uint8_t> kAvcSps = {0x67, 0x42, 0x00, 0x1e};
const std::vector<std::uint8_t> kHevcVps = {0x40, 0x01, 0x0c};

}  // namespace

TEST(EncodedFrameTypes, SliceHeadersTellTheFrameType) {
    struct Case {
        EncodedFrame::Profile profile;
        std::vector<std::uint8_t> stream;
        FT expected;
    };
    using P = EncodedFrame::Profile;
    // The byte after the NAL header holds Exp-Golomb codes read from the top bit. 0xA0 is 1 010
    // 0000: the leading 1 gives first_mb 0, and 010 gives slice_type 1, a B slice. In the HEVC
    // rows the first bit is the first-slice flag, then comes the parameter set id: 0xD0 is 1, 1,
    // 010, so slice_type 1, which is P in HEVC. The same slice_type number thus means different
    // things in the two codecs.
    const std::vector<Case> cases = {
        {P::AVC, annexB({kAvcSps, {0x65, 0x88}}), FT::I},          // IDR
        {P::AVC, annexB({{0x41, 0xC0}}), FT::P},                   // first_mb 0, slice_type 0
        {P::AVC, annexB({{0x41, 0xA0}}), FT::B},                   // slice_type 1
        {P::AVC, annexB({{0x41, 0x88}}), FT::I},                   // slice_type 7
        {P::AVC, annexB({kAvcSps}), FT::Unknown},                  // no picture
        {P::HEVC, annexB({kHevcVps, {0x26, 0x01, 0xAF}}), FT::I},  // IDR_W_RADL
        {P::HEVC, annexB({{0x02, 0x01, 0xD0}}), FT::P},            // TRAIL_R, slice_type 1
        {P::HEVC, annexB({{0x02, 0x01, 0xE0}}), FT::B},            // slice_type 0
        {P::HEVC, annexB({{0x02, 0x01, 0x50}}), FT::Unknown},      // not the first slice of the picture
        {P::AVC, {0x00, 0x00}, FT::Unknown},
    };
    for(const Case& c : cases) {
        EXPECT_EQ(classifyH26xFrame(c.profile, c.stream), c.expected);
    }
}

TEST(EncodedFrameTypes, UnknownFramesAreClassifiedOnceFromTheirBytes) {
    EncodedFrame f;
    EXPECT_EQ(f.getFrameType(), FT::I);  // JPEG
    f.setProfile(EncodedFrame::Profile::AVC).setFrameType(FT::Unknown);
    // Three bytes that belong to no stream come first, so that the frame begins at offset 3 and
    // the offset fields have something to skip.
    std::vector<std::uint8_t> bytes = {9, 9, 9};
    const auto stream = annexB({{0x41, 0xA0}});
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    f.setData(std::move(bytes));
    f.frameOffset = 3;
    f.frameSize = static_cast<std::uint32_t>(stream.size());
    EXPECT_EQ(f.getFrameType(), FT::B);
    // getFrameType wrote its answer back into the field, so later calls needn't parse again. That
    // is why the type has to be reset to Unknown below before the bytes are read a second time.
    EXPECT_EQ(f.type, FT::B);
    f.frameOffset = 1000;  // outside the data: the whole data is read
    f.type = FT::Unknown;
    EXPECT_EQ(f.getFrameType(), FT::B);
}

TEST(EncodedFrameRecords, DefaultsMetadataFrameAndSerialisation) {
    EncodedFrame f;
    EXPECT_EQ(f.profile, EncodedFrame::Profile::JPEG);
    EXPECT_EQ(f.type, FT::I);
    EXPECT_FALSE(f.lossless);
    EXPECT_EQ(f.cam.sensorMode, -1);
    f.setSize(640, 480).setQuality(90).setBitrate(5000).setInstanceNum(3).setLossless(true);
    f.cam.exposureTimeUs = 500;
    // Maps a 1280 x 960 source to the 640 x 480 frame. No source size is set separately, so the
    // 1280 expected from the metadata frame comes from here.
    f.transformation = ImgTransformation(1280, 960, 640, 480);
    f.setSequenceNum(11);
    f.setData(std::vector<std::uint8_t>{0xff, 0xd8, 0xff});
    const ImgFrame meta = f.getImgFrameMeta();
    // The metadata frame describes compressed data, so it gets the BITSTREAM type, which has no
    // pixel layout, and it carries no payload.
    EXPECT_EQ(meta.getType(), ImgFrame::Type::BITSTREAM);
    EXPECT_EQ(meta.getWidth(), 640u);
    EXPECT_EQ(meta.getSourceWidth(), 1280u);
    EXPECT_EQ(meta.getSequenceNum(), 11);
    EXPECT_EQ(meta.getInstanceNum(), 3u);
    EXPECT_EQ(meta.getExposureTime().count(), 500);
    EXPECT_TRUE(meta.getData().empty());
    EXPECT_EQ(f.str(), "EncodedFrame(sequenceNum=11, width=640, height=480, profile=JPEG, type=I, size=3)");

    EncodedFrame back;
    // Reads into a fresh message, so the values checked below can't be left over from the
    // original.
    back.deserializeProto(f.serializeProto());
    EXPECT_EQ(back.getWidth(), 640u);
    EXPECT_EQ(back.getQuality(), 90u);
    EXPECT_TRUE(back.getLossless());
    EXPECT_EQ(back.getSequenceNum(), 11);
    EXPECT_EQ(back.getData().size(), 3u);
    EXPECT_TRUE(back.transformation.isEqualTransformation(f.transformation));
    const EncodedFrame copy = f;  // shares the payload
    EXPECT_EQ(copy.data, f.data);
}

TEST(ImageConfigs, EdgeDetectorKernelsAreStoredAsGiven) {
    EdgeDetectorConfig c;
    EXPECT_TRUE(c.getConfigData().sobelFilterHorizontalKernel.empty());
    // The kernels differ in shape, 3 x 3 against a single row of 3, and both are accepted: the
    // setter does not demand square or matching kernels.
    c.setSobelFilterKernels({{1, 0, -1}, {2, 0, -2}, {1, 0, -1}}, {{1, 2, 1}});
    EXPECT_EQ(c.getConfigData().sobelFilterHorizontalKernel[1][2], -2);
    EXPECT_EQ(c.getConfigData().sobelFilterVerticalKernel.size(), 1u);
    EXPECT_EQ(c.str(), "EdgeDetectorConfig(sobelFilterHorizontalKernel=[[1, 0, -1], [2, 0, -2], [1, 0, -1]], sobelFilterVerticalKernel=[[1, 2, 1]])");
}

TEST(ImageConfigs, FeatureTrackerDefaultsAndSetters) {
    FeatureTrackerConfig c;
    EXPECT_EQ(c.cornerDetector.numTargetFeatures, 320);
    EXPECT_EQ(c.cornerDetector.thresholds.decreaseFactor, 0.9f);
    EXPECT_EQ(c.motionEstimator.opticalFlow.maxIterations, 9);
    EXPECT_EQ(c.featureMaintainer.trackedFeatureThreshold, 200000.0f);
    // Choosing an estimator also switches motion estimation on, so the later call wins over
    // setMotionEstimator(false). Swapping the two calls would leave it disabled.
    c.setMotionEstimator(false).setHwMotionEstimation();
    EXPECT_TRUE(c.motionEstimator.enable);
    EXPECT_EQ(c.motionEstimator.type, FeatureTrackerConfig::MotionEstimator::Type::HW_MOTION_ESTIMATION);
    FeatureTrackerConfig::MotionEstimator::OpticalFlow flow;
    flow.pyramidLevels = 3;
    // Passing optical flow settings also selects that estimator and so undoes the hardware choice
    // made above.
    c.setOpticalFlow(flow);
    EXPECT_EQ(c.motionEstimator.type, FeatureTrackerConfig::MotionEstimator::Type::LUCAS_KANADE_OPTICAL_FLOW);
    EXPECT_EQ(c.motionEstimator.opticalFlow.pyramidLevels, 3);
    c.setNumTargetFeatures(100).setCornerDetector(FeatureTrackerConfig::CornerDetector::Type::SHI_THOMASI);
    EXPECT_EQ(c.cornerDetector.numTargetFeatures, 100);
    EXPECT_EQ(c.cornerDetector.type, FeatureTrackerConfig::CornerDetector::Type::SHI_THOMASI);
    c.setFeatureMaintainer(false);
    EXPECT_FALSE(c.featureMaintainer.enable);
}

TEST(ImageConfigs, ImageManipKeepsOperationsInOrderAndOutputSettingsApart) {
    ImageManipConfig c;
    EXPECT_TRUE(c.getOperations().empty());
    EXPECT_EQ(c.getFrameType(), FrameType::NONE);
    // Five calls but four operations: the output size and resize mode are settings of their own
    // and don't enter the list.
    c.addCrop(0, 0, 100, 100).addScale(2.0f).addFlipHorizontal().addRotateDeg(30.0f).setOutputSize(300, 200, ImageManipConfig::ResizeMode::LETTERBOX);
    ASSERT_EQ(c.getOperations().size(), 4u);
    // A single scale factor is stored for X only. Y stays 0 and is not filled in with 2, so
    // readers of the operation must expect the zero.
    EXPECT_EQ(std::get<Resize>(c.getOperations()[1]).scaleY, 0.0f);
    // No centre was given, so the rotation uses the normalised point (0.5, 0.5), the middle of the
    // image whatever its size.
    EXPECT_TRUE(std::get<Rotate>(c.getOperations()[3]).center.isNormalized());
    EXPECT_EQ(c.str(),
              "ImageManipConfig(operations=[Crop(x=0, y=0, width=100, height=100, normalized=false), Resize(scaleX=2, scaleY=0), "
              "Flip(HORIZONTAL), Rotate(angle=30, center=(0.5, 0.5))], outputSize=300x200, resizeMode=LETTERBOX, center=true, "
              "background=(0, 0, 0), colormap=NONE, frameType=NONE, undistort=false, reusePreviousImage=false, "
              "skipCurrentImage=false)");
    // Clears the operation list only; the output width of 300 survives.
    c.clearOps();
    EXPECT_TRUE(c.getOperations().empty());
    EXPECT_EQ(c.getOutputWidth(), 300u);
    // 255 is the largest value of an 8-bit channel, so 256 is the first one refused. It throws
    // instead of being clamped or cut down to 0.
    EXPECT_THROW(c.setBackgroundColor(256), std::invalid_argument);
    c.setBackgroundColor(1, 2, 3);
    EXPECT_EQ(c.getBackgroundColor()[2], 3u);
}
