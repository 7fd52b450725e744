#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/GreyFrames.hpp"
#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace vnt::node {

namespace {

matrix::Matrix3f toMatrix(const cv::Matx33d& m) {
    matrix::Matrix3f out{};
    for(int i = 0; i < 3; ++i)
        for(int j = 0; j < 3; ++j) out[i][j] = static_cast<float>(m(i, j));
    return out;
}

std::shared_ptr<ImgFrame> derivedFrame(const ImgFrame& source, const cv::Mat& image, ImgFrame::Type type, const ImgTransformation& transformation) {
    auto frame = std::make_shared<ImgFrame>();
    frame->setMetadata(source);
    frame->setCvFrame(image, type);
    frame->setTransformation(transformation);
    return frame;
}

// The geometry of a pair of one size: calibrated when the device knows both cameras, else the frames' own intrinsics.
struct PairGeometry {
    cv::Size size;
    CameraBoardSocket left = CameraBoardSocket::AUTO, right = CameraBoardSocket::AUTO;
    stereo::Rectifier rectifier;
};

}  // namespace

void GPUStereo::buildStage1() {
    // The demultiplexer's outputs offer any buffer, the internal inputs take frames only: the pair's sources feed
    // the internal inputs directly, and the loop pairs their frames by capture.
    if(!sync) return;
    const auto feed = [](Input& external, Input& internal) {
        if(!internal.getConnectedOutputs().empty()) return;
        const auto sources = external.getConnectedOutputs();
        if(!sources.empty()) sources.front()->link(internal);
    };
    feed(left(), leftFrameInternal);
    feed(right(), rightFrameInternal);
}

void GPUStereo::runHostImplementation() {
    GPUStereoConfig gpuConfig;
    {
        const std::shared_ptr<GPUStereoConfig> initial = initialConfig;
        const GPUStereoConfig& source = initial ? *initial : properties().initialConfig;
        const auto guard = source.lock();
        gpuConfig = source;
    }
    // The matcher of StereoDepth with the settings this node fixes: left-right check, subpixel, 96 disparities.
    StereoDepthConfig config;
    config.algorithmControl.enableLeftRightCheck = true;
    config.algorithmControl.enableSubpixel = true;
    config.algorithmControl.subpixelFractionalBits = 3;
    config.costMatching.confidenceThreshold = static_cast<std::uint8_t>(255 - gpuConfig.confidenceThreshold);
    const bool rectifyPair = rectify;

    EepromData calibration;
    if(const auto device = getDevice()) {
        try {
            calibration = device->readCalibration().getEepromData();
        } catch(const std::exception&) {
            // No calibration: the frames' own intrinsics, no rectification.
        }
    }
    std::optional<PairGeometry> geometry;

    while(mainLoop()) {
        auto l = leftFrameInternal.get<ImgFrame>();
        auto r = rightFrameInternal.get<ImgFrame>();
        while(l && r && l->getSequenceNum() != r->getSequenceNum() && mainLoop()) {
            if(l->getSequenceNum() < r->getSequenceNum()) {
                l = leftFrameInternal.get<ImgFrame>();
            } else {
                r = rightFrameInternal.get<ImgFrame>();
            }
        }
        if(!l || !r) continue;
        const cv::Mat leftGrey = stereo::greyImageOf(*l);
        cv::Mat rightGrey = stereo::greyImageOf(*r);
        if(leftGrey.empty() || rightGrey.empty()) continue;
        if(rightGrey.size() != leftGrey.size()) cv::resize(rightGrey, rightGrey, leftGrey.size(), 0, 0, cv::INTER_LINEAR);
        const auto ls = static_cast<CameraBoardSocket>(l->getInstanceNum());
        const auto rs = static_cast<CameraBoardSocket>(r->getInstanceNum());
        if(!geometry || geometry->size != leftGrey.size() || geometry->left != ls || geometry->right != rs) {
            PairGeometry g;
            g.size = leftGrey.size();
            g.left = ls;
            g.right = rs;
            auto pair = stereo::pairFromCalibration(calibration, ls, rs, g.size, g.size);
            if(!pair) throw std::runtime_error(fmt::format("GPUStereo: the device calibration does not link {} and {}", toString(ls), toString(rs)));
            if(rectifyPair) {
                g.rectifier = stereo::makeRectifier(*pair, g.size, 0.0);
            } else {
                g.rectifier.size = g.size;
                g.rectifier.rectifiedK = pair->left.K;
                g.rectifier.baselineCm = cv::norm(pair->T);
            }
            geometry = std::move(g);
        }
        const stereo::Rectifier& rect = geometry->rectifier;
        const cv::Mat rectL = rect.leftMapX.empty() ? leftGrey : stereo::remapGrey(leftGrey, rect.leftMapX, rect.leftMapY, 0);
        const cv::Mat rectR = rect.rightMapX.empty() ? rightGrey : stereo::remapGrey(rightGrey, rect.rightMapX, rect.rightMapY, 0);

        const stereo::Matched matched = stereo::matchPair(rectL, rectR, config);
        const ImgTransformation transformation(static_cast<std::size_t>(rectL.cols), static_cast<std::size_t>(rectL.rows), toMatrix(rect.rectifiedK));
        cv::Mat confidence;
        cv::subtract(cv::Scalar(255), matched.cost, confidence);
        confidenceMap.send(derivedFrame(*l, confidence, ImgFrame::Type::RAW8, transformation));

        cv::Mat disparity16;
        matched.disparity.convertTo(disparity16, CV_16U, 8.0);
        disparity.send(derivedFrame(*l, disparity16, ImgFrame::Type::RAW16, transformation));

        const cv::Mat metres = stereo::disparityToMetres(matched.disparity, rect.rectifiedK(0, 0), rect.baselineCm);
        depth.send(derivedFrame(*l, stereo::encodeDepth(metres, LengthUnit::MILLIMETER, 1.0f), ImgFrame::Type::RAW16, transformation));
    }
}

}  // namespace vnt::node
