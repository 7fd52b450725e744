#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/messages/beta/SCRFDParserConfig.hpp"
#include "vantrel/messages/beta/YuNetParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt::beta {

/// Model input size as (width, height) in pixels.
using InputSize = std::pair<std::uint32_t, std::uint32_t>;

/// Settings of YuNetParser: where the model's outputs are and what the detections are called.
struct YuNetParserProperties : PropertiesSerializable<Properties, YuNetParserProperties> {
    std::string locOutputLayerName;               ///< empty: the single layer whose name starts with "loc"
    std::string confOutputLayerName;              ///< empty: the single layer whose name starts with "conf"
    std::string iouOutputLayerName;               ///< empty: the single layer whose name starts with "iou"
    YuNetParserConfig initialConfig;              ///< startup configuration
    std::optional<InputSize> inputSize;           ///< anchors and normalization; must be set before decoding
    std::vector<std::string> labelNames{"Face"};  ///< the first one names every detection
};

/// Settings of SCRFDParser: where the model's outputs are and how its anchors are laid out.
struct SCRFDParserProperties : PropertiesSerializable<Properties, SCRFDParserProperties> {
    std::vector<std::string> outputLayerNames;  ///< empty: the layer names of the decoded message
    SCRFDParserConfig initialConfig;            ///< startup configuration
    InputSize inputSize{640, 640};
    std::vector<std::int64_t> featStrideFpn{8, 16, 32};
    std::int64_t numAnchors = 2;  ///< 1 or less: one anchor per position
    std::vector<std::string> labelNames{"Face"};
};

namespace parsing {

/// YuNet prior boxes for one input size, normalized (centre x, centre y, width, height).
struct YuNetAnchors {
    InputSize inputSize{0, 0};
    std::vector<std::array<float, 4>> priors;
};

/**
 * The YuNet prior boxes for an input of width x height pixels, as the
 * face-detection model defines them: four feature maps of strides 8, 16, 32
 * and 64 ((n + 1) / 2 / 2 cells along a side of n pixels at stride 4, integer
 * division, and half the previous map's cells per level), with the box sizes
 * {10, 16, 24}, {32, 48}, {64, 96} and {128, 192, 256} pixels. Priors are
 * ordered by map, then row, then column, then size; each centre lies at the
 * middle of its cell.
 * @throws std::invalid_argument when width or height is 0
 */
std::vector<std::array<float, 4>> yunetPriors(std::uint32_t width, std::uint32_t height);

/**
 * Decodes one YuNet result (the loc, conf and iou tensors) into detections.
 *
 * - loc holds 14 values per prior (centre offsets, log size, five keypoint
 *   offsets), conf 2 (background, face) and iou 1; the tensors may have any
 *   shape whose element counts match the priors of the input size.
 * - Score: sqrt(face score x IoU score clipped to [0, 1]); a negative face
 *   score counts as 0. Candidates strictly above the confidence threshold
 *   are decoded with the variances 0.1 (centres, keypoints) and 0.2 (sizes).
 * - Suppression follows OpenCV's dnn NMSBoxes on the boxes in pixels: the
 *   candidates are ordered by descending score (ties keep prior order),
 *   limited to maxDetections first when it is positive, and a candidate is
 *   kept when its IoU with every kept box is at most the IoU threshold.
 * - Output: descending score; boxes clipped to the input and normalized;
 *   five keypoints truncated to whole pixels, then normalized; label 0 and
 *   the first label name, if any.
 * `anchors` caches the priors; they are generated again when the input size
 * changes.
 * @throws std::runtime_error when the input size is unset, a layer is missing
 *         or cannot be resolved, or a tensor's element count does not fit
 */
std::vector<ImgDetection> decodeYuNet(const NNData& data, const YuNetParserProperties& settings, const YuNetParserConfig& config,
                                      YuNetAnchors& anchors);

/// SCRFD anchor centres in pixels, one list per stride.
struct SCRFDAnchors {
    InputSize inputSize{0, 0};
    std::vector<std::int64_t> strides;
    std::int64_t numAnchors = 0;
    std::vector<std::vector<std::array<float, 2>>> centres;
};

/**
 * The SCRFD anchor centres of one stride: (column x stride, row x stride) for
 * every cell of the (height / stride) x (width / stride) map (integer
 * division), row-major, each repeated `numAnchors` times in a row (once when
 * it is 1 or less).
 * @throws std::invalid_argument when the stride is not positive
 */
std::vector<std::array<float, 2>> scrfdAnchorCentres(const InputSize& inputSize, std::int64_t stride, std::int64_t numAnchors);

/**
 * Decodes one SCRFD result into detections.
 *
 * - Per stride s the layers named exactly score_s, bbox_s and kps_s are
 *   looked up in the output layer names (the message's names when the list is
 *   empty). The score tensor is flattened (N values); bbox must hold 4 x N
 *   values (left, top, right, bottom distances in stride units) and kps
 *   10 x N (five keypoint offsets in stride units); N must equal the number
 *   of anchor centres of the stride.
 * - Candidates scoring at least the confidence threshold are decoded against
 *   their anchor centres, then sorted by descending score; equal scores keep
 *   stride order, then anchor order (a stable order).
 * - Suppression as SCRFD's own: box areas with a +1 offset on each side,
 *   overlap = intersection / union, a candidate survives when its overlap
 *   with every kept box is at most the IoU threshold. At most maxDetections
 *   are kept (no limit when it is 0 or less).
 * - Boxes clipped to the input and normalized; five keypoints normalized;
 *   label 0 and the first label name, if any.
 * `anchors` caches the centres; they are computed again when the input size,
 * the strides or the anchor count change.
 * @throws std::runtime_error when a layer is missing or a tensor's element
 *         count does not fit, std::invalid_argument for a stride of 0 or less
 *         or an input size of 0
 */
std::vector<ImgDetection> decodeSCRFD(const NNData& data, const SCRFDParserProperties& settings, const SCRFDParserConfig& config,
                                      SCRFDAnchors& anchors);

}  // namespace parsing
}  // namespace vnt::beta
