/*
 * Takes two camera frames at a time, forwards the originals, and sends both images again,
 * rectified from the device calibration and resized as set. The loop works on a copy of the
 * properties and the calibration read at its start, and keeps the remap tables until the input
 * size or a socket changes. With rectification off only the resizing remains, and no calibration
 * is needed. Both outputs carry one transformation, whose intrinsics follow each step applied to
 * the images.
 */
#include "vantrel/nodes/depth/Rectification.hpp"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt {
namespace node {

Rectification::~Rectification() = default;

Rectification& Rectification::enableRectification(bool enable) {
    properties().enableRectification = enable;
    return *this;
}

Rectification& Rectification::setOutputSize(std::uint32_t width, std::uint32_t height) {
    // Only sides above the limit are examined here. A 0 is stored as given and makes
    // runHostImplementation throw when the first pair with images arrives.
    if(width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) checkImageSize("Rectification: the output size", width, height);
    properties().outputWidth = width;
    properties().outputHeight = height;
    return *this;
}

void Rectification::runHostImplementation() {
    // A copy, so setters called after this point do not affect the running loop.
    const RectificationProperties props = properties();
    std::shared_ptr<Device> device = getDevice();
    if(!device) {
        try {
            // The node's own device comes first and the pipeline's default is the fallback. With
            // neither, the loop still runs and fails only if rectification is enabled.
            device = getParentPipeline().getDefaultDevice();
        } catch(const std::exception&) {
            device.reset();  // not in a pipeline
        }
    }
    EepromData calibration;
    if(device) {
        try {
            calibration = device->readCalibration().getEepromData();
        } catch(const std::exception&) {
            // no calibration: only pass-through works
        }
    }
    std::optional<stereo::Rectifier> rectifier;
    CameraBoardSocket leftSocket = CameraBoardSocket::AUTO;
    CameraBoardSocket rightSocket = CameraBoardSocket::AUTO;

    while(mainLoop()) {
        auto first = input1.get<ImgFrame>();
        auto second = input2.get<ImgFrame>();
        if(!first || !second) continue;
        // The originals go out before any check or processing, so they are forwarded even when a
        // frame has no image or the pair later fails.
        passthrough1.send(first);
        passthrough2.send(second);
        cv::Mat a = first->getCvFrame();
        cv::Mat b = second->getCvFrame();
        if(a.empty() || b.empty()) continue;
        const cv::Size inSize = a.size();
        // The rectifier is made for one input size, so the second image is brought to the first
        // one's. The sizes differ here, so resize allocates a new buffer and leaves the forwarded
        // frame's pixels alone.
        if(b.size() != inSize) cv::resize(b, b, inSize, 0, 0, cv::INTER_LINEAR);
        // Each side falls back by itself: with only a width of 640 set, a 1280x800 input gives
        // 640x800.
        const cv::Size outSize(props.outputWidth ? static_cast<int>(*props.outputWidth) : inSize.width,
                               props.outputHeight ? static_cast<int>(*props.outputHeight) : inSize.height);
        if(outSize.width <= 0 || outSize.height <= 0) throw std::runtime_error(fmt::format("Rectification: invalid output size {}x{}", outSize.width, outSize.height));
        if(outSize != inSize) checkImageSize("Rectification: the output size", outSize.width, outSize.height);
        cv::Matx33d outK = cv::Matx33d::eye();
        if(props.enableRectification) {
            const auto ls = static_cast<CameraBoardSocket>(first->getInstanceNum());
            const auto rs = static_cast<CameraBoardSocket>(second->getInstanceNum());
            // The calibration is fixed for the run, so the tables depend only on the input size
            // and the two sockets. Remaking them for each pair would repeat costly work.
            if(!rectifier || rectifier->size != inSize || ls != leftSocket || rs != rightSocket) {
                const auto pair = stereo::pairFromCalibration(calibration, ls, rs, inSize, inSize);
                if(!pair) {
                    // The exception leaves the loop, so a missing stereo pair ends the run instead
                    // of skipping frames.
                    throw std::runtime_error(fmt::format("Rectification: the calibration{} has no stereo pair {} and {}", device ? "" : " (no device)",
                                                         toString(ls), toString(rs)));
                }
                rectifier = stereo::makeRectifier(*pair, inSize, 0.0);
                leftSocket = ls;
                rightSocket = rs;
            }
            a = stereo::remapGrey(a, rectifier->leftMapX, rectifier->leftMapY, 0);
            b = stereo::remapGrey(b, rectifier->rightMapX, rectifier->rightMapY, 0);
            // Both rectified views share this camera matrix, which lets one transformation
            // describe both outputs.
            outK = rectifier->rectifiedK;
        } else {
            const auto t = first->getTransformation();
            // Without a valid transformation on the first frame the matrix stays the identity.
            if(t.isValid()) {
                const auto k = t.getIntrinsicMatrix();
                outK = cv::Matx33d(k[0][0], k[0][1], k[0][2], k[1][0], k[1][1], k[1][2], k[2][0], k[2][1], k[2][2]);
            }
        }
        // Resizing comes after the remap because the tables are made for the input size. The
        // intrinsics scale with the image: from 1280x800 to 640x400 both factors are 0.5, so a
        // focal length of 800 becomes 400 and a centre of (640, 400) becomes (320, 200).
        if(outSize != inSize) {
            const double sx = static_cast<double>(outSize.width) / inSize.width;
            const double sy = static_cast<double>(outSize.height) / inSize.height;
            cv::resize(a, a, outSize, 0, 0, cv::INTER_AREA);
            cv::resize(b, b, outSize, 0, 0, cv::INTER_AREA);
            outK = cv::Matx33d(outK(0, 0) * sx, outK(0, 1) * sx, outK(0, 2) * sx, 0, outK(1, 1) * sy, outK(1, 2) * sy, 0, 0, 1);
        }
        matrix::Matrix3f k{};
        for(int i = 0; i < 3; ++i)
            for(int j = 0; j < 3; ++j) k[i][j] = static_cast<float>(outK(i, j));
        const ImgTransformation transformation(static_cast<std::size_t>(outSize.width), static_cast<std::size_t>(outSize.height), k);
        // The tuples hold shared pointers and matrix headers, so no pixels are copied, and the
        // outputs are passed by address because they must be the node's own.
        for(auto [source, image, output] : {std::tuple{first, a, &output1}, std::tuple{second, b, &output2}}) {
            auto frame = std::make_shared<ImgFrame>();
            // Metadata is copied first so that the image format and transformation set after it
            // are the ones that stand.
            frame->setMetadata(*source);
            // Grey stays grey; colour frames come back as BGR.
            frame->setCvFrame(image, image.channels() == 3 ? FrameType::BGR888i : (image.depth() == CV_16U ? FrameType::RAW16 : FrameType::GRAY8));
            frame->setTransformation(transformation);
            output->send(frame);
        }
    }
}

}  // namespace node
}  // namespace vnt
