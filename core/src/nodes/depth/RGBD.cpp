/*
 * Turns synchronised pairs of colour and depth frames into a coloured point cloud and a combined
 * colour-and-depth message. The build overloads wire a camera and a depth source into the two
 * inputs of the sync subnode, and buildStage1 feeds its groups to inSync, where run takes them one
 * at a time. Depth that does not already match the colour frame's socket and size is aligned
 * first, because everything after that uses the colour intrinsics and pairs pixels by position. A
 * pair that cannot be used is skipped and the loop goes on. The processing choices only set fields
 * that run reads.
 */
#include "vantrel/nodes/depth/RGBD.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/DepthAlignment.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageGroup.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/messages/other/PointCloudData.hpp"
#include "vantrel/messages/other/RGBDData.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/depth/PointCloud.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt {
namespace node {

RGBD::RGBD() = default;
RGBD::~RGBD() = default;

Node::Input& RGBD::inColor() {
    if(colorInput == nullptr) throw std::runtime_error("RGBD was built without its sync subnode: it has no colour input");
    return *colorInput;
}

Node::Input& RGBD::inDepth() {
    if(depthInput == nullptr) throw std::runtime_error("RGBD was built without its sync subnode: it has no depth input");
    return *depthInput;
}

RGBD& RGBD::build() {
    return *this;
}

// With autocreate false this changes nothing and the other arguments are ignored. Otherwise it
// creates the colour camera on CAM_A, and stereo->build(true, ...) creates the left and right
// cameras itself, so only the colour and depth outputs remain to be linked by the overload called
// last.
RGBD& RGBD::build(bool autocreate, StereoDepth::PresetMode mode, const std::pair<int, int>& frameSize, std::optional<float> fps) {
    if(!autocreate) return build();
    auto pipeline = getParentPipeline();
    const auto device = pipeline.getDefaultDevice();
    if(!device) throw std::runtime_error("RGBD: creating the camera and depth nodes needs a pipeline with a device");
    auto camera = pipeline.create<Camera>(device);
    camera->build(CameraBoardSocket::CAM_A, std::nullopt, fps);
    auto stereo = pipeline.create<StereoDepth>(device);
    stereo->build(true, mode, frameSize, fps);
    return build(camera, stereo, frameSize, fps);
}

RGBD& RGBD::build(const std::shared_ptr<Camera>& camera, const DepthSource& depthSource, const std::pair<int, int>& frameSize,
                  std::optional<float> fps) {
    if(!camera) throw std::invalid_argument("RGBD: the camera is null");
    // Checked before the casts to unsigned below, where a side of -1 would become 4294967295.
    if(frameSize.first <= 0 || frameSize.second <= 0) throw std::invalid_argument(fmt::format("RGBD: invalid frame size {}x{}", frameSize.first, frameSize.second));
    const std::pair<std::uint32_t, std::uint32_t> size{static_cast<std::uint32_t>(frameSize.first), static_cast<std::uint32_t>(frameSize.second)};
    // The camera's and the depth source's settings under their own locks, as their own methods change them.
    Output* colour = nullptr;
    // Read under the camera's lock together with the output request, then used after the lock is
    // gone to tell stereo which camera to align to.
    CameraBoardSocket socket = CameraBoardSocket::AUTO;
    {
        const auto settings = camera->lockSettings();
        colour = camera->requestOutput(size, FrameType::RGB888i, ImgResizeMode::CROP, fps);
        socket = camera->getBoardSocket();
    }
    colour->link(inColor());
    std::visit(
        [&](const auto& source) {
            using T = std::decay_t<decltype(source)>;
            if(!source) throw std::invalid_argument("RGBD: the depth source is null");
            if constexpr(std::is_same_v<T, std::shared_ptr<StereoDepth>>) {
                {
                    // The inner scope releases the stereo settings before the link is made. With
                    // the colour socket and frame size set here, stereo depth arrives with the
                    // colour frame's instance number and size, so run can use it without aligning
                    // it again.
                    const auto settings = source->lockSettings();
                    source->setDepthAlign(socket);
                    source->setOutputSize(frameSize.first, frameSize.second);
                }
                source->depth.link(inDepth());
            } else if constexpr(std::is_same_v<T, std::shared_ptr<Depth>>) {
                const auto settings = source->lockSettings();
                source->setAlignTo(*colour);
                source->depth().link(inDepth());
            } else {
                // Other sources are linked with their settings untouched; run aligns their frames
                // one by one when the socket or size differs.
                source->depth.link(inDepth());
            }
        },
        depthSource);
    return build();
}

void RGBD::setDepthUnit(LengthUnit depthUnit) {
    unit = depthUnit;
}

void RGBD::useCPU() {
    threads = 1;
    gpuRequested = false;
}

void RGBD::useCPUMT(unsigned int numThreads) {
    // A count of 0 becomes 1, so deproject is given at least one thread.
    threads = std::max(1u, numThreads);
    gpuRequested = false;
}

// The argument is ignored and the thread count stays as last set, since run warns about the
// request and then works on the CPU with that count.
void RGBD::useGPU(unsigned int) {
    gpuRequested = true;
}

void RGBD::printDevices() {
    spdlog::info("RGBD: no GPU devices are available; processing runs on the CPU");
}

void RGBD::buildStage1() {
    if(!sync) return;
    sync->setRunOnHost(true);
    // Links only when nothing feeds inSync yet, so a second call adds no duplicate link and an
    // existing connection is kept.
    if(inSync.getConnectedOutputs().empty()) sync->out.link(inSync);
}

void RGBD::run() {
    if(gpuRequested) spdlog::warn("RGBD: no GPU backend is available here; processing on the CPU");
    EepromData calibration;
    try {
        // Read once before the loop. If there is no device or the read throws, calibration stays
        // default-constructed and the loop still starts.
        if(const auto device = getParentPipeline().getDefaultDevice()) calibration = device->readCalibration().getEepromData();
    } catch(const std::exception&) {
        // without calibration only depth already aligned to the colour frames can be used
    }
    depth_align::CalibratedPoses poses(calibration);
    // Both buffers live outside the loop so that their capacity is reused from frame to frame.
    std::vector<Point3f> points;
    std::vector<std::array<std::uint8_t, 4>> colors;
    while(mainLoop()) {
        auto group = inSync.get<MessageGroup>();
        if(!group) continue;
        auto colourFrame = std::dynamic_pointer_cast<ImgFrame>((*group)["inColor"]);
        auto depthFrame = std::dynamic_pointer_cast<ImgFrame>((*group)["inDepth"]);
        // A message of another type casts to null, and its pair is dropped without a warning.
        if(!colourFrame || !depthFrame) continue;
        const cv::Mat colour = colourFrame->getCvFrame();
        cv::Mat depth = depthFrame->getFrame();
        // The depth rows are read below as 16-bit values through raw pointers, so any other pixel
        // type must stop here.
        if(colour.empty() || depth.empty() || depth.type() != CV_16UC1) {
            spdlog::warn("RGBD: needs colour frames and RAW16 depth frames; a pair was skipped");
            continue;
        }
        const auto colourSocket = static_cast<CameraBoardSocket>(colourFrame->getInstanceNum());
        const auto colourIntrinsics = depth_align::frameIntrinsics(*colourFrame, calibration);
        if(!colourIntrinsics) {
            spdlog::warn("RGBD: no intrinsics for the colour frame; a pair was skipped");
            continue;
        }
        const cv::Matx33d colourK = *colourIntrinsics;
        // Either difference forces alignment: 640x400 depth from the colour socket still needs it
        // beside a 1280x720 colour frame. Equal size alone is not enough, as another socket sees
        // the scene from another place.
        if(depthFrame->getInstanceNum() != colourFrame->getInstanceNum() || depth.size() != colour.size()) {
            try {
                depthFrame = depth_align::alignDepthFrame(depthFrame, *colourFrame, poses);
            } catch(const std::runtime_error& e) {
                spdlog::warn("RGBD: {}; a pair was skipped", e.what());
                continue;
            }
            // The matrix must be fetched again, because depth still refers to the frame from
            // before alignment and the sizes below come from it.
            depth = depthFrame->getFrame();
        }
        const pointcloud::Intrinsics intrinsics{static_cast<float>(colourK(0, 0)), static_cast<float>(colourK(1, 1)), static_cast<float>(colourK(0, 2)),
                                                static_cast<float>(colourK(1, 2))};
        const std::size_t count = static_cast<std::size_t>(depth.cols) * depth.rows;
        // Room for one point per pixel, the largest possible result; only the first n entries are
        // used afterwards.
        points.resize(count);
        const std::array<std::array<float, 4>, 4> identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        // The row stride is step1(), counted in 16-bit elements to match the pointer, not in
        // bytes. The identity transform leaves the points in the colour camera's coordinates.
        const std::size_t n = pointcloud::deproject(depth.ptr<std::uint16_t>(), static_cast<std::size_t>(depth.cols), static_cast<std::size_t>(depth.rows),
                                                    depth.step1(), intrinsics, lengthUnitScale(unit) / 1000.0f, identity, false, threads, points.data());
        colors.clear();
        colors.reserve(n);
        cv::Mat bgr = colour;
        // Grey is expanded to three channels because the loop reads each pixel as a Vec3b; a
        // colour image is shared, not copied.
        if(bgr.channels() == 1) cv::cvtColor(colour, bgr, cv::COLOR_GRAY2BGR);
        for(int y = 0; y < depth.rows; ++y) {
            const auto* d = depth.ptr<std::uint16_t>(y);
            const auto* c = bgr.ptr<cv::Vec3b>(y);
            for(int x = 0; x < depth.cols; ++x) {
                // Points and colours are matched by index, so this loop has to skip the same
                // pixels as deproject and keep its order. Changing the rule in one place alone
                // would shift colours onto the wrong points.
                if(d[x] == 0) continue;
                // Reorders BGR to RGB with full alpha: a pixel (10, 20, 30) is stored as {30, 20,
                // 10, 255}.
                colors.push_back({c[x][2], c[x][1], c[x][0], 255});
            }
        }
        auto cloud = std::make_shared<PointCloudData>();
        cloud->setPointsRGB(std::span<const Point3f>(points.data(), n), std::span<const std::array<std::uint8_t, 4>>(colors.data(), n));
        // The cloud is a plain list, one row of n points, and not an image grid: 256000 pixels of
        // which 6000 have no depth give 254000 by 1.
        cloud->setSize(static_cast<std::uint32_t>(n), 1);
        cloud->updateBoundingBox();
        // The cloud and the RGBD message both take the colour frame's sequence number and
        // timestamps, so a receiver can match the two.
        cloud->setSequenceNum(colourFrame->getSequenceNum());
        cloud->setTimestamp(colourFrame->getTimestamp());
        cloud->setTimestampDevice(colourFrame->getTimestampDevice());
        cloud->setInstanceNum(static_cast<std::uint32_t>(colourSocket));
        pcl.send(cloud);
        auto message = std::make_shared<RGBDData>();
        message->setRGBFrame(colourFrame);
        // This is the aligned frame when alignment took place, so both images in the message cover
        // the same view.
        message->setDepthFrame(depthFrame);
        message->setSequenceNum(colourFrame->getSequenceNum());
        message->setTimestamp(colourFrame->getTimestamp());
        message->setTimestampDevice(colourFrame->getTimestampDevice());
        rgbd.send(message);
    }
}

}  // namespace node
}  // namespace vnt
