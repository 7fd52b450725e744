#include "vantrel/nodes/camera/SensorEmulation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/device/Device.hpp"
#include "vantrel/messages/MessageQueue.hpp"
#include "vantrel/messages/image/FrameConversion.hpp"
#include "vantrel/messages/image/FrameGeometry.hpp"

namespace vnt {
namespace camera {

namespace {

// Classic bars, left to right: white, yellow, cyan, green, magenta, red, blue, black (BGR).
constexpr std::array<std::array<std::uint8_t, 3>, 8> BARS = {{{255, 255, 255},
                                                             {0, 255, 255},
                                                             {255, 255, 0},
                                                             {0, 255, 0},
                                                             {255, 0, 255},
                                                             {0, 0, 255},
                                                             {255, 0, 0},
                                                             {0, 0, 0}}};

// Reference width of the pattern's motion: bars move by 4 and the square by 8 of its pixels per frame.
constexpr double REFERENCE_WIDTH = 1920.0;

struct View {
    // The sensor region shown, in sensor pixels.
    double x = 0, y = 0, width = 0, height = 0;
};

std::uint8_t greyOf(const std::array<std::uint8_t, 3>& bgr) {
    return static_cast<std::uint8_t>((bgr[0] * 29 + bgr[1] * 150 + bgr[2] * 77) >> 8);
}

// Rows of an image, first and last included (empty when last < first).
struct RowSpan {
    int first = 0;
    int last = -1;
};

// Renders `view` of a sensor of `sensorWidth` x `sensorHeight` into `target` (CV_8UC3 or CV_8UC1).
// Every row shows the same bars except the rows of the square, which are returned.
RowSpan renderView(cv::Mat target, const View& view, double sensorWidth, double sensorHeight, std::int64_t sequenceNum) {
    if(target.empty()) return {};
    const int channels = target.channels();
    const double scale = sensorWidth / REFERENCE_WIDTH;
    const double barWidth = sensorWidth / static_cast<double>(BARS.size());
    const double shift = std::fmod(static_cast<double>(sequenceNum) * 4.0 * scale, sensorWidth);
    // One row, then copied down: every row of the bars is the same.
    cv::Mat row = target.row(0);
    for(int x = 0; x < target.cols; ++x) {
        const double sx = view.x + (x + 0.5) * view.width / target.cols;
        auto index = static_cast<long>(std::floor((sx + shift) / barWidth)) % static_cast<long>(BARS.size());
        if(index < 0) index += static_cast<long>(BARS.size());
        const auto& bgr = BARS[static_cast<std::size_t>(index)];
        if(channels == 3) {
            row.at<cv::Vec3b>(0, x) = cv::Vec3b(bgr[0], bgr[1], bgr[2]);
        } else {
            row.at<std::uint8_t>(0, x) = greyOf(bgr);
        }
    }
    for(int y = 1; y < target.rows; ++y) row.copyTo(target.row(y));
    // A grey square crossing the lower half of the sensor.
    const double side = sensorHeight / 6.0;
    const double travel = sensorWidth + side;
    const double squareX = std::fmod(static_cast<double>(sequenceNum) * 8.0 * scale, travel) - side;
    const double squareY = sensorHeight * 0.6;
    const auto toTarget = [&](double sx, double sy) {
        return cv::Point(static_cast<int>(std::lround((sx - view.x) * target.cols / view.width)),
                         static_cast<int>(std::lround((sy - view.y) * target.rows / view.height)));
    };
    const cv::Point corner = toTarget(squareX, squareY);
    const cv::Point opposite = toTarget(squareX + side, squareY + side);
    cv::rectangle(target, corner, opposite, channels == 3 ? cv::Scalar(128, 128, 128) : cv::Scalar(128), cv::FILLED);
    return {std::max(0, std::min(corner.y, opposite.y) - 1), std::min(target.rows - 1, std::max(corner.y, opposite.y) + 1)};
}

// Draws `text` on a black box at the top left; returns the height of the box.
int putLabel(cv::Mat target, const std::string& text) {
    if(target.empty() || text.empty()) return 0;
    const double fontScale = std::max(0.3, target.rows / 720.0);
    const int thickness = std::max(1, static_cast<int>(std::lround(fontScale * 2)));
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, fontScale, thickness, &baseline);
    const int pad = std::max(2, size.height / 3);
    const cv::Rect box(0, 0, std::min(target.cols, size.width + 2 * pad), std::min(target.rows, size.height + baseline + 2 * pad));
    const bool colour = target.channels() == 3;
    target(box).setTo(colour ? cv::Scalar(0, 0, 0) : cv::Scalar(0));
    cv::putText(target, text, cv::Point(pad, pad + size.height), cv::FONT_HERSHEY_SIMPLEX, fontScale,
                colour ? cv::Scalar(255, 255, 255) : cv::Scalar(255), thickness, cv::LINE_8);  // pure white: no grey edges
    return box.height;
}

// The pattern as NV12, from its BGR image: rows outside `special` all equal
// row `plain`, so their luma and chroma are converted once and copied; the
// other rows are converted a row pair at a time. Chroma depends on a 2x2
// block only, so the result is byte for byte the whole image's conversion.
std::vector<std::uint8_t> patternToNv12(const cv::Mat& bgr, const std::vector<bool>& special, int plain) {
    const int w = bgr.cols;
    const int h = bgr.rows;
    const FrameLayout layout = checkFrameLayout(packedFrameGeometry(FrameType::NV12, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)),
                                                ~std::size_t{0});
    const FramePlane& yPlane = layout.planes[0];
    const FramePlane& uvPlane = layout.planes[1];
    std::vector<std::uint8_t> out(uvPlane.offset + uvPlane.stride * uvPlane.rows);
    // Converts bgr rows [y0, y0 + band.rows) (an even band) into their rows of the NV12 planes: the band is a
    // frame of its own whose planes lie inside the whole frame's.
    const auto convertBand = [&](const cv::Mat& band, int y0) {
        FrameGeometry rows = packedFrameGeometry(FrameType::NV12, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(band.rows));
        rows.stride = static_cast<std::uint32_t>(yPlane.stride);
        rows.p1Offset = static_cast<std::uint32_t>(yPlane.offset + static_cast<std::size_t>(y0) * yPlane.stride);
        rows.p2Offset = static_cast<std::uint32_t>(uvPlane.offset + static_cast<std::size_t>(y0 / 2) * uvPlane.stride);
        convertFromCvFrameInto(band, rows, out);
    };
    // The plain pair first, into the first plain pair's place; copied from there.
    int plainPair = -1;
    for(int y = 0; y + 1 < h && plainPair < 0; y += 2) {
        if(!special[y] && !special[y + 1]) plainPair = y;
    }
    if(plainPair >= 0) {
        cv::Mat pair(2, w, CV_8UC3);
        bgr.row(plain).copyTo(pair.row(0));
        bgr.row(plain).copyTo(pair.row(1));
        convertBand(pair, plainPair);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
    const auto samePair = [&](int a, int b) {
        return std::memcmp(bgr.ptr(a), bgr.ptr(b), rowBytes) == 0 && std::memcmp(bgr.ptr(a + 1), bgr.ptr(b + 1), rowBytes) == 0;
    };
    int lastPair = -1;
    for(int y = 0; y < h;) {
        if(!special[y] && !special[y + 1]) {
            if(y != plainPair) {
                const std::uint8_t* lumaRow = out.data() + yPlane.offset + plainPair * yPlane.stride;
                std::memcpy(out.data() + yPlane.offset + y * yPlane.stride, lumaRow, static_cast<std::size_t>(w));
                std::memcpy(out.data() + yPlane.offset + (y + 1) * yPlane.stride, lumaRow, static_cast<std::size_t>(w));
                std::memcpy(out.data() + uvPlane.offset + (y / 2) * uvPlane.stride, out.data() + uvPlane.offset + (plainPair / 2) * uvPlane.stride,
                            static_cast<std::size_t>(w));
            }
            y += 2;
            continue;
        }
        // One row pair at a time: OpenCV converts a single pair on this thread instead of waking its
        // thread pool (whose workers then spin), and a pair equal to the last one converted (the rows
        // of the square) is copied from it.
        if(lastPair >= 0 && samePair(y, lastPair)) {
            std::memcpy(out.data() + yPlane.offset + y * yPlane.stride, out.data() + yPlane.offset + lastPair * yPlane.stride, static_cast<std::size_t>(w));
            std::memcpy(out.data() + yPlane.offset + (y + 1) * yPlane.stride, out.data() + yPlane.offset + (lastPair + 1) * yPlane.stride,
                        static_cast<std::size_t>(w));
            std::memcpy(out.data() + uvPlane.offset + (y / 2) * uvPlane.stride, out.data() + uvPlane.offset + (lastPair / 2) * uvPlane.stride,
                        static_cast<std::size_t>(w));
        } else {
            convertBand(bgr.rowRange(y, y + 2), y);
            lastPair = y;
        }
        y += 2;
    }
    return out;
}

void orient(cv::Mat& image, CameraImageOrientation orientation) {
    switch(orientation) {
        case CameraImageOrientation::HORIZONTAL_MIRROR: cv::flip(image, image, 1); break;
        case CameraImageOrientation::VERTICAL_FLIP: cv::flip(image, image, 0); break;
        case CameraImageOrientation::ROTATE_180_DEG: cv::flip(image, image, -1); break;
        default: break;
    }
}

// Smooth value noise on a surface: a hash per lattice cell, interpolated.
double latticeValue(std::int64_t ix, std::int64_t iy, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(iy) * 0xC2B2AE3D27D4EB4FULL ^ seed;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    const double fx = x / cell;
    const double fy = y / cell;
    const auto ix = static_cast<std::int64_t>(std::floor(fx));
    const auto iy = static_cast<std::int64_t>(std::floor(fy));
    const double tx = fx - static_cast<double>(ix);
    const double ty = fy - static_cast<double>(iy);
    const double a = latticeValue(ix, iy, seed);
    const double b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed);
    const double d = latticeValue(ix + 1, iy + 1, seed);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Brightness 0..1 of a surface point (centimetres on the surface); the panel and the wall differ.
double surfaceTexture(double x, double y, bool panel) {
    const std::uint32_t seed = panel ? 0x5EEDu : 0xBA5Eu;
    return 0.6 * valueNoise(x, y, 1.6, seed) + 0.4 * valueNoise(x, y, 5.0, seed + 7);
}

// Stores the pattern image as the frame's NV12 pixels through patternToNv12; false when its shape does not allow it.
bool storePatternNv12(ImgFrame& frame, const cv::Mat& image, RowSpan square, int labelRows, CameraImageOrientation orientation) {
    const int rows = image.rows;
    if(rows % 2 != 0 || image.cols % 2 != 0 || image.type() != CV_8UC3) return false;
    std::vector<bool> special(static_cast<std::size_t>(rows), false);
    const bool flipped = orientation == CameraImageOrientation::VERTICAL_FLIP || orientation == CameraImageOrientation::ROTATE_180_DEG;
    for(int y = square.first; y <= square.last; ++y) special[static_cast<std::size_t>(flipped ? rows - 1 - y : y)] = true;
    // A row of bars far below the label; the label's box holds its text, and strokes reaching past it are taken in too.
    int plain = rows - 1;
    while(plain >= 0 && special[static_cast<std::size_t>(plain)]) --plain;
    if(plain < 2 * labelRows + 8) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(image.cols) * 3;
    int labelEnd = labelRows;
    while(labelEnd < plain && std::memcmp(image.ptr(labelEnd), image.ptr(plain), rowBytes) != 0) ++labelEnd;
    for(int y = 0; y < labelEnd; ++y) special[static_cast<std::size_t>(y)] = true;
    std::vector<std::uint8_t> bytes = patternToNv12(image, special, plain);
    const FrameGeometry g = packedFrameGeometry(FrameType::NV12, static_cast<std::uint32_t>(image.cols), static_cast<std::uint32_t>(rows));
    // Pixels and their layout change together: a reader never sees the one without the other.
    const auto guard = frame.lock();
    frame.setData(std::move(bytes));
    frame.fb = ImgFrame::Specs{g.type, g.width, g.height, g.stride, static_cast<std::uint32_t>(frameTypeToBpp(g.type)), g.p1Offset, g.p2Offset, g.p3Offset};
    return true;
}

}  // namespace

double sceneTexture(double x, double y, bool panel) {
    return surfaceTexture(x, y, panel);
}

std::optional<SceneView> sceneViewOf(const EepromData& calibration, CameraBoardSocket socket, std::uint32_t width, std::uint32_t height) {
    const auto camera = calibration.cameraData.find(socket);
    if(camera == calibration.cameraData.end() || camera->second.intrinsicMatrix.size() < 3 || camera->second.width == 0) return std::nullopt;
    CameraBoardSocket root = calibration.stereoRectificationData.leftCameraSocket;
    if(calibration.cameraData.count(root) == 0) root = calibration.cameraData.begin()->first;
    const auto poses = stereo::cameraPoses(calibration, root);
    const auto pose = poses.find(socket);
    if(pose == poses.end()) return std::nullopt;
    const auto& k = camera->second.intrinsicMatrix;
    // The sensor mode shows the calibrated field of view, scaled.
    const double sx = static_cast<double>(width) / camera->second.width;
    const double sy = static_cast<double>(height) / camera->second.height;
    SceneView view;
    view.fx = k[0][0] * sx;
    view.fy = k[1][1] * sy;
    view.cx = k[0][2] * sx;
    view.cy = k[1][2] * sy;
    for(int i = 0; i < 3; ++i) {
        view.position[i] = pose->second.position[i];
        for(int j = 0; j < 3; ++j) view.rotation[i * 3 + j] = pose->second.rotation(i, j);
    }
    return view;
}

std::optional<SceneView> calibratedView(Device* device, CameraBoardSocket socket, std::uint32_t width, std::uint32_t height) {
    if(device == nullptr) return std::nullopt;
    try {
        return sceneViewOf(device->readCalibration().getEepromData(), socket, width, height);
    } catch(const std::exception&) {
        return std::nullopt;  // no calibration: the test pattern
    }
}

SensorSpec emulatedSensor(Device* device,
                          CameraBoardSocket socket,
                          std::uint32_t width,
                          std::uint32_t height,
                          float fps,
                          bool color,
                          CameraImageOrientation orientation) {
    SensorSpec sensor;
    sensor.socket = socket;
    sensor.width = width;
    sensor.height = height;
    sensor.fps = fps;
    sensor.color = color;
    sensor.orientation = orientation;
    sensor.label = "emulated " + toString(socket);
    sensor.intrinsics = calibratedView(device, socket, width, height);
    if(!color) sensor.scene = sensor.intrinsics;
    return sensor;
}

cv::Mat renderScene(std::uint32_t width, std::uint32_t height, const SceneView& view, bool color) {
    cv::Mat image(static_cast<int>(height), static_cast<int>(width), color ? CV_8UC3 : CV_8UC1);
    const auto& r = view.rotation;
    const auto& o = view.position;
    cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range& rows) {
        for(int v = rows.start; v < rows.end; ++v) {
            for(int u = 0; u < image.cols; ++u) {
                const double dx = (u - view.cx) / view.fx;
                const double dy = (v - view.cy) / view.fy;
                const double d[3] = {r[0] * dx + r[1] * dy + r[2], r[3] * dx + r[4] * dy + r[5], r[6] * dx + r[7] * dy + r[8]};
                double value = 0.0;
                bool panel = false;
                if(d[2] > 1e-9) {
                    const double s = (scene::PANEL_CM - o[2]) / d[2];
                    const double x = o[0] + s * d[0];
                    const double y = o[1] + s * d[1];
                    if(s > 0 && x >= scene::PANEL_LEFT_CM && x <= scene::PANEL_RIGHT_CM && y >= scene::PANEL_TOP_CM && y <= scene::PANEL_BOTTOM_CM) {
                        panel = true;
                        value = surfaceTexture(x, y, true);
                    } else {
                        const double sb = (scene::BACKGROUND_CM - o[2]) / d[2];
                        value = surfaceTexture(o[0] + sb * d[0], o[1] + sb * d[1], false);
                    }
                }
                const auto grey = static_cast<std::uint8_t>(std::lround(25.0 + 205.0 * value));
                if(color) {
                    // The panel warm, the wall cool.
                    image.at<cv::Vec3b>(v, u) = panel ? cv::Vec3b(static_cast<std::uint8_t>(grey * 0.6), static_cast<std::uint8_t>(grey * 0.8), grey)
                                                      : cv::Vec3b(grey, static_cast<std::uint8_t>(grey * 0.9), static_cast<std::uint8_t>(grey * 0.7));
                } else {
                    image.at<std::uint8_t>(v, u) = grey;
                }
            }
        }
    });
    return image;
}

void SensorState::apply(const CameraControl& control) {
    using Command = CameraControl::Command;
    const auto guard = control.lock();
    const auto has = [&](Command cmd) { return ((control.cmdMask >> static_cast<unsigned>(cmd)) & 1U) != 0; };
    if(has(Command::STOP_STREAM)) streaming = false;
    if(has(Command::START_STREAM)) streaming = true;
    if(has(Command::AE_MANUAL)) {
        autoExposure = false;
        exposureTimeUs = control.expManual.exposureTimeUs;
        sensitivityIso = control.expManual.sensitivityIso;
    }
    if(has(Command::AE_AUTO)) {
        autoExposure = true;
        aeMaxExposureTimeUs = control.aeMaxExposureTimeUs;
    }
    if(has(Command::MOVE_LENS)) lensPosition = control.lensPosition;
    if(has(Command::MOVE_LENS_RAW)) lensPositionRaw = control.lensPositionRaw;
    if(has(Command::WB_COLOR_TEMP)) wbColorTemp = control.wbColorTemp;
    if(has(Command::STILL_CAPTURE)) stillRequested = true;
}

std::pair<std::int32_t, std::int32_t> SensorState::exposureAt(float fps) const {
    if(!autoExposure) return {static_cast<std::int32_t>(std::min<std::uint32_t>(exposureTimeUs, INT32_MAX)), static_cast<std::int32_t>(std::min<std::uint32_t>(sensitivityIso, INT32_MAX))};
    // Auto exposure on the pattern's fixed scene: half a frame period, at most 20 ms and at most the limit.
    const double period = fps > 0 ? 1e6 / fps : 33333.0;
    double exposure = std::min(period / 2.0, 20000.0);
    if(aeMaxExposureTimeUs > 0) exposure = std::min<double>(exposure, aeMaxExposureTimeUs);
    return {static_cast<std::int32_t>(exposure), 400};
}

cv::Mat drawTestPattern(std::uint32_t width, std::uint32_t height, std::int64_t sequenceNum, bool color, const std::string& text) {
    cv::Mat image(static_cast<int>(height), static_cast<int>(width), color ? CV_8UC3 : CV_8UC1);
    renderView(image, View{0, 0, static_cast<double>(width), static_cast<double>(height)}, width, height, sequenceNum);
    putLabel(image, text);
    return image;
}

CameraFeatures connectedCamera(Device& device, CameraBoardSocket socket) {
    const std::vector<CameraFeatures> cameras = device.getConnectedCameraFeatures();
    for(const auto& camera : cameras) {
        if(socket == CameraBoardSocket::AUTO || camera.socket == socket) return camera;
    }
    throw std::runtime_error(fmt::format("No camera is connected on socket {}", toString(socket)));
}

bool hasConsumers(const Node::Output& output) {
    return output.isRouted() || !output.getConnectedInputs().empty() || !output.getQueueConnections().empty();
}

SensorEmulation::SensorEmulation(SensorSpec sensor, std::vector<StreamSpec> streams, SensorState initial)
    : spec(std::move(sensor)), streamSpecs(std::move(streams)), sensorState(initial) {
    if(!(spec.fps > 0.0f)) spec.fps = 30.0f;
    if(spec.scene && spec.width > 0 && spec.height > 0) sceneImage = renderScene(spec.width, spec.height, *spec.scene, spec.color);
    for(auto& stream : streamSpecs) {
        if(!(stream.fps > 0.0f) || stream.fps > spec.fps) stream.fps = spec.fps;
    }
}

std::shared_ptr<ImgFrame> SensorEmulation::cut(std::size_t streamIndex,
                                               std::int64_t sequenceNum,
                                               std::chrono::steady_clock::time_point timestamp,
                                               std::pair<std::int32_t, std::int32_t> exposure) {
    const StreamSpec& stream = streamSpecs[streamIndex];
    auto frame = std::make_shared<ImgFrame>();
    const double sw = spec.width;
    const double sh = spec.height;
    const std::uint32_t w = stream.eventOnly ? 0 : stream.width;
    const std::uint32_t h = stream.eventOnly ? 0 : stream.height;
    // A calibrated sensor reports its intrinsics; crops and scales below carry them to the stream.
    const auto& k = spec.intrinsics;
    ImgTransformation transformation = k ? ImgTransformation(spec.width, spec.height,
                                                             matrix::Matrix3f{{{static_cast<float>(k->fx), 0.0f, static_cast<float>(k->cx)},
                                                                               {0.0f, static_cast<float>(k->fy), static_cast<float>(k->cy)},
                                                                               {0.0f, 0.0f, 1.0f}}})
                                         : ImgTransformation(spec.width, spec.height);
    if(!stream.eventOnly) {
        const bool colour = spec.color;
        if(canvases.size() != streamSpecs.size()) canvases.resize(streamSpecs.size());
        cv::Mat& image = canvases[streamIndex];
        image.create(static_cast<int>(h), static_cast<int>(w), colour ? CV_8UC3 : CV_8UC1);
        const double outAspect = static_cast<double>(w) / std::max<std::uint32_t>(h, 1);
        const double sensorAspect = sw / sh;
        View view{0, 0, sw, sh};
        cv::Rect target(0, 0, static_cast<int>(w), static_cast<int>(h));
        switch(stream.resizeMode) {
            case ImgResizeMode::CROP: {
                // The largest region of the output's aspect ratio, centred unless a crop corner is given.
                if(outAspect < sensorAspect) {
                    view.width = sh * outAspect;
                    const double room = sw - view.width;
                    view.x = stream.cropX >= 0 ? std::min(stream.cropX * sw, room) : room / 2.0;
                } else {
                    view.height = sw / outAspect;
                    const double room = sh - view.height;
                    view.y = stream.cropY >= 0 ? std::min(stream.cropY * sh, room) : room / 2.0;
                }
                const int cx = static_cast<int>(std::lround(view.x));
                const int cy = static_cast<int>(std::lround(view.y));
                const int cw = static_cast<int>(std::lround(view.width));
                const int ch = static_cast<int>(std::lround(view.height));
                if(cx != 0 || cy != 0 || cw != static_cast<int>(sw) || ch != static_cast<int>(sh)) transformation.addCrop(cx, cy, cw, ch);
                transformation.addScale(static_cast<float>(w / view.width), static_cast<float>(h / view.height));
                break;
            }
            case ImgResizeMode::STRETCH:
                transformation.addScale(static_cast<float>(w / sw), static_cast<float>(h / sh));
                break;
            case ImgResizeMode::LETTERBOX: {
                const double s = std::min(w / sw, h / sh);
                const int tw = static_cast<int>(std::lround(sw * s));
                const int th = static_cast<int>(std::lround(sh * s));
                target = cv::Rect((static_cast<int>(w) - tw) / 2, (static_cast<int>(h) - th) / 2, tw, th);
                transformation.addScale(static_cast<float>(s), static_cast<float>(s));
                const int left = target.x;
                const int top = target.y;
                transformation.addPadding(top, static_cast<int>(h) - th - top, left, static_cast<int>(w) - tw - left);
                break;
            }
        }
        bool stored = false;
        // The canvas keeps the last frame: what the view below does not cover is black.
        const bool pattern = sensorImage == nullptr && sceneImage.empty();
        if(!pattern || target != cv::Rect(0, 0, image.cols, image.rows)) image.setTo(cv::Scalar::all(0));
        if(sensorImage != nullptr) {
            // A recorded sensor image: the view cut from it, as it was captured.
            const cv::Rect region(static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                                  static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height)));
            cv::Mat source = (*sensorImage)(region & cv::Rect(0, 0, sensorImage->cols, sensorImage->rows));
            if(source.channels() != image.channels()) {
                cv::Mat converted;
                cv::cvtColor(source, converted, colour ? cv::COLOR_GRAY2BGR : cv::COLOR_BGR2GRAY);
                source = converted;
            }
            if(target.width > 0 && target.height > 0 && !source.empty()) cv::resize(source, image(target), target.size(), 0, 0, cv::INTER_AREA);
        } else if(!sceneImage.empty()) {
            const cv::Rect region(static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                                  static_cast<int>(std::lround(view.width)), static_cast<int>(std::lround(view.height)));
            const cv::Rect inside = region & cv::Rect(0, 0, sceneImage.cols, sceneImage.rows);
            if(!inside.empty() && !target.empty()) {
                cv::Mat dst = image(target);
                if(inside.size() == dst.size()) {
                    sceneImage(inside).copyTo(dst);
                } else {
                    cv::resize(sceneImage(inside), dst, dst.size(), 0, 0, cv::INTER_AREA);
                }
            }
            orient(image, spec.orientation);
        } else {
            const RowSpan square = renderView(image(target), view, sw, sh, sequenceNum);
            orient(image, spec.orientation);
            const int labelRows = putLabel(image, fmt::format("{} seq {} exp {}us iso {}", spec.label, sequenceNum, exposure.first, exposure.second));
            if(stream.type == FrameType::NV12 && colour && target == cv::Rect(0, 0, image.cols, image.rows)) stored = storePatternNv12(*frame, image, square, labelRows, spec.orientation);
        }
        if(!stored) frame->setCvFrame(image, stream.type);
    } else {
        frame->setType(stream.type);
    }
    frame->setSequenceNum(sequenceNum);
    const Buffer::SteadyTimePoint ts(std::chrono::duration_cast<std::chrono::nanoseconds>(timestamp.time_since_epoch()));
    frame->setTimestamp(ts);
    frame->setTimestampDevice(ts);
    frame->setInstanceNum(static_cast<std::uint32_t>(spec.socket));
    frame->setSourceSize(spec.width, spec.height);
    frame->setTransformation(transformation);
    {
        const auto guard = frame->lock();
        frame->cam.exposureTimeUs = exposure.first;
        frame->cam.sensitivityIso = exposure.second;
        frame->cam.lensPosition = sensorState.lensPosition;
        frame->cam.lensPositionRaw = sensorState.lensPositionRaw;
        frame->cam.wbColorTemp = sensorState.wbColorTemp;
        frame->cam.fps = stream.fps;
        frame->event = stream.eventOnly ? FrameEvent::READOUT_START : FrameEvent::NONE;
    }
    return frame;
}

std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> SensorEmulation::capture(std::int64_t sequenceNum,
                                                                                      std::chrono::steady_clock::time_point timestamp) {
    std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> frames;
    const auto exposure = sensorState.exposureAt(spec.fps);
    const bool still = sensorState.stillRequested;
    sensorState.stillRequested = false;
    for(std::size_t i = 0; i < streamSpecs.size(); ++i) {
        const StreamSpec& stream = streamSpecs[i];
        if(stream.stillOnly) {
            if(!still) continue;
        } else {
            // Due when the stream's frame count steps up at this sensor frame.
            const double ratio = stream.fps / spec.fps;
            const auto now = static_cast<std::int64_t>(std::floor(static_cast<double>(sensorFrames + 1) * ratio + 1e-9));
            const auto before = static_cast<std::int64_t>(std::floor(static_cast<double>(sensorFrames) * ratio + 1e-9));
            if(now == before) continue;
        }
        if(stream.output != nullptr && !hasConsumers(*stream.output)) continue;
        frames.emplace_back(i, cut(i, sequenceNum, timestamp, exposure));
    }
    ++sensorFrames;
    return frames;
}

std::vector<std::pair<std::size_t, std::shared_ptr<ImgFrame>>> SensorEmulation::captureFrom(const ImgFrame& sensorFrame) {
    cv::Mat image = sensorFrame.getCvFrame();
    if(image.depth() != CV_8U) image.convertTo(image, CV_8U, image.depth() == CV_16U ? 1.0 / 256.0 : 255.0);
    if(image.cols != static_cast<int>(spec.width) || image.rows != static_cast<int>(spec.height)) {
        cv::resize(image, image, cv::Size(static_cast<int>(spec.width), static_cast<int>(spec.height)), 0, 0, cv::INTER_AREA);
    }
    const auto timestamp = std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(sensorFrame.getTimestamp().time_since_epoch()));
    sensorImage = &image;
    auto frames = capture(sensorFrame.getSequenceNum(), timestamp);
    sensorImage = nullptr;
    for(auto& [index, frame] : frames) frame->setTimestampDevice(sensorFrame.getTimestampDevice());
    return frames;
}

void SensorEmulation::run(Node::Input* control, const std::function<bool()>& keepGoing) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / spec.fps));
    // Frame times lie on one grid of the period (from the clock's epoch), so sensors of one rate capture together,
    // as hardware-synchronised stereo sensors do; a frame's timestamp is its scheduled time, free of wake-up jitter.
    const auto onGrid = [&](clock::time_point t) { return clock::time_point((t.time_since_epoch() / period + 1) * period); };
    auto next = onGrid(clock::now());
    std::int64_t sequenceNum = 0;
    while(keepGoing()) {
        // Wait for the frame time, taking control messages as they come.
        for(;;) {
            const auto now = clock::now();
            if(now >= next) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
            if(control == nullptr) {
                std::this_thread::sleep_until(next);
                break;
            }
            if(control->isClosed()) return;
            if(left.count() == 0) {
                std::this_thread::sleep_until(next);
                break;
            }
            bool timedOut = false;
            std::shared_ptr<ADatatype> message;
            try {
                message = control->get(left, timedOut);
            } catch(const MessageQueue::QueueException&) {
                return;  // closed: the node is stopping
            }
            if(auto cc = std::dynamic_pointer_cast<CameraControl>(message)) sensorState.apply(*cc);
        }
        if(control != nullptr) {
            while(auto cc = control->tryGet<CameraControl>()) sensorState.apply(*cc);
        }
        if(!keepGoing()) return;
        const auto timestamp = next;
        next += period;
        if(const auto now = clock::now(); now > next + period) next = onGrid(now);  // fell behind: skip frames instead of bursting
        // A stopped sensor captures nothing, so sequence numbers continue where they stopped.
        if(!sensorState.streaming) continue;
        for(auto& [index, frame] : capture(sequenceNum, timestamp)) {
            if(Node::Output* output = streamSpecs[index].output) output->send(frame);
        }
        ++sequenceNum;
    }
}

}  // namespace camera
}  // namespace vnt
