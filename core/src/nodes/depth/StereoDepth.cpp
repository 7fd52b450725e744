#include "vantrel/nodes/depth/StereoDepth.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "core/SerialWorker.hpp"
#include "nodes/depth/DepthAlignment.hpp"
#include "nodes/depth/StereoEngine.hpp"
#include "nodes/depth/StereoFrames.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/QueueActivity.hpp"
#include "vantrel/messages/image/ImgFrame.hpp"
#include "vantrel/nodes/camera/Camera.hpp"
#include "vantrel/nodes/camera/SensorEmulation.hpp"
#include "vantrel/pipeline/Pipeline.hpp"

namespace vnt {
namespace node {

namespace {

using DepthAlign = StereoDepthConfig::AlgorithmControl::DepthAlign;

// The remap tables of a mesh of (y, x) float points at `step`, spread to every pixel of `size`.
std::pair<cv::Mat, cv::Mat> meshMaps(const std::vector<std::uint8_t>& mesh, int stepW, int stepH, cv::Size size) {
    const int cols = size.width / stepW + 1;
    const int rows = size.height / stepH + 1;
    const std::size_t need = static_cast<std::size_t>(cols) * rows * 2 * sizeof(float);
    if(mesh.size() < need) {
        throw std::runtime_error(fmt::format("StereoDepth: the rectification mesh holds {} bytes, a {}x{} input with mesh step {}x{} needs {}", mesh.size(),
                                             size.width, size.height, stepW, stepH, need));
    }
    cv::Mat gridX(rows, cols, CV_32F), gridY(rows, cols, CV_32F);
    const auto* points = reinterpret_cast<const float*>(mesh.data());
    for(int r = 0; r < rows; ++r)
        for(int c = 0; c < cols; ++c) {
            float y = 0, x = 0;
            std::memcpy(&y, points + (static_cast<std::size_t>(r) * cols + c) * 2, sizeof(float));
            std::memcpy(&x, points + (static_cast<std::size_t>(r) * cols + c) * 2 + 1, sizeof(float));
            gridY.at<float>(r, c) = y;
            gridX.at<float>(r, c) = x;
        }
    cv::Mat mapX(size, CV_32F), mapY(size, CV_32F);
    for(int v = 0; v < size.height; ++v) {
        const float gy = static_cast<float>(v) / stepH;
        const int r0 = std::min(static_cast<int>(gy), rows - 2 < 0 ? 0 : rows - 2);
        const float ty = gy - r0;
        for(int u = 0; u < size.width; ++u) {
            const float gx = static_cast<float>(u) / stepW;
            const int c0 = std::min(static_cast<int>(gx), cols - 2 < 0 ? 0 : cols - 2);
            const float tx = gx - c0;
            const auto lerp = [&](const cv::Mat& g) {
                const int r1 = std::min(r0 + 1, rows - 1), c1 = std::min(c0 + 1, cols - 1);
                return (g.at<float>(r0, c0) * (1 - tx) + g.at<float>(r0, c1) * tx) * (1 - ty) + (g.at<float>(r1, c0) * (1 - tx) + g.at<float>(r1, c1) * tx) * ty;
            };
            mapX.at<float>(v, u) = lerp(gridX);
            mapY.at<float>(v, u) = lerp(gridY);
        }
    }
    return {mapX, mapY};
}

}  // namespace

StereoDepth::StereoDepth(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}

StereoDepth::~StereoDepth() = default;

StereoDepth& StereoDepth::build(bool autoCreateCameras, PresetMode presetMode, const std::pair<int, int>& size, std::optional<float> fps) {
    setDefaultProfilePreset(presetMode);
    if(!autoCreateCameras) return *this;
    if(size.first <= 0 || size.second <= 0) throw std::invalid_argument(fmt::format("StereoDepth: invalid size {}x{}", size.first, size.second));
    auto pipeline = getParentPipeline();
    const auto device = getDevice();
    if(!device) throw std::runtime_error("StereoDepth: cameras can only be created for a node with a device");
    const auto pairs = device->getStereoPairs();
    if(pairs.empty()) throw std::runtime_error("StereoDepth: the device has no stereo camera pair");
    const auto leftCamera = pipeline.create<Camera>(device);
    leftCamera->build(pairs.front().left, std::nullopt, fps);
    const auto rightCamera = pipeline.create<Camera>(device);
    rightCamera->build(pairs.front().right, std::nullopt, fps);
    const std::pair<std::uint32_t, std::uint32_t> outSize{static_cast<std::uint32_t>(size.first), static_cast<std::uint32_t>(size.second)};
    leftCamera->requestOutput(outSize, std::nullopt, ImgResizeMode::CROP, fps)->link(left);
    rightCamera->requestOutput(outSize, std::nullopt, ImgResizeMode::CROP, fps)->link(right);
    return *this;
}

void StereoDepth::setFrameSync(bool enableFrameSync) {
    properties().enableFrameSync = enableFrameSync;
}

void StereoDepth::loadMeshData(const std::vector<std::uint8_t>& dataLeft, const std::vector<std::uint8_t>& dataRight) {
    if(dataLeft.size() != dataRight.size()) {
        throw std::runtime_error(fmt::format("StereoDepth: the left mesh holds {} bytes and the right one {}; they must match", dataLeft.size(), dataRight.size()));
    }
    if(dataLeft.empty() || dataLeft.size() % (2 * sizeof(float)) != 0) {
        throw std::runtime_error(fmt::format("StereoDepth: a mesh is a sequence of (y, x) float points; {} bytes is not", dataLeft.size()));
    }
    meshLeft = dataLeft;
    meshRight = dataRight;
    properties().mesh.meshLeftUri = "asset:mesh/left";
    properties().mesh.meshRightUri = "asset:mesh/right";
    properties().mesh.meshSize = static_cast<std::uint32_t>(dataLeft.size());
}

void StereoDepth::loadMeshFiles(const std::filesystem::path& pathLeft, const std::filesystem::path& pathRight) {
    const auto read = [](const std::filesystem::path& path) {
        return readRegularFile(path, MAX_DATA_FILE_BYTES, "StereoDepth: cannot read the mesh file");
    };
    loadMeshData(read(pathLeft), read(pathRight));
}

void StereoDepth::setMeshStep(int width, int height) {
    if(width <= 0 || height <= 0 || width > 65535 || height > 65535) throw std::invalid_argument(fmt::format("StereoDepth: invalid mesh step {}x{}", width, height));
    properties().mesh.stepWidth = static_cast<std::uint16_t>(width);
    properties().mesh.stepHeight = static_cast<std::uint16_t>(height);
}

void StereoDepth::setInputResolution(int width, int height) {
    properties().width = width;
    properties().height = height;
}

void StereoDepth::setInputResolution(std::tuple<int, int> resolution) {
    setInputResolution(std::get<0>(resolution), std::get<1>(resolution));
}

void StereoDepth::setOutputSize(int width, int height) {
    // 0 (or less) on either side leaves the size to the alignment.
    if(width > 0 && height > 0) checkImageSize("StereoDepth: the output size", width, height);
    properties().outWidth = width;
    properties().outHeight = height;
}

void StereoDepth::setOutputKeepAspectRatio(bool keep) {
    properties().outKeepAspectRatio = keep;
}

void StereoDepth::setDepthAlign(StereoDepthConfig::AlgorithmControl::DepthAlign align) {
    initialConfig->setDepthAlign(align);
    properties().depthAlignCamera = CameraBoardSocket::AUTO;
}

void StereoDepth::setDepthAlign(CameraBoardSocket camera) {
    properties().depthAlignCamera = camera;
}

void StereoDepth::setRectification(bool enable) {
    properties().enableRectification = enable;
}

void StereoDepth::setLeftRightCheck(bool enable) {
    initialConfig->setLeftRightCheck(enable);
}

void StereoDepth::setSubpixel(bool enable) {
    initialConfig->setSubpixel(enable);
}

void StereoDepth::setSubpixelFractionalBits(int subpixelFractionalBits) {
    initialConfig->setSubpixelFractionalBits(subpixelFractionalBits);
}

void StereoDepth::setExtendedDisparity(bool enable) {
    initialConfig->setExtendedDisparity(enable);
}

void StereoDepth::setRectifyEdgeFillColor(int color) {
    properties().rectifyEdgeFillColor = color;
}

void StereoDepth::setRuntimeModeSwitch(bool enable) {
    properties().enableRuntimeStereoModeSwitch = enable;
}

void StereoDepth::setNumFramesPool(int numFramesPool) {
    properties().numFramesPool = numFramesPool;
}

void StereoDepth::setPostProcessingHardwareResources(int numShaves, int numMemorySlices) {
    properties().numPostProcessingShaves = numShaves;
    properties().numPostProcessingMemorySlices = numMemorySlices;
}

void StereoDepth::setDefaultProfilePreset(PresetMode mode) {
    auto& config = *initialConfig;
    const auto guard = config.lock();
    auto& post = config.postProcessing;
    auto& control = config.algorithmControl;
    // Every preset starts from the defaults, then leans towards accuracy or density.
    post = StereoDepthConfig::PostProcessing{};
    control.enableLeftRightCheck = true;
    control.enableExtended = false;
    control.enableSubpixel = true;
    control.subpixelFractionalBits = 3;
    switch(mode) {
        case PresetMode::FAST_ACCURACY:
            control.enableSubpixel = false;
            config.costMatching.confidenceThreshold = 40;
            post.median = filters::params::MedianFilter::KERNEL_3x3;
            break;
        case PresetMode::FAST_DENSITY:
            control.enableSubpixel = false;
            config.costMatching.confidenceThreshold = 90;
            break;
        case PresetMode::ACCURACY:
        case PresetMode::HIGH_DETAIL:
            config.costMatching.confidenceThreshold = 40;
            post.speckleFilter.enable = true;
            break;
        case PresetMode::DENSITY:
            config.costMatching.confidenceThreshold = 90;
            post.spatialFilter.enable = true;
            break;
        case PresetMode::ROBOTICS:
            config.costMatching.confidenceThreshold = 60;
            post.speckleFilter.enable = true;
            post.spatialFilter.enable = true;
            break;
        case PresetMode::FACE:
            control.enableExtended = false;
            config.costMatching.confidenceThreshold = 60;
            post.thresholdFilter.maxRange = 1500;
            break;
        case PresetMode::DEFAULT:
        default:
            config.costMatching.confidenceThreshold = 55;
            post.speckleFilter.enable = true;
            break;
    }
}

void StereoDepth::useHomographyRectification(bool value) {
    properties().useHomographyRectification = value;
}

void StereoDepth::enableDistortionCorrection(bool value) {
    properties().useHomographyRectification = !value;
}

void StereoDepth::setBaseline(float baseline) {
    properties().baseline = baseline;
}

void StereoDepth::setFocalLength(float focalLength) {
    properties().focalLength = focalLength;
}

void StereoDepth::setDisparityToDepthUseSpecTranslation(bool specTranslation) {
    properties().disparityToDepthUseSpecTranslation = specTranslation;
}

void StereoDepth::setRectificationUseSpecTranslation(bool specTranslation) {
    properties().rectificationUseSpecTranslation = specTranslation;
}

void StereoDepth::setDepthAlignmentUseSpecTranslation(bool specTranslation) {
    properties().depthAlignmentUseSpecTranslation = specTranslation;
}

void StereoDepth::setAlphaScaling(float alpha) {
    properties().alphaScaling = alpha;
}

namespace {

// What every geometry is made from, read at start: the device's calibration and the loaded meshes.
struct StereoSources {
    EepromData calibration;
    std::vector<std::uint8_t> meshLeft;
    std::vector<std::uint8_t> meshRight;
};

// The pair's geometry at one size from one pair of sockets. Made anew when the frames change; the frames prepared
// with it keep it while they are matched and their tails run, when the next one may already be in use.
struct StereoGeometry {
    stereo::PairCalibration pair;
    stereo::Rectifier rectifier;
    cv::Size size;
    CameraBoardSocket leftSocket = CameraBoardSocket::AUTO;
    CameraBoardSocket rightSocket = CameraBoardSocket::AUTO;
};

// The shared initial configuration wins; without one, the properties' copy.
StereoDepthConfig stereoStartingConfig(std::shared_ptr<StereoDepthConfig> initial, const StereoDepthProperties& props) {
    const StereoDepthConfig& source = initial ? *initial : props.initialConfig;
    const auto guard = source.lock();
    return source;
}

// The pair's calibration at `size`: the device's, with the intrinsics the frames report; without it, the frames' own and the overrides.
stereo::PairCalibration pairGeometry(const StereoSources& sources,
                                     CameraBoardSocket leftSocket,
                                     CameraBoardSocket rightSocket,
                                     const ImgFrame& l,
                                     const ImgFrame& r,
                                     cv::Size size,
                                     const StereoDepthProperties& props) {
    auto pair = stereo::pairFromCalibration(sources.calibration, leftSocket, rightSocket, size, size, props.rectificationUseSpecTranslation.value_or(false));
    if(pair) {
        // A frame that reports its intrinsics (a crop or scale of its sensor) knows them better than the calibrated size does.
        if(const auto k = depth_align::carriedIntrinsics(l)) pair->left.K = *k;
        if(r.getWidth() == static_cast<std::uint32_t>(size.width) && r.getHeight() == static_cast<std::uint32_t>(size.height)) {
            if(const auto k = depth_align::carriedIntrinsics(r)) pair->right.K = *k;
        }
        return *pair;
    }
    stereo::PairCalibration fallback;
    fallback.left.K = depth_align::carriedIntrinsics(l).value_or(cv::Matx33d(size.width, 0, size.width / 2.0, 0, size.width, size.height / 2.0, 0, 0, 1));
    fallback.left.size = size;
    fallback.left.distortion.assign(5, 0.0);
    fallback.right = fallback.left;
    const double baseline = props.baseline.value_or(0.0f);
    if(!(baseline > 0.0)) {
        throw std::runtime_error(fmt::format("StereoDepth: no calibration links {} and {}, and no baseline is set", toString(leftSocket), toString(rightSocket)));
    }
    fallback.T = cv::Vec3d(-baseline, 0, 0);
    return fallback;
}

// Rectification of the pair: from the loaded meshes, from the calibration, or none.
stereo::Rectifier rectifierFor(const StereoSources& sources, const StereoGeometry& geometry, const StereoDepthProperties& props) {
    const cv::Size size = geometry.size;
    const bool fromMesh = props.enableRectification && !sources.meshLeft.empty();
    stereo::Rectifier rect = stereo::pairRectifier(geometry.pair, size, props.enableRectification && !fromMesh,
                                                   props.alphaScaling ? static_cast<double>(*props.alphaScaling) : 0.0);
    if(fromMesh) {
        std::tie(rect.leftMapX, rect.leftMapY) = meshMaps(sources.meshLeft, props.mesh.stepWidth, props.mesh.stepHeight, size);
        std::tie(rect.rightMapX, rect.rightMapY) = meshMaps(sources.meshRight, props.mesh.stepWidth, props.mesh.stepHeight, size);
    }
    if(props.disparityToDepthUseSpecTranslation.value_or(false)) {
        if(auto spec = stereo::pairFromCalibration(sources.calibration, geometry.leftSocket, geometry.rightSocket, size, size, true)) {
            rect.baselineCm = cv::norm(spec->T);
        }
    }
    return rect;
}

// Whether the geometry fits a pair of this size from these sockets.
bool geometryFits(const StereoGeometry* geometry, const ImgFrame& l, const ImgFrame& r, cv::Size size) {
    return geometry != nullptr && size == geometry->size && static_cast<CameraBoardSocket>(l.getInstanceNum()) == geometry->leftSocket
           && static_cast<CameraBoardSocket>(r.getInstanceNum()) == geometry->rightSocket;
}

// The geometry for the pair's size and sockets.
std::shared_ptr<const StereoGeometry> makeGeometry(const StereoSources& sources, const ImgFrame& l, const ImgFrame& r, cv::Size size, const StereoDepthProperties& props) {
    auto geometry = std::make_shared<StereoGeometry>();
    geometry->leftSocket = static_cast<CameraBoardSocket>(l.getInstanceNum());
    geometry->rightSocket = static_cast<CameraBoardSocket>(r.getInstanceNum());
    geometry->size = size;
    geometry->pair = pairGeometry(sources, geometry->leftSocket, geometry->rightSocket, l, r, size, props);
    geometry->rectifier = rectifierFor(sources, *geometry, props);
    return geometry;
}

// Intrinsics of an image scaled down by the decimation factor (the first two rows scale: focal
// lengths, skew and principal point); of the rectified view too, whose skew is 0.
cv::Matx33d decimatedIntrinsics(cv::Matx33d k, double decimation) {
    for(int i = 0; i < 2; ++i)
        for(int j = 0; j < 3; ++j) k(i, j) /= decimation;
    return k;
}

// Depth as it leaves the node: metres in the view it is aligned to, with that view's intrinsics, size and socket.
struct AlignedDepth {
    cv::Mat metres;
    cv::Matx33d K;
    cv::Size size;
    std::uint32_t instance;
};

// Moves depth from the rectified left view into the camera or view the node aligns to.
AlignedDepth alignDepth(const EepromData& calibration,
                        const StereoGeometry& geometry,
                        const std::shared_ptr<ImgFrame>& alignTo,
                        cv::Mat metres,
                        const cv::Matx33d& dispK,
                        double decimation,
                        double baselineCm,
                        const StereoDepthConfig::AlgorithmControl& control,
                        const StereoDepthProperties& props) {
    const CameraBoardSocket ls = geometry.leftSocket;
    const CameraBoardSocket rs = geometry.rightSocket;
    const stereo::PairCalibration& pair = geometry.pair;
    AlignedDepth out{std::move(metres), dispK, {}, static_cast<std::uint32_t>(ls)};
    out.size = out.metres.size();
    CameraBoardSocket targetCamera = props.depthAlignCamera;
    std::optional<cv::Size> targetSize;
    if(props.outWidth && props.outHeight && *props.outWidth > 0 && *props.outHeight > 0) targetSize = cv::Size(*props.outWidth, *props.outHeight);
    if(targetCamera == CameraBoardSocket::AUTO && alignTo) {
        targetCamera = static_cast<CameraBoardSocket>(alignTo->getInstanceNum());
        if(!targetSize) targetSize = cv::Size(static_cast<int>(alignTo->getWidth()), static_cast<int>(alignTo->getHeight()));
    }
    // A setting or the declared size of the frame aligned to, not pixels anyone holds, sizes the aligned depth.
    if(targetSize) checkImageSize("StereoDepth: the depth alignment target", targetSize->width, targetSize->height);
    const cv::Matx33d rectToLeft = geometry.rectifier.R1.t();
    if(targetCamera != CameraBoardSocket::AUTO && targetCamera != ls) {
        const auto poses = stereo::cameraPoses(calibration, ls, props.depthAlignmentUseSpecTranslation.value_or(false));
        const auto pose = poses.find(targetCamera);
        const auto calibrated = calibration.cameraData.find(targetCamera);
        if(pose == poses.end() || calibrated == calibration.cameraData.end()) {
            throw std::runtime_error(fmt::format("StereoDepth: cannot align depth to {}: the calibration does not link it to {}", toString(targetCamera), toString(ls)));
        }
        if(!targetSize) {
            const double s = static_cast<double>(geometry.size.width) / std::max<int>(1, calibration.cameraData.at(ls).width);
            targetSize = cv::Size(static_cast<int>(std::lround(calibrated->second.width * s)), static_cast<int>(std::lround(calibrated->second.height * s)));
        }
        const auto model = stereo::intrinsicsAt(calibration, targetCamera, *targetSize);
        const cv::Matx33d toTarget = pose->second.rotation.t();
        out.metres = stereo::reprojectDepth(out.metres, dispK, model->K, *targetSize, toTarget * rectToLeft, -(toTarget * pose->second.position));
        out.K = model->K;
        out.size = *targetSize;
        out.instance = static_cast<std::uint32_t>(targetCamera);
        return out;
    }
    DepthAlign align = control.depthAlign;
    if(targetCamera == ls) align = DepthAlign::LEFT;
    switch(align) {
        case DepthAlign::RECTIFIED_RIGHT:
            out.metres = stereo::reprojectDepth(out.metres, dispK, dispK, out.metres.size(), cv::Matx33d::eye(), cv::Vec3d(-baselineCm, 0, 0));
            out.instance = static_cast<std::uint32_t>(rs);
            break;
        case DepthAlign::CENTER:
            out.metres = stereo::reprojectDepth(out.metres, dispK, dispK, out.metres.size(), cv::Matx33d::eye(), cv::Vec3d(-baselineCm / 2.0, 0, 0));
            break;
        case DepthAlign::LEFT: {
            const cv::Matx33d k = decimatedIntrinsics(pair.left.K, decimation);
            out.metres = stereo::reprojectDepth(out.metres, dispK, k, out.metres.size(), rectToLeft, cv::Vec3d(0, 0, 0));
            out.K = k;
            break;
        }
        case DepthAlign::RIGHT: {
            const cv::Matx33d k = decimatedIntrinsics(pair.right.K, decimation);
            out.metres = stereo::reprojectDepth(out.metres, dispK, k, out.metres.size(), pair.R * rectToLeft, pair.T);
            out.K = k;
            out.instance = static_cast<std::uint32_t>(rs);
            break;
        }
        default: break;  // AUTO and RECTIFIED_LEFT: the matching view itself
    }
    return out;
}

// A pair ready for matching: its rectified grey views, with what its tail needs.
struct PreparedPair {
    std::shared_ptr<ImgFrame> left;
    cv::Mat rectifiedLeft;
    cv::Mat rectifiedRight;
    StereoDepthConfig config;
    std::shared_ptr<ImgFrame> alignTo;
    std::shared_ptr<const StereoGeometry> geometry;
};

// The host implementation, in three stages that overlap: the preparation of the next pair (taking it off the
// inputs, its grey and rectified views and their sends) on a worker of its own; the matching on the node's
// thread; the tail of a matched frame (filters, depth and their outputs) on another worker, while the next frame
// is matched. The matcher leaves cores idle that the other stages fill, and their serial parts no longer hold up
// the next match. One preparation and one tail at a time, each in frame order; a failure of either is raised on
// the node's thread as soon as it happens.
class StereoHostRun {
   public:
    StereoHostRun(StereoDepth& node, StereoDepthProperties props, StereoDepthConfig config, StereoSources sources)
        : node(node), props(std::move(props)), sources(std::move(sources)), config(std::move(config)) {}

    // Left by a failure: a preparation waiting for a pair sees it and ends.
    ~StereoHostRun() {
        ending = true;
    }

    StereoHostRun(const StereoHostRun&) = delete;
    StereoHostRun& operator=(const StereoHostRun&) = delete;

    // Until the node stops.
    void run() {
        startPreparation();
        while(node.mainLoop()) {
            std::optional<PreparedPair> frame = awaitPrepared();
            startPreparation();
            if(frame) matchAndHandOn(std::move(*frame));
        }
        // A pair taken before the stop came is finished too: it left the inputs, whose draining the stop waits for.
        if(std::optional<PreparedPair> frame = awaitPrepared()) matchAndHandOn(std::move(*frame));
        tails.finish();
    }

   private:
    static constexpr std::chrono::milliseconds SLICE{20};

    void startPreparation() {
        preparation.post([this] { prepared = preparePair(); });
    }

    // The pair in preparation. While a tail runs it is awaited in short slices: a tail that fails fails the node
    // when it fails, not when another pair comes.
    std::optional<PreparedPair> awaitPrepared() {
        while(tails.pending() && !preparation.waitFor(std::chrono::milliseconds(2))) {
            if(tails.done()) tails.finish();
        }
        preparation.finish();
        return std::exchange(prepared, std::nullopt);
    }

    // Matches the pair on this thread (the node is at work on it until then), then hands it to the tail worker.
    void matchAndHandOn(PreparedPair frame) {
        QueueActivity::tookMessage();
        stereo::Matched matched = stereo::matchPair(frame.rectifiedLeft, frame.rectifiedRight, frame.config);
        tails.finish();
        tails.post([this, frame = std::move(frame), matched = std::move(matched)] { frameTail(frame, matched); });
    }

    // The next frame of `input`, awaited in slices that see a stop and the run's end (null then).
    std::shared_ptr<ImgFrame> nextFrameOf(Node::Input& input) {
        while(!input.has()) {
            if(ending || !node.isRunning()) return nullptr;
            static_cast<MessageQueue&>(input).waitForMessage(SLICE);
        }
        return input.get<ImgFrame>();
    }

    // An output nobody takes from gets no copy of its image.
    static bool wanted(const Node::Output& output) {
        return vnt::camera::hasConsumers(output);
    }

    // The preparation worker's job: the next pair off the inputs, its grey views through the rectification, and
    // the outputs made of them; nothing when the pair has no image.
    std::optional<PreparedPair> preparePair() {
        const auto frames = stereo::nextPair(
            node.left, node.right, props.enableFrameSync, [this] { return node.isRunning(); },
            [this](Node::Input& input) { return nextFrameOf(input); });
        if(!frames) return std::nullopt;
        const auto& [l, r] = *frames;
        while(auto update = node.inputConfig.tryGet<StereoDepthConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        while(auto frame = node.inputAlignTo.tryGet<ImgFrame>()) alignTo = frame;

        const auto greys = stereo::greyPair(*l, *r);
        if(!greys) return std::nullopt;
        const auto& [leftGrey, rightGrey] = *greys;
        const cv::Size size = leftGrey.size();
        if(!geometryFits(geometry.get(), *l, *r, size)) geometry = makeGeometry(sources, *l, *r, size, props);
        const auto ls = static_cast<std::uint32_t>(geometry->leftSocket);
        const auto rs = static_cast<std::uint32_t>(geometry->rightSocket);

        const stereo::Rectifier& rect = geometry->rectifier;
        auto [rectL, rectR] = stereo::rectifiedViews(rect, leftGrey, rightGrey, props.rectifyEdgeFillColor);
        const ImgTransformation rectifiedTransformation(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height), stereo::toMatrix3f(rect.rectifiedK));
        node.syncedLeft.send(l);
        node.syncedRight.send(r);
        if(wanted(node.rectifiedLeft)) node.rectifiedLeft.send(stereo::outputFrame(*l, rectL, FrameType::RAW8, rectifiedTransformation, ls));
        if(wanted(node.rectifiedRight)) node.rectifiedRight.send(stereo::outputFrame(*r, rectR, FrameType::RAW8, rectifiedTransformation, rs));
        return PreparedPair{l, std::move(rectL), std::move(rectR), config, alignTo, geometry};
    }

    // The tail worker's job: the filters, depth and outputs of a matched frame.
    void frameTail(const PreparedPair& frame, const stereo::Matched& matched) {
        const StereoGeometry& geometry = *frame.geometry;
        // The filters' history belongs to one geometry.
        if(frame.geometry != filteredIn) {
            postProcessor.reset();
            filteredIn = frame.geometry;
        }
        const stereo::Rectifier& rect = geometry.rectifier;
        const std::shared_ptr<ImgFrame>& l = frame.left;
        const StereoDepthConfig& config = frame.config;
        const cv::Size size = frame.rectifiedLeft.size();
        const auto ls = static_cast<std::uint32_t>(geometry.leftSocket);
        const ImgTransformation rectifiedTransformation(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height), stereo::toMatrix3f(rect.rectifiedK));
        if(wanted(node.confidenceMap)) {
            node.confidenceMap.send(stereo::outputFrame(*l, stereo::confidenceOf(matched.cost), FrameType::RAW8, rectifiedTransformation, ls));
        }
        cv::Mat disp = matched.disparity;
        postProcessor.apply(disp, frame.rectifiedLeft, config);
        const double decimation = static_cast<double>(size.width) / std::max(1, disp.cols);
        const cv::Matx33d dispK = decimatedIntrinsics(rect.rectifiedK, decimation);

        // Disparity in the rectified left view.
        const auto& control = config.algorithmControl;
        if(wanted(node.disparity)) {
            const stereo::EncodedDisparity encoded = stereo::encodeDisparity(disp, control);
            node.disparity.send(stereo::outputFrame(*l, encoded.image, encoded.subpixel ? FrameType::RAW16 : FrameType::RAW8,
                                                    ImgTransformation(static_cast<std::size_t>(disp.cols), static_cast<std::size_t>(disp.rows), stereo::toMatrix3f(dispK)), ls));
        }

        // Depth: the range limits, then aligned where asked.
        const double focal = props.focalLength ? static_cast<double>(*props.focalLength) / decimation : dispK(0, 0);
        const double baselineCm = props.baseline ? static_cast<double>(*props.baseline) : rect.baselineCm;
        cv::Mat metres = stereo::disparityToMetres(disp, focal, baselineCm);
        const auto& threshold = config.postProcessing.thresholdFilter;
        stereo::limitDepthRange(metres, control.depthUnit == LengthUnit::CUSTOM ? control.customDepthUnitMultiplier : lengthUnitScale(control.depthUnit),
                                threshold.minRange, threshold.maxRange);
        AlignedDepth aligned = alignDepth(sources.calibration, geometry, frame.alignTo, std::move(metres), dispK, decimation, baselineCm, control, props);
        if(control.numInvalidateEdgePixels > 0) {
            const int n = std::min(control.numInvalidateEdgePixels, aligned.metres.cols);
            const bool leftEdge = control.depthAlign == DepthAlign::LEFT || control.depthAlign == DepthAlign::RECTIFIED_LEFT;
            aligned.metres(cv::Rect(leftEdge ? 0 : aligned.metres.cols - n, 0, n, aligned.metres.rows)).setTo(0);
        }
        const cv::Mat encodedDepth = stereo::encodeDepth(aligned.metres, control.depthUnit, control.customDepthUnitMultiplier);
        const ImgTransformation depthTransformation(static_cast<std::size_t>(aligned.size.width), static_cast<std::size_t>(aligned.size.height), stereo::toMatrix3f(aligned.K));
        node.depth.send(stereo::outputFrame(*l, encodedDepth, FrameType::RAW16, depthTransformation, aligned.instance));

        auto current = std::make_shared<StereoDepthConfig>(config);
        current->setSequenceNum(l->getSequenceNum());
        current->setTimestamp(l->getTimestamp());
        current->setTimestampDevice(l->getTimestampDevice());
        node.outConfig.send(current);
    }

    StereoDepth& node;
    const StereoDepthProperties props;
    const StereoSources sources;
    std::atomic<bool> ending{false};
    // The preparation's own: the configuration and alignment target as the inputs last gave them, the geometry of
    // the last pair, and the pair prepared (handed to the node's thread when the preparation is collected).
    StereoDepthConfig config;
    std::shared_ptr<ImgFrame> alignTo;
    std::shared_ptr<const StereoGeometry> geometry;
    std::optional<PreparedPair> prepared;
    // The tails' own: the filters' history and the geometry it was made in.
    stereo::PostProcessor postProcessor;
    std::shared_ptr<const StereoGeometry> filteredIn;
    // Last: destroyed first, so that a job in hand ends before what it uses goes.
    SerialWorker preparation;
    SerialWorker tails;
};

}  // namespace

void StereoDepth::runHostImplementation() {
    StereoDepthProperties props = properties();
    StereoDepthConfig config = stereoStartingConfig(shareSetting(initialConfig), props);
    StereoSources sources{stereo::deviceCalibration(getDevice()), meshLeft, meshRight};
    StereoHostRun(*this, std::move(props), std::move(config), std::move(sources)).run();
}

}  // namespace node
}  // namespace vnt
