#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/messages/Buffer.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/messages/other/TrackedFeatures.hpp"

namespace vnt::beta::parsing {

/// Width and height.
using XFeatSize = std::pair<std::uint32_t, std::uint32_t>;

/// What the XFeat decoders are told; both parsers share it.
struct XFeatSettings {
    std::string outputLayerFeats = "feats";
    std::string outputLayerKeypoints = "keypoints";
    std::string outputLayerHeatmaps = "heatmaps";
    /// The image size emitted positions are scaled to; must be set before decoding.
    std::optional<XFeatSize> originalSize;
    /// The model input size keypoint positions are decoded in.
    XFeatSize inputSize{640, 352};
    std::int32_t maxKeypoints = 4096;
};

/// The keypoints of one decoded frame, strongest first.
struct XFeatFrame {
    /// Whether the keypoint heat map held any candidate at all.
    bool hasCandidates = false;
    /// Positions in original-image pixels.
    std::vector<Point2f> positions;
    std::vector<float> scores;
    std::size_t descriptorSize = 0;
    /// positions.size() rows of descriptorSize values, each row of unit length.
    std::vector<float> descriptors;
};

/**
 * Decodes one frame of the XFeat model's three outputs, as the model's
 * published detect-and-describe step does:
 *
 * - The feature map (1, D, h, w), the keypoint logits (1, C >= 64, hk, wk) and
 *   the reliability map (1, 1, hr, wr) are read in NCHW orientation. The
 *   logits' cells are 8 x 8 input pixels, so 8 x wk by 8 x hk must be the input
 *   size.
 * - A softmax over the C logits of each cell (temperature 1) gives 65
 *   probabilities of which the first 64 are the cell's pixels in row-major
 *   order: channel c of cell (row, col) is pixel (8 col + c % 8, 8 row + c / 8).
 * - Candidates are the pixels of that heat map above 0.05 that equal the
 *   maximum of their 5 x 5 window (clipped at the borders; plateaus yield
 *   every pixel of the plateau), in row-major order.
 * - A candidate's score is its heat value times the reliability map sampled
 *   bilinearly at it. Sampling follows the model's own interpolator: input
 *   pixel x reads map column x * w / (W - 1) - 0.5 (W the input width; rows
 *   alike), values outside the map count as 0. The published code reads the
 *   heat value through the same nearest-neighbour lookup, which lands outside
 *   the map on the last row and column; here the candidate's own pixel is read.
 * - Candidates are ordered by descending score, equal scores by their
 *   row-major order (a stable order); the first maxKeypoints are taken and of
 *   those the ones with a positive score kept. A keypoint at (0, 0) counts like
 *   any other.
 * - Descriptors: the feature map, each cell scaled to unit length, sampled
 *   bilinearly as above and scaled to unit length again (lengths below 1e-12
 *   count as 1e-12).
 * - Positions are scaled from the input size to the original size.
 *
 * @param parser the parser's name, which starts every error text
 * @throws std::invalid_argument when maxKeypoints is not positive, a size has a
 *         zero component or the original size is not set
 * @throws std::runtime_error for a layer that is missing or of another shape
 */
XFeatFrame decodeXFeat(const NNData& data, const XFeatSettings& settings, std::string_view parser);

/**
 * Mutual nearest neighbours by cosine similarity (the descriptors' dot
 * product), without a similarity threshold: pairs (i, j) where j is the most
 * similar keypoint of `other` to keypoint i of `reference` and i the most
 * similar of `reference` to j. Of equal similarities the lower index wins.
 * Pairs are ordered by i.
 *
 * @throws std::invalid_argument when the two frames' descriptor sizes differ
 */
std::vector<std::pair<std::size_t, std::size_t>> matchXFeat(const XFeatFrame& reference, const XFeatFrame& other);

/**
 * The matched pairs as tracked features: match m gives the reference position
 * with id m and age 0, then the other frame's position with id m and age 1.
 */
void appendMatches(TrackedFeatures& out, const XFeatFrame& reference, const XFeatFrame& other);

/**
 * The reference state of the single-source parser. Every decoded frame yields
 * one message with the frame's sequence number and timestamps: empty when the
 * frame has no candidates or no reference is stored, else the matches with
 * the reference. After that message, a frame with candidates becomes the
 * reference when a trigger is pending (and clears it); a frame without
 * candidates leaves reference and trigger as they are.
 *
 * `trigger` may be called from any thread; `process` from one thread at a time.
 */
class XFeatReferenceMatcher {
   public:
    void trigger() { triggerPending_.store(true); }
    bool triggerPending() const { return triggerPending_.load(); }
    bool hasReference() const { return reference_.has_value(); }
    std::shared_ptr<TrackedFeatures> process(const Buffer& source, XFeatFrame frame);

   private:
    std::atomic<bool> triggerPending_{false};
    std::optional<XFeatFrame> reference_;
};

/**
 * One frame pair of the two-source parser: the matches of the reference
 * frame's keypoints with the target frame's, in a message with the target's
 * timestamps. When the reference frame, else the target frame, has no
 * candidates, the message is empty and carries that frame's timestamps. The
 * sequence number is always the reference frame's.
 */
std::shared_ptr<TrackedFeatures> matchStereoPair(const Buffer& referenceSource, const XFeatFrame& reference, const Buffer& targetSource,
                                                 const XFeatFrame& target);

/**
 * Watches the pairing of two sources read one message each in turn. A pair
 * whose timestamps differ by more than one frame period (the time between the
 * last two reference messages) is out of step: the first pair of each run of
 * such pairs logs a warning, and a run's end logs how many pairs it held, so a
 * steady offset does not flood the log.
 */
class StereoPairingMonitor {
   public:
    /// Returns whether the pair is out of step.
    bool check(Buffer::SteadyTimePoint reference, Buffer::SteadyTimePoint target);

   private:
    std::optional<Buffer::SteadyTimePoint> lastReference_;
    std::size_t outOfStep_ = 0;
};

}  // namespace vnt::beta::parsing
