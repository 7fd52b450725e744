#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "vantrel/messages/image/ImageManipConfig.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/image/ImgTransformation.hpp"

namespace vnt {

/**
 * What an image-manipulation configuration does to one image, worked out
 * before any pixel is touched.
 *
 * Coordinates are continuous (pixel (i, j) covers [i, i + 1) x [j, j + 1)),
 * as in ImgTransformation. The operations apply in list order, each to the
 * image the previous ones produced, then the output size and resize mode:
 *
 * - Translate: moves the content (normalized: by fractions of the current size); the size stays.
 * - Resize: scales; the size becomes round(W sx) x round(H sy) (sy 0: sx).
 * - Flip: mirrors about the centre line.
 * - Rotate: turns the content by the angle (clockwise on screen for positive
 *   angles) about the point; the canvas becomes the rotated image's bounding
 *   box, so nothing is cut off (a 90 degree turn of W x H gives H x W).
 * - Affine: the 2x2 matrix applied about the image centre; the canvas becomes the bounding box.
 * - Perspective: the 3x3 matrix applied to pixel coordinates; the size stays.
 * - FourPoints: the perspective transformation taking the source points onto the destination points; the size stays.
 * - Crop: keeps the region (rounded to whole pixels); recorded as a crop in the transformation.
 * - CropRotated: keeps the rotated region, straightened; the size becomes the region's.
 *
 * Output size: 0 x 0 keeps the size the operations give; one side 0 takes the
 * other and keeps the aspect ratio. STRETCH scales each axis to fit, LETTERBOX
 * scales by the smaller factor and pads with the background colour,
 * CENTER_CROP scales by the larger factor and cuts, NONE only places the
 * content on the canvas. Placement is centred when the configuration says so,
 * else at the top-left corner.
 */
struct ImageManipPlan {
    /// Input pixel to output pixel, row-major 3x3 (homogeneous).
    std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// The output image's transformation: the input's with the plan's steps added.
    ImgTransformation transformation;
};

/**
 * Plans the configuration for an image whose transformation is `input` (its
 * size is the image's size).
 * @throws std::invalid_argument for an operation without a usable value (a
 *         crop without area, a scale that is not positive, a singular matrix)
 *         or an output that would have no pixels
 */
ImageManipPlan planImageManip(const ImageManipConfig& config, const ImgTransformation& input);

/**
 * Applies the configuration to a frame: a new frame with the input's metadata,
 * the manipulated pixels in the configuration's frame type (the input's type
 * when it names none) and the output transformation set. Grey images with a
 * colormap come out coloured. Content outside the input is the background colour.
 * @throws std::invalid_argument as planImageManip
 * @throws std::runtime_error when the input frame is empty or its pixels cannot be read,
 *         or the output type cannot be written (e.g. an odd size for a subsampled type)
 */
std::shared_ptr<ImgFrame> applyImageManip(const ImgFrame& input, const ImageManipConfig& config);

}  // namespace vnt
