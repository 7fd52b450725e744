#include "vantrel/nodes/camera/SensorEmulation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <tuple>

#include <fmt/format.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "vantrel/core/ImageLimits.hpp"

#include "messages/image/FrameSpecs.hpp"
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

// The test pattern of one frame as rows. Every row of the bars is the same, and so is every row through the
// square, so the pattern is three distinct rows (black, bars, bars through the square) plus the rows the label
// changed, and per image row a pointer to the row it shows: frames are written by copying rows, not drawing them.
struct PatternRows {
    cv::Mat& distinct;
    cv::Mat& label;
    std::vector<const std::uint8_t*>& rows;
};

// The label's box and font for an image of `cols` x `rows`.
struct LabelLayout {
    double fontScale = 0;
    int thickness = 0;
    int pad = 0;
    int textHeight = 0;
    cv::Rect box;
};

LabelLayout layoutLabel(const std::string& text, int cols, int rows) {
    LabelLayout label;
    label.fontScale = std::max(0.3, rows / 720.0);
    label.thickness = std::max(1, static_cast<int>(std::lround(label.fontScale * 2)));
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, label.fontScale, label.thickness, &baseline);
    label.pad = std::max(2, size.height / 3);
    label.textHeight = size.height;
    label.box = cv::Rect(0, 0, std::min(cols, size.width + 2 * label.pad), std::min(rows, size.height + baseline + 2 * label.pad));
    return label;
}

// Draws `text` on a black box at the top left of `target` (the top rows of the image `label` was laid out for).
void drawLabel(cv::Mat target, const std::string& text, const LabelLayout& label) {
    const bool colour = target.channels() == 3;
    target(label.box).setTo(colour ? cv::Scalar(0, 0, 0) : cv::Scalar(0));
    cv::putText(target, text, cv::Point(label.pad, label.pad + label.textHeight), cv::FONT_HERSHEY_SIMPLEX, label.fontScale,
                colour ? cv::Scalar(255, 255, 255) : cv::Scalar(255), label.thickness, cv::LINE_8);  // pure white: no grey edges
}

// Draws `text` over the top rows of `pattern`: the rows it changes show the label's rows from then on.
void labelPattern(PatternRows& pattern, int cols, int cvType, const std::string& text) {
    const int rows = static_cast<int>(pattern.rows.size());
    if(text.empty() || rows == 0 || cols == 0) return;
    const LabelLayout label = layoutLabel(text, cols, rows);
    const std::size_t rowBytes = static_cast<std::size_t>(cols) * CV_ELEM_SIZE(cvType);
    const auto drawOnTop = [&](int bandRows) {
        pattern.label.create(bandRows, cols, cvType);
        for(int y = 0; y < bandRows; ++y) std::memcpy(pattern.label.ptr(y), pattern.rows[static_cast<std::size_t>(y)], rowBytes);
        drawLabel(pattern.label, text, label);
    };
    // The strokes stay near the box: a band of twice its height holds them, unless one reaches the band's last
    // row (it may go on below), when the whole image is drawn on.
    int band = std::min(rows, 2 * label.box.height + 8);
    drawOnTop(band);
    if(band < rows && std::memcmp(pattern.label.ptr(band - 1), pattern.rows[static_cast<std::size_t>(band - 1)], rowBytes) != 0) {
        band = rows;
        drawOnTop(band);
    }
    for(int y = 0; y < band; ++y) {
        const std::uint8_t* drawn = pattern.label.ptr(y);
        if(y < label.box.height || std::memcmp(drawn, pattern.rows[static_cast<std::size_t>(y)], rowBytes) != 0) pattern.rows[static_cast<std::size_t>(y)] = drawn;
    }
}

// Draws `view` of the pattern of sensor frame `sequenceNum` (a sensor of `sensorWidth` x `sensorHeight`) into
// `target` of an image of `cols` x `rows` pixels of `cvType` (CV_8UC3 or CV_8UC1), black around the target,
// oriented, with `text` on it.
void renderPattern(PatternRows& pattern,
                   int cols,
                   int rows,
                   int cvType,
                   const cv::Rect& target,
                   const View& view,
                   double sensorWidth,
                   double sensorHeight,
                   std::int64_t sequenceNum,
                   CameraImageOrientation orientation,
                   const std::string& text) {
    const int channels = CV_MAT_CN(cvType);
    pattern.distinct.create(3, cols, cvType);
    pattern.distinct.setTo(cv::Scalar::all(0));
    cv::Mat black = pattern.distinct.row(0);
    cv::Mat bars = pattern.distinct.row(1);
    cv::Mat square = pattern.distinct.row(2);
    pattern.rows.assign(static_cast<std::size_t>(rows), black.ptr());
    if(!target.empty()) {
        const double scale = sensorWidth / REFERENCE_WIDTH;
        const double barWidth = sensorWidth / static_cast<double>(BARS.size());
        const double shift = std::fmod(static_cast<double>(sequenceNum) * 4.0 * scale, sensorWidth);
        std::uint8_t* pixel = bars.ptr() + static_cast<std::size_t>(target.x) * channels;
        for(int x = 0; x < target.width; ++x, pixel += channels) {
            const double sx = view.x + (x + 0.5) * view.width / target.width;
            auto index = static_cast<long>(std::floor((sx + shift) / barWidth)) % static_cast<long>(BARS.size());
            if(index < 0) index += static_cast<long>(BARS.size());
            const auto& bgr = BARS[static_cast<std::size_t>(index)];
            if(channels == 3) {
                std::memcpy(pixel, bgr.data(), 3);
            } else {
                *pixel = greyOf(bgr);
            }
        }
        bars.copyTo(square);
        // A grey square crossing the lower half of the sensor.
        const double side = sensorHeight / 6.0;
        const double travel = sensorWidth + side;
        const double squareX = std::fmod(static_cast<double>(sequenceNum) * 8.0 * scale, travel) - side;
        const double squareY = sensorHeight * 0.6;
        const auto toTarget = [&](double sx, double sy) {
            return cv::Point(static_cast<int>(std::lround((sx - view.x) * target.width / view.width)),
                             static_cast<int>(std::lround((sy - view.y) * target.height / view.height)));
        };
        const cv::Point corner = toTarget(squareX, squareY);
        const cv::Point opposite = toTarget(squareX + side, squareY + side);
        // What a filled rectangle between the two corners covers: both ends included, clipped to the target.
        const int left = std::max(0, std::min(corner.x, opposite.x));
        const int right = std::min(target.width - 1, std::max(corner.x, opposite.x));
        const int top = std::max(0, std::min(corner.y, opposite.y));
        const int bottom = std::min(target.height - 1, std::max(corner.y, opposite.y));
        if(left <= right) square.colRange(target.x + left, target.x + right + 1).setTo(cv::Scalar::all(128));
        for(int y = 0; y < target.height; ++y) {
            pattern.rows[static_cast<std::size_t>(target.y + y)] = (left <= right && y >= top && y <= bottom ? square : bars).ptr();
        }
    }
    if(orientation == CameraImageOrientation::HORIZONTAL_MIRROR || orientation == CameraImageOrientation::ROTATE_180_DEG) {
        cv::flip(pattern.distinct, pattern.distinct, 1);
    }
    if(orientation == CameraImageOrientation::VERTICAL_FLIP || orientation == CameraImageOrientation::ROTATE_180_DEG) {
        std::reverse(pattern.rows.begin(), pattern.rows.end());
    }
    labelPattern(pattern, cols, cvType, text);
}

// The first column from which row `a` shows the same pixels as row `b` (0: all of them; `cols`: not the last).
int sameFrom(const std::uint8_t* a, const std::uint8_t* b, int cols, std::size_t pixelBytes) {
    constexpr int CHUNK = 64;
    for(int end = cols; end > 0;) {
        const int start = std::max(0, end - CHUNK);
        if(std::memcmp(a + start * pixelBytes, b + start * pixelBytes, (end - start) * pixelBytes) != 0) {
            for(int x = end - 1; x > start; --x) {
                if(std::memcmp(a + x * pixelBytes, b + x * pixelBytes, pixelBytes) != 0) return x + 1;
            }
            return start + 1;
        }
        end = start;
    }
    return 0;
}

// Writes the image given by one pointer per row (`cols` pixels of `cvType` each) into `frame` as `type`, in memory
// of its own. Every conversion works on a band of two rows alone and on each pixel pair of it alone (chroma covers
// 2x2 pixels at most), so each distinct pair of rows is converted once and copied wherever it recurs, and of a new
// pair only the columns before those it shares with the pair above are converted (the label's rows end alike):
// byte for byte the conversion of the whole image. `pair` holds the columns being converted.
void storeRows(ImgFrame& frame, const std::vector<const std::uint8_t*>& rows, int cols, int cvType, FrameType type, cv::Mat& pair) {
    const auto width = static_cast<std::uint32_t>(cols);
    const int height = static_cast<int>(rows.size());
    const FrameGeometry geometry = packedFrameGeometry(type, width, static_cast<std::uint32_t>(height));  // refuses what setCvFrame refuses
    auto memory = std::make_shared<UninitializedMemory>(packedFrameSize(type, width, static_cast<std::uint32_t>(height)));
    std::uint8_t* const out = memory->getData().data();
    const FrameLayout layout = checkFrameLayout(geometry, memory->getSize());
    const auto pixelBytes = static_cast<std::size_t>(CV_ELEM_SIZE(cvType));
    // Copies the bytes of columns [x, cols) of the band of `bandRows` rows at `from` to the band at `to`.
    const auto copyColumns = [&](int from, int to, int bandRows, int x) {
        for(int k = 0; k < layout.planeCount; ++k) {
            const FramePlane& plane = layout.planes[static_cast<std::size_t>(k)];
            const FramePlaneFormat& format = layout.format->planes[static_cast<std::size_t>(k)];
            const std::size_t skip = static_cast<std::size_t>(x) / format.xDivisor * format.bytesPerElement;
            for(int r = 0; r < bandRows / static_cast<int>(format.yDivisor); ++r) {
                std::memcpy(out + plane.offset + (to / format.yDivisor + r) * plane.stride + skip, out + plane.offset + (from / format.yDivisor + r) * plane.stride + skip,
                            plane.rowBytes - skip);
            }
        }
    };
    struct Band {
        const std::uint8_t* first;
        const std::uint8_t* second;
        int y;
    };
    std::vector<Band> converted;
    for(int y = 0; y < height; y += 2) {
        const int bandRows = std::min(2, height - y);
        const Band band{rows[static_cast<std::size_t>(y)], bandRows == 2 ? rows[static_cast<std::size_t>(y + 1)] : nullptr, y};
        const auto same = std::find_if(converted.rbegin(), converted.rend(), [&](const Band& b) { return b.first == band.first && b.second == band.second; });
        if(same != converted.rend()) {
            copyColumns(same->y, y, bandRows, 0);
            continue;
        }
        int x = cols;
        if(y > 0) {
            x = std::max(sameFrom(band.first, rows[static_cast<std::size_t>(y - 2)], cols, pixelBytes),
                         band.second != nullptr ? sameFrom(band.second, rows[static_cast<std::size_t>(y - 1)], cols, pixelBytes) : 0);
            x = std::min(cols, (x + 1) / 2 * 2);  // whole pixel pairs: chroma covers two columns
            if(x < cols) copyColumns(y - 2, y, bandRows, x);
        }
        if(x > 0) {
            pair.create(bandRows, x, cvType);
            for(int r = 0; r < bandRows; ++r) std::memcpy(pair.ptr(r), r == 0 ? band.first : band.second, static_cast<std::size_t>(x) * pixelBytes);
            // The columns are a frame of their own whose planes lie inside the whole frame's.
            FrameGeometry part = packedFrameGeometry(type, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(bandRows));
            part.stride = geometry.stride;
            std::uint32_t* offsets[3] = {&part.p1Offset, &part.p2Offset, &part.p3Offset};
            for(int k = 0; k < layout.planeCount; ++k) {
                const FramePlane& plane = layout.planes[static_cast<std::size_t>(k)];
                *offsets[k] = static_cast<std::uint32_t>(plane.offset + (y / layout.format->planes[static_cast<std::size_t>(k)].yDivisor) * plane.stride);
            }
            convertFromCvFrameInto(pair, part, std::span<std::uint8_t>(out, memory->getSize()));
        }
        converted.push_back(band);
    }
    // Pixels and their layout change together: a reader never sees the one without the other.
    const auto guard = frame.lock();
    frame.data = std::move(memory);
    frame.fb = frameSpecs(geometry);
}

bool flips(CameraImageOrientation orientation) {
    return orientation == CameraImageOrientation::HORIZONTAL_MIRROR || orientation == CameraImageOrientation::VERTICAL_FLIP
           || orientation == CameraImageOrientation::ROTATE_180_DEG;
}

// The part of `image` (the scene or a recorded image, at the sensor's size) that `view` shows.
cv::Rect sceneRegion(const View& view, const cv::Mat& image) {
    const cv::Rect region(static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)), static_cast<int>(std::lround(view.width)),
                          static_cast<int>(std::lround(view.height)));
    return region & cv::Rect(0, 0, image.cols, image.rows);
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

/// How a stream shows the sensor: the sensor region it shows, where that lands in its frame, and the
/// transformation from the sensor image that says so.
struct Framing {
    View view;
    cv::Rect target;
    ImgTransformation transformation;
};

// The framing of `stream` in its resize mode; an event-only stream shows nothing of the sensor.
Framing framingOf(const SensorSpec& spec, const StreamSpec& stream) {
    const double sw = spec.width;
    const double sh = spec.height;
    const std::uint32_t w = stream.eventOnly ? 0 : stream.width;
    const std::uint32_t h = stream.eventOnly ? 0 : stream.height;
    // A calibrated sensor reports its intrinsics; crops and scales below carry them to the stream.
    const auto& k = spec.intrinsics;
    Framing framing{View{0, 0, sw, sh}, cv::Rect(0, 0, static_cast<int>(w), static_cast<int>(h)),
                    k ? ImgTransformation(spec.width, spec.height,
                                          matrix::Matrix3f{{{static_cast<float>(k->fx), 0.0f, static_cast<float>(k->cx)},
                                                            {0.0f, static_cast<float>(k->fy), static_cast<float>(k->cy)},
                                                            {0.0f, 0.0f, 1.0f}}})
                      : ImgTransformation(spec.width, spec.height)};
    if(stream.eventOnly) return framing;
    View& view = framing.view;
    ImgTransformation& transformation = framing.transformation;
    const double outAspect = static_cast<double>(w) / std::max<std::uint32_t>(h, 1);
    const double sensorAspect = sw / sh;
    switch(stream.resizeMode) {
        case ImgResizeMode::CROP: {
            // The largest region of the output's aspect ratio, centred unless a crop corner is given.
            std::tie(view.width, view.height) = cropExtent(sw, sh, w, h);
            if(outAspect < sensorAspect) {
                const double room = sw - view.width;
                view.x = stream.cropX >= 0 ? std::min(stream.cropX * sw, room) : room / 2.0;
            } else {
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
            framing.target = cv::Rect((static_cast<int>(w) - tw) / 2, (static_cast<int>(h) - th) / 2, tw, th);
            transformation.addScale(static_cast<float>(s), static_cast<float>(s));
            const int left = framing.target.x;
            const int top = framing.target.y;
            transformation.addPadding(top, static_cast<int>(h) - th - top, left, static_cast<int>(w) - tw - left);
            break;
        }
    }
    return framing;
}

// Draws what `framing` shows of the recorded sensor image (when there is one), else of the scene, on `image`: the
// stream's canvas, black where nothing is drawn.
void drawView(cv::Mat& image, const Framing& framing, const cv::Mat* sensorImage, const cv::Mat& sceneImage, const SensorSpec& spec) {
    const cv::Rect& target = framing.target;
    if(sensorImage != nullptr) {
        // A recorded sensor image: the view cut from it, as it was captured.
        cv::Mat source = (*sensorImage)(sceneRegion(framing.view, *sensorImage));
        if(source.channels() != image.channels()) {
            cv::Mat converted;
            cv::cvtColor(source, converted, spec.color ? cv::COLOR_GRAY2BGR : cv::COLOR_BGR2GRAY);
            source = converted;
        }
        if(target.width > 0 && target.height > 0 && !source.empty()) cv::resize(source, image(target), target.size(), 0, 0, cv::INTER_AREA);
    } else if(!sceneImage.empty()) {
        const cv::Rect inside = sceneRegion(framing.view, sceneImage);
        if(!inside.empty() && !target.empty()) {
            cv::Mat dst = image(target);
            if(inside.size() == dst.size()) {
                sceneImage(inside).copyTo(dst);
            } else {
                cv::resize(sceneImage(inside), dst, dst.size(), 0, 0, cv::INTER_AREA);
            }
        }
        orient(image, spec.orientation);
    }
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

std::pair<double, double> cropExtent(double sensorWidth, double sensorHeight, std::uint32_t width, std::uint32_t height) {
    const double outAspect = static_cast<double>(width) / std::max<std::uint32_t>(height, 1);
    if(outAspect < sensorWidth / sensorHeight) return {sensorHeight * outAspect, sensorHeight};
    return {sensorWidth, sensorWidth / outAspect};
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
    const int cvType = color ? CV_8UC3 : CV_8UC1;
    cv::Mat image(static_cast<int>(height), static_cast<int>(width), cvType);
    if(image.empty()) return image;
    cv::Mat distinct;
    cv::Mat label;
    std::vector<const std::uint8_t*> rows;
    PatternRows pattern{distinct, label, rows};
    renderPattern(pattern, image.cols, image.rows, cvType, cv::Rect(0, 0, image.cols, image.rows), View{0, 0, static_cast<double>(width), static_cast<double>(height)},
                  width, height, sequenceNum, CameraImageOrientation::AUTO, text);
    for(int y = 0; y < image.rows; ++y) std::memcpy(image.ptr(y), rows[static_cast<std::size_t>(y)], image.cols * image.elemSize());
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
    // Sensor and stream sizes come from requests and settings; each frame of them is allocated whole.
    checkImageSize("the sensor size", spec.width, spec.height);
    for(const auto& stream : streamSpecs) {
        if(!stream.eventOnly) checkImageSize("the stream size", stream.width, stream.height);
    }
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
    const Framing framing = framingOf(spec, stream);

    // The pixels, by the shortest way their source allows.
    if(!stream.eventOnly) {
        const int w = static_cast<int>(stream.width);
        const int h = static_cast<int>(stream.height);
        const int cvType = spec.color ? CV_8UC3 : CV_8UC1;
        const cv::Rect inside = sceneRegion(framing.view, sceneImage);
        if(sensorImage == nullptr && sceneImage.empty() && w > 0 && h > 0) {
            // The pattern goes straight into the frame's memory, a row at a time, without an image in between.
            PatternRows pattern{patternRows, labelRows, imageRows};
            renderPattern(pattern, w, h, cvType, framing.target, framing.view, spec.width, spec.height, sequenceNum, spec.orientation,
                          fmt::format("{} seq {} exp {}us iso {}", spec.label, sequenceNum, exposure.first, exposure.second));
            storeRows(*frame, imageRows, w, cvType, stream.type, rowPair);
        } else if(sensorImage == nullptr && !sceneImage.empty() && framing.target == cv::Rect(0, 0, w, h) && inside.size() == framing.target.size()
                  && !flips(spec.orientation)) {
            // The scene's own pixels are the frame's as they are: converted from there, without a canvas between.
            frame->setCvFrame(sceneImage(inside), stream.type);
        } else {
            if(canvases.size() != streamSpecs.size()) canvases.resize(streamSpecs.size());
            cv::Mat& image = canvases[streamIndex];
            image.create(h, w, cvType);
            // The canvas keeps the last frame: what the view does not cover is black.
            image.setTo(cv::Scalar::all(0));
            drawView(image, framing, sensorImage, sceneImage, spec);
            frame->setCvFrame(image, stream.type);
        }
    } else {
        frame->setType(stream.type);
    }

    // What the capture says about itself.
    frame->setSequenceNum(sequenceNum);
    const Buffer::SteadyTimePoint ts(std::chrono::duration_cast<std::chrono::nanoseconds>(timestamp.time_since_epoch()));
    frame->setTimestamp(ts);
    frame->setTimestampDevice(ts);
    frame->setInstanceNum(static_cast<std::uint32_t>(spec.socket));
    frame->setSourceSize(spec.width, spec.height);
    frame->setTransformation(framing.transformation);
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
