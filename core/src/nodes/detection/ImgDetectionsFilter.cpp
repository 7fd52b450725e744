/*
 * Filters detections from one or more inputs and merges them into a single message. The node
 * collects one message per linked key into a round, in key order, and hands it over with the
 * current configuration, the reference transformation and the latest source masks. The round is
 * then processed in a fixed sequence: remap to the output view, filter, weigh by mask visibility,
 * merge duplicates across inputs, sort, cap. Masks and reference persist between rounds, while a
 * new configuration takes effect only once a round is complete.
 */
#include "vantrel/nodes/detection/ImgDetectionsFilter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <opencv2/imgproc.hpp>

namespace vnt {
namespace detectionfilter {

namespace {

// Travels through all the steps with two forms of the box: `detection` is what gets sent, `pixels`
// is what limits, overlap and visibility are measured on.
struct Candidate {
    ImgDetection detection;
    RotatedRect pixels;  // the box in output pixels (or as given when the output has no size)
    // Position of the source message in the round; boxes of the same input are never merged with
    // each other.
    std::size_t input = 0;
    std::size_t index = 0;  // position in its message, for the mask
    float visible = 1.0f;   // fraction of the box's pixel centres its source mask shows
};

// Dereferences the list unchecked, so callers must test that it is set.
bool contains(const std::optional<std::vector<std::uint32_t>>& list, std::uint32_t label) {
    return std::find(list->begin(), list->end(), label) != list->end();
}

// Width and height of a box with its angle brought into [-45, 45).
std::pair<float, float> standardSize(const RotatedRect& box) {
    // A half turn leaves a box unchanged, so 180 degrees suffice. An angle of 100 gives 145, a
    // quarter turn, and width and height swap; 200 gives 245, then 65, and they stay.
    double angle = std::fmod(static_cast<double>(box.angle) + 45.0, 180.0);
    // fmod keeps the sign of its input: -60 gives -15, which becomes 165 and so counts as a
    // quarter turn.
    if(angle < 0.0) angle += 180.0;
    const bool quarterTurn = angle >= 90.0;
    return quarterTurn ? std::pair{box.size.height, box.size.width} : std::pair{box.size.width, box.size.height};
}

// Limits are inclusive on both ends. A keep list that is set but empty rejects every label,
// whereas an unset one accepts them all; a label on both lists is rejected.
bool passes(const Candidate& c, const ImgDetectionsFilterConfig& config) {
    const ImgDetection& d = c.detection;
    if(config.labelsToKeep && !contains(config.labelsToKeep, d.label)) return false;
    if(config.labelsToReject && contains(config.labelsToReject, d.label)) return false;
    if(d.confidence < config.minConfidence || d.confidence > config.maxConfidence) return false;
    const auto [w, h] = standardSize(c.pixels);
    const float area = w * h;
    if(w < config.minWidth || w > config.maxWidth || h < config.minHeight || h > config.maxHeight) return false;
    if(area < config.minArea || area > config.maxArea) return false;
    if(config.regionOfInterest) {
        const Rect& roi = *config.regionOfInterest;
        // Every corner has to lie in the region, so a box that is only partly inside is dropped.
        // Corners on the edge count as inside.
        for(const Point2f& p : c.pixels.getPoints()) {
            if(p.x < roi.x || p.y < roi.y || p.x > roi.x + roi.width || p.y > roi.y + roi.height) return false;
        }
    }
    return true;
}

float rotatedIou(const RotatedRect& a, const RotatedRect& b) {
    const cv::RotatedRect ca({a.center.x, a.center.y}, {a.size.width, a.size.height}, a.angle);
    const cv::RotatedRect cb({b.center.x, b.center.y}, {b.size.width, b.size.height}, b.angle);
    std::vector<cv::Point2f> region;
    // Fewer than three points enclose no area, as when two boxes merely touch.
    if(cv::rotatedRectangleIntersection(ca, cb, region) == cv::INTERSECT_NONE || region.size() < 3) return 0.0f;
    const double inter = cv::contourArea(region);
    // The shared area is counted once: two 10 by 10 boxes shifted by 5 share 50, the union is 150
    // and the result is one third.
    const double uni = static_cast<double>(a.size.width) * a.size.height + static_cast<double>(b.size.width) * b.size.height - inter;
    return uni > 0.0 ? static_cast<float>(inter / uni) : 0.0f;
}

// The fraction of pixel centres inside the rotated box that the mask shows (0 when none lies inside).
float visibleFraction(const RotatedRect& box, const cv::Mat& mask, float sx, float sy) {
    const double cx = box.center.x * sx, cy = box.center.y * sy;
    const double halfW = box.size.width * sx / 2.0, halfH = box.size.height * sy / 2.0;
    const double radians = box.angle * CV_PI / 180.0, c = std::cos(radians), s = std::sin(radians);
    // Half extents of the upright rectangle around the rotated box, which bound the scan. With
    // halves of 20 and 10 and a turn of 90 degrees they become 10 and 20.
    const double reachX = std::abs(c) * halfW + std::abs(s) * halfH, reachY = std::abs(s) * halfW + std::abs(c) * halfH;
    // Clamping to the mask leaves an empty range for a box wholly outside it; the loops then do
    // nothing and the result is 0.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reachX))), x1 = std::min(mask.cols - 1, static_cast<int>(std::ceil(cx + reachX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - reachY))), y1 = std::min(mask.rows - 1, static_cast<int>(std::ceil(cy + reachY)));
    std::size_t inside = 0, shown = 0;
    for(int y = y0; y <= y1; ++y) {
        const auto* row = mask.ptr<std::uint8_t>(y);
        for(int x = x0; x <= x1; ++x) {
            // Pixel centres lie at half positions. For an upright box centred at 2 with width 2,
            // pixels 1 and 2 have centres 1.5 and 2.5 and are inside, while 0 and 3 are not.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Turns the offset back by the box's angle, so the test becomes a plain comparison
            // with the half sizes.
            if(std::abs(dx * c + dy * s) > halfW || std::abs(-dx * s + dy * c) > halfH) continue;
            ++inside;
            if(row[x] != 0) ++shown;
        }
    }
    // Only pixels within the mask were counted, so a box reaching over the edge is judged by the
    // part that lies on the mask.
    return inside == 0 ? 0.0f : static_cast<float>(shown) / static_cast<float>(inside);
}

// Suppresses or averages duplicates of one label from different inputs; the result keeps the leaders in input order.
std::vector<Candidate> mergeDuplicates(std::vector<Candidate> all, const ImgDetectionsFilterConfig& config, std::size_t inputCount) {
    // With a single input there is nothing to merge, since duplicates are sought only between
    // different inputs.
    if(inputCount < 2 || config.overlapMode == ImgDetectionsFilterConfig::OverlapMode::OFF) return all;
    std::vector<std::size_t> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    // The most visible leads, then the most confident.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if(all[a].visible != all[b].visible) return all[a].visible > all[b].visible;
        return all[a].detection.confidence > all[b].detection.confidence;
    });
    // Both flag lists are indexed by position in `all`, not by rank in `order`.
    std::vector<bool> absorbed(all.size(), false);
    std::vector<bool> leader(all.size(), false);
    // Greedy grouping: the best box not yet absorbed becomes a leader and takes in those that
    // overlap it. Only overlap with the leader counts, so if A overlaps B and B overlaps C, but A
    // does not overlap C, then C stays a leader of its own.
    for(const std::size_t i : order) {
        if(absorbed[i]) continue;
        leader[i] = true;
        std::vector<std::size_t> group{i};
        for(const std::size_t j : order) {
            // Leaders are skipped, so a box that was already settled, and perhaps averaged, is
            // never compared again. One leader may absorb several boxes of the same other input.
            if(j == i || absorbed[j] || leader[j] || all[j].input == all[i].input) continue;
            if(all[j].detection.label != all[i].detection.label) continue;
            if(rotatedIou(all[i].pixels, all[j].pixels) > config.overlapIouThreshold) {
                absorbed[j] = true;
                group.push_back(j);
            }
        }
        if(config.overlapMode == ImgDetectionsFilterConfig::OverlapMode::AVERAGE && group.size() > 1) {
            double weight = 0.0, cx = 0.0, cy = 0.0, w = 0.0, h = 0.0;
            for(const std::size_t k : group) {
                // The weight is confidence times visibility; the small floor keeps the total above
                // zero. Weights of 0.9 at x = 100 and 0.3 at x = 120 average to 105.
                const double c = std::max(1e-6f, all[k].detection.confidence * all[k].visible);
                // Standardized sizes keep a box described with a quarter turn from mixing its
                // width into the others' height.
                const auto [sw, sh] = standardSize(all[k].pixels);
                weight += c;
                cx += c * all[k].pixels.center.x;
                cy += c * all[k].pixels.center.y;
                w += c * sw;
                h += c * sh;
            }
            // The average is an upright box; the angles of the group do not enter it.
            RotatedRect averaged(Point2f(static_cast<float>(cx / weight), static_cast<float>(cy / weight), false),
                                 Size2f(static_cast<float>(w / weight), static_cast<float>(h / weight), false), 0.0f);
            all[i].pixels = averaged;
            all[i].detection.setBoundingBox(averaged);
        }
    }
    std::vector<Candidate> kept;
    for(std::size_t i = 0; i < all.size(); ++i) {
        if(leader[i]) kept.push_back(std::move(all[i]));
    }
    return kept;
}

}  // namespace

// Throws on an invalid configuration and returns an empty result for an empty round. `sourceMasks`
// is matched to `messages` by position; it may be shorter or hold empty entries, and those inputs
// count as fully visible.
std::shared_ptr<ImgDetections> filterRound(const std::vector<std::shared_ptr<ImgDetections>>& messages,
                                           const ImgDetectionsFilterConfig& config,
                                           const std::optional<ImgTransformation>& reference,
                                           const std::vector<cv::Mat>& sourceMasks) {
    if(const std::string fault = config.validationError(); !fault.empty()) throw std::invalid_argument("ImgDetectionsFilterConfig: " + fault);
    auto result = std::make_shared<ImgDetections>();
    if(messages.empty()) return result;
    // Without a reference the first message sets the output view, and boxes of the other messages
    // are not remapped to it.
    std::optional<ImgTransformation> output = reference;
    if(!output) output = messages.front()->getTransformation();
    const auto [outWidth, outHeight] = output ? output->getSize() : std::pair<std::size_t, std::size_t>{0, 0};

    std::vector<Candidate> candidates;
    for(std::size_t m = 0; m < messages.size(); ++m) {
        // The detections are copied under the message's lock, so the rest of the loop works
        // without holding it.
        const auto detections = [&] {
            const auto guard = messages[m]->lock();
            return messages[m]->detections.toVector();
        }();
        const std::optional<ImgTransformation> own = messages[m]->getTransformation();
        for(std::size_t i = 0; i < detections.size(); ++i) {
            Candidate c{detections[i], detections[i].getBoundingBox(), m, i};
            const bool normalized = c.pixels.isNormalized();
            // Remapping works in pixels: a normalized centre of 0.5 in a 640 wide source becomes
            // 320 first. Afterwards the detection gets its box back in the form it came in, now
            // relative to the output size.
            if(reference && own && !own->isAlignedTo(*reference)) {
                const auto [w, h] = own->getSize();
                RotatedRect box = normalized ? c.pixels.denormalize(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)) : c.pixels;
                box = own->remapRectTo(*reference, box);
                c.pixels = box;
                c.detection.setBoundingBox(normalized ? box.normalize(static_cast<std::uint32_t>(outWidth), static_cast<std::uint32_t>(outHeight)) : box,
                                           static_cast<std::uint32_t>(outWidth), static_cast<std::uint32_t>(outHeight));
            } else if(normalized && outWidth != 0 && outHeight != 0) {
                // Only the measuring copy changes to pixels; the detection keeps its normalized
                // box.
                c.pixels = c.pixels.denormalize(static_cast<std::uint32_t>(outWidth), static_cast<std::uint32_t>(outHeight));
            }
            // Filtering comes before merging, so a rejected box can neither absorb nor shift an
            // accepted one.
            if(!passes(c, config)) continue;
            if(m < sourceMasks.size() && !sourceMasks[m].empty()) {
                const cv::Mat& mask = sourceMasks[m];
                // Boxes in output pixels scale to the mask; normalized ones (no output size) stretch over it.
                const bool sized = outWidth != 0 && outHeight != 0;
                // For a mask 320 wide and an output 1280 wide the factor is 0.25, which puts a
                // centre of 640 at mask column 160.
                const float sx = sized ? static_cast<float>(mask.cols) / static_cast<float>(outWidth) : (c.pixels.isNormalized() ? mask.cols : 1.0f);
                const float sy = sized ? static_cast<float>(mask.rows) / static_cast<float>(outHeight) : (c.pixels.isNormalized() ? mask.rows : 1.0f);
                c.visible = visibleFraction(c.pixels, mask, sx, sy);
                // A box its mask hides completely is dropped here and takes no part in merging.
                if(c.visible <= 0.0f) continue;
            }
            candidates.push_back(std::move(c));
        }
    }
    candidates = mergeDuplicates(std::move(candidates), config, messages.size());
    if(config.sortByConfidence) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.detection.confidence > b.detection.confidence; });
    }
    if(config.maxDetections && candidates.size() > *config.maxDetections) {
        // The most confident ones (earlier first on ties), in their present order.
        std::vector<std::size_t> order(candidates.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return candidates[a].detection.confidence > candidates[b].detection.confidence; });
        std::vector<bool> keep(candidates.size(), false);
        // Marks the winners by position, which preserves the order: confidences 0.7, 0.5, 0.9 with
        // a cap of 2 leave 0.7, 0.9.
        for(std::size_t k = 0; k < *config.maxDetections; ++k) keep[order[k]] = true;
        std::vector<Candidate> capped;
        for(std::size_t i = 0; i < candidates.size(); ++i) {
            if(keep[i]) capped.push_back(std::move(candidates[i]));
        }
        candidates = std::move(capped);
    }

    std::vector<ImgDetection> kept;
    for(const Candidate& c : candidates) kept.push_back(c.detection);
    result->detections = kept;
    if(output) result->setTransformation(*output);
    // Mask values are positions in one message's detection list, so the mask can be carried over
    // only when the round has a single message.
    if(messages.size() == 1) {
        if(const auto mask = messages.front()->getCvSegmentationMask()) {
            std::array<std::uint8_t, 256> renumber;
            renumber.fill(255);
            // Values below 255 name a detection and 255 stays for pixels without one. If detection
            // 0 of three is dropped, 1 becomes 0, 2 becomes 1, and the pixels of 0 become 255.
            for(std::size_t k = 0; k < candidates.size() && k < 255; ++k) {
                if(candidates[k].index < 255) renumber[candidates[k].index] = static_cast<std::uint8_t>(k);
            }
            // Works on a clone, so the mask of the incoming message stays as it was.
            cv::Mat renumbered = mask->clone();
            for(auto it = renumbered.begin<std::uint8_t>(); it != renumbered.end<std::uint8_t>(); ++it) *it = renumber[*it];
            result->setCvSegmentationMask(renumbered);
        }
    }
    // Metadata from the newest host timestamp; the earlier key wins ties.
    std::size_t newest = 0;
    for(std::size_t m = 1; m < messages.size(); ++m) {
        if(messages[m]->getTimestamp() > messages[newest]->getTimestamp()) newest = m;
    }
    result->setSequenceNum(messages[newest]->getSequenceNum());
    result->setTimestamp(messages[newest]->getTimestamp());
    result->setTimestampDevice(messages[newest]->getTimestampDevice());
    return result;
}

}  // namespace detectionfilter

namespace node {

ImgDetectionsFilter::~ImgDetectionsFilter() = default;

ImgDetectionsFilter& ImgDetectionsFilter::setRunOnHost(bool runOnHost) {
    // Remembered separately so that an explicit choice can be told apart from none.
    placement = runOnHost;
    DeviceNode::setRunOnHost(runOnHost);
    return *this;
}

std::size_t ImgDetectionsFilter::linkedKeys() const {
    std::size_t count = 0;
    for(const auto& [key, input] : inputs.entries()) {
        if(input->isConnected()) ++count;
    }
    return count;
}

std::vector<std::string> ImgDetectionsFilter::linkedMaskKeys() const {
    std::vector<std::string> keys;
    for(const auto& [key, input] : inputSourceMasks.entries()) {
        if(input->isConnected()) keys.push_back(key.second);
    }
    return keys;
}

// An explicit choice wins. Otherwise the host is used when there is no device, when several inputs
// are linked or when a source mask is linked.
bool ImgDetectionsFilter::runOnHost() const {
    if(placement) return *placement;
    return !getDevice() || linkedKeys() > 1 || !linkedMaskKeys().empty();
}

// Rejects wiring and settings that cannot run before the loop starts. The automatic placement
// already picks the host for masks and multiple keys, so the two device errors arise only after an
// explicit setRunOnHost(false).
void ImgDetectionsFilter::buildStage1() {
    const auto maskKeys = linkedMaskKeys();
    for(const auto& key : maskKeys) {
        // A source mask applies to the detections of the same key and would have nothing to act on
        // without them.
        const auto input = inputs.entries();
        const bool keyLinked = std::any_of(input.begin(), input.end(), [&](const auto& entry) { return entry.first.second == key && entry.second->isConnected(); });
        if(!keyLinked) throw std::runtime_error("ImgDetectionsFilter: inputSourceMasks['" + key + "'] is linked but inputs['" + key + "'] is not");
    }
    if(!runOnHost() && !maskKeys.empty()) {
        throw std::runtime_error("ImgDetectionsFilter: device execution with source masks is rejected; call setRunOnHost(True)");
    }
    if(!runOnHost() && linkedKeys() > 1) {
        throw std::runtime_error("ImgDetectionsFilter: device execution with multiple linked keys is rejected; call setRunOnHost(True)");
    }
    const std::shared_ptr<ImgDetectionsFilterConfig> initial = shareSetting(initialConfig);
    const std::string fault = initial ? initial->validationError() : properties().initialConfig.validationError();
    if(!fault.empty()) throw std::runtime_error("ImgDetectionsFilter: initial configuration is not valid: " + fault);
}

void ImgDetectionsFilter::runHostImplementation() {
    auto config = std::make_shared<ImgDetectionsFilterConfig>(initialConfig ? *initialConfig : properties().initialConfig);
    std::optional<ImgTransformation> reference;
    {
        const auto guard = config->lock();
        reference = config->reference.toOptional();
    }
    // Once a frame has supplied the reference, later configurations no longer replace it.
    bool referenceFromFrame = false;
    // The keys that take part, fixed now, in lexicographic order.
    std::map<std::string, std::shared_ptr<Input>> linked;
    for(auto& [key, input] : inputs.entries()) {
        if(input->isConnected()) linked.emplace(key.second, input);
    }
    // The newest mask of each linked source-mask key, in the order of `linked`.
    std::map<std::string, std::shared_ptr<Input>> maskInputs;
    for(auto& [key, input] : inputSourceMasks.entries()) {
        if(input->isConnected()) maskInputs.emplace(key.second, input);
    }
    // The last accepted mask per key, reused for later rounds until a newer one arrives.
    std::map<std::string, cv::Mat> latched;
    // Empties the queue without waiting; a frame of another type is skipped and leaves the
    // previous mask in place.
    const auto latch = [&](const std::string& key, Input& input) {
        while(auto frame = input.tryGet<ImgFrame>()) {
            const auto type = frame->getType();
            if(type != ImgFrame::Type::GRAY8 && type != ImgFrame::Type::RAW8) {
                spdlog::warn("ImgDetectionsFilter: source mask '{}' ignored: it must be GRAY8 or RAW8", key);
                continue;
            }
            latched[key] = frame->getFrame(true);
        }
    };
    std::vector<std::shared_ptr<ImgDetections>> round;
    auto next = linked.begin();
    while(mainLoop()) {
        if(linked.empty()) break;
        // Waits on one key at a time, so a round takes exactly one message from each. A slow input
        // holds up the round while messages of the others stay in their queues.
        std::vector<std::reference_wrapper<MessageQueue>> queues{*next->second, inputReference};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        while(auto frame = inputReference.tryGet<ImgFrame>()) {
            const ImgTransformation t = frame->getTransformation();
            // Frames without a valid transformation or with zero width leave the reference
            // untouched.
            if(t.isValid() && t.getSize().first != 0) {
                reference = t;
                referenceFromFrame = true;
            }
        }
        auto message = next->second->tryGet<ImgDetections>();
        // The wake-up may have come from the reference input alone; the same key is then waited on
        // again.
        if(!message) continue;
        round.push_back(message);
        // Continues until the last key has delivered; only then is the round processed and the
        // first key due again.
        if(++next != linked.end()) continue;
        next = linked.begin();
        std::shared_ptr<ImgDetectionsFilterConfig> newest;
        while(auto c = inputConfig.tryGet<ImgDetectionsFilterConfig>()) newest = c;
        if(newest) {
            // A refused configuration leaves the previous one in force.
            if(const std::string fault = newest->validationError(); fault.empty()) {
                config = newest;
                // A configuration without a reference clears the earlier one, so output falls back
                // to the first message's view.
                if(!referenceFromFrame) reference = config->reference.toOptional();
            } else {
                spdlog::warn("ImgDetectionsFilter: configuration refused: {}", fault);
            }
        }
        // Linked masks must be there before the round is processed.
        bool stopped = false;
        for(auto& [key, input] : maskInputs) {
            latch(key, *input);
            // Blocks only until a key has its first mask; after that each round uses whatever is
            // latest. Testing count first keeps the lookup from inserting an empty entry.
            while(!latched.count(key) || latched[key].empty()) {
                if(!MessageQueue::waitAny({*input})) {  // closed: the pipeline stops
                    stopped = true;
                    break;
                }
                latch(key, *input);
            }
            if(stopped) break;
        }
        if(stopped) break;
        std::vector<cv::Mat> masks;
        // Builds the masks in the same key order as the round, with an empty one where a key has
        // none, so positions match.
        for(const auto& [key, input] : linked) masks.push_back(maskInputs.count(key) ? latched[key] : cv::Mat());
        try {
            out.send(detectionfilter::filterRound(round, *config, reference, masks));
        } catch(const std::exception& e) {
            spdlog::warn("ImgDetectionsFilter: round skipped: {}", e.what());
        }
        // Cleared after a failure too, so the next round starts empty.
        round.clear();
    }
}

}  // namespace node
}  // namespace vnt
