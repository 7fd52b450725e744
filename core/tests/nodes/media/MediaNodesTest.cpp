// Video files and the media nodes: encoding and decoding through FFmpeg, the
// message recording format, record and replay in host pipelines, the video
// encoder on an emulated device, and UVC's refusal to start there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <opencv2/core.hpp>

#include "TestSupport.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/device/DeviceDiscovery.hpp"
#include "vantrel/device/EmulatedDevice.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"
#include "vantrel/nodes/media/MessageFile.hpp"
#include "vantrel/nodes/media/Record.hpp"
#include "vantrel/nodes/media/Replay.hpp"
#include "vantrel/nodes/media/UVC.hpp"
#include "vantrel/nodes/media/VideoEncoder.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"
#include "vantrel/pipeline/InputQueue.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

using namespace std::chrono_literals;
using vnt::EncodedFrame;
using vnt::FrameType;
using vnt::ImgFrame;
using vnt::testing::ScopedEnv;
namespace media = vnt::media;

namespace {

// A directory of its own for one test, with a random number in the name so that tests running at
// the same time do not meet. Tests declare it before their readers, writers and pipelines:
// destruction runs in reverse, so those let go of their files before the directory is removed.
class TempDir {
   public:
    TempDir() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("vantrel-media-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

   private:
    std::filesystem::path path;
};

// Every value follows from `seq`, so a test can call this again to rebuild what it expects instead
// of keeping the frame. For `seq` 3: sequence number 103, timestamp 1060 ms, device timestamp 1065
// ms, exposure 1003 µs. Changing a formula here changes the numbers that the replay tests spell
// out.
std::shared_ptr<ImgFrame> patternFrame(std::int64_t seq, FrameType type = FrameType::NV12, std::uint32_t w = 160, std::uint32_t h = 96) {
    auto frame = std::make_shared<ImgFrame>();
    frame->setCvFrame(vnt::camera::drawTestPattern(w, h, seq, true, "rec"), type);
    frame->setSequenceNum(100 + seq);
    const auto ts = ImgFrame::SteadyTimePoint(std::chrono::milliseconds(1000 + 20 * seq));
    frame->setTimestamp(ts);
    frame->setTimestampDevice(ts + 5ms);
    frame->setInstanceNum(2);
    frame->setTransformation(vnt::ImgTransformation(w, h));
    frame->cam.exposureTimeUs = 1000 + static_cast<std::int32_t>(seq);
    return frame;
}

// Mean absolute difference of the first channel, taken on the OpenCV pictures so that frames of
// different types can be compared. Sizes that differ give 1e9, which is over any tolerance used
// here, where `absdiff` would throw.
double meanDifference(const ImgFrame& a, const ImgFrame& b) {
    cv::Mat x = a.getCvFrame();
    cv::Mat y = b.getCvFrame();
    if(x.size() != y.size()) return 1e9;
    cv::Mat diff;
    cv::absdiff(x, y, diff);
    return cv::mean(diff)[0];
}

// Waits for one message and casts it. The failure on a timeout is a non-fatal one, because gtest's
// fatal macros only work in functions returning void. A message of another type gives null without
// a failure from here, which is why callers assert the pointer before using it.
template <class T = vnt::ADatatype>
std::shared_ptr<T> within(vnt::MessageQueue& queue, std::chrono::milliseconds timeout = 5000ms) {
    bool timedOut = false;
    auto message = queue.get(timeout, timedOut);
    if(timedOut) ADD_FAILURE() << "nothing within " << timeout.count() << " ms";
    return std::dynamic_pointer_cast<T>(message);
}

// Encodes pattern frames and wraps the packets as messages, in the order the encoder gives them
// out. With B-frames that is decoding order, not display order.
std::vector<EncodedFrame> encodeClip(media::VideoCodec codec, int frames, int numBFrames = 0) {
    media::EncoderSettings settings;
    settings.codec = codec;
    settings.width = 160;
    settings.height = 96;
    settings.keyframeFrequency = 5;
    settings.numBFrames = numBFrames;
    settings.timeBase = 30;
    media::FrameEncoder encoder(settings);
    std::vector<media::EncodedPacket> packets;
    for(int i = 0; i < frames; ++i) {
        // The frame index serves as presentation time. One call need not give exactly one packet:
        // with B-frames an encoder holds pictures back until a later one has arrived, so whatever
        // comes is appended.
        auto more = encoder.encode(*patternFrame(i), i);
        packets.insert(packets.end(), more.begin(), more.end());
    }
    // Hands out the packets still held back. Without it a clip with B-frames would come out short,
    // and the tests that count the frames would fail.
    auto rest = encoder.flush();
    packets.insert(packets.end(), rest.begin(), rest.end());
    std::vector<EncodedFrame> out;
    for(auto& p : packets) {
        EncodedFrame f;
        f.setData(std::span<const std::uint8_t>(p.data));
        f.setSize(160, 96);
        // Whatever is neither MJPEG nor H264 is labelled HEVC, so a further codec needs a branch
        // of its own here.
        f.setProfile(codec == media::VideoCodec::MJPEG ? EncodedFrame::Profile::JPEG
                                                       : (codec == media::VideoCodec::H264 ? EncodedFrame::Profile::AVC : EncodedFrame::Profile::HEVC));
        f.setFrameType(p.type);
        // The stamp comes from the packet's presentation time, not from its place in the output:
        // the packet with pts 4 gets 132 ms wherever it stands. In a stream with B-frames the
        // stamps therefore jump back and forth.
        f.setTimestamp(ImgFrame::SteadyTimePoint(std::chrono::milliseconds(33 * p.pts)));
        out.push_back(std::move(f));
    }
    return out;
}

/// An MJPEG clip of `count` pattern frames, `spacingUs` apart.
void writeClip(const std::filesystem::path& path, int count, std::int64_t spacingUs) {
    media::EncoderSettings settings;
    settings.codec = media::VideoCodec::MJPEG;
    settings.width = 160;
    settings.height = 96;
    // There is no explicit close: the writer's destructor runs on return, and callers open the
    // file right afterwards. Frame times are in microseconds from zero, so three frames spaced
    // 1000000 apart lie at 0, 1 and 2 seconds.
    media::VideoWriter writer(path, settings);
    for(int i = 0; i < count; ++i) writer.writeFrame(*patternFrame(i), spacingUs * i);
}

}  // namespace

// One codec with the file to write. `decoder` is both the codec name the reader must report and
// the name of the test instance, so it has to be unique and made of letters and digits.
// `tolerance` is the upper limit for `meanDifference`, since these codecs lose detail.
struct CodecCase {
    media::VideoCodec codec;
    const char* file;
    const char* decoder;
    double tolerance;
};

class VideoFileCodecs : public ::testing::TestWithParam<CodecCase> {};

TEST_P(VideoFileCodecs, WrittenFramesReadBackWithTheirSizeOrderAndPixels) {
    const CodecCase c = GetParam();
    if(!media::encoderAvailable(c.codec)) GTEST_SKIP() << media::toString(c.codec) << " encoder missing";
    TempDir dir;
    const auto path = dir / c.file;
    std::vector<std::shared_ptr<ImgFrame>> written;
    {
        media::EncoderSettings settings;
        settings.codec = c.codec;
        settings.width = 160;
        settings.height = 96;
        settings.quality = 95;
        settings.bitrate = 4000000;
        media::VideoWriter writer(path, settings);
        for(int i = 0; i < 12; ++i) {
            // Even frames go in as BGR888i and odd ones as NV12, so a single writer has to cope
            // with the input type changing from frame to frame.
            written.push_back(patternFrame(i, i % 2 ? FrameType::NV12 : FrameType::BGR888i));
            writer.writeFrame(*written.back(), 33333 * i);
        }
        // The file is finished here, before the reader below opens it.
        writer.close();
    }
    media::VideoReader reader(path);
    EXPECT_EQ(reader.width(), 160u);
    EXPECT_EQ(reader.height(), 96u);
    EXPECT_EQ(reader.codecName(), c.decoder);
    int count = 0;
    // Starts below zero so that a first frame at time 0 still passes the strictly growing check.
    std::int64_t last = -1;
    while(auto frame = reader.next(FrameType::NV12)) {
        // Fatal on purpose: a thirteenth frame must stop the test before `written` is indexed past
        // its end.
        ASSERT_LT(count, 12);
        EXPECT_EQ(frame->frame->getType(), FrameType::NV12);
        EXPECT_GT(frame->timestampUs, last);
        last = frame->timestampUs;
        EXPECT_LT(meanDifference(*frame->frame, *written[static_cast<std::size_t>(count)]), c.tolerance) << "frame " << count;
        ++count;
    }
    EXPECT_EQ(count, 12);
    // Twelve frames have eleven gaps, so the last one belongs at 366663 µs. The 2 ms of slack
    // leaves room for the container rounding times to its own ticks.
    EXPECT_NEAR(static_cast<double>(last), 11 * 33333.0, 2000.0);
    // Another type and size on the second pass.
    reader.rewind();
    // Type and size are arguments of each `next` call, so the same open reader can switch from
    // full-size NV12 to a planar BGR picture of half the width and height.
    auto scaled = reader.next(FrameType::BGR888p, std::make_pair(80u, 48u));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->frame->getType(), FrameType::BGR888p);
    EXPECT_EQ(scaled->frame->getWidth(), 80u);
}

INSTANTIATE_TEST_SUITE_P(Codecs,
                         VideoFileCodecs,
                         ::testing::Values(CodecCase{media::VideoCodec::H264, "clip.mp4", "h264", 16.0},
                                           CodecCase{media::VideoCodec::MJPEG, "clip.mkv", "mjpeg", 12.0},
                                           CodecCase{media::VideoCodec::H265, "clip.mkv", "hevc", 14.0}),
                         [](const auto& info) { return std::string(info.param.decoder); });

// A first pass copies out the bytes of every frame as the reference; a second pass holds some
// frames while reading on and compares both the fresh and the held ones with it.
TEST(VideoFile, FramesStillHeldKeepTheirPixelsWhileTheReaderGoesOn) {
    // The reader writes new frames into the memory of frames nobody holds any more, never into one still held.
    TempDir dir;
    const auto path = dir / "clip.mkv";
    writeClip(path, 48, 33333);
    std::vector<std::vector<std::uint8_t>> expected;
    {
        media::VideoReader reader(path);
        while(auto frame = reader.next(FrameType::NV12)) {
            const auto bytes = frame->frame->getData();
            // The bytes are copied because the frame is dropped at the end of each round and its
            // memory may then be written again.
            expected.emplace_back(bytes.begin(), bytes.end());
        }
    }
    ASSERT_EQ(expected.size(), 48u);
    media::VideoReader reader(path);
    std::vector<std::shared_ptr<ImgFrame>> held;
    std::size_t index = 0;
    while(auto frame = reader.next(FrameType::NV12)) {
        // Every third frame is held to the end; the others are dropped at once, so their memory comes back.
        if(index % 3 == 0) held.push_back(frame->frame);
        const auto bytes = frame->frame->getData();
        // Both ranges are given with their ends, so a frame of another length compares unequal
        // rather than being read past its end.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected[index].begin(), expected[index].end())) << "frame " << index;
        ++index;
    }
    // `held[i]` is frame `3 * i` of the clip: `held[5]` must still equal frame 15, although the
    // reader has gone on to the end since. Only this late comparison would show a held buffer that
    // was written over.
    for(std::size_t i = 0; i < held.size(); ++i) {
        const auto bytes = held[i]->getData();
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected[3 * i].begin(), expected[3 * i].end())) << "held frame " << 3 * i;
    }
}

TEST(VideoFile, RewindingOrClosingHalfWayKeepsTheFramesOfAFreshRead) {
    // The reader decodes a picture ahead of the one it hands out: going back or closing half-way drops that one.
    TempDir dir;
    media::EncoderSettings settings;
    // H264 is preferred, with MJPEG as the fallback where that encoder is missing, so the test
    // runs either way. The container is chosen to go with it below.
    settings.codec = media::encoderAvailable(media::VideoCodec::H264) ? media::VideoCodec::H264 : media::VideoCodec::MJPEG;
    settings.width = 160;
    settings.height = 96;
    const auto path = dir / (settings.codec == media::VideoCodec::H264 ? "clip.mp4" : "clip.mkv");
    {
        media::VideoWriter writer(path, settings);
        for(int i = 0; i < 24; ++i) writer.writeFrame(*patternFrame(i), 33333 * i);
    }
    using Frames = std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>>;
    // Reads from the current position to the end. Each entry pairs the time with the pixels, so
    // one comparison covers both.
    const auto readAll = [](media::VideoReader& reader) {
        Frames frames;
        while(auto frame = reader.next(FrameType::NV12)) {
            const auto bytes = frame->frame->getData();
            frames.emplace_back(frame->timestampUs, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        return frames;
    };
    media::VideoReader fresh(path);
    const Frames expected = readAll(fresh);
    ASSERT_EQ(expected.size(), 24u);
    // Out of 24 frames these stop just after the start, in the middle, and one before the end.
    // After 23 the picture decoded ahead is the last of the clip, so the reader has to drop it and
    // also come back from the end of the file.
    for(int taken : {1, 5, 23}) {
        media::VideoReader reader(path);
        // The first frames are taken as GRAY8 and the reading after the rewind is NV12, so nothing
        // converted for the earlier request may turn up again.
        for(int i = 0; i < taken; ++i) ASSERT_TRUE(reader.next(FrameType::GRAY8));
        reader.rewind();
        const Frames again = readAll(reader);
        ASSERT_EQ(again.size(), expected.size()) << "rewound after " << taken;
        for(std::size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i] == expected[i]) << "rewound after " << taken << ": frame " << i;
        // This reader is destroyed at the end of the round with frames still unread. Nothing is
        // compared: the point is that closing half-way passes without trouble.
        media::VideoReader closed(path);
        for(int i = 0; i < taken; ++i) ASSERT_TRUE(closed.next(FrameType::NV12));
    }
}

TEST(VideoFile, EncodedFramesAreCopiedInWithoutReencoding) {
    TempDir dir;
    for(auto codec : {media::VideoCodec::H264, media::VideoCodec::MJPEG}) {
        // `continue` rather than a skip, so that a missing encoder leaves the other codec tested.
        if(!media::encoderAvailable(codec)) continue;
        const auto frames = encodeClip(codec, 10);
        const auto path = dir / (codec == media::VideoCodec::H264 ? "copy.mp4" : "copy.avi");
        {
            // This constructor takes a codec, a size and a rate in place of encoder settings, for
            // packets that are already compressed.
            media::VideoWriter writer(path, codec, 160, 96, 30.0f);
            // The division turns nanosecond clock ticks into microseconds: the frame with pts 2 is
            // stamped 66 ms, which is 66000000 ticks and goes in as 66000. The keyframe flag comes
            // from the type the encoder reported.
            for(const auto& f : frames) writer.writeEncoded(f.getData(), f.type == EncodedFrame::FrameType::I, f.getTimestamp().time_since_epoch().count() / 1000);
        }
        media::VideoReader reader(path);
        int count = 0;
        while(reader.next(FrameType::GRAY8)) ++count;
        EXPECT_EQ(count, 10) << media::toString(codec);
    }
}

// One stream with B-frames set to `bFrames`, written to `file`. The case with 0 is the plain one,
// where decoding order and display order are the same.
struct ReorderCase {
    media::VideoCodec codec;
    int bFrames;
    const char* file;
};

class EncodedStreamsInDecodingOrder : public ::testing::TestWithParam<ReorderCase> {};

// Frames from an encoder with B-frames arrive in decoding order, each stamped with its capture time.
TEST_P(EncodedStreamsInDecodingOrder, PlayInDisplayOrderAtTheirCaptureTimes) {
    const ReorderCase c = GetParam();
    if(!media::encoderAvailable(c.codec)) GTEST_SKIP() << media::toString(c.codec) << " encoder missing";
    TempDir dir;
    // With two B-frames, pictures 0 1 2 3 may come as 0 3 1 2, stamped 0, 99, 33 and 66 ms. The
    // writer gets them in that order and the reader has to give them back as 0, 33, 66, 99.
    const auto frames = encodeClip(c.codec, 20, c.bFrames);
    ASSERT_EQ(frames.size(), 20u);
    const auto path = dir / c.file;
    {
        // The rate matches the 33 ms steps that `encodeClip` stamps, about 30.3 frames a second.
        media::VideoWriter writer(path, c.codec, 160, 96, 1000.0f / 33.0f);
        for(const auto& f : frames) writer.writeEncoded(f.getData(), f.type == EncodedFrame::FrameType::I, f.getTimestamp().time_since_epoch().count() / 1000);
    }
    media::VideoReader reader(path);
    std::vector<std::int64_t> stamps;
    while(auto frame = reader.next(FrameType::GRAY8)) stamps.push_back(frame->timestampUs);
    ASSERT_EQ(stamps.size(), 20u);
    // Neighbouring frames must lie 33000 µs apart to within 1 µs. A lost frame would show as a gap
    // of 66000 and a swapped pair as a negative one. Only gaps are checked, so a constant offset
    // of the whole clip would pass.
    for(std::size_t i = 1; i < stamps.size(); ++i) EXPECT_NEAR(static_cast<double>(stamps[i] - stamps[i - 1]), 33000.0, 1.0) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Streams,
                         EncodedStreamsInDecodingOrder,
                         ::testing::Values(ReorderCase{media::VideoCodec::H264, 0, "ip.mp4"}, ReorderCase{media::VideoCodec::H264, 2, "ipbb.mp4"},
                                           ReorderCase{media::VideoCodec::H264, 3, "ipbbb.mkv"}, ReorderCase{media::VideoCodec::H265, 2, "hevc.mp4"}),
                         [](const auto& info) {
                             const bool matroska = std::string(info.param.file).find("mkv") != std::string::npos;
                             // gtest allows letters, digits and underscores in these names and
                             // wants each to be unique. Codec, B-frame count and container are all
                             // needed: the H264 and H265 cases with two B-frames both end in
                             // `b2_mp4` and differ only in the codec part.
                             return std::string(media::toString(info.param.codec)).substr(2) + "b" + std::to_string(info.param.bFrames) + "_" + (matroska ? "mkv" : "mp4");
                         });

TEST(VideoFile, OnlyRegularFilesInTheWritersContainersAreRead) {
    TempDir dir;
    writeClip(dir / "clip.mkv", 3, 33333);
    const auto fifo = dir / "fifo.mp4";
    // Creates the named pipe in the test's own directory. Nothing ever opens it for writing, so a
    // reader that opened it before checking the file type would hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO without a writer would wait forever: refused at once.
    vnt::testing::expectError([&] { media::VideoReader reader(fifo); }, {"fifo.mp4", "not a regular file"});
    vnt::testing::expectError([&] { media::MessageFileReader reader(fifo); }, {"fifo.mp4", "not a regular file"});
    // The refusal has to name the URL as it was given. It points at the local machine, so even an
    // attempt to open it would not leave the host.
    vnt::testing::expectError([&] { media::VideoReader reader("http://127.0.0.1:9/clip.mp4"); }, {"http://127.0.0.1:9/clip.mp4"});
    // A playlist would make the file read others (anywhere, over any protocol).
    const auto playlist = dir / "video.mp4";
    // The playlist names a clip that exists and can be read, so a refusal cannot be put down to a
    // missing target. The temporary stream is closed at the end of this statement, before the
    // reader opens the file.
    std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n"
                            << (dir / "clip.mkv").string() << "\n#EXT-X-ENDLIST\n";
    // The name ends in .mp4, so the format has to be recognised from the content, and the error
    // must say which format was found.
    vnt::testing::expectError([&] { media::VideoReader reader(playlist); }, {"video.mp4", "hls"});
}

TEST(VideoFile, EncoderFrameTypesAgreeWithTheSliceHeaders) {
    for(auto [codec, bFrames] : {std::pair{media::VideoCodec::H264, 0}, std::pair{media::VideoCodec::H264, 2}, std::pair{media::VideoCodec::H265, 0}}) {
        if(!media::encoderAvailable(codec)) continue;
        auto frames = encodeClip(codec, 15, bFrames);
        ASSERT_EQ(frames.size(), 15u);
        int keyframes = 0, bs = 0;
        for(auto& f : frames) {
            const auto told = f.type;
            // The reported type is kept in `told` first, then wiped from the frame, so that
            // `getFrameType` has to work it out from the data. Without the wipe the comparison
            // would only read back the stored value.
            f.setFrameType(EncodedFrame::FrameType::Unknown);
            EXPECT_EQ(f.getFrameType(), told);
            keyframes += told == EncodedFrame::FrameType::I;
            bs += told == EncodedFrame::FrameType::B;
        }
        // Fifteen frames with a keyframe every five make 0, 5 and 10. An encoder may add more,
        // hence at least three.
        EXPECT_GE(keyframes, 3);  // every 5th frame
        // B-frames must appear exactly when they were asked for: none in a stream set to 0 and at
        // least one in a stream set to 2.
        EXPECT_EQ(bs > 0, bFrames > 0);
    }
}

TEST(VideoFile, DamagedFilesEndWithClearErrors) {
    TempDir dir;
    const auto garbage = dir / "garbage.mp4";
    std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x17');
    vnt::testing::expectError([&] { media::VideoReader reader(garbage); }, {"garbage.mp4"});
    vnt::testing::expectError([&] { media::VideoReader reader(dir / "missing.mp4"); }, {"Cannot open video file", "missing.mp4"});
    // A clip cut in half: either refused at open or ended early, never a crash.
    const auto whole = dir / "whole.mkv";
    writeClip(whole, 20, 33333);
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto cut = dir / "cut.mkv";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // Both outcomes are accepted because it depends on where the cut falls. If the file opens,
    // fewer than the 20 frames may come out; if it is refused, the message must name the file. An
    // exception not derived from `runtime_error` would still fail the test.
    try {
        media::VideoReader reader(cut);
        int count = 0;
        while(reader.next(FrameType::NV12)) ++count;
        EXPECT_LT(count, 20);
    } catch(const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cut.mkv"), std::string::npos) << e.what();
    }
}

class MessageFileLevels : public ::testing::TestWithParam<vnt::RecordConfig::CompressionLevel> {};

// Writes four kinds of message and then a metadata-only record, and reads them back in the same
// order at each compression level.
TEST_P(MessageFileLevels, SeveralMessageTypesRoundTrip) {
    TempDir dir;
    const auto path = dir / "messages.rec";
    auto frame = patternFrame(3);
    auto encoded = std::make_shared<EncodedFrame>(encodeClip(media::VideoCodec::MJPEG, 1).front());
    encoded->setSequenceNum(7);
    auto nn = std::make_shared<vnt::NNData>();
    nn->addTensor<float>("scores", xt::xarray<float>{0.5f, 0.25f}, vnt::TensorInfo::DataType::FP32, vnt::TensorInfo::StorageOrder::C);
    nn->setSequenceNum(9);
    auto plain = std::make_shared<vnt::Buffer>();
    plain->setData(std::vector<std::uint8_t>{1, 2, 3});
    plain->setSequenceNum(11);
    plain->setTimestampSystem(vnt::Buffer::SystemTimePoint(std::chrono::microseconds(123)));
    {
        media::MessageFileWriter writer(path, GetParam());
        // The messages are passed as plain `Buffer` references, so the writer has to store what
        // each one really is for the casts below to succeed.
        for(const auto& m : std::vector<std::shared_ptr<vnt::Buffer>>{frame, encoded, nn, plain}) writer.write(*m);
        writer.write(*frame, true);  // metadata only
    }
    media::MessageFileReader reader(path);
    EXPECT_EQ(reader.compressionLevel(), GetParam());
    // The reads follow the order of the writes: image, encoded frame, tensors, plain buffer, then
    // the image without its pixels. Moving a write above means moving its read as well.
    auto f = std::dynamic_pointer_cast<ImgFrame>(reader.next()->message);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getSequenceNum(), frame->getSequenceNum());
    EXPECT_EQ(f->getTimestampDevice(), frame->getTimestampDevice());
    EXPECT_EQ(f->getExposureTime(), frame->getExposureTime());
    // Exactly zero, unlike in the video tests: the pixels of a recorded message must come back
    // unchanged at every level.
    EXPECT_EQ(meanDifference(*f, *frame), 0.0);
    auto e = std::dynamic_pointer_cast<EncodedFrame>(reader.next()->message);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getSequenceNum(), 7);
    EXPECT_EQ(std::vector<std::uint8_t>(e->getData().begin(), e->getData().end()),
              std::vector<std::uint8_t>(encoded->getData().begin(), encoded->getData().end()));
    auto n = std::dynamic_pointer_cast<vnt::NNData>(reader.next()->message);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->getAllLayerNames(), std::vector<std::string>{"scores"});
    auto p = reader.next();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->message->getSequenceNum(), 11);
    EXPECT_EQ(p->message->getTimestampSystem(), plain->getTimestampSystem());
    EXPECT_EQ(p->message->getData().size(), 3u);
    auto meta = std::dynamic_pointer_cast<ImgFrame>(reader.next()->message);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->getWidth(), 160u);
    // The metadata-only record keeps its type and its width but carries no bytes.
    EXPECT_TRUE(meta->getData().empty());
    // After the last record `next` gives an empty result rather than an error, and `rewind` makes
    // the first message available again.
    EXPECT_FALSE(reader.next());
    reader.rewind();
    EXPECT_EQ(reader.next()->message->getSequenceNum(), frame->getSequenceNum());
}

INSTANTIATE_TEST_SUITE_P(Levels,
                         MessageFileLevels,
                         ::testing::Values(vnt::RecordConfig::CompressionLevel::NONE, vnt::RecordConfig::CompressionLevel::FASTEST,
                                           vnt::RecordConfig::CompressionLevel::SLOWEST),
                         [](const auto& info) { return "level" + std::to_string(static_cast<int>(info.param)); });

TEST(MessageFile, DamagedRecordingsAreRefused) {
    TempDir dir;
    const auto good = dir / "good.rec";
    {
        media::MessageFileWriter writer(good, vnt::RecordConfig::CompressionLevel::DEFAULT);
        for(int i = 0; i < 3; ++i) writer.write(*patternFrame(i));
    }
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Writes a changed copy and returns its path, so it can be used in place as the reader's
    // argument. The temporary stream is closed before the path is returned.
    const auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return dir / name;
    };
    // Eight characters replace the first eight bytes, so everything behind them stays at its old
    // offset and only the signature is wrong.
    vnt::testing::expectError([&] { media::MessageFileReader r(write("magic.rec", "NOTAREC!" + bytes.substr(8))); }, {"not a message recording"});
    std::string newer = bytes;
    // The version starts at offset 8, right behind the signature. The error has to quote the
    // number it found.
    newer[8] = 9;
    vnt::testing::expectError([&] { media::MessageFileReader r(write("newer.rec", newer)); }, {"version 9"});
    // Some damage shows only once the records are read, so this drains the file; the error may
    // come from opening it or from any later `next`.
    const auto readAll = [](const std::filesystem::path& path) {
        media::MessageFileReader r(path);
        while(r.next()) {
        }
    };
    vnt::testing::expectError([&] { readAll(write("cut.rec", bytes.substr(0, bytes.size() - 10))); }, {"damaged", "cut.rec"});
    std::string huge = bytes;
    // With all four bytes set the length reads as 4294967295, far more than the file holds. It
    // must be reported as damage and not taken as an amount to read.
    huge[16] = huge[17] = huge[18] = huge[19] = '\xff';  // first record's stored length
    vnt::testing::expectError([&] { readAll(write("huge.rec", huge)); }, {"damaged"});
    std::string flipped = bytes;
    // Inverts bytes 40 to 59 and leaves the first record's length at 16 to 19 alone, so the damage
    // has to be noticed in what the record contains.
    for(std::size_t i = 40; i < 60; ++i) flipped[i] = static_cast<char>(~flipped[i]);
    vnt::testing::expectError([&] { readAll(write("flipped.rec", flipped)); }, {"damaged"});
}

TEST(RecordReplay, FramesRecordedWithMetadataReplayWithIt) {
    TempDir dir;
    const auto video = dir / "rec.mp4";
    const auto meta = dir / "rec.meta";
    {
        vnt::Pipeline pipeline(false);
        auto record = pipeline.create<vnt::node::RecordVideo>();
        record->setRecordVideoFile(video).setRecordMetadataFile(meta).setCompressionLevel(vnt::RecordConfig::CompressionLevel::FASTEST);
        auto in = record->input.createInputQueue();
        pipeline.start();
        for(int i = 0; i < 8; ++i) in->send(patternFrame(i));
        // The recorder writes the metadata of every frame it took.
        for(int tries = 0; tries < 200 && (!std::filesystem::exists(meta) || std::filesystem::file_size(meta) < 200); ++tries) std::this_thread::sleep_for(10ms);
        // The wait above ends as soon as the metadata file has 200 bytes, which can be before all
        // eight frames are in. This pause lets the recorder take the rest before the pipeline
        // stops.
        std::this_thread::sleep_for(200ms);
        pipeline.stop();
    }
    ASSERT_TRUE(std::filesystem::exists(video));
    vnt::Pipeline pipeline(false);
    auto replay = pipeline.create<vnt::node::ReplayVideo>();
    replay->setReplayVideoFile(video).setReplayMetadataFile(meta).setOutFrameType(FrameType::NV12).setLoop(false);
    auto out = replay->out.createOutputQueue(32, true);
    // Taken before the start, so the measured time can only be longer than the replay itself.
    // Seven intervals of 20 ms make 140 ms; the check below asks for 130.
    const auto started = std::chrono::steady_clock::now();
    pipeline.start();
    for(int i = 0; i < 8; ++i) {
        auto frame = within<ImgFrame>(*out);
        ASSERT_TRUE(frame) << i;
        // Sequence number, both timestamps, exposure and instance number must be those of the
        // original frames, not newly made ones. `patternFrame(i)` rebuilds them for the
        // comparison.
        EXPECT_EQ(frame->getSequenceNum(), 100 + i);
        EXPECT_EQ(frame->getTimestamp(), patternFrame(i)->getTimestamp());
        EXPECT_EQ(frame->getTimestampDevice(), patternFrame(i)->getTimestampDevice());
        EXPECT_EQ(frame->getExposureTime().count(), 1000 + i);
        EXPECT_EQ(frame->getInstanceNum(), 2u);
        EXPECT_EQ(frame->getType(), FrameType::NV12);
        EXPECT_EQ(frame->getWidth(), 160u);
        EXPECT_LT(meanDifference(*frame, *patternFrame(i)), 12.0);
    }
    // Paced at the recorded 20 ms apart: seven intervals.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 130ms);
    bool timedOut = false;
    out->get(300ms, timedOut);  // no loop: nothing more
    EXPECT_TRUE(timedOut);
    pipeline.stop();
}

TEST(RecordReplay, ReplayLoopsWithGrowingNumbersAndFollowsTheSetRate) {
    TempDir dir;
    const auto video = dir / "loop.mkv";
    // The frames lie a whole second apart in the file, so only a replay that follows the rate set
    // below can deliver in time.
    writeClip(video, 3, 1000000);
    vnt::Pipeline pipeline(false);
    auto replay = pipeline.create<vnt::node::ReplayVideo>();
    replay->setReplayVideoFile(video).setFps(100.0f).setSize(80, 48).setOutFrameType(FrameType::GRAY8);
    auto out = replay->out.createOutputQueue(32, true);
    pipeline.start();
    std::int64_t last = -1;
    vnt::Buffer::SteadyTimePoint lastTs{};
    // Seven reads from a three-frame clip need two full passes and the start of a third. Loop is
    // not set here, so this relies on replay looping by default.
    for(int i = 0; i < 7; ++i) {
        auto frame = within<ImgFrame>(*out, 2000ms);  // the file's 1 s spacing would miss this
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->getWidth(), 80u);
        EXPECT_EQ(frame->getType(), FrameType::GRAY8);
        EXPECT_GT(frame->getSequenceNum(), last);
        EXPECT_GT(frame->getTimestamp(), lastTs);
        last = frame->getSequenceNum();
        lastTs = frame->getTimestamp();
    }
    // Seven strictly growing numbers above -1 that end at 6 can only be 0 to 6: numbering starts
    // at zero without metadata, and leaves no gap where the clip starts again.
    EXPECT_EQ(last, 6);
    pipeline.stop();
}

TEST(RecordReplay, EncodedStreamsAndMessagesRecordAndReplay) {
    TempDir dir;
    const auto video = dir / "encoded.mp4";
    const auto messages = dir / "messages.rec";
    {
        vnt::Pipeline pipeline(false);
        auto record = pipeline.create<vnt::node::RecordVideo>();
        record->setRecordVideoFile(video);
        auto recordMessages = pipeline.create<vnt::node::RecordMetadataOnly>();
        recordMessages->setRecordFile(messages).setCompressionLevel(vnt::RecordConfig::CompressionLevel::FAST);
        auto in = record->input.createInputQueue(16, true);
        auto inMessages = recordMessages->input.createInputQueue(16, true);
        pipeline.start();
        for(auto& frame : encodeClip(media::VideoCodec::H264, 6)) {
            // Both recorders receive the same message object, one writing it as video and the
            // other as a message record.
            auto shared = std::make_shared<EncodedFrame>(frame);
            in->send(shared);
            inMessages->send(shared);
        }
        // Gives both recorders time to take what is queued; the counts of six below depend on it.
        std::this_thread::sleep_for(300ms);
        pipeline.stop();
    }
    media::VideoReader reader(video);
    EXPECT_EQ(reader.codecName(), "h264");
    int count = 0;
    while(reader.next(FrameType::NV12)) ++count;
    EXPECT_EQ(count, 6);

    vnt::Pipeline pipeline(false);
    auto replay = pipeline.create<vnt::node::ReplayMetadataOnly>();
    replay->setReplayFile(messages).setLoop(false);
    auto out = replay->out.createOutputQueue(16, true);
    pipeline.start();
    for(int i = 0; i < 6; ++i) {
        // The cast inside `within` gives null for anything but an `EncodedFrame`, so this also
        // checks that the type survived the recording.
        auto frame = within<EncodedFrame>(*out);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->getProfile(), EncodedFrame::Profile::AVC);
    }
    pipeline.stop();
}

// The setters accept these paths, or none at all, without complaint; the error comes from `start`.
// Each case has a pipeline of its own so that one failed start does not affect the next.
TEST(RecordReplay, MissingOrDamagedFilesFailTheStartNamingThem) {
    TempDir dir;
    {
        vnt::Pipeline pipeline(false);
        pipeline.create<vnt::node::RecordVideo>();
        vnt::testing::expectError([&] { pipeline.start(); }, {"RecordVideo", "setRecordVideoFile"});
    }
    {
        vnt::Pipeline pipeline(false);
        auto replay = pipeline.create<vnt::node::ReplayVideo>();
        std::ofstream(dir / "bad.mp4") << "not a video";
        replay->setReplayVideoFile(dir / "bad.mp4");
        vnt::testing::expectError([&] { pipeline.start(); }, {"bad.mp4"});
    }
    {
        vnt::Pipeline pipeline(false);
        auto replay = pipeline.create<vnt::node::ReplayMetadataOnly>();
        replay->setReplayFile(dir / "none.rec");
        vnt::testing::expectError([&] { pipeline.start(); }, {"none.rec"});
    }
}

// The variables are members so that they are set before a test body creates its `Device`, and last
// until that body is done.
class MediaOnEmulatedDevice : public ::testing::Test {
   protected:
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
};

TEST_F(MediaOnEmulatedDevice, VideoEncoderEncodesFramesSentFromTheHost) {
    using Profile = vnt::VideoEncoderProperties::Profile;
    for(auto profile : {Profile::H264_MAIN, Profile::MJPEG}) {
        SCOPED_TRACE(static_cast<int>(profile));
        auto device = std::make_shared<vnt::Device>();
        vnt::Pipeline pipeline(device);
        auto encoder = pipeline.create<vnt::node::VideoEncoder>(device);
        encoder->setProfile(profile);
        encoder->setKeyframeFrequency(4);
        encoder->setQuality(90);
        auto in = encoder->input.createInputQueue(8, true);
        auto out = encoder->out.createOutputQueue(16, true);
        auto bits = encoder->bitstream.createOutputQueue(16, true);
        pipeline.start();
        // All eight frames are sent before anything is read, so the input queue is made for eight;
        // the output queues have room for sixteen.
        for(int i = 0; i < 8; ++i) in->send(patternFrame(i));
        int keyframes = 0;
        for(int i = 0; i < 8; ++i) {
            auto frame = within<EncodedFrame>(*out);
            ASSERT_TRUE(frame) << i;
            EXPECT_EQ(frame->getSequenceNum(), 100 + i);
            EXPECT_EQ(frame->getWidth(), 160u);
            const auto told = frame->type;
            frame->setFrameType(EncodedFrame::FrameType::Unknown);
            EXPECT_EQ(frame->getFrameType(), told);
            keyframes += told == EncodedFrame::FrameType::I;
            // The second output carries the same compressed data as an image of type BITSTREAM.
            // One is read for every encoded frame, so the two stay in step and their sizes can be
            // compared.
            auto bitstream = within<ImgFrame>(*bits);
            ASSERT_TRUE(bitstream);
            EXPECT_EQ(bitstream->getType(), FrameType::BITSTREAM);
            EXPECT_EQ(bitstream->getData().size(), frame->getData().size());
        }
        // With a keyframe every four, eight H264 frames have them at 0 and 4. Each MJPEG picture
        // stands on its own, so all eight count.
        EXPECT_EQ(keyframes, profile == Profile::MJPEG ? 8 : 2);
        pipeline.stop();
    }
}

TEST_F(MediaOnEmulatedDevice, UvcRefusesToStartNamingTheNode) {
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto uvc = pipeline.create<vnt::node::UVC>(device);
    // The setting must be stored in the properties at once, before the refused start.
    uvc->setGpiosOnInit({{58, 1}});
    EXPECT_EQ(uvc->properties().gpioInit.at(58), 1);
    vnt::testing::expectError([&] { pipeline.start(); }, {"UVC", "USB video gadget"});
}

TEST_F(MediaOnEmulatedDevice, CameraTakesItsFramesFromAReplay) {
    TempDir dir;
    const auto video = dir / "camera.mkv";
    writeClip(video, 4, 33333);
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    auto replay = pipeline.create<vnt::node::ReplayVideo>();
    replay->setReplayVideoFile(video).setLoop(false);
    auto camera = pipeline.create<vnt::node::Camera>(device);
    camera->build(vnt::CameraBoardSocket::CAM_A, *replay);
    EXPECT_TRUE(camera->isReplaying());
    // The sensor size is already that of the clip before the pipeline starts, so it has to come
    // from the file given to `build`.
    EXPECT_EQ(camera->resolveSensorConfig().width, 160);
    auto* small = camera->requestOutput({80, 48}, FrameType::GRAY8);
    auto* full = camera->requestOutput({160, 96}, FrameType::BGR888i);
    auto smallQueue = small->createOutputQueue(8, true);
    auto fullQueue = full->createOutputQueue(8, true);
    pipeline.start();
    for(int i = 0; i < 4; ++i) {
        auto a = within<ImgFrame>(*smallQueue);
        auto b = within<ImgFrame>(*fullQueue);
        ASSERT_TRUE(a && b);
        // Numbers start at 0: `writeClip` stores only pictures and times, so the 100 that
        // `patternFrame` adds is not in the file. Both outputs must give the same number for the
        // same picture.
        EXPECT_EQ(a->getSequenceNum(), i);
        EXPECT_EQ(b->getSequenceNum(), i);
        EXPECT_EQ(a->getWidth(), 80u);
        EXPECT_EQ(a->getType(), FrameType::GRAY8);
        // The instance number is that of the camera socket, not the 2 that `patternFrame` had set.
        EXPECT_EQ(b->getInstanceNum(), static_cast<std::uint32_t>(vnt::CameraBoardSocket::CAM_A));
        EXPECT_LT(meanDifference(*b, *patternFrame(i, FrameType::BGR888i)), 12.0);
    }
    pipeline.stop();
}

TEST_F(MediaOnEmulatedDevice, HolisticRecordingReplaysInPlaceOfTheCamera) {
    TempDir dir;
    const auto folder = dir / "session";
    std::vector<std::int64_t> recorded;
    // Runs the whole cycle twice, recording the video as MJPEG from the encoder first and then
    // with encoding turned off. Both rounds use the same folder.
    for(bool encoded : {true, false}) {
        SCOPED_TRACE(encoded);
        {
            auto device = std::make_shared<vnt::Device>();
            vnt::Pipeline pipeline(device);
            auto camera = pipeline.create<vnt::node::Camera>(device);
            camera->build(vnt::CameraBoardSocket::CAM_A);
            auto queue = camera->requestOutput({160, 96}, FrameType::NV12, vnt::ImgResizeMode::CROP, 20.0f)->createOutputQueue(16, true);
            vnt::RecordConfig config;
            config.outputDir = folder;
            config.videoEncoding.enabled = encoded;
            config.videoEncoding.profile = vnt::VideoEncoderProperties::Profile::MJPEG;
            // Recording is set on the pipeline before it starts; the camera itself is built as
            // usual.
            pipeline.impl()->enableHolisticRecord(config);
            pipeline.start();
            recorded.clear();
            for(int i = 0; i < 6; ++i) {
                auto frame = within<ImgFrame>(*queue);
                ASSERT_TRUE(frame);
                recorded.push_back(frame->getSequenceNum());
            }
            // Lets the recording catch up with the frames already taken from the queue before the
            // pipeline is stopped.
            std::this_thread::sleep_for(200ms);
            pipeline.stop();
        }
        ASSERT_TRUE(std::filesystem::exists(folder / "recording.json"));
        ASSERT_TRUE(std::filesystem::exists(folder / "CAM_A_0.mp4"));
        auto device = std::make_shared<vnt::Device>();
        vnt::Pipeline pipeline(device);
        auto camera = pipeline.create<vnt::node::Camera>(device);
        camera->build(vnt::CameraBoardSocket::CAM_A);
        // Asks for another size and type than were recorded, so replayed frames have to be
        // converted like live ones.
        auto queue = camera->requestOutput({80, 48}, FrameType::GRAY8)->createOutputQueue(16, true);
        pipeline.impl()->enableHolisticReplay(folder.string());
        pipeline.start();
        // The camera was built without a replay; `start` is what puts the recording in its place,
        // so this can only be checked afterwards.
        EXPECT_TRUE(camera->isReplaying());
        for(int i = 0; i < 4; ++i) {
            auto frame = within<ImgFrame>(*queue);
            ASSERT_TRUE(frame);
            // The numbers must be those seen while recording, which ties the replay to the
            // recorded frames and not just to some stream of the right size. Four of the six are
            // enough for that.
            EXPECT_EQ(frame->getSequenceNum(), recorded[static_cast<std::size_t>(i)]);
            EXPECT_EQ(frame->getWidth(), 80u);
        }
        pipeline.stop();
        // Clears the folder so that the second round cannot pass on files left by the first.
        std::filesystem::remove_all(folder);
    }
}

TEST(HolisticReplay, AFolderWithoutARecordingIsRefused) {
    TempDir dir;
    // This test does not use the fixture above, so it sets the same variables itself, before the
    // device is created.
    ScopedEnv emulated{vnt::EMULATED_DEVICES_ENV, "1"};
    ScopedEnv timeout{vnt::SEARCH_TIMEOUT_ENV, "200"};
    auto device = std::make_shared<vnt::Device>();
    vnt::Pipeline pipeline(device);
    pipeline.create<vnt::node::Camera>(device)->build();
    // The folder is never created. Turning replay on must still succeed here, and `start` reports
    // the missing recording with the folder's name.
    pipeline.impl()->enableHolisticReplay((dir / "nothing").string());
    vnt::testing::expectError([&] { pipeline.start(); }, {"no holistic recording", "nothing"});
}
