/*
 * Applies the current manipulation settings to incoming images in a loop and sends the results on.
 * A turn first drains the waiting configurations, so the newest one governs, and then takes at
 * most one image and passes both to applyImageManip. The configuration and the last image survive
 * from turn to turn, so one configuration serves many images and an earlier image can be processed
 * again. The setters only write the node's properties, which the loop reads for its start values.
 */
#include "vantrel/nodes/processing/ImageManip.hpp"

#include <functional>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/processing/ImageManipOperations.hpp"

namespace vnt {
namespace node {

ImageManip::~ImageManip() = default;

ImageManip& ImageManip::setRunOnHost(bool runOnHost) {
    DeviceNode::setRunOnHost(runOnHost);
    return *this;
}

ImageManip& ImageManip::setBackend(ImageManipProperties::Backend backend) {
    properties().backend = backend;
    return *this;
}

ImageManip& ImageManip::setPerformanceMode(ImageManipProperties::PerformanceMode performanceMode) {
    properties().performanceMode = performanceMode;
    return *this;
}

void ImageManip::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
}

void ImageManip::setMaxOutputFrameSize(int maxFrameSize) {
    properties().outputFrameSize = maxFrameSize;
}

void ImageManip::setMaxPoolSize(unsigned int maxPoolSize) {
    properties().maxPoolSize = maxPoolSize;
}

void ImageManip::runHostImplementation() {
    ImageManipConfig config;
    // Copied under the message's own lock, so the loop works on a private copy.
    if(const std::shared_ptr<ImageManipConfig> initial = shareSetting(initialConfig)) {
        const auto guard = initial->lock();
        config = *initial;
    } else {
        config = properties().initialConfig;
    }
    // A device has a fixed frame pool; the host allocates what a frame needs.
    const bool limited = runsOnDevice();
    // A negative setting becomes 0 first; cast directly, -1 would turn into a huge limit.
    const auto maxFrameSize = static_cast<std::size_t>(std::max(0, properties().outputFrameSize));
    std::shared_ptr<ImgFrame> previous;
    while(mainLoop()) {
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(inputConfig), std::ref<MessageQueue>(inputImage)})) {
            if(!isRunning()) break;
            continue;
        }
        bool reuse = false;
        while(auto update = inputConfig.tryGet<ImageManipConfig>()) {
            {
                const auto guard = update->lock();
                config = *update;
            }
            // Each configuration asking for a skip takes one image off the queue, so two of them
            // drop two.
            if(config.getSkipCurrentImage()) inputImage.tryGet();
            // The last configuration drained decides, and reuse needs an image from an earlier
            // turn.
            reuse = config.getReusePreviousImage() && previous;
        }
        std::shared_ptr<ImgFrame> image = inputImage.tryGet<ImgFrame>();
        if(!image && reuse) image = previous;
        if(!image) continue;
        previous = image;
        std::shared_ptr<ImgFrame> result = applyImageManip(*image, config);
        if(limited && result->getData().size() > maxFrameSize) {
            throw std::runtime_error(fmt::format(
                "ImageManip: the output frame needs {} bytes, more than the maximum output frame size "
                "of {} bytes (setMaxOutputFrameSize)",
                result->getData().size(), maxFrameSize));
        }
        std::optional<BlockPipelineEvent> event;
        if(eventsEnabled()) event.emplace(outputBlockEvent());
        out.send(result);
    }
}

}  // namespace node
}  // namespace vnt
