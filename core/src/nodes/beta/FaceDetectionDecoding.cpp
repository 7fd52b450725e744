/*
 * Decodes the outputs of two face detectors, YuNet and SCRFD, into detections with a box and five
 * keypoints. Both decoders follow the same path: bring the cached anchors up to date, read the
 * layers and check their sizes against the anchor count, decode the candidates that pass the
 * confidence threshold into pixels, suppress overlaps, and normalise the survivors. Value i of a
 * layer belongs to anchor i, so the order in which the anchors are generated must match the
 * network's output order. The anchor caches belong to the caller and are rewritten when the
 * settings change, so concurrent calls must not share one.
 */
#include "vantrel/nodes/beta/FaceDetectionDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::parsing {

namespace face_decoding {

constexpr std::string_view kYuNet = "YuNetParser";
constexpr std::string_view kSCRFD = "SCRFDParser";
// Scales centre and keypoint offsets, which are measured in prior sizes: an output of 1 moves a
// point by a tenth of the prior's width or height.
constexpr float kCentreVariance = 0.1f;
// Scales the size outputs inside an exponential: 0 keeps the prior's size and 5 multiplies it by
// e.
constexpr float kSizeVariance = 0.2f;
constexpr int kKeypoints = 5;

// Expects kKeypoints interleaved x, y pairs in pixels. With truncate set, the fraction of a pixel
// is cut off towards zero before normalising.
std::vector<Point2f> pixelKeypoints(const float* xy, std::uint32_t width, std::uint32_t height, bool truncate) {
    std::vector<Point2f> points;
    points.reserve(kKeypoints);
    for(int k = 0; k < kKeypoints; ++k) {
        float x = xy[2 * k];
        float y = xy[2 * k + 1];
        if(truncate) {
            x = std::trunc(x);
            y = std::trunc(y);
        }
        points.push_back(support::normalizedPoint(x, y, width, height));
    }
    return points;
}

}  // namespace face_decoding

// Lists the priors as centre x, centre y, width and height relative to the input, ordered by
// level, row, column and minimum size. A 320 x 240 input has 30 x 40 x 3, 15 x 20 x 2, 7 x 10 x 2
// and 3 x 5 x 3 priors, 4385 in all.
std::vector<std::array<float, 4>> yunetPriors(std::uint32_t width, std::uint32_t height) {
    if(width == 0 || height == 0) throw std::invalid_argument("YuNet anchors need an input size greater than 0");
    static const std::vector<std::vector<float>> kMinSizes{{10.0f, 16.0f, 24.0f}, {32.0f, 48.0f}, {64.0f, 96.0f}, {128.0f, 192.0f, 256.0f}};
    static const std::array<float, 4> kSteps{8.0f, 16.0f, 32.0f, 64.0f};
    // Cells along a side at stride 4, then halved per level; the maps used start at stride 8.
    std::uint32_t rows = (height + 1) / 2 / 2;
    std::uint32_t cols = (width + 1) / 2 / 2;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    std::vector<std::array<float, 4>> priors;
    for(std::size_t level = 0; level < kSteps.size(); ++level) {
        // Halving comes before use, so the first level already has stride 8. Each division rounds
        // down: 15 rows become 7, then 3.
        rows /= 2;
        cols /= 2;
        for(std::uint32_t r = 0; r < rows; ++r) {
            for(std::uint32_t c = 0; c < cols; ++c) {
                for(const float minSize : kMinSizes[level]) {
                    // The half puts the centre in the middle of the cell: at stride 8, column 0 is
                    // centred on pixel 4.
                    priors.push_back({(static_cast<float>(c) + 0.5f) * kSteps[level] / w,
                                      (static_cast<float>(r) + 0.5f) * kSteps[level] / h, minSize / w, minSize / h});
                }
            }
        }
    }
    return priors;
}

std::vector<ImgDetection> decodeYuNet(const NNData& data, const YuNetParserProperties& settings, const YuNetParserConfig& config,
                                      YuNetAnchors& anchors) {
    using namespace face_decoding;
    using support::require;
    require(settings.inputSize.has_value(), kYuNet, "the input size is not set; set it with setInputSize() or from an archive");
    const auto [width, height] = *settings.inputSize;
    require(width > 0 && height > 0, kYuNet, "the input size must be greater than 0");
    // Priors depend on the input size alone, so they are reused until it changes. The size is
    // stored after the priors are built, so an exception there leaves the old pair consistent.
    if(anchors.inputSize != *settings.inputSize || anchors.priors.empty()) {
        anchors.priors = yunetPriors(width, height);
        anchors.inputSize = *settings.inputSize;
    }
    const auto& priors = anchors.priors;
    const std::size_t count = priors.size();

    const auto name = [&](const std::string& configured, std::string_view prefix) {
        // An unset layer name is looked up by its prefix, which must then match exactly one layer.
        return configured.empty() ? support::layerByPrefix(data, prefix, kYuNet) : configured;
    };
    const auto loc = support::readLayer(data, name(settings.locOutputLayerName, "loc"), kYuNet);
    const auto conf = support::readLayer(data, name(settings.confOutputLayerName, "conf"), kYuNet);
    const auto iou = support::readLayer(data, name(settings.iouOutputLayerName, "iou"), kYuNet);
    // Compares the total number of values, not the shape, so extra dimensions of 1 do not matter.
    // The loop below indexes the values without bounds checks and relies on this.
    const auto fits = [&](const support::Layer& layer, std::size_t perPrior) {
        require(layer.values.size() == count * perPrior, kYuNet,
                fmt::format("layer '{}' of shape {} holds {} values; the {} anchors of a {}x{} input need {} per anchor", layer.name,
                            layer.shapeText(), layer.values.size(), count, width, height, perPrior));
    };
    // 14 values per prior: 4 for the box and 2 for each of the 5 keypoints.
    fits(loc, 14);
    fits(conf, 2);
    fits(iou, 1);

    const float threshold = config.getConfidenceThreshold();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    std::vector<cv::Rect2d> boxes;
    std::vector<float> scores;
    std::vector<std::array<float, 2 * kKeypoints>> keypoints;
    for(std::size_t i = 0; i < count; ++i) {
        // The second of the two confidences is the face score. Clamping it at 0 keeps the square
        // root defined; a face score of 0.81 with an IoU of 1 gives 0.9.
        const float face = std::max(conf.values[2 * i + 1], 0.0f);
        const float score = std::sqrt(face * support::unitClamp(iou.values[i]));
        // The negated form also drops a NaN score. A score equal to the threshold is dropped too,
        // in line with the strict comparison in nmsBoxes().
        if(!(score > threshold)) continue;
        const auto& p = priors[i];
        const float* l = &loc.values[14 * i];
        // With a prior centre of 0.5, a prior width of 0.1, an output of 1 and a 320 pixel wide
        // input, the centre is (0.5 + 1 * 0.1 * 0.1) * 320 = 163.2.
        const float cx = (p[0] + l[0] * kCentreVariance * p[2]) * w;
        const float cy = (p[1] + l[1] * kCentreVariance * p[3]) * h;
        const float bw = p[2] * std::exp(l[2] * kSizeVariance) * w;
        const float bh = p[3] * std::exp(l[3] * kSizeVariance) * h;
        // Boxes, scores and keypoints are appended together, so an index returned by the
        // suppression addresses all three.
        boxes.emplace_back(cx - 0.5f * bw, cy - 0.5f * bh, bw, bh);
        scores.push_back(score);
        std::array<float, 2 * kKeypoints> points{};
        for(int k = 0; k < kKeypoints; ++k) {
            points[2 * k] = (p[0] + l[4 + 2 * k] * kCentreVariance * p[2]) * w;
            points[2 * k + 1] = (p[1] + l[5 + 2 * k] * kCentreVariance * p[3]) * h;
        }
        keypoints.push_back(points);
    }

    // The detection limit caps the candidates that enter the suppression, so fewer than that can
    // remain even when more faces passed the threshold.
    const auto kept = support::nmsBoxes(boxes, scores, threshold, config.getIouThreshold(), config.getMaxDetections());
    std::vector<ImgDetection> detections;
    detections.reserve(kept.size());
    for(const int k : kept) {
        const auto& b = boxes[k];
        auto detection = support::boxDetection(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.x + b.width),
                                               static_cast<float>(b.y + b.height), width, height, scores[k], 0,
                                               support::firstLabelName(settings.labelNames));
        // Unusable boxes are removed after the suppression, so one of them can already have
        // suppressed a neighbour.
        if(!detection) continue;
        detection->setKeypoints(pixelKeypoints(keypoints[k].data(), width, height, true));
        detections.push_back(std::move(*detection));
    }
    return detections;
}

// Lists the anchor positions in pixels, row by row. The size pair is (width, height), so rows come
// from its second member. A 640 x 640 input at stride 32 with 2 anchors gives 20 * 20 * 2 = 800
// entries.
std::vector<std::array<float, 2>> scrfdAnchorCentres(const InputSize& inputSize, std::int64_t stride, std::int64_t numAnchors) {
    if(stride <= 0) throw std::invalid_argument(fmt::format("SCRFD feature strides must be greater than 0, got {}", stride));
    const auto rows = static_cast<std::int64_t>(inputSize.second) / stride;
    const auto cols = static_cast<std::int64_t>(inputSize.first) / stride;
    // An anchor count below 1 is treated as 1.
    const std::int64_t repeat = std::max<std::int64_t>(numAnchors, 1);
    std::vector<std::array<float, 2>> centres;
    centres.reserve(static_cast<std::size_t>(rows * cols * repeat));
    for(std::int64_t r = 0; r < rows; ++r) {
        for(std::int64_t c = 0; c < cols; ++c) {
            for(std::int64_t a = 0; a < repeat; ++a) {
                // Anchors sit on the corner of the cell, without the half cell that yunetPriors()
                // adds. The same position is repeated per anchor so that entry i matches output i.
                centres.push_back({static_cast<float>(c * stride), static_cast<float>(r * stride)});
            }
        }
    }
    return centres;
}

std::vector<ImgDetection> decodeSCRFD(const NNData& data, const SCRFDParserProperties& settings, const SCRFDParserConfig& config,
                                      SCRFDAnchors& anchors) {
    using namespace face_decoding;
    using support::require;
    const auto [width, height] = settings.inputSize;
    if(width == 0 || height == 0) throw std::invalid_argument("SCRFDParser: the input size must be greater than 0");
    // The cache is valid only for the same input size, strides and anchor count; the last test
    // catches a cache that was never filled.
    if(anchors.inputSize != settings.inputSize || anchors.strides != settings.featStrideFpn || anchors.numAnchors != settings.numAnchors
       || anchors.centres.size() != settings.featStrideFpn.size()) {
        // Built separately and moved in at the end, so a stride that throws leaves the old cache
        // intact.
        SCRFDAnchors fresh{settings.inputSize, settings.featStrideFpn, settings.numAnchors, {}};
        for(const auto stride : settings.featStrideFpn)
            fresh.centres.push_back(scrfdAnchorCentres(settings.inputSize, stride, settings.numAnchors));
        anchors = std::move(fresh);
    }
    const auto names = settings.outputLayerNames.empty() ? data.getAllLayerNames() : settings.outputLayerNames;
    // The wanted name must be in the configured list, or among all layers of the message when no
    // list is set.
    const auto layerOf = [&](const std::string& wanted) {
        require(std::find(names.begin(), names.end(), wanted) != names.end(), kSCRFD,
                fmt::format("no output layer named '{}' among the output layer names", wanted));
        return support::readLayer(data, wanted, kSCRFD);
    };

    struct Candidate {
        float score;
        std::array<float, 4> box;
        std::array<float, 2 * kKeypoints> keypoints;
    };
    std::vector<Candidate> candidates;
    const float threshold = config.getConfidenceThreshold();
    for(std::size_t s = 0; s < settings.featStrideFpn.size(); ++s) {
        const auto stride = settings.featStrideFpn[s];
        // Each stride has three layers named after it, such as score_8, bbox_8 and kps_8.
        const auto score = layerOf(fmt::format("score_{}", stride));
        const auto bbox = layerOf(fmt::format("bbox_{}", stride));
        const auto kps = layerOf(fmt::format("kps_{}", stride));
        const auto& centres = anchors.centres[s];
        const std::size_t n = centres.size();
        const auto fits = [&](const support::Layer& layer, std::size_t perAnchor) {
            require(
                layer.values.size() == n * perAnchor, kSCRFD,
                fmt::format("layer '{}' of shape {} holds {} values; stride {} of a {}x{} input with {} anchor(s) per position needs {}",
                            layer.name, layer.shapeText(), layer.values.size(), stride, width, height,
                            std::max<std::int64_t>(settings.numAnchors, 1), n * perAnchor));
        };
        fits(score, 1);
        fits(bbox, 4);
        fits(kps, 2 * kKeypoints);
        const auto scale = static_cast<float>(stride);
        for(std::size_t i = 0; i < n; ++i) {
            // A score equal to the threshold is kept here, unlike in decodeYuNet(). NaN is
            // dropped, which the sort below needs for a consistent order.
            if(!(score.values[i] >= threshold)) continue;
            const auto [cx, cy] = centres[i];
            const float* d = &bbox.values[4 * i];
            // The four outputs are distances to the left, top, right and bottom edges in strides.
            // From (64, 32) at stride 8, the distances 1, 2, 3, 4 give the box 56, 16, 88, 64.
            Candidate candidate{score.values[i], {cx - d[0] * scale, cy - d[1] * scale, cx + d[2] * scale, cy + d[3] * scale}, {}};
            const float* k = &kps.values[2 * kKeypoints * i];
            for(int j = 0; j < kKeypoints; ++j) {
                candidate.keypoints[2 * j] = cx + k[2 * j] * scale;
                candidate.keypoints[2 * j + 1] = cy + k[2 * j + 1] * scale;
            }
            candidates.push_back(candidate);
        }
    }
    // The greedy suppression needs the best candidates first; equal scores keep their stride and
    // grid order, so results are repeatable.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    const float iouThreshold = config.getIouThreshold();
    // Corners count as inclusive pixels, hence the + 1: a box from 0 to 9 is 10 wide. The
    // intersection below must use the same convention.
    const auto area = [](const std::array<float, 4>& b) { return (b[2] - b[0] + 1.0f) * (b[3] - b[1] + 1.0f); };
    const auto limit = config.getMaxDetections();
    // Holds pointers into candidates, which must not grow or be reordered from here on.
    std::vector<const Candidate*> kept;
    for(const auto& candidate : candidates) {
        // The limit counts survivors, not the candidates entering the suppression as in
        // decodeYuNet(); 0 or less means no limit.
        if(limit > 0 && kept.size() >= static_cast<std::size_t>(limit)) break;
        const auto& b = candidate.box;
        // A candidate survives if its IoU with each box kept so far is at most the threshold.
        // Boxes (0, 0, 9, 9) and (5, 0, 14, 9) overlap in 5 * 10 = 50 of 150 pixels, an IoU of
        // 0.33, so both stay at a threshold of 0.5.
        const bool survives = std::all_of(kept.begin(), kept.end(), [&](const Candidate* other) {
            const auto& o = other->box;
            const float iw = std::max(0.0f, std::min(b[2], o[2]) - std::max(b[0], o[0]) + 1.0f);
            const float ih = std::max(0.0f, std::min(b[3], o[3]) - std::max(b[1], o[1]) + 1.0f);
            const float inter = iw * ih;
            return inter / (area(b) + area(o) - inter) <= iouThreshold;
        });
        if(survives) kept.push_back(&candidate);
    }

    std::vector<ImgDetection> detections;
    detections.reserve(kept.size());
    for(const auto* candidate : kept) {
        const auto& b = candidate->box;
        auto detection =
            support::boxDetection(b[0], b[1], b[2], b[3], width, height, candidate->score, 0, support::firstLabelName(settings.labelNames));
        // A box dropped here has already used a place under the limit.
        if(!detection) continue;
        detection->setKeypoints(pixelKeypoints(candidate->keypoints.data(), width, height, false));
        detections.push_back(std::move(*detection));
    }
    return detections;
}

}  // namespace vnt::beta::parsing
