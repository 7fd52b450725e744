#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vantrel/core/common/DetectionParserOptions.hpp"
#include "vantrel/messages/nn/ImgDetections.hpp"
#include "vantrel/messages/nn/NNData.hpp"

namespace vnt::node::detection_decoding {

/// The thresholds in force for one network result.
struct Thresholds {
    float confidence = 0.0f;
    float iou = 0.0f;
};

/**
 * Decodes one network result into detections, best first, after per-class
 * non-maximum suppression. Boxes and keypoints are normalized by the network's
 * input size (`inputWidth` x `inputHeight`; 0 means the values are normalized
 * already).
 *
 * Mobilenet-SSD: the first tensor holds rows (image, label, confidence, xmin,
 * ymin, xmax, ymax); a negative image index ends the list.
 *
 * YOLO: the first three-dimensional tensor holds one row per candidate, as
 * [1, N, A] or [1, A, N]: centre x, centre y, width, height (input pixels),
 * an objectness score when A = 5 + classes + tail, the class scores, then the
 * tail: with keypoint decoding, x, y (input pixels) and confidence of each of
 * the options' nKeypoints keypoints; with segmentation decoding, one
 * coefficient per prototype. The prototypes are the first four-dimensional
 * tensor, [1, M, H, W]. An instance's mask is the coefficients' weighted sum
 * of the prototypes (a logit), resized bilinearly to the input size (the
 * prototypes' own size when the input size is unknown), kept where it is
 * positive (probability above one half) and the pixel's centre lies in the
 * instance's box. The message's mask holds the index of the detection a pixel
 * belongs to (the better detection where two overlap) and 255 elsewhere;
 * detections from index 255 on have no pixels. Keypoints carry their index as
 * label, the options' keypoint label names and the keypoint edges.
 *
 * A row above the confidence threshold whose box is not finite, inverted,
 * empty or outside the input, or whose label is no whole number in the
 * unsigned 32-bit range, is dropped; `dropped`, when given, receives how many
 * were. A box partly outside the input is clipped to it.
 *
 * @throws std::runtime_error for tensors of another shape, keypoint decoding
 *         without a keypoint count, edges naming keypoints that are not
 *         decoded, or segmentation decoding without prototypes
 */
std::shared_ptr<ImgDetections> decode(const NNData& data,
                                      const DetectionParserOptions& options,
                                      std::int32_t inputWidth,
                                      std::int32_t inputHeight,
                                      Thresholds thresholds,
                                      std::size_t* dropped = nullptr);

}  // namespace vnt::node::detection_decoding
