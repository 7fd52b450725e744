#include <random>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/ProjectionPattern.hpp"
#include "nodes/depth/GreyFrames.hpp"
#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace vnt::node {

namespace {

// Guidance in float pixels of the left view at `size`.
cv::Mat disparityPixels(const ImgFrame& frame, cv::Size size) {
    const cv::Mat raw = frame.getFrame(true);
    cv::Mat pixels;
    switch(frame.getType()) {
        case ImgFrame::Type::RAW16: raw.convertTo(pixels, CV_32F, 1.0 / 8.0); break;
        case ImgFrame::Type::GRAYF16: pixels = frame.getCvFrame(); break;
        default: raw.convertTo(pixels, CV_32F); break;
    }
    if(pixels.size() != size) {
        const double scale = static_cast<double>(size.width) / pixels.cols;
        cv::resize(pixels, pixels, size, 0, 0, cv::INTER_NEAREST);
        pixels *= scale;
    }
    return pixels;
}

cv::Mat confidenceUnit(const ImgFrame& frame, cv::Size size) {
    cv::Mat unit;
    switch(frame.getType()) {
        case ImgFrame::Type::RAW16: frame.getFrame(true).convertTo(unit, CV_32F, 1.0 / 65535.0); break;
        case ImgFrame::Type::GRAYF16: unit = frame.getCvFrame(); break;
        default: frame.getFrame(true).convertTo(unit, CV_32F, 1.0 / 255.0); break;
    }
    if(unit.size() != size) cv::resize(unit, unit, size, 0, 0, cv::INTER_NEAREST);
    return unit;
}

}  // namespace

void Vpp::buildStage1() {
    if(!sync) return;
    if(syncedInputs.getConnectedOutputs().empty()) sync->out.link(syncedInputs);
}

void Vpp::runHostImplementation() {
    VppConfig config;
    {
        const std::shared_ptr<VppConfig> initial = initialConfig;
        const VppConfig& source = initial ? *initial : properties().initialConfig;
        const auto guard = source.lock();
        config = source;
    }
    EepromData calibration;
    if(const auto device = getDevice()) {
        try {
            calibration = device->readCalibration().getEepromData();
        } catch(const std::exception&) {
            // Without calibration depth guidance cannot become disparity; disparity guidance still works.
        }
    }
    std::mt19937 rng(static_cast<std::uint32_t>(id) * 2654435761U);

    while(mainLoop()) {
        auto group = syncedInputs.get<MessageGroup>();
        if(!group) continue;
        while(auto update = inputConfig.tryGet<VppConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        const auto l = group->get<ImgFrame>("left");
        const auto r = group->get<ImgFrame>("right");
        const auto disparityFrame = group->get<ImgFrame>("disparity");
        const auto depthFrame = group->get<ImgFrame>("depth");
        const auto confidenceFrame = group->get<ImgFrame>("confidence");
        if(!l || !r || (!disparityFrame && !depthFrame)) continue;
        const cv::Mat leftGrey = stereo::greyImageOf(*l);
        cv::Mat rightGrey = stereo::greyImageOf(*r);
        if(leftGrey.empty() || rightGrey.empty()) continue;
        if(rightGrey.size() != leftGrey.size()) cv::resize(rightGrey, rightGrey, leftGrey.size());
        cv::Mat guidance;
        if(disparityFrame) {
            guidance = disparityPixels(*disparityFrame, leftGrey.size());
        } else {
            // Depth: d = f B / Z, with the focal length of the left frame at its size and the calibrated baseline.
            const auto ls = static_cast<CameraBoardSocket>(l->getInstanceNum());
            const auto rs = static_cast<CameraBoardSocket>(r->getInstanceNum());
            const auto pair = stereo::pairFromCalibration(calibration, ls, rs, leftGrey.size(), leftGrey.size());
            if(!pair) throw std::runtime_error(fmt::format("Vpp: depth guidance needs the calibration of {} and {}", toString(ls), toString(rs)));
            const auto k = l->getTransformation().getIntrinsicMatrix();
            const double focal = k[0][0] != 1.0f ? k[0][0] : pair->left.K(0, 0);
            cv::Mat millimetres;
            depthFrame->getFrame(true).convertTo(millimetres, CV_32F);
            if(millimetres.size() != leftGrey.size()) cv::resize(millimetres, millimetres, leftGrey.size(), 0, 0, cv::INTER_NEAREST);
            guidance = cv::Mat::zeros(leftGrey.size(), CV_32F);
            const double fbMm = focal * cv::norm(pair->T) * 10.0;
            for(int y = 0; y < guidance.rows; ++y) {
                const auto* z = millimetres.ptr<float>(y);
                auto* d = guidance.ptr<float>(y);
                for(int x = 0; x < guidance.cols; ++x) d[x] = z[x] > 0.0f ? static_cast<float>(fbMm / z[x]) : 0.0f;
            }
        }
        const cv::Mat confidence = confidenceFrame ? confidenceUnit(*confidenceFrame, leftGrey.size()) : cv::Mat();
        auto [patternLeft, patternRight] = vpp::apply(leftGrey, rightGrey, guidance, confidence, config, rng);
        auto outLeft = std::make_shared<ImgFrame>();
        outLeft->setMetadata(*l);
        outLeft->setCvFrame(patternLeft, ImgFrame::Type::RAW8);
        auto outRight = std::make_shared<ImgFrame>();
        outRight->setMetadata(*r);
        outRight->setCvFrame(patternRight, ImgFrame::Type::RAW8);
        leftOut.send(outLeft);
        rightOut.send(outRight);
    }
}

}  // namespace vnt::node
