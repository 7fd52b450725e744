/*
 * Runs the two alignment nodes, ImageAlign and Align, through one shared loop. The loop remembers
 * the newest target and depth plane, and brings each input message into the target's geometry:
 * images are resampled by alignFrame, other transformable messages convert themselves. Each node's
 * runHostImplementation gathers its properties into options and calls the loop with its own
 * configuration type. Those options are copied at the start, so of them only the depth plane can
 * change while the loop runs, through configuration messages.
 */
#include "vantrel/nodes/processing/ImageAlign.hpp"

#include <functional>
#include <optional>
#include <stdexcept>

#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/messages/TransformableBuffer.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/processing/FrameAlignment.hpp"

namespace vnt {

namespace alignment_loop {

// The transformation a target message gives: a frame's own, or a transformable message's.
std::optional<ImgTransformation> targetOf(const std::shared_ptr<ADatatype>& message) {
    if(auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) return frame->getTransformation();
    if(auto transformable = std::dynamic_pointer_cast<Transformable>(message)) return transformable->getTransformation();
    return std::nullopt;
}

// A frame standing for a target that is no frame: its transformation, no pixels.
std::shared_ptr<ImgFrame> frameFor(const std::shared_ptr<ADatatype>& message) {
    if(auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) return frame;
    auto stand = std::make_shared<ImgFrame>();
    if(auto t = targetOf(message)) stand->setTransformation(*t);
    return stand;
}

// The static depth plane of the shared initial configuration, else of the properties' copy.
template <class Config>
std::uint16_t depthOf(const std::shared_ptr<Config>& shared, const Config& fallback) {
    const Config& config = shared ? *shared : fallback;
    // The lock belongs to whichever configuration was chosen and is held until the value has been
    // read.
    const auto guard = config.lock();
    return config.staticDepthPlane;
}

// Drains the configuration and target queues completely but takes one input message per pass, so
// each message is aligned with the latest settings and target that had arrived by then. An input
// message that cannot be aligned throws, which ends the loop.
template <class Config>
void run(ThreadedNode& node, Node::Input& inputConfig, Node::Input& input, Node::Input& inputAlignTo, Node::Output& outputAligned,
         Node::Output& passthroughInput, std::uint16_t initialDepth, FrameAlignmentOptions options, const std::function<bool()>& mainLoop) {
    options.staticDepthPlane = initialDepth;
    std::shared_ptr<ImgFrame> target;
    while(mainLoop()) {
        if(!MessageQueue::waitAny({std::ref<MessageQueue>(inputConfig), std::ref<MessageQueue>(input), std::ref<MessageQueue>(inputAlignTo)})) {
            // A wait that ends without a message stops the loop only if the node is no longer
            // running.
            if(!node.isRunning()) break;
            continue;
        }
        while(auto config = inputConfig.tryGet<Config>()) {
            const auto guard = config->lock();
            // Only the depth plane is taken from the message; size and interpolation stay as the
            // node started with them.
            options.staticDepthPlane = config->staticDepthPlane;
        }
        while(auto next = inputAlignTo.tryGet()) target = frameFor(next);
        if(!target) continue;  // messages wait in their queue until there is something to align to
        auto message = input.tryGet();
        if(!message) continue;
        std::shared_ptr<ADatatype> aligned;
        // Images are tested first because their pixels must be resampled; other messages only need
        // their own contents expressed in the target's coordinates.
        if(auto frame = std::dynamic_pointer_cast<ImgFrame>(message)) {
            aligned = alignFrame(*frame, *target, options);
        } else if(auto transformable = std::dynamic_pointer_cast<TransformableBuffer>(message)) {
            aligned = transformable->transformTo(target->getTransformation());
        } else {
            throw std::runtime_error(std::string(node.getName()) + ": a message of the input carries no image transformation to align");
        }
        outputAligned.send(aligned);
        // Forwards the message as it was received, after the aligned one, so both outputs carry
        // the same number of messages in the same order.
        passthroughInput.send(message);
    }
}

}  // namespace alignment_loop

namespace node {

ImageAlign::~ImageAlign() = default;

// Throws on an oversized request before storing anything. Both sides must be positive to take
// effect: 640 by 0 is stored, but alignFrame then uses the target's size.
ImageAlign& ImageAlign::setOutputSize(int alignWidth, int alignHeight) {
    // 0 (or less) on either side keeps the size of the frame aligned to.
    if(alignWidth > 0 && alignHeight > 0) checkImageSize("ImageAlign: the output size", alignWidth, alignHeight);
    properties().alignWidth = alignWidth;
    properties().alignHeight = alignHeight;
    return *this;
}

ImageAlign& ImageAlign::setOutKeepAspectRatio(bool keep) {
    properties().outKeepAspectRatio = keep;
    return *this;
}

ImageAlign& ImageAlign::setInterpolation(Interpolation interp) {
    properties().interpolation = interp;
    return *this;
}

ImageAlign& ImageAlign::setNumShaves(int numShaves) {
    properties().numShaves = numShaves;
    return *this;
}

ImageAlign& ImageAlign::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
    return *this;
}

// The request is noted in the node's own flag as well as passed to the base class, so the two must
// be changed together.
void ImageAlign::setRunOnHost(bool runOnHost) {
    hostRequested = runOnHost;
    DeviceNode::setRunOnHost(runOnHost);
}

void ImageAlign::runHostImplementation() {
    const ImageAlignProperties& props = properties();
    FrameAlignmentOptions options;
    options.interpolation = props.interpolation;
    // Negative sides become 0, which alignFrame reads as no requested size; cast directly, -1
    // would become 4294967295.
    options.width = static_cast<std::uint32_t>(std::max(0, props.alignWidth));
    options.height = static_cast<std::uint32_t>(std::max(0, props.alignHeight));
    options.keepAspectRatio = props.outKeepAspectRatio;
    // Read once before the loop starts; from then on only messages on inputConfig change the
    // plane.
    const std::uint16_t depth = alignment_loop::depthOf(shareSetting(initialConfig), props.initialConfig);
    // The main loop check is wrapped in a lambda because the shared loop is a free function that
    // knows the node only as a ThreadedNode.
    alignment_loop::run<ImageAlignConfig>(*this, inputConfig, input, inputAlignTo, outputAligned, passthroughInput, depth, options,
                                          [this] { return mainLoop(); });
}

Align::~Align() = default;

Align& Align::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
    return *this;
}

Align& Align::setInterpolation(Interpolation interpolation) {
    properties().interpolation = interpolation;
    return *this;
}

void Align::setRunOnHost(bool runOnHost) {
    hostRequested = runOnHost;
    DeviceNode::setRunOnHost(runOnHost);
}

// Sets no output size or aspect ratio, so the defaults of FrameAlignmentOptions apply to both;
// apart from that it runs the same loop as ImageAlign, with AlignConfig as the message type.
void Align::runHostImplementation() {
    FrameAlignmentOptions options;
    options.interpolation = properties().interpolation;
    const std::uint16_t depth = alignment_loop::depthOf(initialConfig, properties().initialConfig);
    alignment_loop::run<AlignConfig>(*this, inputConfig, input, inputAlignTo, outputAligned, passthroughInput, depth, options,
                                     [this] { return mainLoop(); });
}

}  // namespace node
}  // namespace vnt
