#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"
#include "vantrel/messages/beta/PPTextDetectionParserConfig.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"
#include "vantrel/pipeline/Properties.hpp"

namespace vnt::beta {

/// Settings of MPPalmDetectionParser: where the model's outputs are and what the detections are called.
struct MPPalmDetectionParserProperties : PropertiesSerializable<Properties, MPPalmDetectionParserProperties> {
    /// The two output layers; empty: the two layers of the message when it has exactly two.
    std::vector<std::string> outputLayerNames;
    MPPalmDetectionParserConfig initialConfig;  ///< startup configuration
    std::int32_t scale = 192;                   ///< model input size in pixels (square); the anchors follow it
    std::vector<std::string> labelNames{"Palm"};
};

/// Settings of PPTextDetectionParser.
struct PPTextDetectionParserProperties : PropertiesSerializable<Properties, PPTextDetectionParserProperties> {
    std::string outputLayerName;                ///< empty: the single tensor of each message
    PPTextDetectionParserConfig initialConfig;  ///< startup configuration
};

namespace parsing {

/**
 * The SSD anchor centres of the palm detection model for a square input of
 * `scale` pixels, normalized: MediaPipe's SSD anchor options of that model
 * (4 layers of strides 8, 16, 16 and 16, aspect ratio 1 plus the interpolated
 * scale, fixed anchor size 1, offset 0.5). Layers of one stride share a
 * feature map of ceil(scale / stride) cells a side; every cell holds 2
 * anchors per layer (2 at stride 8, 6 at stride 16), ordered by row, column,
 * then anchor. 2016 anchors for 192, 896 for 128.
 * @throws std::invalid_argument when scale is not positive
 */
std::vector<std::array<float, 2>> palmAnchors(std::int32_t scale);

/**
 * Decodes one palm detection result into rotated detections.
 *
 * - Of the two tensors the one with the larger last dimension holds the boxes,
 *   read as rows of 18 (centre offset, size, 7 keypoints, all in input pixels
 *   relative to the anchor centre); the other holds one raw score per anchor.
 *   Both must match the anchor count of the scale.
 * - Score: sigmoid of the raw score clipped to [-100, 100]; rows strictly
 *   above the confidence threshold are decoded.
 * - Suppression: OpenCV dnn NMSBoxes semantics on the decoded axis-aligned
 *   boxes (descending score, ties in anchor order; IoU above the threshold
 *   suppresses), then the first maxDetections are kept (no limit when it is
 *   0 or less).
 * - Each kept box becomes a square of side max(width, height) around the box
 *   centre, turned so that the direction from the wrist (keypoint 0) to the
 *   middle finger (keypoint 2) runs along its y-axis, pointing up at angle 0:
 *   angle = atan2(dx, -dy) in degrees.
 * - Centre and size are normalized by the scale and not clipped (a turned
 *   square may reach past the image); label 0 and the first label name, if
 *   any. The keypoints are not emitted.
 * @throws std::runtime_error when the layers cannot be found, there are not
 *         exactly two of them, or their sizes do not match the anchors
 */
std::vector<ImgDetection> decodePalms(const NNData& data, const MPPalmDetectionParserProperties& settings,
                                      const MPPalmDetectionParserConfig& config);

/**
 * Decodes one text detection probability map (shape (1, 1, H, W) or
 * (1, H, W, 1)) into rotated detections, in the differentiable-binarization
 * way of the text detection model:
 *
 * - The map is binarized (probability strictly above the mask threshold),
 *   dilated with a 2x2 kernel of ones, and the outer contours of the mask
 *   (inner holes ignored) become minimum-area rectangles.
 * - Candidates are ordered by rectangle area, largest first (ties in contour
 *   order); beyond maxDetections (when positive) the rest are dropped.
 * - Rectangles whose smaller side is under 8 pixels are dropped.
 * - Score: the mean probability over the pixels inside the rectangle's
 *   corner polygon shrunk on each side by a tenth of the side, at least one
 *   pixel (clear of the dilated rim and of the pixels the rounded corners
 *   cut across); candidates scoring strictly below the confidence threshold
 *   are dropped.
 * - The kept rectangles grow by sqrt(2) in both dimensions about their
 *   centre; centre and size are normalized by the map's width and height,
 *   the angle (of the rectangle's width axis, clockwise, brought into
 *   [-45, 45) by swapping the sides) is rounded to whole degrees. No labels.
 * An empty output layer name: the single tensor of the message.
 * @throws std::runtime_error when the layer cannot be resolved or its shape
 *         is not one of the two above
 */
std::vector<ImgDetection> decodeTextRegions(const NNData& data, const PPTextDetectionParserProperties& settings,
                                            const PPTextDetectionParserConfig& config);

}  // namespace parsing
}  // namespace vnt::beta
