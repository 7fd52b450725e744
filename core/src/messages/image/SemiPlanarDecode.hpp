#pragma once

// NV12 / NV21 to BGR, written for the one conversion getCvFrame does most:
// straight into the array it returns, rows in parallel.

#include <opencv2/core.hpp>

namespace vnt::yuv {

/**
 * Decodes a semi-planar 4:2:0 frame to 8-bit BGR, byte for byte as OpenCV's
 * NV12/NV21 conversion does. `y` is H x W (CV_8UC1) and `uv` H/2 x W/2
 * (CV_8UC2, U first unless `vFirst`), both with even sizes; `bgr` is H x W
 * CV_8UC3 and is written in full. Returns false, writing nothing, where this
 * processor has no fast path (or the planes' rows are spaced differently): the
 * caller converts with OpenCV then.
 */
bool decodeSemiPlanar(const cv::Mat& y, const cv::Mat& uv, bool vFirst, cv::Mat& bgr);

}  // namespace vnt::yuv
