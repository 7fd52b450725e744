/*
 * Reduces a frame's image to grey, returning it unconverted when neither the colour nor the 16-bit
 * case applies.
 */
#include "nodes/depth/GreyFrames.hpp"

#include <opencv2/imgproc.hpp>

namespace vnt::stereo {

cv::Mat greyImageOf(const ImgFrame& frame) {
    cv::Mat image = frame.getCvFrame();
    if(image.channels() == 3) {
        cv::Mat grey;
        cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
        return grey;
    }
    if(image.depth() == CV_16U) {
        cv::Mat grey;
        // 25600 becomes 100; 65535 rounds to 256 and saturates to 255.
        image.convertTo(grey, CV_8U, 1.0 / 256.0);
        return grey;
    }
    return image;
}

}  // namespace vnt::stereo
