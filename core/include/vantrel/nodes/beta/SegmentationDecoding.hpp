#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "vantrel/messages/beta/FastSAMParserConfig.hpp"
#include "vantrel/messages/beta/RFDETRParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt::beta {

/// Settings of RFDETRParser: where the model's outputs are, what its classes are called and its input size.
struct RFDETRParserProperties : PropertiesSerializable<Properties, RFDETRParserProperties> {
    RFDETRParserConfig initialConfig;     ///< startup configuration
    std::vector<std::string> labelNames;  ///< indexed by class
    /// Boxes, class logits and (segmentation) mask logits, in that order; empty: the message's layers in order.
    std::vector<std::string> outputLayerNames;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> inputSize;  ///< (width, height); segmentation needs it
};

/// Settings of FastSAMParser: where the model's outputs are and how many classes it has.
struct FastSAMParserProperties : PropertiesSerializable<Properties, FastSAMParserProperties> {
    FastSAMParserConfig initialConfig;  ///< startup configuration
    std::int32_t numClasses = 1;
    /// Empty: the message's layers whose names contain "_yolo".
    std::vector<std::string> yoloOutputs{"output1_yolov8", "output2_yolov8", "output3_yolov8"};
    /// Only names containing "mask" count; none: the message's such layers.
    std::vector<std::string> maskOutputs{"output1_masks", "output2_masks", "output3_masks"};
    std::string protosOutput = "protos_output";  ///< empty: "protos_output"
};

namespace parsing {

/// Detections, and in segmentation mode their instance mask (inputSize, CV_8UC1, 255 background).
struct RFDETRResult {
    std::vector<ImgDetection> detections;
    cv::Mat segmentation;  ///< empty in detection mode
};

/**
 * Decodes one RF-DETR result.
 *
 * - Two layers (detection) or three (segmentation). Boxes: normalized
 *   (centre x, centre y, width, height), last dimension 4, the others 1 but
 *   one (N queries). Class logits: (1, N, C) or (N, C). Mask logits: the
 *   last two dimensions are the mask size, the others 1 but one (N).
 * - A query's score is the sigmoid of its largest logit, its label the index
 *   of that logit (the first on ties).
 * - Queries are ordered by descending score (ties in query order), cut to
 *   maxDetections (no limit when 0 or less; at most 255 in segmentation
 *   mode) and kept when their score is strictly above the confidence
 *   threshold.
 * - Boxes are clipped to [0, 1]; the label name is the label's entry of the
 *   label names, "class_<label>" beyond the list, none when it is empty.
 * - Segmentation: detection k's mask logits pass a sigmoid; the mask pixels
 *   whose centre lies inside its box and whose probability is strictly above
 *   the mask confidence form its instance, resized to the input size with
 *   nearest-neighbour interpolation; each pixel takes the index of the first
 *   (highest-scoring) instance covering it, 255 elsewhere.
 * @throws std::runtime_error when the layers are not 2 or 3, a layer is
 *         missing, the shapes disagree, or segmentation lacks the input size
 */
RFDETRResult decodeRFDETR(const NNData& data, const RFDETRParserProperties& settings, const RFDETRParserConfig& config);

/**
 * Decodes one FastSAM result into an instance mask at the model input size
 * (CV_8UC1, each pixel the index of its instance, 255 background).
 *
 * - YOLO heads, sorted by name, with strides 8, 16 and 32 (at most three):
 *   NCHW (1, numClasses + 5, gridH, gridW). Channels 0-3 are the distances of
 *   the left, top, right and bottom edges from the cell centre in cells
 *   (anchor-free), channel 4 the box confidence, channels 5 and on the class
 *   scores (the label is the best one's index; labels are not emitted).
 *   The mask-coefficient heads, sorted by name and paired with them, are
 *   (1, P, gridH, gridW); the prototypes (1, P, protoH, protoW).
 * - The input size is the first head's grid times 8.
 * - Boxes whose confidence is strictly above the threshold go through
 *   class-agnostic suppression with OpenCV dnn NMSBoxes semantics (IoU
 *   strictly above the threshold suppresses), best first; at most 255 are
 *   kept, the instances a mask can encode.
 * - Box corners within 20 pixels of the border snap to it, then a box whose
 *   IoU with the whole image is above 0.9 becomes the whole image.
 * - A detection's mask: its coefficients times the prototypes, sigmoid,
 *   resized to the input size (nearest neighbour), pixels whose centre lies
 *   outside its box cleared, kept where strictly above the mask confidence.
 * - Prompt EVERYTHING: every instance in order, later (lower-confidence)
 *   instances overwriting earlier ones. BOUNDING_BOX: the one mask with the
 *   highest IoU against the prompt box (clipped to the input; the first on
 *   ties), as instance 0. POINT: instance 0 is the union of the masks holding
 *   the prompt point for label 1; for label 0 those masks are removed from
 *   it, so a single point with label 0 selects nothing.
 * @throws std::runtime_error for missing layers, mismatched shapes, more than
 *         three heads, a numClasses under 1, or a prompt without its point,
 *         label or box (or a box whose x2 or y2 is 0)
 */
cv::Mat decodeFastSAM(const NNData& data, const FastSAMParserProperties& settings, const FastSAMParserConfig& config);

}  // namespace parsing
}  // namespace vnt::beta
