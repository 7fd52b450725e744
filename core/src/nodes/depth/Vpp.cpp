/*
 * Runs a stereo pair and its guidance through the pattern step and sends both resulting views on
 * as 8-bit frames. Each synchronized group is reduced to two grey views, a disparity map in pixels
 * of the left view and an optional confidence map, which are handed over together. The
 * configuration and the random generator live outside the loop, so both carry over from one group
 * to the next.
 */
#include <random>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/ProjectionPattern.hpp"
#include "nodes/depth/StereoFrames.hpp"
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
        // RAW16 is read as eighths of a pixel: a raw 80 means 10 pixels.
        case ImgFrame::Type::RAW16: raw.convertTo(pixels, CV_32F, 1.0 / 8.0); break;
        case ImgFrame::Type::GRAYF16: pixels = frame.getCvFrame(); break;
        default: raw.convertTo(pixels, CV_32F); break;
    }
    if(pixels.size() != size) {
        // Disparity is a horizontal distance, so its values grow with the width: 12 pixels at 320
        // wide are 24 at 640.
        const double scale = static_cast<double>(size.width) / pixels.cols;
        // Nearest neighbour copies values, where interpolation would invent disparities between
        // foreground and background.
        cv::resize(pixels, pixels, size, 0, 0, cv::INTER_NEAREST);
        pixels *= scale;
    }
    return pixels;
}

cv::Mat confidenceUnit(const ImgFrame& frame, cv::Size size) {
    cv::Mat unit;
    // Integer formats are scaled to 0..1, so an 8-bit 51 gives 0.2; GRAYF16 is taken as it is.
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
    // A link already made to syncedInputs is kept; the internal sync is joined only when there is
    // none.
    if(!sync) return;
    if(syncedInputs.getConnectedOutputs().empty()) sync->out.link(syncedInputs);
}

void Vpp::runHostImplementation() {
    VppConfig config;
    {
        const std::shared_ptr<VppConfig> initial = shareSetting(initialConfig);
        const VppConfig& source = initial ? *initial : properties().initialConfig;
        const auto guard = source.lock();
        config = source;
    }
    // Without calibration depth guidance cannot become disparity; disparity guidance still works.
    const EepromData calibration = stereo::deviceCalibration(getDevice());
    vpp::DepthGuidance depthGuidance(calibration);
    // Seeding from the node id makes the random sequence repeat between runs that give the node
    // the same id.
    std::mt19937 rng(static_cast<std::uint32_t>(id) * 2654435761U);

    while(mainLoop()) {
        auto group = syncedInputs.get<MessageGroup>();
        if(!group) continue;
        // Draining the queue lets the last update win before this group is processed.
        while(auto update = inputConfig.tryGet<VppConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        const auto l = group->get<ImgFrame>("left");
        const auto r = group->get<ImgFrame>("right");
        const auto disparityFrame = group->get<ImgFrame>("disparity");
        const auto depthFrame = group->get<ImgFrame>("depth");
        const auto confidenceFrame = group->get<ImgFrame>("confidence");
        // Both views and one form of guidance are required, and disparity is preferred over depth
        // when both came. A missing confidence only leaves its map empty.
        if(!l || !r || (!disparityFrame && !depthFrame)) continue;
        const auto greys = stereo::greyPair(*l, *r);
        if(!greys) continue;
        const auto& [leftGrey, rightGrey] = *greys;
        // Depth: d = f B / Z, with the focal length of the left frame at its size and the calibrated baseline.
        const cv::Mat guidance = disparityFrame ? disparityPixels(*disparityFrame, leftGrey.size()) : depthGuidance(*l, *r, *depthFrame, leftGrey.size());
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
