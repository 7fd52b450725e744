/*
 * Prepares camera frames for the stereo engine and wraps its results as frames again. Two inputs
 * become grey views of one size and pass through the rectifier's maps; after matching, the cost
 * becomes a confidence image, and a result image is packed with the metadata of its source frame.
 * The functions keep no state between calls.
 */
#include "nodes/depth/StereoFrames.hpp"

#include <exception>

#include <opencv2/imgproc.hpp>

#include "nodes/depth/GreyFrames.hpp"
#include "vantrel/device/Device.hpp"

namespace vnt::stereo {

EepromData deviceCalibration(const std::shared_ptr<Device>& device) {
    if(device) {
        try {
            return device->readCalibration().getEepromData();
        } catch(const std::exception&) {
            // No calibration: each node decides what it can do without one.
        }
    }
    return {};
}

std::optional<std::pair<cv::Mat, cv::Mat>> greyPair(const ImgFrame& left, const ImgFrame& right) {
    cv::Mat leftGrey = greyImageOf(left);
    cv::Mat rightGrey = greyImageOf(right);
    if(leftGrey.empty() || rightGrey.empty()) return std::nullopt;
    // The matcher refuses views of different sizes, so the right one follows the left.
    if(rightGrey.size() != leftGrey.size()) cv::resize(rightGrey, rightGrey, leftGrey.size(), 0, 0, cv::INTER_LINEAR);
    return std::pair{std::move(leftGrey), std::move(rightGrey)};
}

std::pair<cv::Mat, cv::Mat> rectifiedViews(const Rectifier& rectifier, const cv::Mat& leftGrey, const cv::Mat& rightGrey, int fill) {
    // Without maps the returned view shares its pixels with the input, so writing to one changes
    // the other.
    return {rectifier.leftMapX.empty() ? leftGrey : remapGrey(leftGrey, rectifier.leftMapX, rectifier.leftMapY, fill),
            rectifier.rightMapX.empty() ? rightGrey : remapGrey(rightGrey, rectifier.rightMapX, rectifier.rightMapY, fill)};
}

cv::Mat confidenceOf(const cv::Mat& cost) {
    cv::Mat confidence;
    // A cost of 40 becomes a confidence of 215.
    cv::subtract(cv::Scalar(255), cost, confidence);
    return confidence;
}

matrix::Matrix3f toMatrix3f(const cv::Matx33d& m) {
    matrix::Matrix3f out{};
    for(int i = 0; i < 3; ++i)
        for(int j = 0; j < 3; ++j) out[i][j] = static_cast<float>(m(i, j));
    return out;
}

std::shared_ptr<ImgFrame> outputFrame(const ImgFrame& source, const cv::Mat& image, FrameType type, const ImgTransformation& transformation,
                                      std::uint32_t instance) {
    auto frame = std::make_shared<ImgFrame>();
    // The source's metadata goes in first, so the setters after it have the last word.
    frame->setMetadata(source);
    frame->setCvFrame(image, type);
    frame->setInstanceNum(instance);
    frame->setTransformation(transformation);
    return frame;
}

}  // namespace vnt::stereo
