/*
 * Holds the settings of a colour camera node and, when the node runs on the host, turns them into
 * stream descriptions for the sensor runner. Setters validate or normalise values and store them
 * in the shared properties; getters derive the sizes left on AUTO from them. Sizes flow one way:
 * the sensor resolution is scaled to the ISP size, and the video and still sizes follow that
 * unless set. The preview's colour order, layout and number format share one stored frame type, so
 * changing one means unpacking and repacking all three.
 */
#include "vantrel/nodes/camera/ColorCamera.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "nodes/camera/SensorNode.hpp"
#include "vantrel/core/ImageLimits.hpp"

namespace vnt {

using SensorResolution = ColorCameraProperties::SensorResolution;

// Gives width first, then height. The switch has no default, so a compiler that checks enum
// switches can point out an enumerator added without a size; a value outside the enum falls
// through to the throw.
std::pair<std::int32_t, std::int32_t> sensorResolutionSize(SensorResolution resolution) {
    switch(resolution) {
        case SensorResolution::THE_1080_P: return {1920, 1080};
        case SensorResolution::THE_4_K: return {3840, 2160};
        case SensorResolution::THE_12_MP: return {4056, 3040};
        case SensorResolution::THE_13_MP: return {4208, 3120};
        case SensorResolution::THE_720_P: return {1280, 720};
        case SensorResolution::THE_800_P: return {1280, 800};
        case SensorResolution::THE_1200_P: return {1920, 1200};
        case SensorResolution::THE_5_MP: return {2592, 1944};
        case SensorResolution::THE_4000X3000: return {4000, 3000};
        case SensorResolution::THE_5312X6000: return {5312, 6000};
        case SensorResolution::THE_48_MP: return {8000, 6000};
        case SensorResolution::THE_240X180: return {240, 180};
        case SensorResolution::THE_1280X962: return {1280, 962};
        case SensorResolution::THE_2000X1500: return {2000, 1500};
        case SensorResolution::THE_2028X1520: return {2028, 1520};
        case SensorResolution::THE_2104X1560: return {2104, 1560};
        case SensorResolution::THE_1440X1080: return {1440, 1080};
        case SensorResolution::THE_1352X1012: return {1352, 1012};
        case SensorResolution::THE_2024X1520: return {2024, 1520};
    }
    throw std::invalid_argument("Unknown ColorCamera sensor resolution " + std::to_string(static_cast<int>(resolution)));
}

// Reduces the fraction first, so 100/300 passes as 1/3 without a search. Otherwise it tries each
// denominator with the largest numerator that fits. For 20/3, denominator 1 gives 6/1, 2 gives
// 13/2, and 3 would need 20 but is capped to 16/3, which is further off, so the result is 13/2. A
// non-positive part gives {0, 0}, which ispScaled reads as no scaling.
std::pair<std::int32_t, std::int32_t> fitIspScale(std::int32_t numerator, std::int32_t denominator) {
    constexpr std::int32_t MAX_NUMERATOR = 16;
    constexpr std::int32_t MAX_DENOMINATOR = 63;
    if(numerator <= 0 || denominator <= 0) return {0, 0};  // unset
    const std::int32_t divisor = std::gcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
    if(numerator <= MAX_NUMERATOR && denominator <= MAX_DENOMINATOR) return {numerator, denominator};
    // The closest fraction within the scaler's limits that does not exceed the requested factor.
    const double wanted = static_cast<double>(numerator) / denominator;
    std::pair<std::int32_t, std::int32_t> best{1, 1};
    // Negative means no candidate yet, so the first usable fraction is taken whatever its error.
    double bestError = -1.0;
    for(std::int32_t d = 1; d <= MAX_DENOMINATOR; ++d) {
        // The cast truncates, so the small addend keeps a product that rounding left just under a
        // whole number from losing one. The cap on the numerator matters for factors above 1.
        const auto n = std::min<std::int32_t>(MAX_NUMERATOR, static_cast<std::int32_t>(wanted * d + 1e-9));
        if(n < 1) continue;
        const double error = wanted - static_cast<double>(n) / d;
        // The margin keeps rounding noise from replacing a fraction with an equal one of larger
        // denominator: once 13/2 is held, 26/4 could not win.
        if(bestError < 0 || error < bestError - 1e-12) {
            bestError = error;
            best = {n, d};
        }
    }
    const std::int32_t g = std::gcd(best.first, best.second);
    return {best.first / g, best.second / g};
}

// Rounds up: 3040 at 1/3 gives (3040 + 2) / 3 = 1014, not 1013. The product is formed in 64 bits
// so that size times numerator cannot overflow before the division.
std::int32_t ispScaled(std::int32_t size, std::int32_t numerator, std::int32_t denominator) {
    if(numerator <= 0 || denominator <= 0) return size;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(size) * numerator + denominator - 1) / denominator);
}

namespace node {

namespace {

using ColorOrder = ColorCameraProperties::ColorOrder;

// The stored preview frame type split into its three independent choices, so that a setter can
// change one and keep the others.
struct PreviewFormat {
    ColorOrder order;
    bool interleaved;
    bool fp16;
};

// BGR888i has no case of its own: it takes the default, which is also where any type not listed
// here ends up. Such a type therefore turns into a BGR one as soon as one of the format setters
// repacks it.
PreviewFormat previewFormat(std::int32_t type) {
    switch(static_cast<FrameType>(type)) {
        case FrameType::RGB888p: return {ColorOrder::RGB, false, false};
        case FrameType::BGR888p: return {ColorOrder::BGR, false, false};
        case FrameType::RGB888i: return {ColorOrder::RGB, true, false};
        case FrameType::RGBF16F16F16p: return {ColorOrder::RGB, false, true};
        case FrameType::BGRF16F16F16p: return {ColorOrder::BGR, false, true};
        case FrameType::RGBF16F16F16i: return {ColorOrder::RGB, true, true};
        case FrameType::BGRF16F16F16i: return {ColorOrder::BGR, true, true};
        default: return {ColorOrder::BGR, true, false};
    }
}

// The inverse of previewFormat for all eight combinations. Setting fp16 on RGB888p, for instance,
// gives RGBF16F16F16p, with order and layout kept. A new format must be added to both functions,
// or it will not survive a round trip.
std::int32_t previewType(const PreviewFormat& f) {
    const bool rgb = f.order == ColorOrder::RGB;
    FrameType type;
    if(f.fp16) {
        type = f.interleaved ? (rgb ? FrameType::RGBF16F16F16i : FrameType::BGRF16F16F16i)
                             : (rgb ? FrameType::RGBF16F16F16p : FrameType::BGRF16F16F16p);
    } else {
        type = f.interleaved ? (rgb ? FrameType::RGB888i : FrameType::BGR888i) : (rgb ? FrameType::RGB888p : FrameType::BGR888p);
    }
    return static_cast<std::int32_t>(type);
}

// The largest video size the ISP crops without a set size.
constexpr std::int32_t MAX_AUTO_VIDEO_WIDTH = 3840;
constexpr std::int32_t MAX_AUTO_VIDEO_HEIGHT = 2160;

}  // namespace

ColorCamera::ColorCamera() = default;
ColorCamera::ColorCamera(std::shared_ptr<Device> device) : DeviceNodeCRTP(std::move(device)) {}
ColorCamera::~ColorCamera() = default;

// Unpacks the stored type, changes one part and packs it again, as setInterleaved and setFp16 do,
// so the three can be called in any order.
void ColorCamera::setColorOrder(ColorOrder colorOrder) {
    auto f = previewFormat(properties().previewType);
    f.order = colorOrder;
    properties().previewType = previewType(f);
}
ColorOrder ColorCamera::getColorOrder() const {
    return previewFormat(properties().previewType).order;
}
void ColorCamera::setInterleaved(bool interleaved) {
    auto f = previewFormat(properties().previewType);
    f.interleaved = interleaved;
    properties().previewType = previewType(f);
}
bool ColorCamera::getInterleaved() const {
    return previewFormat(properties().previewType).interleaved;
}
void ColorCamera::setFp16(bool fp16) {
    auto f = previewFormat(properties().previewType);
    f.fp16 = fp16;
    properties().previewType = previewType(f);
}
bool ColorCamera::getFp16() const {
    return previewFormat(properties().previewType).fp16;
}
void ColorCamera::setPreviewSize(int width, int height) {
    // Must come before the casts to unsigned below, where -1 would become 4294967295. Both checks
    // precede the writes, so a throw here leaves the previous size in place.
    if(width <= 0 || height <= 0) throw std::invalid_argument("Preview size must be positive");
    checkImageSize("ColorCamera: the preview size", width, height);
    properties().previewWidth = static_cast<std::uint32_t>(width);
    properties().previewHeight = static_cast<std::uint32_t>(height);
}
void ColorCamera::setPreviewSize(std::tuple<int, int> size) {
    setPreviewSize(std::get<0>(size), std::get<1>(size));
}
void ColorCamera::setVideoSize(int width, int height) {
    // The check is called just for a side above the limit, unlike for the preview, whose sides
    // must both be positive. Either side may be AUTO on its own, since the getters resolve width
    // and height separately.
    if(width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) checkImageSize("ColorCamera: the video size", width, height);
    properties().videoWidth = width;
    properties().videoHeight = height;
}
void ColorCamera::setVideoSize(std::tuple<int, int> size) {
    setVideoSize(std::get<0>(size), std::get<1>(size));
}
void ColorCamera::setStillSize(int width, int height) {
    if(width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) checkImageSize("ColorCamera: the still size", width, height);
    properties().stillWidth = width;
    properties().stillHeight = height;
}
void ColorCamera::setStillSize(std::tuple<int, int> size) {
    setStillSize(std::get<0>(size), std::get<1>(size));
}
std::tuple<int, int> ColorCamera::getPreviewSize() const {
    return {getPreviewWidth(), getPreviewHeight()};
}
int ColorCamera::getPreviewWidth() const {
    return static_cast<int>(properties().previewWidth);
}
int ColorCamera::getPreviewHeight() const {
    return static_cast<int>(properties().previewHeight);
}
std::tuple<int, int> ColorCamera::getVideoSize() const {
    return {getVideoWidth(), getVideoHeight()};
}
// An explicit width is returned as it is; AUTO follows the ISP width up to the cap. Width and
// height are capped separately, so an unscaled 4056x3040 image gives 3840x2160, which changes the
// aspect ratio, while 1920x1200 stays whole.
int ColorCamera::getVideoWidth() const {
    if(properties().videoWidth != ColorCameraProperties::AUTO) return properties().videoWidth;
    return std::min(getIspWidth(), MAX_AUTO_VIDEO_WIDTH);
}
int ColorCamera::getVideoHeight() const {
    if(properties().videoHeight != ColorCameraProperties::AUTO) return properties().videoHeight;
    return std::min(getIspHeight(), MAX_AUTO_VIDEO_HEIGHT);
}
std::tuple<int, int> ColorCamera::getStillSize() const {
    return {getStillWidth(), getStillHeight()};
}
// AUTO takes the full ISP width with no cap, so an unscaled 4056x3040 image gives stills of that
// size although the automatic video size stops at 3840x2160.
int ColorCamera::getStillWidth() const {
    return properties().stillWidth != ColorCameraProperties::AUTO ? properties().stillWidth : getIspWidth();
}
int ColorCamera::getStillHeight() const {
    return properties().stillHeight != ColorCameraProperties::AUTO ? properties().stillHeight : getIspHeight();
}
// Stores the AUTO marker instead of a position, and getSensorCrop then returns that marker, not a
// computed centre.
void ColorCamera::sensorCenterCrop() {
    properties().sensorCropX = ColorCameraProperties::AUTO;
    properties().sensorCropY = ColorCameraProperties::AUTO;
}
void ColorCamera::setSensorCrop(float x, float y) {
    // The limits are inclusive, and both values are tested before either is stored, so a rejected
    // pair leaves the old crop intact.
    if(x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f) throw std::invalid_argument("Sensor crop x and y must lie in [0, 1]");
    properties().sensorCropX = x;
    properties().sensorCropY = y;
}
std::tuple<float, float> ColorCamera::getSensorCrop() const {
    return {properties().sensorCropX, properties().sensorCropY};
}
float ColorCamera::getSensorCropX() const {
    return properties().sensorCropX;
}
float ColorCamera::getSensorCropY() const {
    return properties().sensorCropY;
}
void ColorCamera::setPreviewKeepAspectRatio(bool keep) {
    properties().previewKeepAspectRatio = keep;
}
bool ColorCamera::getPreviewKeepAspectRatio() const {
    return properties().previewKeepAspectRatio;
}
void ColorCamera::setIspScale(int numerator, int denominator) {
    setIspScale(numerator, denominator, numerator, denominator);
}
void ColorCamera::setIspScale(std::tuple<int, int> scale) {
    setIspScale(std::get<0>(scale), std::get<1>(scale));
}
// The other overloads end here. Each axis is fitted separately, and the fitted fraction is what
// gets stored: asking for 20/3 keeps 13/2, and the ISP size is computed from that. An axis with a
// non-positive part stays unscaled while the other can still be scaled.
void ColorCamera::setIspScale(int horizNum, int horizDenom, int vertNum, int vertDenom) {
    const auto horizontal = fitIspScale(horizNum, horizDenom);
    const auto vertical = fitIspScale(vertNum, vertDenom);
    properties().ispScale = {horizontal.first, horizontal.second, vertical.first, vertical.second};
}
void ColorCamera::setIspScale(std::tuple<int, int> horizScale, std::tuple<int, int> vertScale) {
    setIspScale(std::get<0>(horizScale), std::get<1>(horizScale), std::get<0>(vertScale), std::get<1>(vertScale));
}
std::tuple<int, int> ColorCamera::getIspSize() const {
    return {getIspWidth(), getIspHeight()};
}
// Computed afresh on each call, so a new scale also shifts the video and still sizes that are on
// AUTO.
int ColorCamera::getIspWidth() const {
    const auto& scale = properties().ispScale;
    return ispScaled(getResolutionWidth(), scale.horizNumerator, scale.horizDenominator);
}
int ColorCamera::getIspHeight() const {
    const auto& scale = properties().ispScale;
    return ispScaled(getResolutionHeight(), scale.vertNumerator, scale.vertDenominator);
}
void ColorCamera::setPreviewNumFramesPool(int num) {
    properties().numFramesPoolPreview = num;
}
void ColorCamera::setVideoNumFramesPool(int num) {
    properties().numFramesPoolVideo = num;
}
void ColorCamera::setStillNumFramesPool(int num) {
    properties().numFramesPoolStill = num;
}
void ColorCamera::setIspNumFramesPool(int num) {
    properties().numFramesPoolIsp = num;
}
// Five plain ints in the order raw, isp, preview, video, still: a swapped pair compiles without
// complaint.
void ColorCamera::setNumFramesPool(int raw, int isp, int preview, int video, int stillPool) {
    properties().numFramesPoolRaw = raw;
    properties().numFramesPoolIsp = isp;
    properties().numFramesPoolPreview = preview;
    properties().numFramesPoolVideo = video;
    properties().numFramesPoolStill = stillPool;
}
int ColorCamera::getPreviewNumFramesPool() const {
    return properties().numFramesPoolPreview;
}
int ColorCamera::getVideoNumFramesPool() const {
    return properties().numFramesPoolVideo;
}
int ColorCamera::getStillNumFramesPool() const {
    return properties().numFramesPoolStill;
}
int ColorCamera::getIspNumFramesPool() const {
    return properties().numFramesPoolIsp;
}

// Builds one description per output, then hands them over together with the sensor. Sizes, crop,
// type and frame rate are copied into the descriptions here, so a setter called later does not
// alter them.
void ColorCamera::runHostImplementation() {
    const auto& props = properties();
    // The ISP output is the image every stream is cut from.
    const camera::SensorSpec sensor = camera::nodeSensor(
        *this, CameraBoardSocket::CAM_A, static_cast<std::uint32_t>(getIspWidth()), static_cast<std::uint32_t>(getIspHeight()), true);

    // Fills the fields common to all five streams; what differs is set on the returned copy before
    // it is pushed. The description holds a pointer to the node's own output, so the node must
    // outlive the run.
    const auto stream = [&](Output& out, int width, int height, FrameType type) {
        camera::StreamSpec spec;
        spec.output = &out;
        spec.width = static_cast<std::uint32_t>(width);
        spec.height = static_cast<std::uint32_t>(height);
        spec.type = type;
        spec.fps = props.fps;
        return spec;
    };
    std::vector<camera::StreamSpec> streams;
    streams.push_back(stream(isp, getIspWidth(), getIspHeight(), FrameType::YUV420p));
    auto videoStream = stream(video, getVideoWidth(), getVideoHeight(), FrameType::NV12);
    // May be the AUTO marker, which is passed on unresolved.
    videoStream.cropX = props.sensorCropX;
    videoStream.cropY = props.sensorCropY;
    streams.push_back(videoStream);
    // The stored type is cast directly, without previewFormat, so a type that function does not
    // list reaches the stream unchanged.
    auto previewStream = stream(preview, getPreviewWidth(), getPreviewHeight(), static_cast<FrameType>(props.previewType));
    previewStream.resizeMode = props.previewKeepAspectRatio ? ImgResizeMode::CROP : ImgResizeMode::STRETCH;
    streams.push_back(previewStream);
    auto stillStream = stream(still, getStillWidth(), getStillHeight(), FrameType::NV12);
    stillStream.stillOnly = true;
    streams.push_back(stillStream);
    // Takes the sensor resolution, not the ISP size: with 4056x3040 scaled by 1/3, raw stays
    // 4056x3040 while the ISP stream is 1352x1014.
    streams.push_back(stream(raw, getResolutionWidth(), getResolutionHeight(), FrameType::RAW10));
    // The list is moved away and must not be used afterwards. The callback lets the runner ask
    // this node's mainLoop whether to go on.
    camera::runNodeSensor(*this, sensor, std::move(streams), [this] { return mainLoop(); });
}

}  // namespace node
}  // namespace vnt
