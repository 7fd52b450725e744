#pragma once

// The grey image stereo stages work on, from a frame of any image type.

#include <opencv2/core.hpp>

#include "vantrel/messages/image/ImgFrame.hpp"

namespace vnt::stereo {

/// The frame as CV_8U grey: colour converted, 16-bit scaled down by 256, grey as it is.
cv::Mat greyImageOf(const ImgFrame& frame);

}  // namespace vnt::stereo
