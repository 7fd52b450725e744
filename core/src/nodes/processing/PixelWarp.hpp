#pragma once

#include <array>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace vnt {

/// A 3x3 pixel transformation, row-major, in continuous coordinates (pixel (i, j) covers [i, i + 1) x [j, j + 1)).
using PixelMatrix = std::array<double, 9>;

PixelMatrix composePixel(const PixelMatrix& a, const PixelMatrix& b);
double pixelDeterminant(const PixelMatrix& m);
/// The point (x, y) mapped by m (homogeneous division included).
std::pair<double, double> mapPixel(const PixelMatrix& m, double x, double y);

/**
 * Fills `dst` (allocated: its size and type are the output's; same type as
 * `src`) with `src` mapped by `m`; pixels that come from outside `src` get
 * `border`. Pure scalings onto whole pixels go through cv::resize, affine
 * maps through cv::warpAffine, the rest through cv::warpPerspective.
 * `interpolation` is an OpenCV interpolation flag.
 */
void warpPixels(const cv::Mat& src, cv::Mat& dst, const PixelMatrix& m, const cv::Scalar& border, int interpolation = cv::INTER_LINEAR);

}  // namespace vnt

namespace vnt {

class ImgFrame;

/**
 * The frame's pixels as one 8-bit grey matrix (H x W): grey and RAW8 types as
 * they are, the luma plane of NV12, NV21 and YUV420p, other types converted
 * from their colour (16-bit grey scaled to 8 bits). The matrix owns or shares
 * its bytes, so it stays valid after the frame changes.
 * @throws std::runtime_error when the frame is empty or its pixels cannot be read
 */
cv::Mat greyPixels(const ImgFrame& frame);

}  // namespace vnt
