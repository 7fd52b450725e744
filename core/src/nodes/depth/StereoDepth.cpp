#include "vantrel/nodes/depth/StereoDepth.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/DepthAlignment.hpp"
#include "nodes/depth/StereoEngine.hpp"
#include "nodes/depth/StereoFrames.hpp"
#include "vantrel/core/ImageLimits.hpp"
#include "vantrel/core/RegularFile.hpp"
#include "vantrel/device/Device.hpp"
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

// What the host implementation keeps between frames: the calibration read at
// start, the pair's geometry (rebuilt when the frames change) and the
// post-processing history. A frame's tail reads the geometry and the history
// while the next frame is matched: the geometry is rebuilt only after the
// tail before it has finished, and only tails use the history.
struct StereoSession {
    EepromData calibration;
    std::vector<std::uint8_t> meshLeft;
    std::vector<std::uint8_t> meshRight;
    std::optional<stereo::Rectifier> rectifier;
    std::optional<stereo::PairCalibration> pair;
    cv::Size size;
    CameraBoardSocket leftSocket = CameraBoardSocket::AUTO;
    CameraBoardSocket rightSocket = CameraBoardSocket::AUTO;
    stereo::PostProcessor postProcessor;
    std::shared_ptr<ImgFrame> alignTo;
};

// The shared initial configuration wins; without one, the properties' copy.
StereoDepthConfig stereoStartingConfig(std::shared_ptr<StereoDepthConfig> initial, const StereoDepthProperties& props) {
    const StereoDepthConfig& source = initial ? *initial : props.initialConfig;
    const auto guard = source.lock();
    return source;
}

// The pair's calibration at `size`: the device's, with the intrinsics the frames report; without it, the frames' own and the overrides.
stereo::PairCalibration pairGeometry(const StereoSession& session, const ImgFrame& l, const ImgFrame& r, cv::Size size, const StereoDepthProperties& props) {
    auto pair = stereo::pairFromCalibration(session.calibration, session.leftSocket, session.rightSocket, size, size,
                                            props.rectificationUseSpecTranslation.value_or(false));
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
        throw std::runtime_error(fmt::format("StereoDepth: no calibration links {} and {}, and no baseline is set", toString(session.leftSocket),
                                             toString(session.rightSocket)));
    }
    fallback.T = cv::Vec3d(-baseline, 0, 0);
    return fallback;
}

// Rectification of the pair: from the loaded meshes, from the calibration, or none.
stereo::Rectifier rectifierFor(const StereoSession& session, const stereo::PairCalibration& pair, cv::Size size, const StereoDepthProperties& props) {
    const bool fromMesh = props.enableRectification && !session.meshLeft.empty();
    stereo::Rectifier rect = stereo::pairRectifier(pair, size, props.enableRectification && !fromMesh,
                                                   props.alphaScaling ? static_cast<double>(*props.alphaScaling) : 0.0);
    if(fromMesh) {
        std::tie(rect.leftMapX, rect.leftMapY) = meshMaps(session.meshLeft, props.mesh.stepWidth, props.mesh.stepHeight, size);
        std::tie(rect.rightMapX, rect.rightMapY) = meshMaps(session.meshRight, props.mesh.stepWidth, props.mesh.stepHeight, size);
    }
    if(props.disparityToDepthUseSpecTranslation.value_or(false)) {
        if(auto spec = stereo::pairFromCalibration(session.calibration, session.leftSocket, session.rightSocket, size, size, true)) {
            rect.baselineCm = cv::norm(spec->T);
        }
    }
    return rect;
}

// Whether the geometry fits a pair of this size from these sockets.
bool geometryFits(const StereoSession& session, const ImgFrame& l, const ImgFrame& r, cv::Size size) {
    return session.rectifier && size == session.size && static_cast<CameraBoardSocket>(l.getInstanceNum()) == session.leftSocket
           && static_cast<CameraBoardSocket>(r.getInstanceNum()) == session.rightSocket;
}

// Rebuilds the geometry for the pair's size and sockets (and resets the filters' history).
void refreshGeometry(StereoSession& session, const ImgFrame& l, const ImgFrame& r, cv::Size size, const StereoDepthProperties& props) {
    const auto ls = static_cast<CameraBoardSocket>(l.getInstanceNum());
    const auto rs = static_cast<CameraBoardSocket>(r.getInstanceNum());
    session.leftSocket = ls;
    session.rightSocket = rs;
    session.size = size;
    session.pair = pairGeometry(session, l, r, size, props);
    session.rectifier = rectifierFor(session, *session.pair, size, props);
    session.postProcessor.reset();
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
AlignedDepth alignDepth(const StereoSession& session,
                        const std::shared_ptr<ImgFrame>& alignTo,
                        cv::Mat metres,
                        const cv::Matx33d& dispK,
                        double decimation,
                        double baselineCm,
                        const StereoDepthConfig::AlgorithmControl& control,
                        const StereoDepthProperties& props) {
    const CameraBoardSocket ls = session.leftSocket;
    const CameraBoardSocket rs = session.rightSocket;
    const stereo::PairCalibration& pair = *session.pair;
    const EepromData& calibration = session.calibration;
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
    const cv::Matx33d rectToLeft = session.rectifier->R1.t();
    if(targetCamera != CameraBoardSocket::AUTO && targetCamera != ls) {
        const auto poses = stereo::cameraPoses(calibration, ls, props.depthAlignmentUseSpecTranslation.value_or(false));
        const auto pose = poses.find(targetCamera);
        const auto calibrated = calibration.cameraData.find(targetCamera);
        if(pose == poses.end() || calibrated == calibration.cameraData.end()) {
            throw std::runtime_error(fmt::format("StereoDepth: cannot align depth to {}: the calibration does not link it to {}", toString(targetCamera), toString(ls)));
        }
        if(!targetSize) {
            const double s = static_cast<double>(session.size.width) / std::max<int>(1, calibration.cameraData.at(ls).width);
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

}  // namespace

void StereoDepth::runHostImplementation() {
    const StereoDepthProperties props = properties();
    StereoDepthConfig config = stereoStartingConfig(shareSetting(initialConfig), props);
    StereoSession session;
    session.calibration = stereo::deviceCalibration(getDevice());
    session.meshLeft = meshLeft;
    session.meshRight = meshRight;
    // An output nobody takes from gets no copy of its image.
    const auto wanted = [](const Output& output) { return vnt::camera::hasConsumers(output); };

    // The filters, depth and their outputs of one matched frame: the tail of its work, run while the
    // next frame is matched (the matcher leaves cores idle that the tail fills, and the tail's serial
    // parts no longer hold up the next match). One tail at a time, in frame order; a tail's failure is
    // raised on this thread when the next frame or the end waits for it.
    const auto frameTail = [&](const std::shared_ptr<ImgFrame>& l,
                               const cv::Mat& rectL,
                               const stereo::Matched& matched,
                               const StereoDepthConfig& config,
                               const std::shared_ptr<ImgFrame>& alignTo) {
        const stereo::Rectifier& rect = *session.rectifier;
        const cv::Size size = rectL.size();
        const auto ls = static_cast<std::uint32_t>(session.leftSocket);
        const ImgTransformation rectifiedTransformation(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height), stereo::toMatrix3f(rect.rectifiedK));
        if(wanted(confidenceMap)) confidenceMap.send(stereo::outputFrame(*l, stereo::confidenceOf(matched.cost), FrameType::RAW8, rectifiedTransformation, ls));
        cv::Mat disp = matched.disparity;
        session.postProcessor.apply(disp, rectL, config);
        const double decimation = static_cast<double>(size.width) / std::max(1, disp.cols);
        const cv::Matx33d dispK = decimatedIntrinsics(rect.rectifiedK, decimation);

        // Disparity in the rectified left view.
        const auto& control = config.algorithmControl;
        if(wanted(disparity)) {
            const stereo::EncodedDisparity encoded = stereo::encodeDisparity(disp, control);
            disparity.send(stereo::outputFrame(*l, encoded.image, encoded.subpixel ? FrameType::RAW16 : FrameType::RAW8,
                                               ImgTransformation(static_cast<std::size_t>(disp.cols), static_cast<std::size_t>(disp.rows), stereo::toMatrix3f(dispK)), ls));
        }

        // Depth: the range limits, then aligned where asked.
        const double focal = props.focalLength ? static_cast<double>(*props.focalLength) / decimation : dispK(0, 0);
        const double baselineCm = props.baseline ? static_cast<double>(*props.baseline) : rect.baselineCm;
        cv::Mat metres = stereo::disparityToMetres(disp, focal, baselineCm);
        const auto& threshold = config.postProcessing.thresholdFilter;
        stereo::limitDepthRange(metres, control.depthUnit == LengthUnit::CUSTOM ? control.customDepthUnitMultiplier : lengthUnitScale(control.depthUnit),
                                threshold.minRange, threshold.maxRange);
        AlignedDepth aligned = alignDepth(session, alignTo, std::move(metres), dispK, decimation, baselineCm, control, props);
        if(control.numInvalidateEdgePixels > 0) {
            const int n = std::min(control.numInvalidateEdgePixels, aligned.metres.cols);
            const bool leftEdge = control.depthAlign == DepthAlign::LEFT || control.depthAlign == DepthAlign::RECTIFIED_LEFT;
            aligned.metres(cv::Rect(leftEdge ? 0 : aligned.metres.cols - n, 0, n, aligned.metres.rows)).setTo(0);
        }
        const cv::Mat encodedDepth = stereo::encodeDepth(aligned.metres, control.depthUnit, control.customDepthUnitMultiplier);
        const ImgTransformation depthTransformation(static_cast<std::size_t>(aligned.size.width), static_cast<std::size_t>(aligned.size.height), stereo::toMatrix3f(aligned.K));
        depth.send(stereo::outputFrame(*l, encodedDepth, FrameType::RAW16, depthTransformation, aligned.instance));

        auto current = std::make_shared<StereoDepthConfig>(config);
        current->setSequenceNum(l->getSequenceNum());
        current->setTimestamp(l->getTimestamp());
        current->setTimestampDevice(l->getTimestampDevice());
        outConfig.send(current);
    };
    // Declared after everything the tail reads: leaving the loop by an exception waits for it here.
    std::future<void> tail;
    const auto finishTail = [&tail] {
        if(tail.valid()) tail.get();
    };

    // While a tail runs, the next pair is awaited in short slices: a tail that fails fails the node when it
    // fails, not when another pair comes.
    const auto awaitPairOrTail = [&] {
        while(tail.valid()) {
            if(tail.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                finishTail();
                return;
            }
            const bool leftHere = left.has();
            if(leftHere && right.has()) return;
            (leftHere ? static_cast<MessageQueue&>(right) : static_cast<MessageQueue&>(left)).waitForMessage(std::chrono::milliseconds(2));
        }
    };

    while(mainLoop()) {
        awaitPairOrTail();
        const auto frames = stereo::nextPair(left, right, props.enableFrameSync, [this] { return mainLoop(); });
        if(!frames) continue;
        const auto& [l, r] = *frames;
        while(auto update = inputConfig.tryGet<StereoDepthConfig>()) {
            const auto guard = update->lock();
            config = *update;
        }
        while(auto frame = inputAlignTo.tryGet<ImgFrame>()) session.alignTo = frame;

        const auto greys = stereo::greyPair(*l, *r);
        if(!greys) continue;
        const auto& [leftGrey, rightGrey] = *greys;
        const cv::Size size = leftGrey.size();
        if(!geometryFits(session, *l, *r, size)) {
            finishTail();  // it reads the geometry and the filters' history this replaces
            refreshGeometry(session, *l, *r, size, props);
        }
        const auto ls = static_cast<std::uint32_t>(session.leftSocket);
        const auto rs = static_cast<std::uint32_t>(session.rightSocket);

        // Rectified views.
        const stereo::Rectifier& rect = *session.rectifier;
        const auto [rectL, rectR] = stereo::rectifiedViews(rect, leftGrey, rightGrey, props.rectifyEdgeFillColor);
        const ImgTransformation rectifiedTransformation(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height), stereo::toMatrix3f(rect.rectifiedK));
        syncedLeft.send(l);
        syncedRight.send(r);
        if(wanted(rectifiedLeft)) rectifiedLeft.send(stereo::outputFrame(*l, rectL, FrameType::RAW8, rectifiedTransformation, ls));
        if(wanted(rectifiedRight)) rectifiedRight.send(stereo::outputFrame(*r, rectR, FrameType::RAW8, rectifiedTransformation, rs));

        // Matching, while the previous frame's tail runs; then this frame's tail.
        stereo::Matched matched = stereo::matchPair(rectL, rectR, config);
        finishTail();
        tail = std::async(std::launch::async, frameTail, l, rectL, std::move(matched), config, session.alignTo);
    }
    finishTail();
}

}  // namespace node
}  // namespace vnt
