/*
 * Turns grey images into edge images whose pixels hold the strength of the gradient, found with
 * two 3x3 kernels. On each pass the node's loop first takes in the newest kernels, then at most
 * one image, and hands both to detectEdges, which has kernelOf check and convert the kernels. The
 * edge image is sent before the image it came from. An edge image above the configured size limit
 * ends the loop with an exception.
 */
#include "vantrel/nodes/processing/EdgeDetector.hpp"

#include <functional>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/processing/PixelWarp.hpp"

namespace vnt {

namespace edge_detector {

// An empty list selects the fallback; a list of any other shape than 3x3 throws, so the copy loop
// below cannot index past a row.
cv::Mat kernelOf(const std::vector<std::vector<std::int32_t>>& rows, const cv::Matx33f& fallback, const char* which) {
    if(rows.empty()) return cv::Mat(fallback);
    if(rows.size() != 3 || rows[0].size() != 3 || rows[1].size() != 3 || rows[2].size() != 3) {
        throw std::invalid_argument(fmt::format("EdgeDetector: the {} Sobel kernel must be 3x3", which));
    }
    cv::Mat kernel(3, 3, CV_32F);
    for(int r = 0; r < 3; ++r)
        for(int c = 0; c < 3; ++c) kernel.at<float>(r, c) = static_cast<float>(rows[r][c]);
    return kernel;
}

}  // namespace edge_detector

cv::Mat detectEdges(const cv::Mat& grey, const EdgeDetectorConfig::EdgeDetectorConfigData& kernels) {
    const cv::Mat horizontal = edge_detector::kernelOf(kernels.sobelFilterHorizontalKernel, {1, 0, -1, 2, 0, -2, 1, 0, -1}, "horizontal");
    const cv::Mat vertical = edge_detector::kernelOf(kernels.sobelFilterVerticalKernel, {1, 2, 1, 0, 0, 0, -1, -2, -1}, "vertical");
    cv::Mat gx, gy, magnitude, edges;
    // Float output keeps negative gradients, which 8 bits would clip to 0 before the magnitude is
    // taken.
    cv::filter2D(grey, gx, CV_32F, horizontal, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    cv::filter2D(grey, gy, CV_32F, vertical, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    cv::magnitude(gx, gy, magnitude);
    // Rounds and saturates: with the default kernels a vertical step of 50 gives 200, a step of
    // 100 gives 400 and is stored as 255.
    magnitude.convertTo(edges, CV_8U);
    return edges;
}

namespace node {

EdgeDetector::~EdgeDetector() = default;

void EdgeDetector::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
}

void EdgeDetector::setMaxOutputFrameSize(int maxFrameSize) {
    properties().outputFrameSize = maxFrameSize;
}

void EdgeDetector::runHostImplementation() {
    const auto initial = shareSetting(initialConfig);
    EdgeDetectorConfig::EdgeDetectorConfigData kernels = initial ? initial->getConfigData() : properties().initialConfig.getConfigData();
    // A negative limit becomes 0 here; cast directly, it would turn into a huge unsigned one.
    const auto maxFrameSize = static_cast<std::size_t>(std::max(0, properties().outputFrameSize));
    while(mainLoop()) {
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(inputConfig), std::ref<MessageQueue>(inputImage)})) {
            if(!isRunning()) break;
            continue;
        }
        while(auto update = inputConfig.tryGet<EdgeDetectorConfig>()) kernels = update->getConfigData();
        auto image = inputImage.tryGet<ImgFrame>();
        if(!image) continue;
        const cv::Mat edges = detectEdges(greyPixels(*image), kernels);
        // The edge image has one byte per pixel, so its pixel count is its size in bytes.
        const auto size = static_cast<std::size_t>(edges.total());
        if(size > maxFrameSize) {
            throw std::runtime_error(fmt::format(
                "EdgeDetector: the output frame needs {} bytes, more than the maximum output frame size "
                "of {} bytes (setMaxOutputFrameSize)",
                size, maxFrameSize));
        }
        auto result = std::make_shared<ImgFrame>();
        result->setMetadata(*image);
        result->setCvFrame(edges, FrameType::GRAY8);
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        outputImage.send(result);
        passthroughInputImage.send(image);
    }
}

}  // namespace node
}  // namespace vnt
