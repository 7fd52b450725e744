/*
 * Plays recordings back at their original pace or at a set rate: ReplayVideo decodes a video,
 * optionally paired with a metadata file, and ReplayMetadataOnly sends the messages of a metadata
 * file alone. Both run() loops fetch the next item, choose its time, turn that into a due time
 * through a Timeline, sleep until then and send. At the end of the file they stop or, when
 * looping, let the Timeline begin a new pass and rewind. Settings are guarded by settingsMutex;
 * rate and loop are read again each round, while a file path counts only when its reader is
 * opened.
 */
#include "vantrel/nodes/media/Replay.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/image/EncodedFrame.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/media/MessageFile.hpp"
#include "vantrel/nodes/media/VideoFile.hpp"

namespace vnt::node {

namespace replay_nodes {

using Clock = std::chrono::steady_clock;

/// Sleeps until `due` in short slices; false when the node stops meanwhile.
bool sleepUntil(ThreadedNode& node, Clock::time_point due) {
    // The running state is checked before each slice, so a stop is noticed within about 20 ms even
    // when the item is due much later. An item already due returns at once, which lets a late
    // replay catch up.
    for(;;) {
        if(!node.isRunning()) return false;
        const auto now = Clock::now();
        if(now >= due) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(due - now, std::chrono::milliseconds(20)));
    }
}

/// Where a stream's passes lie in time: each loop starts after the previous one, timestamps and numbers shifted along.
struct Timeline {
    /// A gap between two items longer than this, and than 100 times the pace so far, is damage, not a pause.
    static constexpr std::int64_t MIN_GAP_LIMIT_NS = 10'000'000'000;

    // Start of the current pass. nextPass() advances it by the length of the pass instead of
    // resetting it to now, so delays do not add up over the loops.
    Clock::time_point passStart = Clock::now();
    // Total length of the finished passes, added to recorded timestamps; zero during the first
    // pass.
    std::chrono::nanoseconds shift{0};
    std::int64_t sequenceShift = 0;
    bool haveFirstRelative = false;
    // The previous stamp as recorded, from which the next gap is measured; lastRelative is the
    // offset within the pass after gaps were corrected.
    std::int64_t previousRelative = 0;
    std::int64_t lastRelative = 0;
    std::int64_t framesInPass = 0;
    bool haveFirstSequence = false;
    std::int64_t firstSequence = 0;
    std::int64_t lastSequence = 0;
    // Mean gap between items so far (0 while none is known).
    std::int64_t paceNs = 0;
    std::int64_t gapsSeen = 0;
    /// Set by due() when the item's gap was damage: the gap as recorded (always above the limit), else 0.
    /// A plain number rather than an optional, whose payload GCC reads as maybe uninitialised here.
    std::int64_t damagedGapNs = 0;

    /**
     * Due time of an item recorded at `relativeNs`. Items follow each other by
     * their recorded gaps; a gap backwards is none, and a gap far beyond the
     * recording's pace (a damaged timestamp) counts as one ordinary gap, so a
     * damaged record cannot hold the replay up.
     */
    Clock::time_point due(std::int64_t relativeNs) {
        damagedGapNs = 0;
        // The first item of a pass is due at passStart whatever its stamp, so a recording need not
        // begin at time zero.
        if(!haveFirstRelative) {
            haveFirstRelative = true;
            lastRelative = 0;
        } else {
            std::int64_t gap = 0;
            // Damaged stamps can lie further apart than 64 bits hold. The wrapped difference is
            // useless then, so the direction is found by comparing the stamps themselves.
            const bool overflow = __builtin_sub_overflow(relativeNs, previousRelative, &gap);
            // At a pace of 33 ms, 100 gaps are 3.3 s and the floor of 10 s applies; at a pace of 1
            // s the limit is 100 s. The test against INT64_MAX / 100 keeps the product from
            // overflowing.
            const std::int64_t limit = std::max(MIN_GAP_LIMIT_NS, paceNs > INT64_MAX / 100 ? INT64_MAX : paceNs * 100);
            if(overflow ? relativeNs > previousRelative : gap > limit) {
                damagedGapNs = overflow ? INT64_MAX : gap;
                // The pace does not learn from a damaged gap. While no gap is known the pace is 0,
                // and the item follows at once.
                gap = paceNs;
            } else if(gap < 0 || overflow) {
                gap = 0;
            } else {
                // Running mean: gaps of 30, 30 and 60 ms give a pace of 30, 30 and 40 ms. From the
                // 64th gap on a new one weighs 1/64, so the pace still follows a recording that
                // changes speed.
                gapsSeen = std::min<std::int64_t>(gapsSeen + 1, 64);
                paceNs += (gap - paceNs) / gapsSeen;
            }
            lastRelative += gap;
        }
        // Kept even when the stamp was damaged. Stamps of 0 ms, 33 ms, 1000 s, 99 ms and 132 ms
        // give offsets of 0, 33, 66, 66 and 99 ms: coming back from the damaged stamp is a gap
        // backwards and counts as none.
        previousRelative = relativeNs;
        ++framesInPass;
        return passStart + std::chrono::nanoseconds(lastRelative);
    }
    void sawSequence(std::int64_t sequence) {
        if(!haveFirstSequence) {
            firstSequence = sequence;
            haveFirstSequence = true;
        }
        lastSequence = sequence;
    }
    /// Moves on to the next pass; false when the pass that ended was empty.
    bool nextPass(std::optional<float> fps) {
        // Without this, looping over an empty file would rewind forever without a wait.
        if(framesInPass == 0) return false;
        // The last item needs a gap after it too: one period of the set rate, else the mean gap of
        // the pass, or about 1/30 s for a single item. Items at 0, 40 and 80 ms give 40 ms, so the
        // next pass starts 120 ms after this one.
        const std::int64_t period = fps ? static_cast<std::int64_t>(1e9 / *fps)
                                        : (framesInPass > 1 ? lastRelative / (framesInPass - 1) : 33333333);
        // At least 1 ns, so time moves on even when the items of a pass share one stamp.
        const std::chrono::nanoseconds duration(lastRelative + std::max<std::int64_t>(period, 1));
        passStart += duration;
        shift += duration;
        // A pass numbered 5 to 9 adds 5, so the next one starts at 10.
        if(haveFirstSequence) sequenceShift += lastSequence - firstSequence + 1;
        // paceNs and gapsSeen are not reset: the next pass replays the same recording and can
        // judge its gaps from the start.
        haveFirstRelative = false;
        haveFirstSequence = false;
        framesInPass = 0;
        lastRelative = 0;
        return true;
    }
};

// `record` counts from 1 within the pass; a gap too large for 64 bits arrives as INT64_MAX.
void warnDamagedGap(ThreadedNode& node, const std::filesystem::path& file, std::int64_t record, std::int64_t gapNs) {
    node.getLogger()->warn(
        "Recording '{}' is damaged: record {} is stamped {:.3g} s after the one before it, far beyond the recording's pace; "
        "it is replayed as if one ordinary gap followed",
        file.string(), record, static_cast<double>(gapNs) / 1e9);
}

// The negated comparison refuses NaN as well. Rates are used as divisors in the run loops and in
// nextPass().
void checkRate(float fps, const char* node) {
    if(!(fps > 0.0f) || !std::isfinite(fps)) throw std::invalid_argument(fmt::format("{}: the frame rate must be positive and finite, not {}", node, fps));
}

/// Gives a replayed frame the recorded metadata of its frame.
void applyRecorded(ImgFrame& frame, const Buffer& recorded) {
    frame.sequenceNum = recorded.getSequenceNum();
    frame.ts = recorded.getTimestamp();
    frame.tsDevice = recorded.getTimestampDevice();
    frame.tsSystem = recorded.getTimestampSystem();
    if(const auto* image = dynamic_cast<const ImgFrame*>(&recorded)) {
        const auto guard = image->lock();
        frame.cam = image->cam;
        frame.instanceNum = image->instanceNum;
        frame.category = image->category;
        // The recorded geometry is taken only for a frame of the same size; one resized through
        // setSize() keeps its own.
        if(image->fb.width == frame.fb.width && image->fb.height == frame.fb.height) {
            frame.transformation = image->transformation;
            frame.sourceFb = image->sourceFb;
        }
    } else if(const auto* encoded = dynamic_cast<const EncodedFrame*>(&recorded)) {
        const auto guard = encoded->lock();
        frame.cam = encoded->cam;
        frame.instanceNum = encoded->instanceNum;
        if(encoded->width == frame.fb.width && encoded->height == frame.fb.height) frame.transformation = encoded->transformation;
    }
}

}  // namespace replay_nodes

ReplayVideo::ReplayVideo() = default;
ReplayVideo::~ReplayVideo() = default;

ReplayVideo& ReplayVideo::setReplayMetadataFile(const std::filesystem::path& replayFile) {
    std::lock_guard lock(settingsMutex);
    metadataFile = replayFile;
    return *this;
}
ReplayVideo& ReplayVideo::setReplayVideoFile(const std::filesystem::path& replayVideoFile) {
    std::lock_guard lock(settingsMutex);
    videoFile = replayVideoFile;
    return *this;
}
ReplayVideo& ReplayVideo::setOutFrameType(FrameType frameType) {
    std::lock_guard lock(settingsMutex);
    outFrameType = frameType;
    return *this;
}
ReplayVideo& ReplayVideo::setSize(std::int32_t width, std::int32_t height) {
    // Both checks come before the assignment, so a refused size leaves the earlier setting in
    // place.
    if(width <= 0 || height <= 0) throw std::invalid_argument(fmt::format("ReplayVideo: the size must be positive, not {}x{}", width, height));
    checkImageSize("ReplayVideo: the size", width, height);  // every replayed frame is resized to it
    std::lock_guard lock(settingsMutex);
    size = std::make_pair(width, height);
    return *this;
}
ReplayVideo& ReplayVideo::setSize(std::pair<std::int32_t, std::int32_t> value) {
    return setSize(value.first, value.second);
}
ReplayVideo& ReplayVideo::setFps(float rate) {
    using namespace replay_nodes;
    checkRate(rate, "ReplayVideo");
    std::lock_guard lock(settingsMutex);
    fps = rate;
    return *this;
}
ReplayVideo& ReplayVideo::setLoop(bool value) {
    std::lock_guard lock(settingsMutex);
    loop = value;
    return *this;
}
std::filesystem::path ReplayVideo::getReplayMetadataFile() const {
    std::lock_guard lock(settingsMutex);
    return metadataFile;
}
std::filesystem::path ReplayVideo::getReplayVideoFile() const {
    std::lock_guard lock(settingsMutex);
    return videoFile;
}
FrameType ReplayVideo::getOutFrameType() const {
    std::lock_guard lock(settingsMutex);
    return outFrameType;
}
std::optional<std::pair<std::int32_t, std::int32_t>> ReplayVideo::getSize() const {
    std::lock_guard lock(settingsMutex);
    return size;
}
std::optional<float> ReplayVideo::getFps() const {
    std::lock_guard lock(settingsMutex);
    return fps;
}
bool ReplayVideo::getLoop() const {
    std::lock_guard lock(settingsMutex);
    return loop;
}

// A size from setSize() wins and needs no file. Otherwise the video is opened just to read its
// dimensions, on each call.
std::pair<std::uint32_t, std::uint32_t> ReplayVideo::resolveSize() const {
    if(auto set = getSize()) return {static_cast<std::uint32_t>(set->first), static_cast<std::uint32_t>(set->second)};
    const auto file = getReplayVideoFile();
    if(file.empty()) throw std::runtime_error("ReplayVideo: no video file to replay; call setReplayVideoFile first");
    media::VideoReader reader(file);
    return {reader.width(), reader.height()};
}

void ReplayVideo::buildStage1() {
    const auto file = getReplayVideoFile();
    if(file.empty()) throw std::runtime_error(fmt::format("ReplayVideo (node {}): no video file to replay; call setReplayVideoFile first", id));
    if(findFramePixelFormat(getOutFrameType()) == nullptr) {
        throw std::runtime_error(fmt::format("ReplayVideo (node {}): frames cannot be replayed as {}", id, describeFrameType(getOutFrameType())));
    }
    // Opened here, so a file that cannot be read fails the start, not the running pipeline.
    opened = std::make_unique<media::VideoReader>(file);
    // The metadata reader is only a check and is dropped at once; run() opens the file again,
    // whereas the video reader is kept for it.
    const auto metadata = getReplayMetadataFile();
    if(!metadata.empty()) media::MessageFileReader check(metadata);
}

void ReplayVideo::run() {
    using namespace replay_nodes;
    // Takes over the reader from buildStage1(), which leaves `opened` empty; a run that finds none
    // opens the file itself.
    std::unique_ptr<media::VideoReader> reader = std::move(opened);
    if(!reader) reader = std::make_unique<media::VideoReader>(getReplayVideoFile());
    std::unique_ptr<media::MessageFileReader> metadata;
    if(const auto path = getReplayMetadataFile(); !path.empty()) metadata = std::make_unique<media::MessageFileReader>(path);
    Timeline timeline;
    std::int64_t sent = 0;
    std::int64_t index = 0;
    while(mainLoop()) {
        // Type, size and rate are read for each frame, so a setter called during the replay acts
        // from the next frame decoded.
        const FrameType type = getOutFrameType();
        const auto wanted = getSize();
        std::optional<std::pair<std::uint32_t, std::uint32_t>> outSize;
        if(wanted) outSize = std::make_pair(static_cast<std::uint32_t>(wanted->first), static_cast<std::uint32_t>(wanted->second));
        const std::optional<float> rate = getFps();
        auto decoded = reader->next(type, outSize);
        std::optional<media::RecordedMessage> recorded;
        // Records pair with frames by position, so one is taken only when a frame was decoded.
        // Once the records run out, frames continue on the branches without one.
        if(decoded && metadata) recorded = metadata->next();
        if(!decoded) {
            // The loop setting is tested first, because nextPass() already moves the timeline.
            if(!getLoop() || !timeline.nextPass(rate)) break;
            reader->rewind();
            if(metadata) metadata->rewind();
            index = 0;
            continue;
        }
        std::int64_t relative = 0;
        if(rate) {
            // A set rate overrides recorded times: at 30 fps the frame with index 3 lies at
            // 100,000,000 ns.
            relative = static_cast<std::int64_t>(static_cast<double>(index) * 1e9 / *rate);
        } else if(recorded) {
            relative = recorded->message->getTimestamp().time_since_epoch().count();
        } else {
            relative = decoded->timestampUs * 1000;
        }
        ++index;
        const auto due = timeline.due(relative);
        if(timeline.damagedGapNs > 0) warnDamagedGap(*this, recorded ? getReplayMetadataFile() : getReplayVideoFile(), index, timeline.damagedGapNs);
        ImgFrame& frame = *decoded->frame;
        if(recorded) {
            // This overwrites number and timestamps, so the shifts of the current pass have to be
            // added afterwards.
            applyRecorded(frame, *recorded->message);
            timeline.sawSequence(frame.sequenceNum);
            frame.sequenceNum += timeline.sequenceShift;
            frame.ts += timeline.shift;
            frame.tsDevice += timeline.shift;
        } else {
            // Without a record the frame is numbered by the frames sent, a count that runs on
            // across passes, and stamped with its due time, which already includes the earlier
            // passes. No shift is needed.
            frame.sequenceNum = sent;
            frame.ts = frame.tsDevice = Buffer::SteadyTimePoint(std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()));
        }
        // A stop during the wait ends the replay with this frame unsent.
        if(!sleepUntil(*this, due)) break;
        out.send(decoded->frame);
        ++sent;
    }
}

ReplayMetadataOnly::ReplayMetadataOnly() = default;
ReplayMetadataOnly::~ReplayMetadataOnly() = default;

ReplayMetadataOnly& ReplayMetadataOnly::setReplayFile(const std::filesystem::path& file) {
    std::lock_guard lock(settingsMutex);
    replayFile = file;
    return *this;
}
ReplayMetadataOnly& ReplayMetadataOnly::setFps(float rate) {
    using namespace replay_nodes;
    checkRate(rate, "ReplayMetadataOnly");
    std::lock_guard lock(settingsMutex);
    fps = rate;
    return *this;
}
ReplayMetadataOnly& ReplayMetadataOnly::setLoop(bool value) {
    std::lock_guard lock(settingsMutex);
    loop = value;
    return *this;
}
std::filesystem::path ReplayMetadataOnly::getReplayFile() const {
    std::lock_guard lock(settingsMutex);
    return replayFile;
}
std::optional<float> ReplayMetadataOnly::getFps() const {
    std::lock_guard lock(settingsMutex);
    return fps;
}
bool ReplayMetadataOnly::getLoop() const {
    std::lock_guard lock(settingsMutex);
    return loop;
}

void ReplayMetadataOnly::buildStage1() {
    const auto file = getReplayFile();
    if(file.empty()) throw std::runtime_error(fmt::format("ReplayMetadataOnly (node {}): no file to replay; call setReplayFile first", id));
    // Only a check, dropped at once; run() opens its own reader.
    media::MessageFileReader check(file);
}

// Follows the scheme of ReplayVideo::run(), but the item is the record itself, timed by its
// timestampNs unless a rate is set.
void ReplayMetadataOnly::run() {
    using namespace replay_nodes;
    media::MessageFileReader reader(getReplayFile());
    Timeline timeline;
    std::int64_t index = 0;
    while(mainLoop()) {
        const std::optional<float> rate = getFps();
        auto recorded = reader.next();
        if(!recorded) {
            if(!getLoop() || !timeline.nextPass(rate)) break;
            reader.rewind();
            index = 0;
            continue;
        }
        const std::int64_t relative = rate ? static_cast<std::int64_t>(static_cast<double>(index) * 1e9 / *rate) : recorded->timestampNs;
        ++index;
        const auto due = timeline.due(relative);
        if(timeline.damagedGapNs > 0) warnDamagedGap(*this, getReplayFile(), index, timeline.damagedGapNs);
        Buffer& message = *recorded->message;
        timeline.sawSequence(message.sequenceNum);
        // Both shifts are zero in the first pass, whose messages keep their recorded numbers and
        // stamps. With shifts of 5 and 120 ms, number 6 goes out as 11 and 120 ms later.
        if(timeline.sequenceShift != 0 || timeline.shift.count() != 0) {
            message.sequenceNum += timeline.sequenceShift;
            message.ts += timeline.shift;
            message.tsDevice += timeline.shift;
        }
        if(!sleepUntil(*this, due)) break;
        out.send(recorded->message);
    }
}

}  // namespace vnt::node
