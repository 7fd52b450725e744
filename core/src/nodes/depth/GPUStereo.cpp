#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "nodes/depth/StereoEngine.hpp"
#include "nodes/depth/StereoFrames.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/depth/NeuralDepth.hpp"

namespace vnt::node {

namespace {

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
        if(sources.empty()) return;
        // A host input queue on `left` or `right` declares what those inputs accept (any buffer): the internal
        // input takes the same here, and the loop passes over whatever is not a frame.
        if(!sources.front()->canConnect(internal)) internal.setPossibleDatatypes(external.getPossibleDatatypes());
        sources.front()->link(internal);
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

    const EepromData calibration = stereo::deviceCalibration(getDevice());
    std::optional<PairGeometry> geometry;

    while(mainLoop()) {
        const auto frames = stereo::nextPair(leftFrameInternal, rightFrameInternal, true, [this] { return mainLoop(); });
        if(!frames) continue;
        const auto& [l, r] = *frames;
        const auto greys = stereo::greyPair(*l, *r);
        if(!greys) continue;
        const auto& [leftGrey, rightGrey] = *greys;
        const auto ls = static_cast<CameraBoardSocket>(l->getInstanceNum());
        const auto rs = static_cast<CameraBoardSocket>(r->getInstanceNum());
        if(!geometry || geometry->size != leftGrey.size() || geometry->left != ls || geometry->right != rs) {
            PairGeometry g;
            g.size = leftGrey.size();
            g.left = ls;
            g.right = rs;
            // Without calibration there is no baseline to turn disparity into depth.
            auto pair = stereo::pairFromCalibration(calibration, ls, rs, g.size, g.size);
            if(!pair) throw std::runtime_error(fmt::format("GPUStereo: the device calibration does not link {} and {}", toString(ls), toString(rs)));
            g.rectifier = stereo::pairRectifier(*pair, g.size, rectifyPair, 0.0);
            geometry = std::move(g);
        }
        const stereo::Rectifier& rect = geometry->rectifier;
        const auto [rectL, rectR] = stereo::rectifiedViews(rect, leftGrey, rightGrey, 0);

        const stereo::Matched matched = stereo::matchPair(rectL, rectR, config);
        const ImgTransformation transformation(static_cast<std::size_t>(rectL.cols), static_cast<std::size_t>(rectL.rows), stereo::toMatrix3f(rect.rectifiedK));
        const auto instance = l->getInstanceNum();
        confidenceMap.send(stereo::outputFrame(*l, stereo::confidenceOf(matched.cost), ImgFrame::Type::RAW8, transformation, instance));

        cv::Mat disparity16;
        matched.disparity.convertTo(disparity16, CV_16U, 8.0);
        disparity.send(stereo::outputFrame(*l, disparity16, ImgFrame::Type::RAW16, transformation, instance));

        const cv::Mat metres = stereo::disparityToMetres(matched.disparity, rect.rectifiedK(0, 0), rect.baselineCm);
        depth.send(stereo::outputFrame(*l, stereo::encodeDepth(metres, LengthUnit::MILLIMETER, 1.0f), ImgFrame::Type::RAW16, transformation, instance));
    }
}

}  // namespace vnt::node
