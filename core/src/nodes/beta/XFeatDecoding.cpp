/*
 * Turns the three output tensors of a keypoint network into positions, scores and unit-length
 * descriptors, and matches such frames pairwise into tracked features. decodeXFeat builds a heat
 * map from the logits, picks local maxima, weights them by reliability, and samples a descriptor
 * for each one kept. matchXFeat then pairs two decoded frames by mutual best similarity, and
 * appendMatches writes each pair as two features sharing an id. XFeatReferenceMatcher matches
 * frames against a stored reference, whereas matchStereoPair takes both frames from its caller.
 * StereoPairingMonitor keeps its own state and only reports timing drift between the two inputs.
 */
#include "vantrel/nodes/beta/XFeatDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "vantrel/nodes/beta/ParserTensors.hpp"

namespace vnt::beta::parsing {

namespace {

constexpr std::size_t kXFeatCell = 8;
constexpr float kXFeatDetectionThreshold = 0.05f;
constexpr std::size_t kXFeatNmsRadius = 2;  // a 5 x 5 window

// A (1, channels, height, width) tensor of one named output.
struct XFeatPlanes {
    xt::xarray<float> values;
    std::size_t channels = 0, height = 0, width = 0;
    // Planes lie one after another, so plane c starts c * height * width floats in. The pointer is
    // into values and lasts only as long as that storage.
    const float* plane(std::size_t c) const { return values.data() + c * height * width; }
};

// Reads one output and enforces its layout. A maxChannels equal to the largest size_t means no
// upper limit, which also changes the wording of the error.
XFeatPlanes readXFeatPlanes(const NNData& data, const std::string& configured, std::string_view role, std::size_t minChannels,
                            std::size_t maxChannels, std::string_view parser) {
    const std::string& name = requireOutputLayer(data, configured, role, parser);
    const auto info = data.getTensorInfo(name);
    // The rank is checked before the tensor is read, because the code below indexes shape[0] to
    // shape[3].
    if(info->dims.size() != 4) {
        throw std::runtime_error(fmt::format("{}: {} output layer '{}' has {} dimensions; expected (1, channels, height, width)", parser,
                                             role, name, info->dims.size()));
    }
    XFeatPlanes planes;
    planes.values = readFloatTensor(data, name, TensorInfo::StorageOrder::NCHW, parser);
    const auto& shape = planes.values.shape();
    planes.channels = shape[1];
    planes.height = shape[2];
    planes.width = shape[3];
    // A batch other than 1 or an empty plane is refused here, so later code can divide by these
    // sizes and index the planes without checking again.
    if(shape[0] != 1 || planes.channels < minChannels || planes.channels > maxChannels || planes.height == 0 || planes.width == 0) {
        const std::string channels = minChannels == maxChannels ? std::to_string(minChannels)
                                     : maxChannels == std::numeric_limits<std::size_t>::max()
                                         ? fmt::format("at least {}", minChannels)
                                         : fmt::format("{} to {}", minChannels, maxChannels);
        throw std::runtime_error(fmt::format("{}: {} output layer '{}' of shape {} is not (1, {} channels, height, width)", parser, role,
                                             name, shapeText(shape), channels));
    }
    return planes;
}

// Bilinear sample of a map at input pixel (x, y) the way the model's interpolator reads it;
// corners outside the map contribute 0.
struct XFeatSampler {
    float scaleX, scaleY;
    std::size_t width, height;

    // Divides by the input size minus 1, so the input must be more than one pixel in each
    // direction. decodeXFeat meets this, as its sizes are non-zero multiples of 8.
    XFeatSampler(std::size_t mapWidth, std::size_t mapHeight, std::size_t inputWidth, std::size_t inputHeight)
        : scaleX(static_cast<float>(mapWidth) / static_cast<float>(inputWidth - 1)),
          scaleY(static_cast<float>(mapHeight) / static_cast<float>(inputHeight - 1)),
          width(mapWidth),
          height(mapHeight) {}

    // Calls visit(index, weight) for each of the up to four map cells around the point. For a map
    // 80 wide and an input 640 wide, x = 639 gives sx = 79.5, so columns 79 and 80 get half the
    // weight each; column 80 is outside and is skipped. The remaining weights are not rescaled, so
    // samples fade towards the border.
    template <class Visit>
    void corners(float x, float y, Visit&& visit) const {
        const float sx = x * scaleX - 0.5f, sy = y * scaleY - 0.5f;
        // Floor, not a plain cast: x = 0 gives sx = -0.5, which must become column -1 with wx =
        // 0.5. A cast would truncate to 0 and make the weight negative.
        const float fx = std::floor(sx), fy = std::floor(sy);
        const float wx = sx - fx, wy = sy - fy;
        const auto x0 = static_cast<std::ptrdiff_t>(fx), y0 = static_cast<std::ptrdiff_t>(fy);
        const float weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
        for(int k = 0; k < 4; ++k) {
            // Bit 0 of k selects the right column and bit 1 the lower row, matching the order of
            // weights.
            const std::ptrdiff_t cx = x0 + (k & 1), cy = y0 + (k >> 1);
            if(cx < 0 || cy < 0 || cx >= static_cast<std::ptrdiff_t>(width) || cy >= static_cast<std::ptrdiff_t>(height)) continue;
            visit(static_cast<std::size_t>(cy) * width + static_cast<std::size_t>(cx), weights[k]);
        }
    }

    float sample(const float* map, float x, float y) const {
        float sum = 0.0f;
        corners(x, y, [&](std::size_t index, float weight) { sum += weight * map[index]; });
        return sum;
    }
};

// Normalizes count values spaced stride apart, in place: (3, 4) becomes (0.6, 0.8). The stride
// lets the same code handle a cell whose channels lie in separate planes and a contiguous
// descriptor.
void scaleToUnitLength(float* values, std::size_t count, std::size_t stride) {
    float squares = 0.0f;
    for(std::size_t k = 0; k < count; ++k) squares += values[k * stride] * values[k * stride];
    // The lower bound avoids dividing by zero; an all-zero vector stays all zero.
    const float length = std::max(std::sqrt(squares), 1e-12f);
    for(std::size_t k = 0; k < count; ++k) values[k * stride] /= length;
}

// The per-pixel keypoint probabilities: a softmax over each cell's logits, its first
// 64 values spread over the cell's 8 x 8 pixels.
std::vector<float> xfeatHeat(const XFeatPlanes& logits) {
    const std::size_t width = logits.width * kXFeatCell, height = logits.height * kXFeatCell;
    const std::size_t cells = logits.width * logits.height;
    std::vector<float> heat(width * height);
    std::vector<float> cell(logits.channels);
    for(std::size_t row = 0; row < logits.height; ++row) {
        for(std::size_t col = 0; col < logits.width; ++col) {
            const std::size_t index = row * logits.width + col;
            float highest = -std::numeric_limits<float>::infinity();
            for(std::size_t c = 0; c < logits.channels; ++c) {
                // Channels are separate planes, so the logits of one cell are `cells` floats
                // apart.
                cell[c] = logits.values.data()[c * cells + index];
                highest = std::max(highest, cell[c]);
            }
            float sum = 0.0f;
            for(float& v : cell) {
                // Subtracting the highest logit makes the largest exponential 1, so large logits
                // cannot overflow and the sum is at least 1. The quotient is the same as without
                // the shift.
                v = std::exp(v - highest);
                sum += v;
            }
            // Channels past the first 64 count in the sum but get no pixel, so they lower the
            // whole cell's probabilities. Channel 10 lands in row 1, column 2 of its cell. The
            // caller must supply at least 64 channels.
            for(std::size_t c = 0; c < kXFeatCell * kXFeatCell; ++c) {
                heat[(row * kXFeatCell + c / kXFeatCell) * width + col * kXFeatCell + c % kXFeatCell] = cell[c] / sum;
            }
        }
    }
    return heat;
}

// Pixels above the detection threshold that equal the maximum of their window, row-major.
std::vector<std::size_t> xfeatCandidates(const std::vector<float>& heat, std::size_t width, std::size_t height) {
    // Separable window maximum: along rows, then along columns.
    std::vector<float> rows(heat.size()), window(heat.size());
    for(std::size_t y = 0; y < height; ++y) {
        for(std::size_t x = 0; x < width; ++x) {
            // The window is clipped at the borders. The test before subtracting keeps the unsigned
            // index from wrapping below zero.
            const std::size_t from = x >= kXFeatNmsRadius ? x - kXFeatNmsRadius : 0, to = std::min(width - 1, x + kXFeatNmsRadius);
            float m = -std::numeric_limits<float>::infinity();
            for(std::size_t k = from; k <= to; ++k) m = std::max(m, heat[y * width + k]);
            rows[y * width + x] = m;
        }
    }
    for(std::size_t y = 0; y < height; ++y) {
        const std::size_t from = y >= kXFeatNmsRadius ? y - kXFeatNmsRadius : 0, to = std::min(height - 1, y + kXFeatNmsRadius);
        for(std::size_t x = 0; x < width; ++x) {
            float m = -std::numeric_limits<float>::infinity();
            // Taking the maximum of the row maxima gives the full 5 x 5 maximum with two passes of
            // up to 5 reads per pixel instead of 25.
            for(std::size_t k = from; k <= to; ++k) m = std::max(m, rows[k * width + x]);
            window[y * width + x] = m;
        }
    }
    std::vector<std::size_t> candidates;
    for(std::size_t i = 0; i < heat.size(); ++i) {
        // Exact equality works because window holds copies of heat values, not computed ones.
        // Equal peaks within one window all pass.
        if(heat[i] > kXFeatDetectionThreshold && heat[i] == window[i]) candidates.push_back(i);
    }
    return candidates;
}

// The sequence number and timestamps of the message a result answers.
void stampFeatures(const Buffer& source, Buffer& result) {
    result.setSequenceNum(source.getSequenceNum());
    result.setTimestamp(source.getTimestamp());
    result.setTimestampDevice(source.getTimestampDevice());
    result.setTimestampSystem(source.getTimestampSystem());
}

}  // namespace

// Bad settings throw invalid_argument, and tensors that do not fit throw runtime_error. The
// positions, scores and descriptors of the result are parallel: keypoint n owns descriptorSize
// floats starting at n * descriptorSize.
XFeatFrame decodeXFeat(const NNData& data, const XFeatSettings& settings, std::string_view parser) {
    if(settings.maxKeypoints <= 0) {
        throw std::invalid_argument(fmt::format("{}: the maximum keypoint count must be positive, not {}", parser, settings.maxKeypoints));
    }
    if(!settings.originalSize) throw std::invalid_argument(fmt::format("{}: the original image size is not configured", parser));
    const auto [originalWidth, originalHeight] = *settings.originalSize;
    const auto [inputWidth, inputHeight] = settings.inputSize;
    if(originalWidth == 0 || originalHeight == 0 || inputWidth == 0 || inputHeight == 0) {
        throw std::invalid_argument(fmt::format("{}: the original and input sizes must be greater than 0", parser));
    }

    const XFeatPlanes feats = readXFeatPlanes(data, settings.outputLayerFeats, "feature map", 1, std::numeric_limits<std::size_t>::max(), parser);
    const XFeatPlanes logits = readXFeatPlanes(data, settings.outputLayerKeypoints, "keypoint logit", kXFeatCell * kXFeatCell,
                                               std::numeric_limits<std::size_t>::max(), parser);
    const XFeatPlanes reliability = readXFeatPlanes(data, settings.outputLayerHeatmaps, "reliability heat map", 1, 1, parser);
    const std::size_t width = logits.width * kXFeatCell, height = logits.height * kXFeatCell;
    // Only the logits must match the input size, for example 80 cells for 640 pixels. The feature
    // and reliability maps may have other resolutions, since each sampler derives its own scale.
    if(width != inputWidth || height != inputHeight) {
        throw std::runtime_error(fmt::format("{}: the keypoint logits cover {}x{} pixels in cells of 8, not the input size {}x{}", parser,
                                             width, height, inputWidth, inputHeight));
    }

    const std::vector<float> heat = xfeatHeat(logits);
    const std::vector<std::size_t> candidates = xfeatCandidates(heat, width, height);
    XFeatFrame frame;
    frame.hasCandidates = !candidates.empty();
    // Returns before descriptorSize is set. matchXFeat tests for empty frames before comparing
    // sizes, so such a frame yields no pairs there instead of an exception.
    if(candidates.empty()) return frame;

    const XFeatSampler reliabilitySampler(reliability.width, reliability.height, width, height);
    std::vector<float> scores(candidates.size());
    for(std::size_t k = 0; k < candidates.size(); ++k) {
        const auto x = static_cast<float>(candidates[k] % width), y = static_cast<float>(candidates[k] / width);
        scores[k] = heat[candidates[k]] * reliabilitySampler.sample(reliability.plane(0), x, y);
    }
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices so that candidates and scores stay aligned. Stability keeps candidates that
    // scoreBefore ranks as equal in row-major order, which makes the cut below repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scoreBefore(scores[a], scores[b]); });
    order.resize(std::min(order.size(), static_cast<std::size_t>(settings.maxKeypoints)));
    // The negated test also drops NaN scores. Everything may be removed here while hasCandidates
    // stays true, so that flag does not promise any positions.
    std::erase_if(order, [&](std::size_t k) { return !(scores[k] > 0.0f); });

    // Unit-length feature cells, then bilinear descriptors at the kept keypoints.
    xt::xarray<float> unitFeats = feats.values;
    const std::size_t featCells = feats.width * feats.height;
    // Cell i has its components featCells apart, hence the offset and the stride. This works on a
    // copy because feats is const.
    for(std::size_t i = 0; i < featCells; ++i) scaleToUnitLength(unitFeats.data() + i, feats.channels, featCells);
    const XFeatSampler featSampler(feats.width, feats.height, width, height);

    const float toOriginalX = static_cast<float>(originalWidth) / static_cast<float>(inputWidth);
    const float toOriginalY = static_cast<float>(originalHeight) / static_cast<float>(inputHeight);
    frame.descriptorSize = feats.channels;
    frame.descriptors.assign(order.size() * feats.channels, 0.0f);
    for(std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t pixel = candidates[order[n]];
        const auto x = static_cast<float>(pixel % width), y = static_cast<float>(pixel / width);
        // Positions are reported in original image pixels, while sampling uses input pixels. With
        // an original width of 1280 and an input width of 640, x = 100 becomes 200.
        frame.positions.emplace_back(x * toOriginalX, y * toOriginalY);
        frame.scores.push_back(scores[order[n]]);
        float* descriptor = frame.descriptors.data() + n * feats.channels;
        featSampler.corners(x, y, [&](std::size_t index, float weight) {
            for(std::size_t c = 0; c < feats.channels; ++c) descriptor[c] += weight * unitFeats.data()[c * featCells + index];
        });
        // A weighted sum of unit vectors is generally shorter than 1, more so where corners were
        // skipped, so it is normalized again. matchXFeat relies on this to compare dot products as
        // cosines.
        scaleToUnitLength(descriptor, feats.channels, 1);
    }
    return frame;
}

// Returns (reference index, other index) pairs in ascending reference order, keeping only mutual
// best matches, so an index occurs at most once on its side. There is no minimum similarity.
std::vector<std::pair<std::size_t, std::size_t>> matchXFeat(const XFeatFrame& reference, const XFeatFrame& other) {
    const std::size_t n1 = reference.positions.size(), n2 = other.positions.size();
    if(n1 == 0 || n2 == 0) return {};
    if(reference.descriptorSize != other.descriptorSize) {
        throw std::invalid_argument(fmt::format("XFeat: descriptors of {} and {} values cannot be matched", reference.descriptorSize,
                                                other.descriptorSize));
    }
    const int d = static_cast<int>(reference.descriptorSize);
    // The other frame's descriptors by component, so each similarity row is a sum of scaled
    // rows: independent multiply-adds along j that the compiler vectorizes.
    std::vector<float> byComponent(static_cast<std::size_t>(d) * n2);
    // Transposes the descriptors: component c of descriptor j moves from j * d + c to c * n2 + j.
    for(std::size_t j = 0; j < n2; ++j) {
        for(int c = 0; c < d; ++c) byComponent[static_cast<std::size_t>(c) * n2 + j] = other.descriptors[j * static_cast<std::size_t>(d) + c];
    }
    std::vector<std::size_t> best12(n1, 0), best21(n2, 0);
    // Holds the best similarity seen so far for each descriptor of the other frame, so both
    // directions are settled in one pass without storing the n1 x n2 matrix.
    std::vector<float> column(n2, -std::numeric_limits<float>::infinity());
    std::vector<float> row(n2);
    for(std::size_t i = 0; i < n1; ++i) {
        const float* a = reference.descriptors.data() + i * static_cast<std::size_t>(d);
        std::fill(row.begin(), row.end(), 0.0f);
        for(int c = 0; c < d; ++c) {
            const float weight = a[c];
            const float* component = byComponent.data() + static_cast<std::size_t>(c) * n2;
            for(std::size_t j = 0; j < n2; ++j) row[j] += weight * component[j];
        }
        float rowBest = -std::numeric_limits<float>::infinity();
        for(std::size_t j = 0; j < n2; ++j) {
            // Strictly greater: the lower index wins a tie.
            if(row[j] > rowBest) {
                rowBest = row[j];
                best12[i] = j;
            }
            // Rows arrive in ascending i, so the strict comparison gives ties to the lower
            // reference index here too.
            if(row[j] > column[j]) {
                column[j] = row[j];
                best21[j] = i;
            }
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for(std::size_t i = 0; i < n1; ++i) {
        // If reference 0 prefers 2 but 2 prefers reference 5, then 0 gets no pair.
        if(best21[best12[i]] == i) pairs.emplace_back(i, best12[i]);
    }
    return pairs;
}

// Each match appends two neighbouring features with the same id, age 0 for the reference and age 1
// for the other frame; 3 matches give 6 features. Ids restart at 0 on each call.
void appendMatches(TrackedFeatures& out, const XFeatFrame& reference, const XFeatFrame& other) {
    const auto pairs = matchXFeat(reference, other);
    // Taken after matching, so the lock covers only the writes to the output.
    const auto guard = out.lock();
    out.trackedFeatures.reserve(out.trackedFeatures.size() + 2 * pairs.size());
    for(std::size_t m = 0; m < pairs.size(); ++m) {
        TrackedFeature first, second;
        first.position = reference.positions[pairs[m].first];
        first.id = static_cast<std::uint32_t>(m);
        first.age = 0;
        second.position = other.positions[pairs[m].second];
        second.id = static_cast<std::uint32_t>(m);
        second.age = 1;
        out.trackedFeatures.push_back(first);
        out.trackedFeatures.push_back(second);
    }
}

std::shared_ptr<TrackedFeatures> XFeatReferenceMatcher::process(const Buffer& source, XFeatFrame frame) {
    auto result = std::make_shared<TrackedFeatures>();
    stampFeatures(source, *result);
    // Leaves a pending trigger set, so the next frame that has candidates becomes the reference
    // instead of this one.
    if(!frame.hasCandidates) return result;
    // Matching comes before the replacement below: a triggering frame is still compared with the
    // old reference, and frame is moved from afterwards. Until a first reference exists, results
    // carry no features.
    if(reference_) appendMatches(*result, *reference_, frame);
    if(triggerPending_.exchange(false)) reference_ = std::move(frame);
    return result;
}

std::shared_ptr<TrackedFeatures> matchStereoPair(const Buffer& referenceSource, const XFeatFrame& reference, const Buffer& targetSource,
                                                 const XFeatFrame& target) {
    auto result = std::make_shared<TrackedFeatures>();
    // The timestamps come from the target unless the reference has no candidates. The sequence
    // number is then set from the reference in either case.
    const Buffer& stampedBy = !reference.hasCandidates ? referenceSource : targetSource;
    stampFeatures(stampedBy, *result);
    result->setSequenceNum(referenceSource.getSequenceNum());
    if(reference.hasCandidates && target.hasCandidates) appendMatches(*result, reference, target);
    return result;
}

// Returns whether the pair is further apart than the time between the last two reference frames.
// With references 33 ms apart, an offset of 40 ms is out of step and one of exactly 33 ms is not.
// The first call has no period to compare with and returns false.
bool StereoPairingMonitor::check(Buffer::SteadyTimePoint reference, Buffer::SteadyTimePoint target) {
    std::optional<Buffer::SteadyTimePoint::duration> period;
    if(lastReference_ && reference > *lastReference_) period = reference - *lastReference_;
    lastReference_ = reference;
    // Subtracts the earlier time from the later one, so the offset is never negative whichever
    // input leads.
    const auto offset = reference > target ? reference - target : target - reference;
    const bool outOfStep = period && offset > *period;
    if(outOfStep) {
        // Warns only on the first pair of a run; later ones just raise the count, which is logged
        // and cleared once a pair is in step.
        if(outOfStep_++ == 0) {
            spdlog::warn(
                "XFeatStereoParser: the paired reference and target frames are {:.3f} ms apart, more than one frame period "
                "({:.3f} ms); the two inputs are out of step",
                std::chrono::duration<double, std::milli>(offset).count(), std::chrono::duration<double, std::milli>(*period).count());
        }
    } else if(outOfStep_ > 0) {
        spdlog::info("XFeatStereoParser: the inputs are in step again after {} out-of-step pairs", outOfStep_);
        outOfStep_ = 0;
    }
    return outOfStep;
}

}  // namespace vnt::beta::parsing
