/*
 * Converts an image-shaped output tensor into an 8-bit ImgFrame, stretching the tensor's own value
 * range to 0..255. process decodes the message, then gives the frame the message's metadata and a
 * transformation fitted to the frame's size. The planar flag that decode passes on is set in
 * prepareRun from the device's platform, so prepareRun has to come before decoding.
 */
#include "vantrel/nodes/beta/ImageOutputParser.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/core.hpp>

#include "vantrel/device/Device.hpp"

namespace vnt::beta {
namespace parsing {

std::shared_ptr<ImgFrame> decodeImageOutput(const NNData& data, const ImageOutputParserProperties& settings, bool planar) {
    constexpr std::string_view parser = "ImageOutputParser";
    const auto tensor = readTensor(data, selectTensor(data, settings.outputLayerName, parser));
    auto shape = tensor.shape;
    // A larger batch keeps its four axes and is refused by the shape test below.
    if(shape.size() == 4 && shape[0] == 1) shape.erase(shape.begin());
    bool chw = false;
    // CHW is tried first, so an ambiguous shape such as (3, 20, 3) is read as 3 channels of 20 x
    // 3.
    if(shape.size() == 3 && (shape[0] == 1 || shape[0] == 3)) {
        chw = true;
    } else if(!(shape.size() == 3 && (shape[2] == 1 || shape[2] == 3))) {
        throw std::runtime_error(fmt::format("{}: tensor '{}' of shape {} is no image of 1 or 3 channels (CHW or HWC, batch of 1)", parser,
                                             tensor.name, tensor.shapeText()));
    }
    const std::size_t channels = chw ? shape[0] : shape[2];
    const std::size_t height = chw ? shape[1] : shape[0];
    const std::size_t width = chw ? shape[2] : shape[1];
    if(width == 0 || height == 0) throw std::runtime_error(fmt::format("{}: tensor '{}' of shape {} is an empty image", parser, tensor.name, tensor.shapeText()));
    // One range for the whole tensor, so the channels keep their relation to each other.
    // Dereferencing the iterators needs at least one value, hence the empty-image check before it.
    const auto [low, high] = std::minmax_element(tensor.values.begin(), tensor.values.end());
    const float range = *high - *low;
    // A constant tensor gets scale 0 and becomes black instead of dividing by zero. For values
    // from -1 to 1 the scale is 127.5, and 0 maps to 127.5, rounded to 128.
    const float scale = range > 0.0f ? 255.0f / range : 0.0f;
    cv::Mat image(static_cast<int>(height), static_cast<int>(width), channels == 1 ? CV_8UC1 : CV_8UC3);
    // Interleaved in BGR order: channel c of the model goes to position 2 - c unless the model gives BGR.
    const bool swap = channels == 3 && !settings.outputIsBGR;
    for(std::size_t y = 0; y < height; ++y) {
        auto* row = image.ptr<std::uint8_t>(static_cast<int>(y));
        for(std::size_t x = 0; x < width; ++x) {
            for(std::size_t c = 0; c < channels; ++c) {
                // For 3 channels of 4 x 5, the value at c = 1, y = 2, x = 3 lies at (4 + 2) * 5 +
                // 3 = 33 in CHW and at (10 + 3) * 3 + 1 = 40 in HWC.
                const std::size_t at = chw ? (c * height + y) * width + x : (y * width + x) * channels + c;
                const float value = std::round((tensor.values[at] - *low) * scale);
                row[x * channels + (swap ? 2 - c : c)] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
    auto frame = std::make_shared<ImgFrame>();
    // The matrix is interleaved in either case; planar changes just the frame type passed to
    // setCvFrame.
    const auto type = channels == 1 ? ImgFrame::Type::GRAY8 : (planar ? ImgFrame::Type::BGR888p : ImgFrame::Type::BGR888i);
    frame->setCvFrame(image, type);
    return frame;
}

}  // namespace parsing

namespace node {

ImageOutputParser::~ImageOutputParser() = default;

void ImageOutputParser::setOutputLayerName(const std::string& outputLayerName) {
    properties().outputLayerName = outputLayerName;
}

std::string ImageOutputParser::getOutputLayerName() const {
    return properties().outputLayerName;
}

void ImageOutputParser::setBGROutput(bool outputIsBGR) {
    properties().outputIsBGR = outputIsBGR;
}

bool ImageOutputParser::getBGROutput() const {
    return properties().outputIsBGR;
}

void ImageOutputParser::prepareRun() {
    const auto device = getDevice();
    // Without a device, planar is false and colour frames are interleaved.
    planar = device && device->getPlatform() == Platform::ZQV2;
}

std::shared_ptr<ImgFrame> ImageOutputParser::decode(const NNData& data) {
    return parsing::decodeImageOutput(data, settings(), planar);
}

std::shared_ptr<ImgFrame> ImageOutputParser::process(const std::shared_ptr<NNData>& data) {
    auto frame = decode(*data);
    frame->setBufferMetadataFrom(data);
    std::optional<ImgTransformation> transformation;
    {
        // Copied under the lock, so the scaling below changes this copy and not the one in the
        // input message.
        const auto guard = data->lock();
        transformation = data->transformation;
    }
    if(transformation) {
        const auto [width, height] = transformation->getSize();
        // Scales only when the sizes differ, and never divides by a zero size. A 640 x 480
        // transformation with a 320 x 240 frame is scaled by 0.5 on both axes.
        if(width > 0 && height > 0 && (width != frame->getWidth() || height != frame->getHeight())) {
            transformation->addScale(static_cast<float>(frame->getWidth()) / static_cast<float>(width),
                                     static_cast<float>(frame->getHeight()) / static_cast<float>(height));
        }
        frame->setTransformation(*transformation);
    }
    return frame;
}

void ImageOutputParser::configureFromHead(const Head& head) {
    // The head supplies just the layer name; the channel order stays as set by setBGROutput.
    properties().outputLayerName = parsing::singleOutput(head, NAME);
}

}  // namespace node
}  // namespace vnt::beta
