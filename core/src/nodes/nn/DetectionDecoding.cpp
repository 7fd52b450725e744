/*
 * Turns a network's raw output tensors into an ImgDetections message. The decode function checks
 * the options, reads SSD or YOLO rows into candidates above the confidence threshold, suppresses
 * overlaps within each class and builds the detections from best to worst. A candidate remembers
 * its row, so keypoints and mask coefficients are read only for the survivors. The row tensor and
 * its reader must therefore live until the mask is painted. Order matters to the end: a mask pixel
 * holds the index of its detection in the message.
 */
#include "nodes/nn/DetectionDecoding.hpp"

#include "messages/nn/DecodedDetection.hpp"
#include "nodes/VisionLibrary.hpp"

#include <opencv2/imgproc.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace vnt::node::detection_decoding {

namespace {

struct Candidate {
    decoded::UnitBox box;
    float confidence;
    std::uint32_t label;
    std::size_t row;  // where the keypoints and mask coefficients are
};

// A row that passed the threshold becomes a candidate only with a usable box and label.
void addCandidate(std::vector<Candidate>& found, std::size_t& dropped, std::optional<decoded::UnitBox> box, float confidence,
                  std::optional<std::uint32_t> label, std::size_t row) {
    // Only rows already above the threshold get here, so the count covers strong rows with an
    // unusable box or label, not weak ones.
    if(!box || !label) {
        ++dropped;
        return;
    }
    found.push_back({*box, confidence, *label, row});
}

// A head's values as dense row-major floats: where the message stores them
// when they are FP32 already (a share of the memory keeps them alive), else
// converted once.
class DenseFloats {
   public:
    DenseFloats(const NNData& data, const std::string& name) {
        {
            // The guard covers the inner block only and is released before getTensor converts the
            // values.
            const auto guard = data.lock();
            const TensorInfo& info = data.findTensor(name);
            const std::span<const std::uint8_t> bytes = std::as_const(*data.data).getData();
            const tensor::ElementLayout layout = tensor::checkedElementLayout(info, bytes.size());
            shape.assign(info.dims.begin(), info.dims.end());
            bool dense = info.dataType == TensorInfo::DataType::FP32;
            std::int64_t stride = sizeof(float);
            // Walks from the last axis to the first, comparing each stride with that of a packed
            // layout. For float dims [1, 3, 4] the last axis must step 4 bytes and the middle one
            // 16. An axis of size 1 may have any stride, as it is never stepped along.
            for(std::size_t k = shape.size(); dense && k-- > 0;) {
                dense = shape[k] == 1 || layout.strides[k] == stride;
                stride *= static_cast<std::int64_t>(shape[k]);
            }
            const std::uint8_t* first = bytes.data() + layout.offset;
            // A tensor may start at any byte offset, but reading through a float pointer needs
            // alignment. A misaligned one takes the converting path.
            if(dense && reinterpret_cast<std::uintptr_t>(first) % alignof(float) == 0) {
                memory = data.data;
                values = reinterpret_cast<const float*>(first);
                return;
            }
        }
        converted = data.getTensor<float>(name);
        values = converted.data();
    }
    // Not copyable because `values` may point into this object's own `converted`, and a copied
    // pointer would still refer to the source object.
    DenseFloats(const DenseFloats&) = delete;
    DenseFloats& operator=(const DenseFloats&) = delete;

    std::vector<std::size_t> shape;
    const float* values = nullptr;

   private:
    std::shared_ptr<Memory> memory;
    xt::xarray<float> converted;
};

// How the rows of a YOLO tensor are read.
class YoloRows {
   public:
    // Works out the layout from the shape and the expected classes. With 80 classes and no tail,
    // [1, 25200, 85] has objectness and 25200 rows, while [1, 84, 8400] has none and holds 8400
    // rows with attributes along the first of the two axes. With no class count, objectness and
    // attributes last are assumed.
    YoloRows(const DenseFloats& tensor, int classes, std::size_t tail) : values(tensor.values) {
        if(tensor.shape.size() != 3 || tensor.shape[0] != 1) {
            throw std::runtime_error("YOLO output must have shape [1, N, 5 + classes + extra] or [1, 4 + classes + extra, N]");
        }
        const std::size_t a = tensor.shape[1];
        const std::size_t b = tensor.shape[2];
        const auto c = static_cast<std::size_t>(std::max(classes, 0));
        // With objectness the rows run along the second axis; without it the attributes may too.
        objectness = classes <= 0 || b == 5 + c + tail;
        attributesLast = objectness || a != 4 + c + tail;
        rows = attributesLast ? a : b;
        attributes = attributesLast ? b : a;
        firstScore = objectness ? 5 : 4;
        // Also keeps the subtraction below from wrapping round, since the sizes are unsigned.
        if(attributes < firstScore + tail || (objectness && attributes < 5)) {
            throw std::runtime_error(fmt::format("YOLO output rows hold {} values, fewer than the {} the options need", attributes, firstScore + tail));
        }
        // Counted from the end of the row, not from the class option: 90 attributes with a tail of
        // 6 put it at 84, and all values from firstScore up to there are read as class scores.
        tailStart = attributes - tail;
    }

    float at(std::size_t row, std::size_t attribute) const { return attributesLast ? values[row * attributes + attribute] : values[attribute * rows + row]; }
    /// The values of one attribute for every row, `rows` apart (attributes last) or contiguous.
    const float* attribute(std::size_t a) const { return attributesLast ? values + a : values + a * rows; }

    // Borrowed from the DenseFloats passed in, which must outlive this object.
    const float* values;
    bool objectness = true;
    bool attributesLast = true;
    std::size_t rows = 0;
    std::size_t attributes = 0;
    std::size_t firstScore = 5;
    std::size_t tailStart = 0;  // keypoints, then mask coefficients
};

// Per row, the best class score and its index (the first of equals; a NaN never wins).
void bestClasses(const YoloRows& t, std::vector<float>& best, std::vector<std::int32_t>& label) {
    const std::size_t n = t.rows;
    // These defaults stand when there are no class scores: label 0, and a factor of 1 that leaves
    // the objectness as the confidence.
    best.assign(n, 1.0f);
    label.assign(n, 0);
    if(t.tailStart <= t.firstScore) return;  // no class scores: every row is certain
    if(t.attributesLast) {
        for(std::size_t r = 0; r < n; ++r) {
            const float* scores = t.values + r * t.attributes + t.firstScore;
            float top = scores[0];
            std::int32_t at = 0;
            for(std::size_t c = 1; c < t.tailStart - t.firstScore; ++c) {
                if(scores[c] > top) {
                    top = scores[c];
                    at = static_cast<std::int32_t>(c);
                }
            }
            best[r] = top;
            label[r] = at;
        }
        return;
    }
    // Classes along the outer axis: a running maximum over contiguous class rows.
    std::copy_n(t.attribute(t.firstScore), n, best.begin());
    // Going class by class reads memory in order, where going row by row would jump `rows` floats
    // for each score.
    float* top = best.data();
    std::int32_t* at = label.data();
    for(std::size_t c = t.firstScore + 1; c < t.tailStart; ++c) {
        const float* scores = t.attribute(c);
        const auto index = static_cast<std::int32_t>(c - t.firstScore);
        std::size_t r = 0;
#if defined(__SSE2__)
        const __m128i indices = _mm_set1_epi32(index);
        for(; r + 4 <= n; r += 4) {
            const __m128 s = _mm_loadu_ps(scores + r);
            const __m128 b = _mm_loadu_ps(top + r);
            // Each lane becomes all ones where the new score is strictly greater, else all zeros.
            // Equal scores keep the earlier class, as in the scalar loop.
            const __m128 greater = _mm_cmpgt_ps(s, b);
            // Selects without branching: the new score where the mask is set, the old one
            // elsewhere. The labels below are chosen with the same mask bits, so score and label
            // stay in step.
            _mm_storeu_ps(top + r, _mm_or_ps(_mm_and_ps(greater, s), _mm_andnot_ps(greater, b)));
            const __m128i mask = _mm_castps_si128(greater);
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + r), _mm_or_si128(_mm_and_si128(mask, indices), _mm_andnot_si128(mask, old)));
        }
#endif
        // Finishes the rows that do not fill a group of four, or does them all without SSE2. With
        // 10 rows, the vector loop takes 0 to 7 and this one takes 8 and 9.
        for(; r < n; ++r) {
            if(scores[r] > top[r]) {
                top[r] = scores[r];
                at[r] = index;
            }
        }
    }
}

void decodeYolo(const YoloRows& t, double width, double height, float threshold, std::vector<Candidate>& found, std::size_t& dropped) {
    std::vector<float> best;
    std::vector<std::int32_t> label;
    bestClasses(t, best, label);
    for(std::size_t r = 0; r < t.rows; ++r) {
        const float confidence = t.objectness ? t.at(r, 4) * best[r] : best[r];
        // Written as a negation so that a NaN confidence is skipped too.
        if(!(confidence > threshold)) continue;
        // Boxes come as centre and size in input pixels. At width 640, a centre of 320 and a width
        // of 64 give 0.5 and 0.1, so the box spans 0.45 to 0.55.
        const double cx = t.at(r, 0) / width, cy = t.at(r, 1) / height, w = t.at(r, 2) / width, h = t.at(r, 3) / height;
        addCandidate(found, dropped, decoded::clippedBox(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), confidence, decoded::label(label[r]), r);
    }
}

void decodeSsd(const xt::xarray<float>& tensor, float threshold, std::vector<Candidate>& found, std::size_t& dropped) {
    if(tensor.size() % 7 != 0) throw std::runtime_error("SSD output must hold rows of 7 values");
    for(std::size_t r = 0; r < tensor.size() / 7; ++r) {
        // As read here, a row holds the end marker, label, confidence and then the box corners,
        // which are used unscaled.
        const float* row = tensor.data() + r * 7;
        if(row[0] < 0) break;  // end marker
        if(!(row[2] > threshold)) continue;
        addCandidate(found, dropped, decoded::clippedBox(row[3], row[4], row[5], row[6]), row[2], decoded::label(row[1]), r);
    }
}

// Indices into `found` that survive per-class suppression, best first.
std::vector<int> suppress(const std::vector<Candidate>& found, Thresholds thresholds) {
    // Candidates by label, each class in the order found.
    std::vector<int> order(found.size());
    for(std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Brings each class together so it can be suppressed on its own. Labels [2, 0, 2] give the
    // order [1, 0, 2]; being stable, the sort keeps candidates of one class in the order found.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return found[a].label < found[b].label; });
    std::vector<int> kept;
    std::vector<cv::Rect2d> boxes;
    std::vector<float> scores;
    for(std::size_t first = 0; first < order.size();) {
        std::size_t end = first;
        boxes.clear();
        scores.clear();
        for(; end < order.size() && found[order[end]].label == found[order[first]].label; ++end) {
            const decoded::UnitBox& b = found[order[end]].box;
            boxes.emplace_back(b.xmin, b.ymin, b.xmax - b.xmin, b.ymax - b.ymin);
            scores.push_back(found[order[end]].confidence);
        }
        // The returned indices count within this class's run, so `first` is added before looking
        // up the candidate. In the order [1, 0, 2] with `first` at 1, index 1 means order[2],
        // candidate 2.
        for(const int k : vision::visionLibrary().nmsBoxes(boxes, scores, thresholds.confidence, thresholds.iou, 1.0f, 0)) kept.push_back(order[first + static_cast<std::size_t>(k)]);
        first = end;
    }
    // Merges the classes into one ranking. The message order and the mask's pixel values both
    // follow it.
    std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) { return found[a].confidence > found[b].confidence; });
    return kept;
}

// The first tensor with `rank` dimensions, or an empty name.
std::string firstOfRank(const NNData& data, const std::vector<std::string>& names, std::size_t rank) {
    for(const auto& name : names) {
        const auto info = data.getTensorInfo(name);
        if(info && info->dims.size() == rank) return name;
    }
    return {};
}

// Paints each detection's instance into one mask, the better detection first.
cv::Mat instanceMask(const YoloRows& t,
                     const std::vector<Candidate>& found,
                     const std::vector<int>& kept,
                     std::size_t coefficientsStart,
                     const DenseFloats& prototypes,
                     int width,
                     int height) {
    const std::size_t m = prototypes.shape[1];
    const int ph = static_cast<int>(prototypes.shape[2]);
    const int pw = static_cast<int>(prototypes.shape[3]);
    // Each prototype is flattened to one matrix row, so one product combines them all: 1x32 times
    // 32x25600 gives 1x25600, reshaped to 160 rows. The matrix wraps the tensor's memory without
    // copying, and the const_cast holds because it is only read.
    const cv::Mat protos(static_cast<int>(m), ph * pw, CV_32F, const_cast<float*>(prototypes.values));
    // Without a known input size the mask keeps the prototypes' own resolution.
    const cv::Size size = width > 0 && height > 0 ? cv::Size(width, height) : cv::Size(pw, ph);
    cv::Mat mask(size, CV_8UC1, cv::Scalar(255));
    // 255 marks pixels without an instance, so the indices stop at 254 and later detections get no
    // pixels.
    for(std::size_t i = 0; i < kept.size() && i < 255; ++i) {
        const Candidate& c = found[kept[i]];
        cv::Mat coefficients(1, static_cast<int>(m), CV_32F);
        for(std::size_t k = 0; k < m; ++k) coefficients.at<float>(0, static_cast<int>(k)) = t.at(c.row, coefficientsStart + k);
        cv::Mat logits = cv::Mat(coefficients * protos).reshape(1, ph);
        // Resized before thresholding, so instance edges are interpolated instead of blocky.
        if(logits.size() != size) cv::resize(logits, logits, size, 0, 0, cv::INTER_LINEAR);
        for(int y = 0; y < size.height; ++y) {
            // The pixel's centre as a fraction of the height, comparable with the unit box: row 1
            // of 4 gives 0.375.
            const double v = (y + 0.5) / size.height;
            if(v < c.box.ymin || v > c.box.ymax) continue;
            const float* logit = logits.ptr<float>(y);
            auto* out = mask.ptr<std::uint8_t>(y);
            for(int x = 0; x < size.width; ++x) {
                const double u = (x + 0.5) / size.width;
                // Only unclaimed pixels are painted, so the better detection keeps an overlap. A
                // logit above 0 equals a sigmoid above 0.5, which saves computing the sigmoid.
                if(out[x] == 255 && logit[x] > 0.0f && u >= c.box.xmin && u <= c.box.xmax) out[x] = static_cast<std::uint8_t>(i);
            }
        }
    }
    return mask;
}

}  // namespace

std::shared_ptr<ImgDetections> decode(const NNData& data,
                                      const DetectionParserOptions& options,
                                      std::int32_t inputWidth,
                                      std::int32_t inputHeight,
                                      Thresholds thresholds,
                                      std::size_t* dropped) {
    const auto names = data.getAllLayerNames();
    if(names.empty()) throw std::runtime_error("DetectionParser got NNData without tensors");
    // An unknown input size divides by 1, leaving the coordinates as the network gave them.
    const double width = inputWidth > 0 ? inputWidth : 1.0;
    const double height = inputHeight > 0 ? inputHeight : 1.0;
    // An explicit class count wins over the number of names; 0 means unknown.
    const int classes = options.classes > 0 ? options.classes : (options.classNames ? static_cast<int>(options.classNames->size()) : 0);
    const bool ssd = options.nnFamily == DetectionNetworkType::MOBILENET;

    std::size_t keypoints = 0;
    if(!ssd && options.decodeKeypoints) {
        if(options.nKeypoints.value_or(0) <= 0) throw std::runtime_error("DetectionParser: keypoint decoding needs the number of keypoints (setNumKeypoints)");
        keypoints = static_cast<std::size_t>(*options.nKeypoints);
        // Edges are checked against the keypoint count before any tensor is decoded, so a bad
        // option fails even on a frame with no detections.
        for(const auto& [a, b] : options.keypointEdges) {
            if(a >= keypoints || b >= keypoints || a == b) {
                throw std::runtime_error(fmt::format("DetectionParser: the keypoint edge ({}, {}) does not join two of the {} keypoints", a, b, keypoints));
            }
        }
    }
    std::optional<DenseFloats> prototypes;
    if(!ssd && options.decodeSegmentation) {
        const auto name = firstOfRank(data, names, 4);
        if(name.empty()) throw std::runtime_error("DetectionParser: segmentation decoding needs a prototype tensor of shape [1, M, H, W]");
        prototypes.emplace(data, name);
        if(prototypes->shape[0] != 1 || prototypes->shape[1] == 0) throw std::runtime_error("DetectionParser: prototypes must have shape [1, M, H, W]");
    }
    // One coefficient per prototype. Zero means no segmentation, and the mask step at the end is
    // skipped.
    const std::size_t coefficients = prototypes && prototypes->shape.size() == 4 ? prototypes->shape[1] : 0;

    std::vector<Candidate> found;
    std::size_t droppedRows = 0;
    // Declared outside the branch because `rows` points into it and both are read again for
    // keypoints and the mask.
    std::optional<DenseFloats> rowsTensor;
    std::optional<YoloRows> rows;
    if(ssd) {
        decodeSsd(data.getTensor<float>(names.front()), thresholds.confidence, found, droppedRows);
    } else {
        const auto name = firstOfRank(data, names, 3);
        // If no tensor has three dimensions the first one is tried, and YoloRows refuses it with
        // its shape error.
        rowsTensor.emplace(data, name.empty() ? names.front() : name);
        // The tail is three values per keypoint plus the coefficients: 17 keypoints and 32
        // prototypes make 83.
        rows.emplace(*rowsTensor, classes, 3 * keypoints + coefficients);
        decodeYolo(*rows, width, height, thresholds.confidence, found, droppedRows);
    }
    if(dropped != nullptr) *dropped = droppedRows;
    const std::vector<int> kept = suppress(found, thresholds);

    auto detections = std::make_shared<ImgDetections>();
    for(const int i : kept) {
        const Candidate& c = found[i];
        const std::uint32_t label = c.label;
        // A label beyond the list of names is kept as a number with an empty name.
        const std::string name = options.classNames && label < options.classNames->size() ? (*options.classNames)[label] : "";
        ImgDetection detection(c.box.rotatedRect(), name, c.confidence, label);
        if(keypoints > 0) {
            std::vector<Keypoint> points;
            for(std::size_t k = 0; k < keypoints; ++k) {
                // Keypoints sit in the tail as x, y and a third value passed on unscaled. With the
                // tail at 5, keypoint 2 takes attributes 11 to 13.
                const std::size_t at = rows->tailStart + 3 * k;
                const std::string keypointName = k < options.keypointLabelNames.size() ? options.keypointLabelNames[k] : "";
                points.emplace_back(static_cast<float>(rows->at(c.row, at) / width), static_cast<float>(rows->at(c.row, at + 1) / height), 0.0f,
                                    rows->at(c.row, at + 2), static_cast<std::uint32_t>(k), keypointName);
            }
            detection.setKeypoints(points, options.keypointEdges);
        }
        detections->detections.push_back(std::move(detection));
    }
    if(coefficients > 0) {
        // The coefficients start right after the last keypoint. `rows` is set here, since SSD
        // output leaves the coefficient count at 0.
        detections->setCvSegmentationMask(instanceMask(*rows, found, kept, rows->tailStart + 3 * keypoints, *prototypes, inputWidth, inputHeight));
    }
    // The result carries the source message's times and sequence number, so it can be matched to
    // the frame it came from.
    detections->setTimestamp(data.getTimestamp());
    detections->setTimestampDevice(data.getTimestampDevice());
    detections->setSequenceNum(data.getSequenceNum());
    return detections;
}

}  // namespace vnt::node::detection_decoding
