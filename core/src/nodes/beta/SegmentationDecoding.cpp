/*
 * Turns raw segmentation output into 8-bit masks in which a pixel holds an instance index and 255
 * means background. decodeRFDETR picks the best class per query, keeps the top scores as
 * detections and paints their masks in that order. decodeFastSAM collects candidates from up to
 * three grids, suppresses overlaps, builds each mask from shared prototypes and then lets the
 * prompt choose what is painted. Layer shapes are checked before the loops index the flat value
 * arrays.
 */
#include "vantrel/nodes/beta/SegmentationDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/beta/DecodingSupport.hpp"

namespace vnt::beta::parsing {

namespace segmentation_decoding {

constexpr std::string_view kRFDETR = "RFDETRParser";
constexpr std::string_view kFastSAM = "FastSAMParser";
// One less than the 256 values of a byte: indices run from 0 to 254, and 255 stays free for
// background.
constexpr std::size_t kMaxInstances = 255;
// Bounds mask and image sides before they are cast to int for cv::Mat.
constexpr std::size_t kMaxSide = 1u << 16;

/// The product of the dimensions before the last `trailing` ones, of which at most one may exceed 1.
std::size_t leadingCount(const support::Layer& layer, std::size_t trailing, std::string_view parser, std::string_view what) {
    // Shape (1, 300, 4) with one trailing dimension gives 300, while (2, 300, 4) throws because
    // two leading dimensions differ from 1. With only ones in front the result is 1. A 0 also
    // counts as differing from 1 and makes the product 0.
    const auto& s = layer.shape;
    // std::min keeps the end iterator inside a shape that has fewer dimensions than trailing,
    // since the size check comes only afterwards.
    const auto larger =
        std::count_if(s.begin(), s.end() - static_cast<std::ptrdiff_t>(std::min(trailing, s.size())), [](std::size_t d) { return d != 1; });
    support::require(s.size() >= trailing && larger <= 1, parser,
                     fmt::format("{} layer '{}' has shape {}", what, layer.name, layer.shapeText()));
    std::size_t count = 1;
    for(std::size_t i = 0; i + trailing < s.size(); ++i) count *= s[i];
    return count;
}

/// A box's pixel-centre mask of a rows x cols grid: pixels whose centre lies in the normalized box.
void clearOutsideBox(cv::Mat& mask, float x1, float y1, float x2, float y2) {
    const auto cols = static_cast<float>(mask.cols);
    const auto rows = static_cast<float>(mask.rows);
    for(int v = 0; v < mask.rows; ++v) {
        auto* row = mask.ptr<std::uint8_t>(v);
        // With 4 columns the centres lie at 0.125, 0.375, 0.625 and 0.875, so a box from 0.3 to
        // 0.7 keeps columns 1 and 2. Both edges of the box count as inside.
        const float cy = (static_cast<float>(v) + 0.5f) / rows;
        const bool rowInside = cy >= y1 && cy <= y2;
        for(int u = 0; u < mask.cols; ++u) {
            const float cx = (static_cast<float>(u) + 0.5f) / cols;
            if(!rowInside || cx < x1 || cx > x2) row[u] = 0;
        }
    }
}

/// Writes `index` where `instance` is set and `target` still holds background.
void claimFree(cv::Mat& target, const cv::Mat& instance, std::uint8_t index) {
    // Matrix comparisons give 255 or 0 per pixel, so their conjunction is a mask setTo accepts.
    // Pixels already claimed no longer hold 255 and stay with the earlier instance.
    cv::Mat free = (target == 255) & (instance != 0);
    target.setTo(index, free);
}

/// The NCHW dimensions of a batch-of-one 4D layer.
std::array<std::size_t, 3> chw(const support::Layer& layer, std::string_view what) {
    const auto& s = layer.shape;
    // Only H and W are bounded here; C may be anything, even 0, and is checked by the callers.
    support::require(s.size() == 4 && s[0] == 1 && s[2] > 0 && s[3] > 0 && s[2] <= kMaxSide && s[3] <= kMaxSide, kFastSAM,
                     fmt::format("{} layer '{}' has shape {}; expected (1, C, H, W)", what, layer.name, layer.shapeText()));
    return {s[1], s[2], s[3]};
}

}  // namespace segmentation_decoding

// Works in two stages: queries are ranked by their best class score and the survivors become
// detections, then, with a third layer, one mask per detection is painted. Mask values equal
// positions in result.detections; corners and keptQueries carry that link from the first stage to
// the second.
RFDETRResult decodeRFDETR(const NNData& data, const RFDETRParserProperties& settings, const RFDETRParserConfig& config) {
    using namespace segmentation_decoding;
    using support::require;
    // Layers are identified by position, so names taken from the result must also come as boxes,
    // class logits and mask logits.
    const auto names = settings.outputLayerNames.empty() ? data.getAllLayerNames() : settings.outputLayerNames;
    require(names.size() == 2 || names.size() == 3, kRFDETR,
            fmt::format("expected 2 output layers (boxes, class logits) or 3 (and mask logits), got {}", names.size()));
    const bool segmentation = names.size() == 3;
    require(!segmentation || settings.inputSize.has_value(), kRFDETR,
            "segmentation needs the input size; set it with setInputSize() or from an archive");

    const auto boxes = support::readLayer(data, names[0], kRFDETR);
    const auto logits = support::readLayer(data, names[1], kRFDETR);
    require(!boxes.shape.empty() && boxes.shape.back() == 4, kRFDETR,
            fmt::format("boxes layer '{}' has shape {}; expected (N, 4)", boxes.name, boxes.shapeText()));
    const std::size_t queries = leadingCount(boxes, 1, kRFDETR, "boxes");
    // All dimensions before the last two must be 1, so query q's logits start at q * classes.
    require(logits.shape.size() >= 2 && logits.shape[logits.shape.size() - 2] == queries && logits.shape.back() > 0
                && leadingCount(logits, 2, kRFDETR, "class logits") == 1,
            kRFDETR, fmt::format("class logits layer '{}' has shape {}; expected (1, {}, C)", logits.name, logits.shapeText(), queries));
    const std::size_t classes = logits.shape.back();

    std::vector<float> scores(queries);
    std::vector<std::uint32_t> labels(queries);
    for(std::size_t q = 0; q < queries; ++q) {
        const float* row = &logits.values[q * classes];
        // Sigmoid rises with its input, so the largest logit also gives the largest score and one
        // sigmoid per query is enough. Equal logits go to the lowest class index.
        const auto best = std::max_element(row, row + classes, [](float a, float b) { return a < b; });
        labels[q] = static_cast<std::uint32_t>(best - row);
        scores[q] = support::sigmoid(*best);
    }
    // Sorts indices instead of rows, so labels, boxes and masks can still be looked up by query
    // number. Ties keep query order.
    std::vector<std::size_t> order(queries);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    // A limit of 0 or less means all queries. Segmentation caps it at 255, so that each index fits
    // the mask without meeting the background value.
    std::size_t limit = config.getMaxDetections() > 0 ? static_cast<std::size_t>(config.getMaxDetections()) : order.size();
    if(segmentation) limit = std::min(limit, kMaxInstances);
    if(order.size() > limit) order.resize(limit);
    const float threshold = config.getConfidenceThreshold();
    // Cutting to the limit before this test gives the same survivors as the other way round,
    // because the order is by falling score.
    order.erase(std::remove_if(order.begin(), order.end(), [&](std::size_t q) { return !(scores[q] > threshold); }), order.end());

    RFDETRResult result;
    result.detections.reserve(order.size());
    std::vector<std::array<float, 4>> corners;
    std::vector<std::size_t> keptQueries;
    for(const std::size_t q : order) {
        const float* b = &boxes.values[4 * q];
        // The model gives centre and size, so a centre of 0.5 with a width of 0.2 becomes 0.4 to
        // 0.6.
        const std::array<float, 4> c{support::unitClamp(b[0] - 0.5f * b[2]), support::unitClamp(b[1] - 0.5f * b[3]),
                                     support::unitClamp(b[0] + 0.5f * b[2]), support::unitClamp(b[1] + 0.5f * b[3])};
        std::string name;
        if(!settings.labelNames.empty()) {
            // Once names are configured, a label past the end of the list still gets one: label 7
            // with a list of 3 becomes class_7. An empty entry is passed on as no name.
            name = labels[q] < settings.labelNames.size() ? settings.labelNames[labels[q]] : fmt::format("class_{}", labels[q]);
        }
        auto detection = support::boxDetection(c[0], c[1], c[2], c[3], 1, 1, scores[q], labels[q], name.empty() ? nullptr : &name);
        if(!detection) continue;  // the masks below follow the detections kept
        corners.push_back(c);
        keptQueries.push_back(q);
        result.detections.push_back(std::move(*detection));
    }
    if(!segmentation) return result;

    // names[2] exists here, because results with two layers have already returned above.
    const auto masks = support::readLayer(data, names[2], kRFDETR);
    require(masks.shape.size() >= 2, kRFDETR,
            fmt::format("mask logits layer '{}' has shape {}; expected (N, H, W)", masks.name, masks.shapeText()));
    const std::size_t maskRows = masks.shape[masks.shape.size() - 2];
    const std::size_t maskCols = masks.shape.back();
    // One mask per query is required, not one per detection, since the loop below finds masks by
    // query number.
    require(leadingCount(masks, 2, kRFDETR, "mask logits") == queries && maskRows > 0 && maskCols > 0 && maskRows <= kMaxSide
                && maskCols <= kMaxSide,
            kRFDETR, fmt::format("mask logits layer '{}' has shape {}; expected ({}, H, W)", masks.name, masks.shapeText(), queries));
    const auto [width, height] = *settings.inputSize;
    require(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide, kRFDETR, "the input size must be greater than 0");

    const float maskConfidence = config.getMaskConfidence();
    // Starts as background everywhere and is returned like this when there are no detections.
    result.segmentation = cv::Mat(static_cast<int>(height), static_cast<int>(width), CV_8UC1, cv::Scalar(255));
    cv::Mat resized;
    for(std::size_t k = 0; k < keptQueries.size(); ++k) {
        // Masks are stored per query while k counts detections, so the offset uses keptQueries[k]
        // and the painted value is k. If queries 12 and 5 were kept in that order, mask 12 is
        // painted as 0 and mask 5 as 1.
        const float* logit = &masks.values[keptQueries[k] * maskRows * maskCols];
        cv::Mat instance(static_cast<int>(maskRows), static_cast<int>(maskCols), CV_8UC1);
        for(std::size_t i = 0; i < maskRows * maskCols; ++i) instance.data[i] = support::sigmoid(logit[i]) > maskConfidence ? 1 : 0;
        const auto& c = corners[k];
        // The cut comes before the resize, so the box edge follows the coarser cells of the mask
        // layer.
        clearOutsideBox(instance, c[0], c[1], c[2], c[3]);
        // Nearest-neighbour resizing keeps the values 0 and 1, where interpolation would blend
        // them.
        cv::resize(instance, resized, result.segmentation.size(), 0, 0, cv::INTER_NEAREST);
        // Detections come in falling score order, so overlapping pixels go to the higher-scoring
        // one.
        claimFree(result.segmentation, resized, static_cast<std::uint8_t>(k));
    }
    return result;
}

namespace segmentation_decoding {

/// The layer names of the heads, sorted so that their strides run 8, 16, 32: YOLO outputs and their mask coefficients.
struct FastSAMHeads {
    // Entry n of yolo and entry n of masks belong to the same head, and the position n also sets
    // the stride as 8 << n.
    std::vector<std::string> yolo;
    std::vector<std::string> masks;
};

/// One cell whose score passed the threshold: its box in model input pixels and its mask coefficients.
struct FastSAMCandidate {
    cv::Rect2d box;
    float score;
    std::vector<float> coefficients;
};

/// What the heads found, and the model input size the first head's grid implies.
struct FastSAMCandidates {
    // Holds the heads' candidates one head after another; the indices from keptCandidates refer to
    // this list.
    std::vector<FastSAMCandidate> all;
    std::size_t width = 0;
    std::size_t height = 0;
};

// Pairs the layers by sorting both lists as text, so the names must sort in order of rising
// stride. Configured YOLO names are all used; of the configured mask names only those containing
// "mask" count, and if there are none, the result's own layer names are searched instead.
FastSAMHeads fastSAMHeads(const NNData& data, const FastSAMParserProperties& settings) {
    const auto layerNames = data.getAllLayerNames();
    const auto containing = [](const std::vector<std::string>& names, std::string_view part) {
        std::vector<std::string> found;
        std::copy_if(names.begin(), names.end(), std::back_inserter(found),
                     [&](const std::string& n) { return n.find(part) != std::string::npos; });
        std::sort(found.begin(), found.end());
        return found;
    };
    FastSAMHeads heads;
    heads.yolo = settings.yoloOutputs.empty() ? containing(layerNames, "_yolo") : settings.yoloOutputs;
    std::sort(heads.yolo.begin(), heads.yolo.end());
    heads.masks = containing(settings.maskOutputs, "mask");
    if(heads.masks.empty()) heads.masks = containing(layerNames, "mask");
    support::require(!heads.yolo.empty() && heads.yolo.size() <= 3, kFastSAM,
                     fmt::format("expected 1 to 3 YOLO output layers (strides 8, 16, 32), got {}", heads.yolo.size()));
    // The lists are matched by position, so a missing mask layer would leave a head without
    // coefficients.
    support::require(heads.masks.size() == heads.yolo.size(), kFastSAM,
                     fmt::format("{} mask-coefficient layers for {} YOLO output layers", heads.masks.size(), heads.yolo.size()));
    return heads;
}

/// The cells of one head (a rows x cols grid of `stride` pixels) whose score passes `threshold`.
std::vector<FastSAMCandidate> headCandidates(const support::Layer& yolo, const support::Layer& coefficients, std::size_t prototypes, std::size_t rows,
                                             std::size_t cols, float stride, float threshold) {
    std::vector<FastSAMCandidate> found;
    // Values are stored channel by channel, each a plane of rows * cols cells. Planes 0 to 3 hold
    // the distances from the cell centre to the left, top, right and bottom edges in grid cells,
    // and plane 4 holds the score.
    const std::size_t plane = rows * cols;
    for(std::size_t y = 0; y < rows; ++y) {
        for(std::size_t x = 0; x < cols; ++x) {
            const std::size_t cell = y * cols + x;
            const float score = yolo.values[4 * plane + cell];
            // The negated comparison drops a NaN score as well.
            if(!(score > threshold)) continue;
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            // Column 10 at stride 8 with a left distance of 2 and a right distance of 3 gives x1 =
            // (10.5 - 2) * 8 = 68 and x2 = (10.5 + 3) * 8 = 108.
            const float x1 = (cx - yolo.values[cell]) * stride;
            const float y1 = (cy - yolo.values[plane + cell]) * stride;
            const float x2 = (cx + yolo.values[2 * plane + cell]) * stride;
            const float y2 = (cy + yolo.values[3 * plane + cell]) * stride;
            FastSAMCandidate candidate{cv::Rect2d(x1, y1, x2 - x1, y2 - y1), score, std::vector<float>(prototypes)};
            // Gathers one value from each plane, so that the coefficients lie side by side as the
            // row vector instanceMasks multiplies.
            for(std::size_t p = 0; p < prototypes; ++p) candidate.coefficients[p] = coefficients.values[p * plane + cell];
            found.push_back(std::move(candidate));
        }
    }
    return found;
}

/// Every head's candidates, each head's layers checked against the class count and the prototypes first.
FastSAMCandidates fastSAMCandidates(const NNData& data, const FastSAMHeads& heads, const FastSAMParserProperties& settings, std::size_t prototypes,
                                    float threshold) {
    // Four distances and one score come on top of the class channels, so one class needs 6
    // channels. decodeFastSAM has already refused a class count of 0 or less, which keeps this
    // cast from wrapping.
    const std::size_t channels = static_cast<std::size_t>(settings.numClasses) + 5;
    FastSAMCandidates result;
    for(std::size_t head = 0; head < heads.yolo.size(); ++head) {
        const auto yolo = support::readLayer(data, heads.yolo[head], kFastSAM);
        const auto coefficients = support::readLayer(data, heads.masks[head], kFastSAM);
        const auto [yoloChannels, rows, cols] = chw(yolo, "YOLO output");
        support::require(yoloChannels == channels, kFastSAM,
                         fmt::format("YOLO output layer '{}' has {} channels; {} classes need {}", yolo.name, yoloChannels, settings.numClasses,
                                     channels));
        const auto maskShape = chw(coefficients, "mask-coefficient");
        // Both layers must share one grid, because headCandidates reads them with the same cell
        // index.
        support::require(maskShape == std::array<std::size_t, 3>{prototypes, rows, cols}, kFastSAM,
                         fmt::format("mask-coefficient layer '{}' has shape {}; expected (1, {}, {}, {})", coefficients.name,
                                     coefficients.shapeText(), prototypes, rows, cols));
        // The first head has stride 8, so a grid of 80 columns and 60 rows means an input of 640 x
        // 480.
        if(head == 0) {
            result.width = cols * 8;
            result.height = rows * 8;
        }
        auto found = headCandidates(yolo, coefficients, prototypes, rows, cols, static_cast<float>(8 << head), threshold);
        result.all.insert(result.all.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return result;
}

/// The indices of the candidates non-maximum suppression keeps, best first, at most one per instance index.
std::vector<int> keptCandidates(const std::vector<FastSAMCandidate>& candidates, float threshold, float iouThreshold) {
    // The lists are built in candidate order, so the positions nmsBoxes returns index candidates
    // as well.
    std::vector<cv::Rect2d> boxes;
    std::vector<float> scores;
    for(const auto& c : candidates) {
        boxes.push_back(c.box);
        scores.push_back(c.score);
    }
    auto kept = support::nmsBoxes(boxes, scores, threshold, iouThreshold);
    // A position in kept later becomes a mask value, which must stay below 255.
    if(kept.size() > kMaxInstances) kept.resize(kMaxInstances);
    return kept;
}

/// The box snapped to the border of a w x h image, or the whole image when it nearly covers it.
cv::Rect2d snappedBox(const cv::Rect2d& box, double w, double h) {
    // Edges closer than this many pixels to the border move onto it. In a 640 x 640 image a box
    // from (15, 10) to (630, 600) becomes (0, 0) to (640, 600); that overlaps the image with a
    // ratio of 0.9375, above 0.9, so the whole image is returned.
    constexpr double kBorder = 20.0;
    double x1 = box.x;
    double y1 = box.y;
    double x2 = box.x + box.width;
    double y2 = box.y + box.height;
    if(x1 < kBorder) x1 = 0.0;
    if(y1 < kBorder) y1 = 0.0;
    if(x2 > w - kBorder) x2 = w;
    if(y2 > h - kBorder) y2 = h;
    const cv::Rect2d snapped(x1, y1, x2 - x1, y2 - y1);
    const cv::Rect2d whole(0.0, 0.0, w, h);
    const double inter = (snapped & whole).area();
    const double uni = snapped.area() + whole.area() - inter;
    return uni > 0.0 && inter / uni > 0.9 ? whole : snapped;
}

/// One binary mask of `size` per kept candidate, cut to its snapped box.
std::vector<cv::Mat> instanceMasks(const support::Layer& protos, const std::array<std::size_t, 3>& protoShape, std::vector<FastSAMCandidate>& candidates,
                                   const std::vector<int>& kept, cv::Size size, float maskConfidence) {
    const auto [prototypes, protoRows, protoCols] = protoShape;
    const double w = static_cast<double>(size.width);
    const double h = static_cast<double>(size.height);
    // Thresholded at the prototype resolution: thresholding commutes with nearest resizing.
    const cv::Mat protoMatrix(static_cast<int>(prototypes), static_cast<int>(protoRows * protoCols), CV_32FC1,
                              const_cast<float*>(protos.values.data()));
    std::vector<cv::Mat> instances;
    for(const int k : kept) {
        auto& candidate = candidates[static_cast<std::size_t>(k)];
        // Wraps the candidate's coefficients without copying, which needs a writable pointer and
        // therefore a non-const candidates list. This row of P values times the P x (H * W)
        // prototype matrix gives one logit per prototype pixel.
        const cv::Mat coefficients(1, static_cast<int>(prototypes), CV_32FC1, candidate.coefficients.data());
        const cv::Mat logits = coefficients * protoMatrix;
        cv::Mat small(static_cast<int>(protoRows), static_cast<int>(protoCols), CV_8UC1);
        for(std::size_t p = 0; p < protoRows * protoCols; ++p) {
            small.data[p] = support::sigmoid(logits.at<float>(0, static_cast<int>(p))) > maskConfidence ? 1 : 0;
        }
        cv::Mat instance;
        cv::resize(small, instance, size, 0, 0, cv::INTER_NEAREST);
        const auto b = snappedBox(candidate.box, w, h);
        // The cut comes after the resize, at full resolution, with the pixel box turned into the
        // fractions clearOutsideBox expects.
        clearOutsideBox(instance, static_cast<float>(b.x / w), static_cast<float>(b.y / h), static_cast<float>((b.x + b.width) / w),
                        static_cast<float>((b.y + b.height) / h));
        instances.push_back(std::move(instance));
    }
    return instances;
}

/// The instance that overlaps the bbox prompt best (IoU), -1 when there is none.
int boxPromptInstance(const std::vector<cv::Mat>& instances, const FastSAMParserConfig& config, std::size_t width, std::size_t height) {
    const auto prompt = config.getBoundingBox();
    support::require(prompt.has_value(), kFastSAM, "the bbox prompt needs a bounding box; set it with setBoundingBox()");
    support::require((*prompt)[2] != 0 && (*prompt)[3] != 0, kFastSAM, "the bbox prompt's x2 and y2 must not be 0");
    const auto clampTo = [](std::int32_t v, std::size_t limit) { return std::clamp(v, 0, static_cast<std::int32_t>(limit)); };
    // Clamping to the image and keeping x2 >= x1 and y2 >= y1 makes the rectangle valid as a
    // submatrix below. Corners given in reverse collapse to an empty box.
    const int x1 = clampTo((*prompt)[0], width);
    const int y1 = clampTo((*prompt)[1], height);
    const int x2 = std::max(x1, clampTo((*prompt)[2], width));
    const int y2 = std::max(y1, clampTo((*prompt)[3], height));
    const double boxArea = static_cast<double>(x2 - x1) * (y2 - y1);
    int best = -1;
    // Starting below 0 lets the first instance win even without overlap, so -1 is returned only
    // when there are no instances. Ties stay with the earlier instance.
    double bestIou = -1.0;
    for(std::size_t i = 0; i < instances.size(); ++i) {
        const double inside = boxArea > 0.0 ? cv::countNonZero(instances[i](cv::Rect(x1, y1, x2 - x1, y2 - y1))) : 0.0;
        const double area = cv::countNonZero(instances[i]);
        // A prompt of 100 x 100 and an instance of 8000 pixels with 6000 inside it give 6000 /
        // (10000 + 8000 - 6000) = 0.5.
        const double uni = boxArea + area - inside;
        const double iou = uni > 0.0 ? inside / uni : 0.0;
        if(iou > bestIou) {
            bestIou = iou;
            best = static_cast<int>(i);
        }
    }
    return best;
}

/// The pixels the point prompt selects: the instances under the point, taken as foreground (label 1) or not.
cv::Mat pointPromptSelection(const std::vector<cv::Mat>& instances, const FastSAMParserConfig& config, cv::Size size) {
    const auto point = config.getPoints();
    const auto label = config.getPointLabel();
    support::require(point.has_value() && label.has_value(), kFastSAM,
                     "the point prompt needs a point and a point label; set them with setPoints() and setPointLabel()");
    const auto [px, py] = *point;
    cv::Mat selected = cv::Mat::zeros(size, CV_8UC1);
    // A point outside the image selects nothing. The pixel lookup below takes the row first, hence
    // py before px.
    if(px >= 0 && py >= 0 && px < size.width && py < size.height) {
        for(const auto& instance : instances) {
            if(instance.at<std::uint8_t>(py, px) == 0) continue;
            selected.setTo(*label == 0 ? 0 : 1, instance);
        }
    }
    return selected;
}

}  // namespace segmentation_decoding

// The steps depend on each other: the prototype count is needed to check the heads, the first
// head's grid fixes the output size, and suppression fixes the instance order. Masks are computed
// only for the candidates that survive it. The result has the size of the model input.
cv::Mat decodeFastSAM(const NNData& data, const FastSAMParserProperties& settings, const FastSAMParserConfig& config) {
    using namespace segmentation_decoding;
    using support::require;
    require(settings.numClasses > 0, kFastSAM, fmt::format("the number of classes must be greater than 0, got {}", settings.numClasses));
    const FastSAMHeads heads = fastSAMHeads(data, settings);
    const auto protos = support::readLayer(data, settings.protosOutput.empty() ? "protos_output" : settings.protosOutput, kFastSAM);
    const auto protoShape = chw(protos, "prototype");
    require(protoShape[0] > 0, kFastSAM, "the prototype layer has no channels");

    // Candidates of every head, then the instances non-maximum suppression keeps.
    const float threshold = config.getConfidenceThreshold();
    FastSAMCandidates candidates = fastSAMCandidates(data, heads, settings, protoShape[0], threshold);
    require(candidates.width <= kMaxSide && candidates.height <= kMaxSide, kFastSAM, "the model input is too large");
    // Pixels that no instance claims keep 255.
    cv::Mat result(static_cast<int>(candidates.height), static_cast<int>(candidates.width), CV_8UC1, cv::Scalar(255));
    const auto kept = keptCandidates(candidates.all, threshold, config.getIouThreshold());
    const auto instances = instanceMasks(protos, protoShape, candidates.all, kept, result.size(), config.getMaskConfidence());

    // The prompt picks what the result shows.
    switch(config.getPrompt()) {
        case FastSAMParserConfig::Prompt::EVERYTHING:
            // Later instances overwrite earlier ones where they overlap. Indices stay at 254 or
            // below, because keptCandidates limits the count.
            for(std::size_t i = 0; i < instances.size(); ++i) result.setTo(static_cast<int>(i), instances[i]);
            break;
        case FastSAMParserConfig::Prompt::BOUNDING_BOX:
            // Without instances there is nothing to paint and the result stays background.
            if(const int best = boxPromptInstance(instances, config, candidates.width, candidates.height); best >= 0) {
                result.setTo(0, instances[static_cast<std::size_t>(best)]);
            }
            break;
        case FastSAMParserConfig::Prompt::POINT:
            // Selected pixels form one instance with index 0, however many masks lie under the
            // point; an empty selection leaves everything at 255.
            result.setTo(0, pointPromptSelection(instances, config, result.size()));
            break;
    }
    return result;
}

}  // namespace vnt::beta::parsing
